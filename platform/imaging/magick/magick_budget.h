// What the imaging library may spend on one picture. Its installed limits
// (the policy file beside the codec library, and start_magick) are the
// ceilings any picture within the program's size limits needs. A damaged file
// can still make a decoder allocate far beyond what its stated size needs (a
// small frame around a huge inner tile, rows of a few bytes that each take a
// large buffer) or loop long over data that is not there. While a budget is
// open, the library's pixel caches, its own allocations and its CPU time are
// held to what a picture of the stated size needs, with a floor for the
// library's fixed costs, so such a file is refused within a few hundred
// megabytes and milliseconds instead.
//
// The library's limits are process-wide, so budgets are taken one at a time:
// opening one waits for one open on another thread (one thread may nest
// them; the inner one rules while it is open). The library's own
// time limit is not used: it counts from the first picture of the process
// and ends the process when reached.
#pragma once

#include <Magick++/Image.h>

#include <cstddef>

class MagickBudget {
public:
    // A budget for work on a picture of `width` x `height` pixels; 0 x 0 for
    // work before its size is known (reading a header). `working_bytes` is
    // what the picture's decoder takes beyond its pixels (see
    // decoder_working_bytes).
    MagickBudget(long long width, long long height, std::size_t working_bytes = 0);
    ~MagickBudget();
    MagickBudget(const MagickBudget&) = delete;
    MagickBudget& operator=(const MagickBudget&) = delete;

    // Puts the picture's decoding under the budget's time limit; call before
    // reading into it.
    void watch(Magick::Image* image);

    // Whether the work ran out of memory or time: the picture is refused even
    // when the library kept what it decoded so far.
    bool exceeded() const;

    // The allowance for the library's own allocations, in bytes, and the CPU
    // time it may take, in seconds, for a picture of this size.
    static std::size_t allowance_for(long long width, long long height,
                                     std::size_t working_bytes = 0);
    static double seconds_for(long long width, long long height);

    // Whether a picture of this size needs more than the library may take
    // at all: running out of memory on it means it is too large, where on a
    // smaller picture it means a damaged file whose decoder asked for more
    // than its stated size needs.
    static bool beyond_ceiling(long long width, long long height, std::size_t working_bytes = 0);

    // Whether the library, within the limits now set, can hold the pixels of
    // a picture of this size with a palette index for each (the most any of
    // its decoders keeps of a picture), asked of the library itself.
    static bool holds_picture(long long width, long long height);

    // The most pixels whose pictures the allowance of a picture of no size
    // holds: what any picture may take, however little its header is trusted.
    static long long floor_pixels();

private:
    struct State;
    State* state_;
};

// What the decoder of a kind (a decoder name of picture_formats.h) takes
// beyond the pixels for a picture of this size: the PICT decoder holds a
// buffer of 128 KB and a row for every row at once.
std::size_t decoder_working_bytes(const char* decoder, long long width, long long height);

// Installs the ceilings (the cache of the largest picture the program takes,
// in memory only, sides up to its limit, one thread) and routes the
// library's allocations through the budgets; called once when the library
// starts, before any picture is read.
void install_imaging_limits();
