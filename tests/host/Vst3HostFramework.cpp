// The framework's processor module with its VST3 host side (JUCE_PLUGINHOST_VST3, set by the
// build for this file and for the tests that use the host).
#include <juce_audio_processors/juce_audio_processors.cpp>
