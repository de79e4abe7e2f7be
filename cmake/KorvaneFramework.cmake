# The framework is compiled in two static libraries, each module once per binary:
#   korvane_framework      core, events, data structures, audio basics and formats, dsp: all the
#                          engine and the factory library use; no GUI module, no display needed.
#   korvane_framework_gui  graphics, the component toolkit, the audio processor and device
#                          modules, compiled with the plug-in's definitions (KorvanePlugin.cmake).
# Every target that links a framework module's interface target gets its headers and definitions
# only: the module's sources are taken out of its interface and compiled in one of these two.

set(KORVANE_HEADLESS_MODULES
    juce_core juce_events juce_data_structures juce_audio_basics juce_audio_formats juce_dsp)
set(KORVANE_GUI_MODULES
    juce_graphics juce_gui_basics juce_gui_extra juce_audio_processors juce_audio_devices juce_audio_utils)

# One place for the framework's configuration, shared by both libraries and by our code.
# Assertions are logged in every build, so the release and test builds compile identical
# framework objects and share the compiler cache; the tests turn a logged assertion into a
# failure. The plug-in host side stays out of the framework (its own default); only the tests that
# load the built bundle compile it (tests/CMakeLists.txt).
option(KORVANE_LOG_ASSERTIONS "Log framework assertions in optimised builds" ON)
add_library(korvane_framework_config INTERFACE)
target_compile_definitions(korvane_framework_config INTERFACE
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    $<$<BOOL:${KORVANE_LOG_ASSERTIONS}>:JUCE_LOG_ASSERTIONS=1>)
target_link_libraries(korvane_framework_config INTERFACE juce::juce_recommended_config_flags)

# Moves a module's sources out of its interface target into the given library.
function(korvane_compile_modules library)
    foreach(module IN LISTS ARGN)
        get_target_property(sources ${module} INTERFACE_SOURCES)
        target_sources(${library} PRIVATE ${sources})
        set_property(TARGET ${module} PROPERTY INTERFACE_SOURCES "")
    endforeach()
endfunction()

add_library(korvane_framework STATIC)
korvane_compile_modules(korvane_framework ${KORVANE_HEADLESS_MODULES})
list(TRANSFORM KORVANE_HEADLESS_MODULES PREPEND "juce::" OUTPUT_VARIABLE headless_module_targets)
target_link_libraries(korvane_framework PUBLIC ${headless_module_targets} korvane_framework_config)

# Its sources and definitions are added once the plug-in's shared-code target exists.
add_library(korvane_framework_gui STATIC)
korvane_compile_modules(korvane_framework_gui ${KORVANE_GUI_MODULES})
list(TRANSFORM KORVANE_GUI_MODULES PREPEND "juce::" OUTPUT_VARIABLE gui_module_targets)
target_link_libraries(korvane_framework_gui PUBLIC korvane_framework ${gui_module_targets})
