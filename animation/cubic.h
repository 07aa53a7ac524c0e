// The one interpolator of the stage: a cubic Hermite curve from the previous
// bar's value p0 to this bar's value p1, whose end tangents blend the bar's
// own change with its neighbours' (so that motion flows through a chain of
// bars) and are scaled by the bar's two velocity scales (0 eases to a stop).
// With both scales 1 and no neighbours it is linear. Positions, rotation
// vectors, log sizes, morphed points and knots all go through it. Lengths and
// the position are in 1/256 frame.
#pragma once

#include "core/kernel/vector.h"

struct CubicSpan {
    double prevLength = 0.0; // 0: no previous neighbour
    double nextLength = 0.0; // 0: no next neighbour
    double thisLength = SPAN_UNIT;
    double position = 0.0;
    double startScale = 1.0;
    double endScale = 1.0;
    static constexpr double SPAN_UNIT = 256.0;
};

// The span's weights, worked out once for any number of values:
// result = h00·p0 + h01·p1 + h10·m0 + h11·m1 with
// m0 = d0·(p1 - p0) + dp·prevDelta and m1 = d1·(p1 - p0) + dn·nextDelta.
struct CubicWeights {
    double h00, h01, h10, h11;
    double d0, dp, d1, dn;
};
CubicWeights cubic_weights(const CubicSpan& span);

inline double cubic_value(const CubicWeights& w, double p0, double p1, double prevDelta,
                          double nextDelta)
{
    const double d = p1 - p0;
    const double m0 = w.d0 * d + w.dp * prevDelta;
    const double m1 = w.d1 * d + w.dn * nextDelta;
    return w.h00 * p0 + w.h01 * p1 + w.h10 * m0 + w.h11 * m1;
}

// Three components at once; the deltas may be null for none.
void cubic_interpolate(Vector* out, const Vector* p0, const Vector* p1, const Vector* prevDelta,
                       const Vector* nextDelta, const CubicSpan& span);
