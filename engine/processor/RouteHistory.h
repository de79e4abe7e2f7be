#pragma once

#include "engine/routing/RouteEdit.h"
#include "engine/routing/RouteSnapshot.h"

#include <cstdint>
#include <vector>

// What the route history reads and writes: the route parameters, each in its own range,
// and the revision that moves whenever a whole sound or a shape is replaced.
class RouteParameterAccess
{
public:
    virtual ~RouteParameterAccess() = default;

    virtual float routeParameterValue (std::int32_t parameter) const = 0;
    // Sets one parameter as one host gesture.
    virtual void setRouteParameterWithGesture (std::int32_t parameter, float value) = 0;
    virtual std::int32_t soundRevision() const = 0;
};

// The route model's undo history: up to kLimit steps, each the route values before and after
// one edit. A step is kept only when nothing else moved while it was made; any change from
// elsewhere (a host automating a route, a loaded sound) clears the history, so undo never
// replays onto values it did not record. [message thread]
class RouteHistory
{
public:
    static constexpr int kLimit = 64;

    explicit RouteHistory (RouteParameterAccess& parameters) noexcept : access (parameters) {}

    RouteSnapshot capture() const;

    // An edit of one route parameter (or of several, with parameter -1) between begin and commit.
    void begin (std::int32_t parameter);
    void commit();

    // Clears the history when the routes or the revision moved since it last looked; false
    // while an edit is open.
    bool sync();

    bool canUndo();
    bool canRedo();
    bool undo();
    bool redo();

    // Writes the snapshot's routes, each changed route switched off while its fields change.
    void apply (const RouteSnapshot& snapshot);

    const std::vector<RouteEdit>& undoSteps() const noexcept { return undoStack; }
    const std::vector<RouteEdit>& redoSteps() const noexcept { return redoStack; }
    const RouteSnapshot& baseline() const noexcept { return lastSeen; }

private:
    // Takes the newest step off one stack, writes the side of it named, and keeps the step on
    // the other stack.
    bool replay (std::vector<RouteEdit>& from, std::vector<RouteEdit>& to, RouteSnapshot RouteEdit::*side);

    RouteParameterAccess& access;
    std::vector<RouteEdit> undoStack;
    std::vector<RouteEdit> redoStack;
    RouteSnapshot lastSeen {};
    RouteSnapshot pendingBefore {};
    std::int32_t seenRevision = -1;
    std::int32_t editParameter = -1;
    bool editPending = false;
};
