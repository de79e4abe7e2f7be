/*
 * Tests the processor's route editing: connecting a source to a destination, the undo and redo
 * history of route fields, how changes made outside that history void it, and the guarded writes
 * that act only while a route is still as picked. HostRecorder listens to every parameter object
 * and logs gesture starts, value changes and gesture ends by parameter table index, in plain
 * values. Tests can then check that each route write reaches the host as one begin, set, end
 * triple, and in which order. The fixture gives each test a fresh processor and reads the
 * engine-side atomic values. Tests that need a clean processor partway through replace the
 * pointer.
 */
#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/RouteFields.h"
#include "support/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace
{
// What a host sees of parameter changes: gesture starts and ends and value changes, by
// parameter table index, values in the parameter's own range.
struct HostEvent
{
    // begin and end come from gesture callbacks and set from value callbacks, so one host write is
    // expected to produce the three in this order.
    enum Kind { begin, set, end };

    Kind kind;
    // The parameter table index, translated from the host-facing index the callbacks report.
    int parameter;
    // The plain value for set events; gesture events always carry 0.
    float value;
};

// Must be destroyed before the processor it listens to, because the destructor walks that
// processor's parameter objects through a stored reference.
class HostRecorder final : public juce::AudioProcessorParameter::Listener
{
public:
    // Listener callbacks only give getParameterIndex(), so the map from that index to table
    // position is built here while registering on each of the kNumParameters objects.
    explicit HostRecorder (KestProcessor& p) : processor (p)
    {
        for (int i = 0; i < kNumParameters; ++i)
        {
            auto* parameter = processor.parameterObjects[static_cast<size_t> (i)];
            tableIndexOf[parameter->getParameterIndex()] = i;
            parameter->addListener (this);
        }
    }

    // Unregisters from every parameter object so no callback reaches a destroyed recorder.
    ~HostRecorder() override
    {
        for (auto* parameter : processor.parameterObjects)
            parameter->removeListener (this);
    }

    // Converts the normalised 0..1 value back to the parameter's plain range, so expectations can
    // be written as plain values such as 5.0 for a source.
    void parameterValueChanged (int parameterIndex, float newValue) override
    {
        // at() throws on an index that was never registered, which would fail the test instead of
        // recording a wrong parameter.
        const int index = tableIndexOf.at (parameterIndex);
        events.push_back ({ HostEvent::set, index, processor.parameterObjects[static_cast<size_t> (index)]->convertFrom0to1 (newValue) });
    }

    void parameterGestureChanged (int parameterIndex, bool starting) override
    {
        // A starting gesture becomes begin and an ending one becomes end.
        events.push_back ({ starting ? HostEvent::begin : HostEvent::end, tableIndexOf.at (parameterIndex), 0.0f });
    }

    // The written (parameter, value) pairs, after checking that each write is exactly one
    // begin-gesture, set, end-gesture on the same parameter.
    std::vector<std::pair<int, float>> writes() const
    {
        std::vector<std::pair<int, float>> result;
        // A count that is not a multiple of three means some write lacked its begin or end; the
        // loop below then skips the incomplete tail.
        EXPECT_EQ (events.size() % 3, 0u);

        // Steps in triples; i + 2 < size stops before a partial group.
        for (size_t i = 0; i + 2 < events.size(); i += 3)
        {
            EXPECT_EQ (events[i].kind, HostEvent::begin) << "event " << i;
            EXPECT_EQ (events[i + 1].kind, HostEvent::set) << "event " << i + 1;
            EXPECT_EQ (events[i + 2].kind, HostEvent::end) << "event " << i + 2;
            EXPECT_EQ (events[i + 1].parameter, events[i].parameter);
            EXPECT_EQ (events[i + 2].parameter, events[i].parameter);
            // Only the middle set event of each triple carries the value.
            result.emplace_back (events[i + 1].parameter, events[i + 1].value);
        }
        return result;
    }

    // Public so tests can clear it between phases and count only the writes of the call under
    // test.
    std::vector<HostEvent> events;

private:
    KestProcessor& processor;
    // Host parameter index to parameter table index, filled in the constructor.
    std::map<int, int> tableIndexOf;
};

// Allows for the float rounding of the normalised-to-plain conversion.
constexpr float kValueTolerance = 1.0e-6f;

class RouteHistoryOnProcessor : public ::testing::Test
{
protected:
    // Reads the raw atomic the engine plays, not the host-facing object.
    float value (int index) const { return processor->rawParameterValues[static_cast<size_t> (index)]->load(); }

    // A change from outside the route history: host automation or a direct write.
    void hostSet (int index, float plain) { kest::test::setPlain (*processor, index, plain); }

    // Compares every route value of a fresh snapshot with the expected one, reporting the failing
    // flat route value index.
    void expectSnapshotNear (const RouteSnapshot& expected)
    {
        const auto now = processor->captureRouteSnapshot();
        for (int i = 0; i < kRouteValueCount; ++i)
            EXPECT_NEAR (now.values[static_cast<size_t> (i)], expected.values[static_cast<size_t> (i)], kValueTolerance) << "route value " << i;
    }

    // Maps a zero-based route and a field to its parameter table index.
    static int field (int route, RouteField f) { return routeFieldParameter (route, f); }

    // Created anew for each test; tests may replace it to start over.
    std::unique_ptr<KestProcessor> processor = std::make_unique<KestProcessor>();
};

using RouteConnect = RouteHistoryOnProcessor;
using RouteGuard = RouteHistoryOnProcessor;
} // namespace

TEST_F (RouteConnect, ExistingPairIsReturnedUnchangedAndRecordsNothing)
{
    // Attached before the call so any write or gesture it made would show up.
    HostRecorder host (*processor);

    // Route 1 holds LFO 1 -> "aScan" by default (depth 0).
    EXPECT_EQ (processor->connectModulation (1, param::aScan), 0);
    // An existing pair returns its zero-based route index, here 0 for route 1, with no write and
    // no history step.
    EXPECT_TRUE (host.events.empty());
    EXPECT_FALSE (processor->canUndoRouteEdit());
}

// The returned index is zero-based, so 2 is route 3.
TEST_F (RouteConnect, FreeRouteGetsEveryFieldAsItsOwnHostGestureInOrder)
{
    HostRecorder host (*processor);

    // Routes 1 and 2 have sources by default, so route 3 is the first free one.
    EXPECT_EQ (processor->connectModulation (5, param::filter1Cutoff), 2);

    // Depth is zeroed first, then mute and the three secondary destination fields are set, then
    // the depth becomes 0.15. The source is written last, so the route gets its source only after
    // every other field holds its new value.
    const std::vector<std::pair<int, float>> expected {
        { param::depth3, 0.0f }, { param::mute3, 0.0f }, { param::fxDst3, 1.0f }, { param::depthDst3, 0.0f },
        { param::extDst3, 0.0f }, { param::depth3, 0.15f }, { param::src3, 5.0f },
    };
    const auto writes = host.writes();
    ASSERT_EQ (writes.size(), expected.size());
    for (size_t i = 0; i < writes.size(); ++i)
    {
        EXPECT_EQ (writes[i].first, expected[i].first) << "write " << i;
        EXPECT_NEAR (writes[i].second, expected[i].second, kValueTolerance) << "write " << i;
    }

    // The four destination fields together resolve back to the requested parameter.
    EXPECT_EQ (resolveRouteDestination (value (param::dst3), value (param::extDst3), value (param::depthDst3), value (param::fxDst3)), param::filter1Cutoff);
    EXPECT_EQ (processor->connectModulation (5, param::filter1Cutoff), 2) << "the pair now exists";

    // The connection is one step, and undoing it frees the route again.
    EXPECT_TRUE (processor->undoRouteEdit());
    EXPECT_FALSE (processor->canUndoRouteEdit());
    EXPECT_EQ (value (param::src3), 0.0f);
    EXPECT_EQ (value (param::fxDst3), 0.0f);
    EXPECT_EQ (value (param::depth3), 0.0f);
}

TEST_F (RouteConnect, EachTargetGroupWritesItsOwnField)
{
    // The value each of route 3's four destination fields must hold after connecting to that
    // destination.
    struct Case { int destination; int mainField; int cf; int interaction; int fx; };
    // The cases run in order on the same route, so each one starts from what the previous case
    // left.
    const Case cases[] = {
        { param::bFold, 10, 0, 0, 0 },
        { param::cTune, 7, 7, 0, 0 },   // main destination keeps the value written before
        { param::bExtraPM, 7, 0, 3, 0 },
        { param::verbMix, 7, 0, 0, 20 },
    };

    // The same route is connected, freed and connected again, so each case overwrites the
    // targets the previous one left.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.destination);
        // Pre-writing 7 into the main field makes any case that leaves that field alone show 7.
        processor->setRouteParameter (param::dst3, 7.0f);
        // Route 3 must be the first free route again, which holds only because the previous pass
        // cleared its source.
        ASSERT_EQ (processor->connectModulation (9, c.destination), 2);
        EXPECT_EQ (value (param::dst3), static_cast<float> (c.mainField));
        EXPECT_EQ (value (param::extDst3), static_cast<float> (c.cf));
        EXPECT_EQ (value (param::depthDst3), static_cast<float> (c.interaction));
        EXPECT_EQ (value (param::fxDst3), static_cast<float> (c.fx));
        // Clearing only the source frees the route while its destination fields keep their values
        // for the next case.
        processor->setRouteParameter (param::src3, 0.0f);
    }
}

TEST_F (RouteConnect, RefusedOrFullWritesNothing)
{
    HostRecorder host (*processor);

    struct Case { int source; int destination; };
    // Source 0 and out-of-range sources 15 and -1 are refused. So are destinations outside the
    // modulation destination list, such as 16 and 105, and the out-of-range indices -1 and 343.
    for (const auto& c : { Case { 0, 0 }, Case { 15, 0 }, Case { -1, 0 }, Case { 1, 16 }, Case { 1, 105 }, Case { 1, -1 }, Case { 1, 343 } })
        EXPECT_EQ (processor->connectModulation (c.source, c.destination), KestProcessor::kRouteRefused) << c.source << " -> " << c.destination;

    // An LFO's rate is no destination while that LFO runs on a clock.
    hostSet (param::lfo1Clock, 2.0f);
    // hostSet's own writes are dropped so only the refused call's events would remain.
    host.events.clear();
    EXPECT_EQ (processor->connectModulation (1, param::lfoRate), KestProcessor::kRouteRefused);
    EXPECT_TRUE (host.events.empty());

    hostSet (param::lfo1Clock, 0.0f);
    // With the clock off the same request connects, on route 3 as the first free route.
    EXPECT_EQ (processor->connectModulation (1, param::lfoRate), 2);

    // Routes 1 and 2 have default sources and route 3 was just connected, so giving every later
    // route a source leaves none free.
    for (int route = 3; route < kRouteCount; ++route)
        hostSet (field (route, RouteField::source), 9.0f);

    host.events.clear();
    // LFO 3 to aScan is a new pair, so it needs a free route. Having none, it returns
    // kAllRoutesUsed, a result distinct from kRouteRefused.
    EXPECT_EQ (processor->connectModulation (3, param::aScan), KestProcessor::kAllRoutesUsed);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (RouteHistoryOnProcessor, KeepsTheNewest64StepsAndUndoRedoRestoresEveryValue)
{
    // 65 edits over different routes and fields; no (route, field) pair repeats, and every
    // value differs from the field's default, so each edit is a step. Mutes are switches.
    std::vector<RouteSnapshot> states { processor->captureRouteSnapshot() };
    // Example: for i = 2 the loop writes route index 2, field index 2 (depth), value 3 / 10 - 0.55
    // = -0.25.
    for (int i = 0; i < 65; ++i)
    {
        const int route = i % kRouteCount;
        const auto f = static_cast<RouteField> (i % kRouteFieldCount);
        // Indexed by field in RouteField order. Depths run from -0.45 to 0.35 in steps of 0.1 and
        // so are never 0, and every mute write is 1.
        const float values[] = { static_cast<float> (14 - i % 13), static_cast<float> (2 + i % 20), (i % 9 + 1) / 10.0f - 0.55f,
                                 static_cast<float> (1 + i % 32), static_cast<float> (1 + i % 4), 1.0f,
                                 static_cast<float> (1 + i % 20) };
        processor->setRouteParameter (field (route, f), values[static_cast<int> (f)]);
        // states[k] is the route state after k edits; states[0] is the starting state.
        states.push_back (processor->captureRouteSnapshot());
    }

    // 65 edits pushed 65 steps, and the history keeps only the newest 64.
    EXPECT_EQ (processor->routeHistory.undoSteps().size(), 64u);

    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE (processor->undoRouteEdit()) << "undo " << i;
    EXPECT_FALSE (processor->undoRouteEdit()) << "the oldest step was dropped";
    EXPECT_FALSE (processor->canUndoRouteEdit());
    // Undo stops at the state after the first edit, because that edit's step was the one dropped.
    expectSnapshotNear (states[1]);

    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE (processor->redoRouteEdit()) << "redo " << i;
    EXPECT_FALSE (processor->canRedoRouteEdit());
    // Redoing every step returns to the state after all 65 edits.
    expectSnapshotNear (states[65]);
    // Undo and redo steps together never exceed the 64-step limit.
    EXPECT_LE (processor->routeHistory.undoSteps().size() + processor->routeHistory.redoSteps().size(), 64u);
}

TEST_F (RouteHistoryOnProcessor, ChangeMadeElsewhereDiscardsTheHistory)
{
    struct Case
    {
        const char* name;
        std::function<void (KestProcessor&)> change;
    };
    const Case cases[] = {
        { "host writes a depth", [] (KestProcessor& p) { p.parameterObjects[param::depth7]->setValueNotifyingHost (0.75f); } },
        { "host writes a Filter FX destination", [] (KestProcessor& p) { p.parameterObjects[param::fxDst12]->setValueNotifyingHost (0.5f); } },
        { "shape table published", [] (KestProcessor& p) { const ShapeTable zeros {}; p.setShapeTable (zeros.data(), lfo2TableSlot); } },
        { "contour published", [] (KestProcessor& p) { p.setLfoBreakpoints (1, kest::Breakpoints {}); } },
        { "bank published", [] (KestProcessor& p) { p.setBank (3, makeDefaultBank()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from a fresh processor, so every case meets the same two-edit history.
        processor = std::make_unique<KestProcessor>();
        processor->setRouteParameter (param::depth4, 0.5f);
        processor->setRouteParameter (param::depth4, -0.5f);
        // Two edits and one undo leave one step on each side, so the checks below prove that both
        // sides are cleared.
        ASSERT_TRUE (processor->undoRouteEdit());
        ASSERT_TRUE (processor->canUndoRouteEdit());
        ASSERT_TRUE (processor->canRedoRouteEdit());

        c.change (*processor);

        EXPECT_FALSE (processor->canUndoRouteEdit());
        EXPECT_FALSE (processor->canRedoRouteEdit());
        EXPECT_FALSE (processor->undoRouteEdit());
        // The value stays at 0.5, the state after the undo: clearing the history neither replays
        // the redo step nor restores an older value.
        EXPECT_NEAR (value (param::depth4), 0.5f, kValueTolerance) << "nothing is replayed";
    }
}

TEST_F (RouteHistoryOnProcessor, ChangeOfAParameterOutsideTheRoutesKeepsTheHistory)
{
    processor->setRouteParameter (param::mute6, 1.0f);
    // aScan and lfoRate are not route fields, so writing them leaves the history intact.
    hostSet (param::aScan, 0.5f);
    hostSet (param::lfoRate, 7.0f);
    EXPECT_TRUE (processor->undoRouteEdit());
    // The undo still reaches the mute write made before those changes.
    EXPECT_EQ (value (param::mute6), 0.0f);
}

TEST_F (RouteHistoryOnProcessor, OpenEditBlocksTheHistoryAndIsJudgedAtCommit)
{
    // A depth drag: the control writes the depth through its own gestures while the edit
    // is open.
    processor->beginRouteEdit (param::depth5);
    // The drag's own write is not judged until commit.
    hostSet (param::depth5, 0.3f);
    // While an edit is open, syncRouteHistory reports false and no undo is offered.
    EXPECT_FALSE (processor->syncRouteHistory());
    EXPECT_FALSE (processor->canUndoRouteEdit());
    EXPECT_FALSE (processor->undoRouteEdit());
    hostSet (param::depth5, 0.6f);
    // Both depth writes made during the drag collapse into one step at commit.
    processor->commitRouteEdit();
    EXPECT_TRUE (processor->canUndoRouteEdit()) << "the drag is one step";
    EXPECT_EQ (processor->routeHistory.undoSteps().size(), 1u);

    // Another field moving during the drag voids the whole history.
    processor->beginRouteEdit (param::depth5);
    hostSet (param::depth5, 0.9f);
    // The edit was opened for depth5, so a write to mute9 during it is a foreign change and voids
    // all steps at commit.
    hostSet (param::mute9, 1.0f);
    processor->commitRouteEdit();
    EXPECT_FALSE (processor->canUndoRouteEdit());
    EXPECT_FALSE (processor->canRedoRouteEdit());

    // An edit of several fields is judged by the shape revision alone.
    processor->beginRouteEdit (-1);
    hostSet (param::depth5, -0.2f);
    hostSet (param::mute9, 0.0f);
    processor->commitRouteEdit();
    EXPECT_EQ (processor->routeHistory.undoSteps().size(), 1u);

    processor->beginRouteEdit (-1);
    hostSet (param::depth5, 0.1f);
    const ShapeTable zeros {};
    // A shape table publication during the edit changes the shape revision, so the commit voids
    // the history.
    processor->setShapeTable (zeros.data(), sequencerTableSlot);
    processor->commitRouteEdit();
    EXPECT_FALSE (processor->canUndoRouteEdit());
}

TEST_F (RouteHistoryOnProcessor, EditThatChangesNothingKeepsTheRedoSide)
{
    processor->setRouteParameter (param::depth8, 0.5f);
    // The undo brings depth8 back to 0 and leaves the 0.5 write on the redo side.
    ASSERT_TRUE (processor->undoRouteEdit());

    // depth8 already holds 0, so this write changes nothing and adds no step.
    processor->setRouteParameter (param::depth8, 0.0f);
    processor->beginRouteEdit (-1);
    // An empty edit is not a step, so it does not clear the redo side.
    processor->commitRouteEdit();

    EXPECT_TRUE (processor->canRedoRouteEdit());
    EXPECT_FALSE (processor->canUndoRouteEdit());
}

TEST_F (RouteHistoryOnProcessor, InvalidRouteWritesAreIgnored)
{
    HostRecorder host (*processor);
    // Captured so the check at the end shows a refused write left lfoRate alone.
    const float rate = value (param::lfoRate);

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { int index; float value; };
    // Refused writes: depths outside -1..1, non-route parameters lfoRate and aScan, an
    // out-of-range source and Filter FX destination, NaN and infinity, and indices below and at
    // the end of the table.
    const Case cases[] = {
        { param::depth1, 1.5f }, { param::depth1, -1.01f }, { param::lfoRate, 1.0f }, { param::aScan, 0.5f },
        { param::src3, 15.0f }, { param::fxDst2, 21.0f }, { param::mute4, nan },
        { param::depth2, std::numeric_limits<float>::infinity() }, { -1, 0.0f }, { kNumParameters, 0.0f },
    };
    for (const auto& c : cases)
        processor->setRouteParameter (c.index, c.value);

    EXPECT_TRUE (host.events.empty());
    EXPECT_FALSE (processor->canUndoRouteEdit());
    // Route 1's default depth is 0 and survives both refused depth writes.
    EXPECT_EQ (value (param::depth1), 0.0f);
    EXPECT_EQ (value (param::lfoRate), rate);
}

TEST_F (RouteHistoryOnProcessor, UndoClearsTheSourceFirstRestoresItLastAndLeavesOtherRoutesAlone)
{
    // Route 4's depth step stays on the undo side under the route 1 step; the undo below touches
    // only route 1.
    processor->setRouteParameter (param::depth4, 0.5f);
    processor->setRouteParameter (param::dst1, 7.0f);
    // Route 1 starts with source 1, which the undo must clear and then restore.
    ASSERT_EQ (value (param::src1), 1.0f);

    // Attached after the edits so only the undo's writes are recorded.
    HostRecorder host (*processor);
    ASSERT_TRUE (processor->undoRouteEdit());

    // Undo clears the source, restores the destination and then writes the source back, so route 1
    // has no source while its destination changes.
    const std::vector<std::pair<int, float>> expected { { param::src1, 0.0f }, { param::dst1, 0.0f }, { param::src1, 1.0f } };
    EXPECT_EQ (host.writes(), expected);

    host.events.clear();
    ASSERT_TRUE (processor->redoRouteEdit());
    // Redo uses the same order, with the destination taking the redone value 7.
    const std::vector<std::pair<int, float>> redone { { param::src1, 0.0f }, { param::dst1, 7.0f }, { param::src1, 1.0f } };
    EXPECT_EQ (host.writes(), redone);
}

TEST_F (RouteHistoryOnProcessor, ApplySnapshotWritesOnlyTheDifferingFieldsOfDifferingRoutes)
{
    // The target differs from the current state only in three fields of route 11.
    auto target = processor->captureRouteSnapshot();
    target.values[static_cast<size_t> (routeValueIndex (param::mute11))] = 1.0f;
    target.values[static_cast<size_t> (routeValueIndex (param::fxDst11))] = 4.0f;
    target.values[static_cast<size_t> (routeValueIndex (param::src11))] = 6.0f;

    HostRecorder host (*processor);
    processor->applyRouteSnapshot (target);

    // Only route 11 is written, and only its differing fields. Its source is cleared first, mute
    // and Filter FX are written in field order, and the new source 6 comes last.
    const std::vector<std::pair<int, float>> expected {
        { param::src11, 0.0f }, { param::mute11, 1.0f }, { param::fxDst11, 4.0f }, { param::src11, 6.0f }
    };
    EXPECT_EQ (host.writes(), expected);
    // After the apply, syncRouteHistory reports true and the history baseline equals the current
    // route values.
    EXPECT_TRUE (processor->syncRouteHistory());
    EXPECT_TRUE (sameRouteValues (processor->routeHistory.baseline(), processor->captureRouteSnapshot()));
}

TEST_F (RouteGuard, GuardedWritesActOnlyWhileTheRouteIsAsPicked)
{
    // Source 3 to cLevel lands on route 3, index 2.
    ASSERT_EQ (processor->connectModulation (3, param::cLevel), 2);
    // The shape revision read after the connect, standing for the moment the route was picked.
    const std::int32_t generation = processor->shapeRevision.load();

    // A match needs the route index, source, destination and revision all to equal the picked
    // ones; indices 12 and -1 are out of range.
    EXPECT_TRUE (processor->routeStillMatches (2, 3, param::cLevel, generation));
    EXPECT_FALSE (processor->routeStillMatches (2, 3, param::cLevel, generation - 1));
    EXPECT_FALSE (processor->routeStillMatches (2, 4, param::cLevel, generation));
    EXPECT_FALSE (processor->routeStillMatches (2, 3, param::cTune, generation));
    EXPECT_FALSE (processor->routeStillMatches (12, 3, param::cLevel, generation));
    EXPECT_FALSE (processor->routeStillMatches (-1, 3, param::cLevel, generation));
    EXPECT_FALSE (processor->routeStillMatches (3, 0, param::aScan, generation)) << "a free route matches nothing";

    // A checked depth write accepts -0.4. 1.5 is out of range and NaN is not finite, so both are
    // refused and the depth keeps -0.4.
    EXPECT_TRUE (processor->setRouteDepthChecked (2, -0.4f, 3, param::cLevel, generation));
    EXPECT_NEAR (value (param::depth3), -0.4f, kValueTolerance);
    EXPECT_FALSE (processor->setRouteDepthChecked (2, 1.5f, 3, param::cLevel, generation));
    EXPECT_FALSE (processor->setRouteDepthChecked (2, std::numeric_limits<float>::quiet_NaN(), 3, param::cLevel, generation));
    EXPECT_NEAR (value (param::depth3), -0.4f, kValueTolerance);

    EXPECT_TRUE (processor->setRouteMuteChecked (2, true, 3, param::cLevel, generation));
    EXPECT_EQ (value (param::mute3), 1.0f);

    // Removal succeeds while the route still matches.
    EXPECT_TRUE (processor->removeRouteIfUnchanged (2, 3, param::cLevel, generation));
    EXPECT_EQ (value (param::src3), 0.0f);
    EXPECT_EQ (value (param::extDst3), 8.0f) << "only the source is cleared";
    EXPECT_EQ (processor->routeHistory.undoSteps().size(), 4u) << "connect, depth, mute and removal are a step each";

    // The cleared source no longer matches source 3, so a second removal is refused.
    EXPECT_FALSE (processor->removeRouteIfUnchanged (2, 3, param::cLevel, generation)) << "already removed";

    // A publication since the pick makes every guarded write refuse.
    ASSERT_TRUE (processor->undoRouteEdit());
    // Publishing a contour changes the shape revision, so the revision read at 385 no longer
    // matches.
    processor->setLfoBreakpoints (0, kest::Breakpoints {});
    EXPECT_FALSE (processor->setRouteMuteChecked (2, false, 3, param::cLevel, generation));
    EXPECT_FALSE (processor->removeRouteIfUnchanged (2, 3, param::cLevel, generation));
    // Refused writes leave the restored source and the earlier mute in place.
    EXPECT_EQ (value (param::src3), 3.0f);
    EXPECT_EQ (value (param::mute3), 1.0f);
}
