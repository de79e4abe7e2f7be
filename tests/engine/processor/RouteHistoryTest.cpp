/*
 * Checks a route-edit undo history against a fake parameter store. Each edit is wrapped in begin
 * and commit around one gesture write, and the history is then asked to undo, redo or report its
 * steps. The fake keeps values in an array seeded from the parameter table's defaults, logs every
 * written parameter index in order, and exposes a revision the test moves by hand. The tests cover
 * the step limit, clearing when a value or the revision changes outside an edit, and the write
 * order of an undo that spans several fields.
 */
#include "engine/ParameterTable.h"
#include "engine/processor/RouteHistory.h"
#include "engine/routing/RouteFields.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

namespace
{
// The parameters as plain values, each write recorded, and a revision the test moves.
class FakeParameters final : public RouteParameterAccess
{
public:
    FakeParameters()
    {
        // Seeding from the table's defaults lets a later test compare a restored field against
        // defaultValue.
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = parameterTable[i].defaultValue;
    }

    float routeParameterValue (std::int32_t parameter) const override { return values[static_cast<std::size_t> (parameter)]; }

    void setRouteParameterWithGesture (std::int32_t parameter, float value) override
    {
        values[static_cast<std::size_t> (parameter)] = value;
        // The log keeps call order, which the last test reads to see what an undo wrote first and
        // last.
        writes.push_back (parameter);
    }

    std::int32_t soundRevision() const override { return revision; }

    std::array<float, kNumParameters> values {};
    std::vector<std::int32_t> writes;
    std::int32_t revision = 0;
};

class RouteHistoryAlone : public ::testing::Test
{
protected:
    // One edit of one route field, as the processor's route operations make it.
    void edit (int route, RouteField field, float value)
    {
        // begin names the single parameter about to change, and commit after the write closes the
        // step.
        const int parameter = routeFieldParameter (route, field);
        history.begin (parameter);
        parameters.setRouteParameterWithGesture (parameter, value);
        history.commit();
    }

    float field (int route, RouteField f) const { return parameters.values[static_cast<std::size_t> (routeFieldParameter (route, f))]; }

    FakeParameters parameters;
    RouteHistory history { parameters };
};
} // namespace

TEST_F (RouteHistoryAlone, KeepsTheNewestStepsUpToItsLimitAndUndoRedoRestores)
{
    const float before = field (0, RouteField::depth);

    // kLimit + 6 edits write 0.01, 0.02, … (kLimit + 6) / 100, so only the newest kLimit steps can
    // be kept.
    for (int step = 1; step <= RouteHistory::kLimit + 6; ++step)
        edit (0, RouteField::depth, static_cast<float> (step) / 100.0f);

    EXPECT_EQ (history.undoSteps().size(), static_cast<std::size_t> (RouteHistory::kLimit));

    for (int step = 0; step < RouteHistory::kLimit; ++step)
        ASSERT_TRUE (history.undo()) << step;

    EXPECT_FALSE (history.canUndo());
    // Steps 1 to 6 were dropped, so the oldest kept step is step 7, and undoing it restores the
    // 0.06 that step 6 had written.
    EXPECT_FLOAT_EQ (field (0, RouteField::depth), 0.06f) << "the six oldest steps were dropped";
    EXPECT_NE (field (0, RouteField::depth), before);

    EXPECT_TRUE (history.redo());
    EXPECT_FLOAT_EQ (field (0, RouteField::depth), 0.07f);
    // kLimit steps were undone and one was redone, leaving kLimit - 1 on the redo side.
    EXPECT_EQ (history.redoSteps().size(), static_cast<std::size_t> (RouteHistory::kLimit - 1));
}

TEST_F (RouteHistoryAlone, AChangeFromElsewhereOrANewSoundClearsTheHistory)
{
    struct Case
    {
        const char* name;
        void (*change) (FakeParameters&);
    };

    const Case cases[] {
        { "a route value moved outside an edit", [] (FakeParameters& p) { p.values[static_cast<std::size_t> (routeFieldParameter (3, RouteField::mute))] = 1.0f; } },
        { "the revision moved", [] (FakeParameters& p) { ++p.revision; } },
    };

    float depth = 0.5f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each pass edits to a new value (0.6, then 0.7), so every edit changes depth from what
        // the previous pass left.
        depth += 0.1f;
        edit (1, RouteField::depth, depth);
        ASSERT_TRUE (history.canUndo());

        // Neither change goes through setRouteParameterWithGesture, so the history must see it by
        // itself; depth keeps the edited value because nothing is undone.
        c.change (parameters);
        EXPECT_FALSE (history.canUndo());
        EXPECT_FALSE (history.undo());
        EXPECT_EQ (field (1, RouteField::depth), depth);
    }
}

TEST_F (RouteHistoryAlone, UndoSwitchesAChangedRouteOffWhileItsFieldsChange)
{
    // Passing -1 to begin and then writing two fields of route 2 before one commit makes a single
    // step that spans both fields.
    history.begin (-1);
    parameters.setRouteParameterWithGesture (routeFieldParameter (2, RouteField::destination), 5.0f);
    parameters.setRouteParameterWithGesture (routeFieldParameter (2, RouteField::source), 3.0f);
    history.commit();

    parameters.writes.clear();
    ASSERT_TRUE (history.undo());

    const int source = routeFieldParameter (2, RouteField::source);
    // At least three writes are expected, and the first and last must both be the source, with the
    // destination restored between them.
    ASSERT_GE (parameters.writes.size(), 3u);
    EXPECT_EQ (parameters.writes.front(), source) << "the source is cleared first";
    EXPECT_EQ (parameters.writes.back(), source) << "and written back last";
    EXPECT_EQ (field (2, RouteField::source), parameterTable[static_cast<std::size_t> (source)].defaultValue);
}
