#include "plugin/StandaloneQuitSignals.h"

#include <juce_events/juce_events.h>

#include <csignal>

namespace
{
// A signal handler may only set a flag; the message thread acts on it.
volatile std::sig_atomic_t quitRequested = 0;

extern "C" void noteQuitSignal (int) { quitRequested = 1; }

class QuitSignalWatcher final : public juce::DeletedAtShutdown, private juce::Timer
{
public:
    QuitSignalWatcher()
    {
        struct sigaction action {};
        action.sa_handler = noteQuitSignal;
        sigemptyset (&action.sa_mask);
        // Replaces the framework's own interrupt handler, which quits without saving.
        for (const int signal : { SIGINT, SIGTERM })
            sigaction (signal, &action, nullptr);

        startTimer (kPollIntervalMs);
    }

    ~QuitSignalWatcher() override { stopTimer(); }

private:
    // Short enough that a quit feels immediate, long enough to cost nothing while idle.
    static constexpr int kPollIntervalMs = 100;

    void timerCallback() override // [message thread]
    {
        if (quitRequested == 0)
            return;

        quitRequested = 0;
        if (auto* application = juce::JUCEApplicationBase::getInstance())
            application->systemRequestedQuit();
    }
};
} // namespace

void quitOnTerminationSignals()
{
    static bool installed = false;

    if (installed || ! juce::JUCEApplicationBase::isStandaloneApp())
        return;

    installed = true;
    new QuitSignalWatcher(); // owned by the framework, deleted at shutdown
}
