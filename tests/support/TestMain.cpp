/*
 * Starts gtest and the framework and installs a logger that turns framework assertion messages
 * into test failures. An ExpectedAssertions scope can absorb them instead. The logger is removed
 * before main returns and destroys it.
 */
#include "support/ExpectedAssertions.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
// Any framework assertion that reaches the log fails the test that was running.
class AssertionFailingLogger final : public juce::Logger
{
public:
    void logMessage (const juce::String& message) override
    {
        // absorb is asked only for assertion messages, so other log text neither fails a test nor
        // counts.
        if (message.startsWith ("JUCE Assertion failure") && ! ExpectedAssertions::absorb())
            ADD_FAILURE() << message;
    }
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    juce::ScopedJuceInitialiser_GUI framework;
    AssertionFailingLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    const int result = RUN_ALL_TESTS();

    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
