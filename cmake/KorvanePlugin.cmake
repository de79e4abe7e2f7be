# The plug-in entry: the factory functions that make the processor and its editor, compiled in
# the plug-in's shared-code target, which only the VST3 and standalone wrappers and the tests that
# need a whole plug-in link. The framework's modules are compiled in KorvaneFramework.cmake.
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

target_link_libraries(Korvane
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_formats
        juce::juce_dsp
    PUBLIC
        korvane_framework_gui
        korvane_framework_config)

# The graphics, toolkit and processor modules read the plug-in's own definitions, and the
# graphics module decodes images with the system's libraries, which the framework's set-up
# gives the plug-in target.
target_compile_definitions(korvane_framework_gui PRIVATE $<TARGET_PROPERTY:Korvane,COMPILE_DEFINITIONS>)
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(korvane_framework_gui PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

# Hidden visibility keeps our code and the framework's inside the bundle; the instantiations of
# the standard library's templates keep the default visibility its headers give them, so a
# version script limits the bundle's exports to the VST3 entry points.
target_link_options(Korvane_VST3 PRIVATE "-Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/vst3-exports.map")
set_property(TARGET Korvane_VST3 APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/vst3-exports.map")

# Our code above the factory library compiles with exactly the shared code's configuration. It
# is kept apart from the Korvane target itself, whose interface the format wrappers also read:
# they set their own build flags and must not receive the shared code's.
add_library(korvane_shared_config INTERFACE)
target_include_directories(korvane_shared_config INTERFACE $<TARGET_PROPERTY:Korvane,INCLUDE_DIRECTORIES>)
target_compile_definitions(korvane_shared_config INTERFACE $<TARGET_PROPERTY:Korvane,COMPILE_DEFINITIONS>)

# Our own code builds with the framework's recommended warnings, and none may remain.
add_library(korvane_warnings INTERFACE)
target_link_libraries(korvane_warnings INTERFACE juce::juce_recommended_warning_flags)
target_compile_options(korvane_warnings INTERFACE -Werror)
# In a unity batch GCC counts every file after the first as a header, and so warns when a class
# of the file's own (a test derived from its fixture) has a base in the file's anonymous
# namespace: within one file that is no fault.
if(KORVANE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(korvane_warnings INTERFACE -Wno-subobject-linkage)
endif()

# A sanitizer build makes test executables alone, without the plug-in bundle. The sanitizers
# instrument our own code. ThreadSanitizer must also see the synchronisation inside the core
# modules our code calls (threads, locks, atomics, the message queue), so it instruments
# korvane_framework too; the graphics and processor modules stay as the plain build compiles them,
# so that those come from the compiler cache.
set(KORVANE_SANITIZE "" CACHE STRING "Sanitizers for a test-only build, as -fsanitize takes them (thread, address,undefined)")
if(KORVANE_SANITIZE)
    # Instrumented code is optimised lightly: it builds in far less time, and the sanitizers report
    # as well.
    set(sanitize_options -fsanitize=${KORVANE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -g1 -O1)
    target_compile_options(korvane_warnings INTERFACE ${sanitize_options})
    if(KORVANE_SANITIZE MATCHES "thread")
        target_compile_options(korvane_framework PRIVATE ${sanitize_options})
    endif()
    target_link_options(korvane_framework INTERFACE -fsanitize=${KORVANE_SANITIZE})
endif()

# A layer library: every .cpp below its folders (only those matching MATCHING when given, less
# those matching EXCLUDE), using the layers
# named in DEPENDS. A HEADLESS layer compiles against the core modules alone; the others against
# the plug-in's whole framework configuration. A layer with no source file yet is an interface
# library, so that the line of layers stays whole while a folder is still empty.
function(korvane_add_layer target)
    cmake_parse_arguments(PARSE_ARGV 1 layer "HEADLESS" "EXCLUDE;MATCHING" "FOLDERS;DEPENDS")
    set(sources "")
    foreach(folder IN LISTS layer_FOLDERS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
        list(APPEND sources ${found})
    endforeach()
    if(layer_MATCHING)
        list(FILTER sources INCLUDE REGEX "${layer_MATCHING}")
    endif()
    if(layer_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${layer_EXCLUDE}")
    endif()
    set(framework korvane_framework_gui)
    if(layer_HEADLESS)
        set(framework korvane_framework)
    endif()

    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(NOT compiled)
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
        target_link_libraries(${target} INTERFACE ${layer_DEPENDS} ${framework})
        return()
    endif()

    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${layer_DEPENDS} ${framework} PRIVATE korvane_warnings)
    if(NOT layer_HEADLESS)
        target_link_libraries(${target} PRIVATE korvane_shared_config)
    endif()
endfunction()
