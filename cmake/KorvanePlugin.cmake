# The plug-in's shared-code target compiles every framework module exactly once per binary.
# It re-exports its include paths and definitions, so the layer libraries compile against the
# same configuration without compiling any module again.
juce_add_plugin(Korvane
    PRODUCT_NAME "Korvane"
    COMPANY_NAME "Kest Zirizoruvov"
    BUNDLE_ID com.kestzirizoruvov.korvane
    PLUGIN_MANUFACTURER_CODE Kest
    PLUGIN_CODE Kvne
    VERSION 0.19.0
    FORMATS VST3 Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Instrument Synth
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_compile_definitions(Korvane
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        $<$<BOOL:${KORVANE_LOG_ASSERTIONS}>:JUCE_LOG_ASSERTIONS=1>
        # The tests load the built bundle through the framework's own VST3 host.
        JUCE_PLUGINHOST_VST3=$<BOOL:${KORVANE_BUILD_TESTS}>)

target_link_libraries(Korvane
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_formats
        juce::juce_dsp
    PUBLIC
        juce::juce_recommended_config_flags)

# Our code compiles with exactly the shared code's configuration. It is kept apart from the
# Korvane target itself, whose interface the format wrappers also read: they set their own
# build flags and must not receive the shared code's.
add_library(korvane_shared_config INTERFACE)
target_include_directories(korvane_shared_config INTERFACE $<TARGET_PROPERTY:Korvane,INCLUDE_DIRECTORIES>)
target_compile_definitions(korvane_shared_config INTERFACE $<TARGET_PROPERTY:Korvane,COMPILE_DEFINITIONS>)

# Our own code builds with the framework's recommended warnings, and none may remain.
add_library(korvane_warnings INTERFACE)
target_link_libraries(korvane_warnings INTERFACE juce::juce_recommended_warning_flags)
target_compile_options(korvane_warnings INTERFACE -Werror)

# A sanitizer build makes the test executable alone, which then does without the plug-in
# bundle. ThreadSanitizer must see every synchronisation, so it instruments the framework
# modules too; the other sanitizers instrument our own code and leave the framework's objects
# as the plain build compiles them, so that those come from the compiler cache.
set(KORVANE_SANITIZE "" CACHE STRING "Sanitizers for a test-only build, as -fsanitize takes them (thread, address,undefined)")
if(KORVANE_SANITIZE)
    set(sanitize_options -fsanitize=${KORVANE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -g1)
    if(KORVANE_SANITIZE MATCHES "thread")
        target_compile_options(Korvane PUBLIC ${sanitize_options})
    else()
        target_compile_options(korvane_warnings INTERFACE ${sanitize_options})
    endif()
    target_link_options(Korvane PUBLIC -fsanitize=${KORVANE_SANITIZE})
endif()

# A layer library: every .cpp below its folder, compiled against the shared framework build.
function(korvane_add_layer target folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
    if(NOT sources)
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC Korvane PRIVATE korvane_shared_config korvane_warnings)
    foreach(dependency IN LISTS ARGN)
        target_link_libraries(${target} PUBLIC ${dependency})
    endforeach()
endfunction()

# The wrappers take the highest layer built so far; it brings the lower ones with it.
function(korvane_link_plugin_layers)
    set(top korvane_engine)
    foreach(layer korvane_library korvane_editor korvane_sounddesign)
        if(TARGET ${layer})
            set(top ${layer})
        endif()
    endforeach()
    set(KORVANE_TOP_LAYER ${top} PARENT_SCOPE)
    foreach(wrapper Korvane_VST3 Korvane_Standalone)
        target_link_libraries(${wrapper} PRIVATE ${top})
    endforeach()
endfunction()
