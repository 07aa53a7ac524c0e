// Rounding a double to the 32-bit float it is stored as, the same in every
// build. Values of the data model are computed in double and stored as float;
// what is read back must be the rounded value.
//
// GCC 12's basic-block (SLP) vectoriser breaks that: when a float just
// stored is read back in the same block (after inlining, the load is replaced
// by the stored value), the vectorised code can take the double from before
// the conversion in place of the float widened again. The optimised build
// then goes on with unrounded values while -O0 (and -O2 with
// -fno-tree-slp-vectorize) uses the rounded ones. The empty asm below makes
// the rounded float an opaque value, so no pass can look through it back to
// the double. It emits no instruction; it only keeps the stores it guards out
// of vector code. Every double that becomes a stored float of the frame maths
// and the pane projection goes through here (vset does it for vectors).
#pragma once

inline float round_to_float(double value)
{
    float rounded = static_cast<float>(value);
#if defined(__x86_64__) || defined(__i386__)
    asm("" : "+x"(rounded));
#elif defined(__aarch64__)
    asm("" : "+w"(rounded));
#else
    asm("" : "+m"(rounded));
#endif
    return rounded;
}
