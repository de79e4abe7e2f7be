#pragma once

// A route as it was when the user picked it for a later action: a deferred action acts only
// while the route still has this source and destination and nothing was published since.
struct PickedRoute
{
    int route = -1;
    int source = 0;
    int destination = -1;
    int revision = 0;
    bool muted = false;
};
