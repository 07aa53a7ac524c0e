/*
 * Computes the Hermite basis weights and the tangent blends for one span, then applies them to
 * each component of a vector. The weights depend only on the span, so they are computed once and
 * cubic_value reuses them for every value.
 */
#include "animation/cubic.h"

CubicWeights cubic_weights(const CubicSpan& span)
{
    CubicWeights w{};
    // A zero or negative length falls back to 256, so t stays finite.
    const double length = span.thisLength > 0.0 ? span.thisLength : CubicSpan::SPAN_UNIT;
    const double t = span.position / length;
    const double t2 = t * t;
    const double t3 = t2 * t;
    // At t = 0 only h00 is 1, which gives p0; at t = 1 only h01 is 1, which gives p1.
    w.h00 = 2.0 * t3 - 3.0 * t2 + 1.0;
    w.h01 = -2.0 * t3 + 3.0 * t2;
    w.h10 = t3 - 2.0 * t2 + t;
    w.h11 = t3 - t2;

    // A tangent leans on its neighbour by the neighbour's share of the two
    // bars' time, the neighbour's change stretched to this bar's length.
    auto tangent = [length](double neighbourLength, double scale, double* own, double* other) {
        if (neighbourLength <= 0.0) {
            *own = scale;
            *other = 0.0;
        } else if (scale != 0.0) {
            // Example: this bar 512 and the previous bar 256 give a = 2/3, own = scale/3 and other
            // = (2/3)·2·scale = 4/3·scale.
            const double a = length / (neighbourLength + length);
            *own = (1.0 - a) * scale;
            *other = a * (length / neighbourLength) * scale;
        } else {
            *own = 0.0;
            *other = 0.0;
        }
    };
    tangent(span.prevLength, span.startScale, &w.d0, &w.dp);
    tangent(span.nextLength, span.endScale, &w.d1, &w.dn);
    return w;
}

void cubic_interpolate(Vector* out, const Vector* p0, const Vector* p1, const Vector* prevDelta,
                       const Vector* nextDelta, const CubicSpan& span)
{
    CubicSpan used = span;
    // A missing delta zeroes that side's length, so the tangent falls back to the bar's own change
    // times its scale.
    if (!prevDelta)
        used.prevLength = 0.0;
    if (!nextDelta)
        used.nextLength = 0.0;
    const CubicWeights w = cubic_weights(used);
    const Vector zero{0.0f, 0.0f, 0.0f};
    const Vector* pd = prevDelta ? prevDelta : &zero;
    const Vector* nd = nextDelta ? nextDelta : &zero;
    vset(out, cubic_value(w, p0->x, p1->x, pd->x, nd->x),
         cubic_value(w, p0->y, p1->y, pd->y, nd->y), cubic_value(w, p0->z, p1->z, pd->z, nd->z));
}
