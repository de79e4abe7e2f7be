#pragma once

#include "sounddesign/workshop/WorkshopSnapshot.h"

// The workshop's three ready-made settings per source kind, as modulation presets in memory:
// every setting of the source's preset list at its default, then the starter's own values.
// A pure function of the source (0 to 6) and the starter (1 to 3); any other starter gives the
// defaults alone.
WorkshopSnapshot makeStarterSnapshot (int source, int starter);
