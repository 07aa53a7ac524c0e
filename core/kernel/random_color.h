// Random colours for new layers and objects, drawn from the caller's own
// generator so that a seeded run repeats its colours.
#pragma once

#include "core/kernel/crt_rand.h"

// Writes R, G, B (0..255 each) to rgb, drawing all three again until the
// largest minus the smallest is at least 100, so that the colour is never a
// grey.
void random_color(unsigned char* rgb, CrtRand& rand);
