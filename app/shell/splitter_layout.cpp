/*
 * Converts between pixel lengths and fractions of 1/16384; the product is widened to 64 bits so it
 * cannot overflow. For example, fraction 8192 of inside 601 gives 300.
 */
#include "app/shell/splitter_layout.h"

#include <cstdint>

int split_length(int fraction, int inside)
{
    return static_cast<int>(static_cast<int64_t>(fraction) * inside / kSplitWhole);
}

int split_fraction(int length, int inside)
{
    if (length <= 0)
        return 0;
    if (length >= inside)
        return kSplitWhole;
    return static_cast<int>((static_cast<int64_t>(length) * kSplitWhole / inside) & 0xFFFF);
}
