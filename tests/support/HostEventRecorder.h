/*
 * Listens to every parameter object of the processor and appends each callback to a public event
 * vector that tests compare with expected lists. A map built in the constructor turns the host's
 * parameter index into the parameter-table index. Set events carry the plain value converted back
 * from the normalised one, and gesture events carry 0. The recorder holds a reference and detaches
 * itself on destruction, so it must end before the processor does.
 */
#pragma once

#include "engine/ParameterTable.h"
#include "engine/processor/KestProcessor.h"

#include <map>
#include <vector>

// What the host hears from the processor's parameters: gesture begins and ends and the values
// set, by parameter-table index and in plain units, in the order they happened.
class HostEventRecorder final : public juce::AudioProcessorParameter::Listener
{
public:
    enum Kind { begin, set, end };

    struct Event
    {
        Kind kind;
        int parameter;
        float value;

        // Defaulted equality lets a test compare whole event vectors, and the stream operator
        // below prints them on failure.
        bool operator== (const Event&) const = default;
    };

    explicit HostEventRecorder (KestProcessor& p) : processor (p)
    {
        for (int i = 0; i < kNumParameters; ++i)
        {
            auto* parameter = processor.parameterObjects[static_cast<size_t> (i)];
            // The host index need not equal the table index, so the map is filled before any
            // callback can arrive.
            tableIndexOf[parameter->getParameterIndex()] = i;
            parameter->addListener (this);
        }
    }

    ~HostEventRecorder() override
    {
        for (auto* parameter : processor.parameterObjects)
            parameter->removeListener (this);
    }

    void parameterValueChanged (int parameterIndex, float newValue) override
    {
        // at throws std::out_of_range for an index the constructor did not record.
        const int index = tableIndexOf.at (parameterIndex);
        events.push_back ({ set, index, processor.parameterObjects[static_cast<size_t> (index)]->convertFrom0to1 (newValue) });
    }

    void parameterGestureChanged (int parameterIndex, bool starting) override
    {
        events.push_back ({ starting ? begin : end, tableIndexOf.at (parameterIndex), 0.0f });
    }

    std::vector<Event> events;

private:
    KestProcessor& processor;
    std::map<int, int> tableIndexOf;
};

inline std::ostream& operator<< (std::ostream& stream, const HostEventRecorder::Event& event)
{
    // Indexed by the enum's value, so this array must follow the order begin, set, end.
    static constexpr const char* kinds[] { "begin", "set", "end" };
    return stream << "{" << kinds[event.kind] << " " << parameterTable[static_cast<size_t> (event.parameter)].id << " " << event.value << "}";
}
