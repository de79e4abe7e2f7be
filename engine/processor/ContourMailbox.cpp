#include "engine/processor/ContourMailbox.h"

void ContourMailbox::publish (const kest::Breakpoints& contour) noexcept
{
    sequence.fetch_add (1);
    enabled.exchange (contour.enabled ? 1.0f : 0.0f);
    count.exchange (static_cast<float> (contour.count));

    for (int j = 0; j < kest::Breakpoints::kMaxPoints; ++j)
    {
        points[static_cast<size_t> (kValuesPerPoint * j)].exchange (contour.points[j].x);
        points[static_cast<size_t> (kValuesPerPoint * j + 1)].exchange (contour.points[j].y);
        points[static_cast<size_t> (kValuesPerPoint * j + 2)].exchange (contour.points[j].curve);
    }

    sequence.fetch_add (1);
}

kest::Breakpoints ContourMailbox::copyFields() const noexcept
{
    kest::Breakpoints copy;
    // A NaN flag counts as enabled, like any value other than 0.
    copy.enabled = ! juce::exactlyEqual (enabled.load(), 0.0f);
    copy.count = static_cast<std::int32_t> (count.load());

    for (int j = 0; j < kest::Breakpoints::kMaxPoints; ++j)
    {
        copy.points[j].x = points[static_cast<size_t> (kValuesPerPoint * j)].load();
        copy.points[j].y = points[static_cast<size_t> (kValuesPerPoint * j + 1)].load();
        copy.points[j].curve = points[static_cast<size_t> (kValuesPerPoint * j + 2)].load();
    }

    return copy;
}

kest::Breakpoints ContourMailbox::readRetrying() const noexcept
{
    for (;;)
    {
        auto start = sequence.load();
        while ((start & 1) != 0)
            start = sequence.load();

        auto copy = copyFields();
        if (sequence.load() == start)
            return copy;
    }
}

bool ContourMailbox::tryRead (kest::Breakpoints& out) const noexcept
{
    const auto start = sequence.load();
    if ((start & 1) != 0)
        return false;

    const auto copy = copyFields();
    if (sequence.load() != start)
        return false;

    out = copy;
    return true;
}
