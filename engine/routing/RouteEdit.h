#pragma once

#include "engine/routing/RouteSnapshot.h"

// One step of the route undo history: undo writes back before, redo writes back after.
struct RouteEdit
{
    RouteSnapshot before;
    RouteSnapshot after;
};
