/*
 * Keeps the undo and redo stacks of route snapshots, each snapshot read from every route parameter
 * through the access interface. begin takes a snapshot, and commit takes another and keeps the
 * pair only when nothing but the edited field moved and the sound revision held. sync compares the
 * routes and the revision with the last ones seen and clears both stacks on any outside change.
 * undo and redo go through replay, which syncs first and then writes one side of a step with
 * apply.
 */
#include "engine/processor/RouteHistory.h"

#include "engine/modulation/ExactValues.h"
#include "engine/routing/RouteFields.h"

#include <array>
#include <cstddef>

namespace
{
// Fields that undo and redo write between clearing a route's source and restoring it.
constexpr std::array<RouteField, 6> kTargetFieldsInWriteOrder { RouteField::destination, RouteField::depth,
                                                                 RouteField::cfDestination, RouteField::interactionDestination,
                                                                 RouteField::mute, RouteField::fxDestination };
} // namespace

RouteSnapshot RouteHistory::capture() const
{
    RouteSnapshot snapshot;
    for (int i = 0; i < kRouteValueCount; ++i)
        snapshot.values[static_cast<std::size_t> (i)] = access.routeParameterValue (routeValueParameter (i));
    return snapshot;
}

void RouteHistory::begin (std::int32_t parameter)
{
    // A second begin without a commit closes the earlier edit first, so that edit is kept or
    // dropped by the usual rules.
    if (editPending)
        commit();

    // With no edit open, sync leaves lastSeen equal to the current routes, so pendingBefore starts
    // from the baseline.
    sync();

    pendingBefore = capture();
    editPending = true;
    editParameter = parameter;
}

void RouteHistory::commit()
{
    if (! editPending)
        return;

    editPending = false;

    const auto after = capture();
    const std::int32_t revision = access.soundRevision();

    // An edit of one field is clean only when nothing else moved meanwhile: a change made
    // elsewhere must not become part of an undo step.
    bool clean = revision == seenRevision;
    // With parameter -1, an edit of several fields, only the revision is checked.
    if (clean && editParameter >= 0)
    {
        const int edited = routeValueIndex (editParameter);
        // For example, an edit of route index 2's depth gives value index 2 × 7 + 2 = 16, so only
        // value 16 may differ. A parameter outside the routes gives -1, so every value must match.
        for (int i = 0; i < kRouteValueCount && clean; ++i)
            clean = i == edited || kest::dsp::exactlyEquals (after.values[static_cast<std::size_t> (i)], pendingBefore.values[static_cast<std::size_t> (i)]);
    }

    if (! clean)
    {
        undoStack.clear();
        redoStack.clear();
    }
    else if (! sameRouteValues (after, pendingBefore))
    {
        undoStack.push_back ({ pendingBefore, after });
        redoStack.clear();

        // Once a push makes the stack hold 65 steps, the oldest one is dropped and kLimit steps
        // remain.
        if (undoStack.size() > static_cast<std::size_t> (kLimit))
            undoStack.erase (undoStack.begin());
    }

    // The committed values become the baseline that sync compares against.
    lastSeen = after;
    seenRevision = revision;
}

bool RouteHistory::sync()
{
    if (editPending)
        return false;

    const auto current = capture();
    const std::int32_t revision = access.soundRevision();

    if (revision == seenRevision && sameRouteValues (current, lastSeen))
        return true;

    undoStack.clear();
    redoStack.clear();
    lastSeen = current;
    seenRevision = revision;
    return true;
}

bool RouteHistory::canUndo()
{
    return sync() && ! undoStack.empty();
}

bool RouteHistory::canRedo()
{
    return sync() && ! redoStack.empty();
}

bool RouteHistory::undo()
{
    return replay (undoStack, redoStack, &RouteEdit::before);
}

bool RouteHistory::redo()
{
    return replay (redoStack, undoStack, &RouteEdit::after);
}

bool RouteHistory::replay (std::vector<RouteEdit>& from, std::vector<RouteEdit>& to, RouteSnapshot RouteEdit::*side)
{
    if (! sync() || from.empty())
        return false;

    // The step is copied before pop_back because the reference from back() dies with the element.
    const RouteEdit step = from.back();
    from.pop_back();
    apply (step.*side);
    to.push_back (step);
    return true;
}

void RouteHistory::apply (const RouteSnapshot& snapshot)
{
    const auto current = capture();

    for (int route = 0; route < kRouteCount; ++route)
    {
        // Routes that already match the snapshot get no writes at all.
        if (sameRoute (snapshot, current, route))
            continue;

        // The route is off while its fields change, so it never acts on a mixture of the old
        // and the new target.
        const int sourceParameter = routeFieldParameter (route, RouteField::source);
        access.setRouteParameterWithGesture (sourceParameter, 0.0f);

        for (const auto field : kTargetFieldsInWriteOrder)
        {
            const auto i = routeSnapshotIndex (route, field);
            if (! kest::dsp::exactlyEquals (snapshot.values[i], current.values[i]))
                access.setRouteParameterWithGesture (routeFieldParameter (route, field), snapshot.values[i]);
        }

        // The source is written last, even when its value is unchanged, so the route comes back on
        // only after its whole target is in place.
        access.setRouteParameterWithGesture (sourceParameter, snapshot.values[routeSnapshotIndex (route, RouteField::source)]);
    }

    // Reading the routes again after the writes makes them the baseline, so the next sync does not
    // count them as an outside change.
    lastSeen = capture();
}
