/*
 * Redraws all three channels until their spread reaches 100; 120, 130, 140 spreads only 20 and is
 * drawn again.
 */
#include "core/kernel/random_color.h"

#include <algorithm>

void random_color(unsigned char* rgb, CrtRand& rand)
{
    for (;;) {
        for (int i = 0; i < 3; ++i)
            rgb[i] = static_cast<unsigned char>(rand.next() >> 7);
        int high = std::max({rgb[0], rgb[1], rgb[2]});
        int low = std::min({rgb[0], rgb[1], rgb[2]});
        if (high - low >= 100)
            return;
    }
}
