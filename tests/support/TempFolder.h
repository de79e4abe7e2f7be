#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <unistd.h>

namespace kest::test
{
// A folder under the system's temporary folder that no other test uses, even when CTest runs
// tests of one fixture in parallel processes: the name carries the process and the test. A
// shared name lets one test's clean-up delete the files of another in the middle of its run.
inline juce::File uniqueTempFolder (const char* prefix)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const juce::String name = juce::String (prefix) + "-" + juce::String (static_cast<int> (getpid())) + "-"
                              + (test != nullptr ? juce::String (test->name()) : juce::String ("none"));
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
}
} // namespace kest::test
