/*
 * Interpolates each size component on its own with a cubic: on logarithms when both ends share a
 * sign, and on plain values otherwise. blend_sizes takes the components apart and passes a null
 * for a missing neighbour, which zeroes that side's tangent length.
 */
#include "animation/size_blend.h"

#include <cmath>

namespace {

// Both non-zero with the same sign: the two have a ratio.
bool has_ratio(double a, double b)
{
    return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0);
}

double blend_component(double previous, double value, const double* prevFrom, const double* prevTo,
                       const double* next, const CubicSpan& span)
{
    // The span is copied so that a missing or ratio-less neighbour can zero its tangent length
    // without touching the caller's span.
    CubicSpan own = span;
    double pd = 0.0, nd = 0.0;
    if (has_ratio(previous, value)) {
        if (prevFrom && has_ratio(*prevFrom, *prevTo))
            pd = std::log(*prevTo / *prevFrom);
        else
            own.prevLength = 0.0;
        if (next && has_ratio(value, *next))
            nd = std::log(*next / value);
        else
            own.nextLength = 0.0;
        // Example: previous 1 and value 4 end the cubic at log 4 ≈ 1.386; if the cubic gives half
        // of that, the size is 1·exp(0.693) = 2.
        const double r = cubic_value(cubic_weights(own), 0.0, std::log(value / previous), pd, nd);
        const double size = previous * std::exp(r);
        // A non-finite result falls back to the end value.
        return std::isfinite(size) ? size : value;
    }
    if (prevFrom)
        pd = *prevTo - *prevFrom;
    else
        own.prevLength = 0.0;
    if (next)
        nd = *next - value;
    else
        own.nextLength = 0.0;
    return cubic_value(cubic_weights(own), previous, value, pd, nd);
}

double component(const Vector* v, int i)
{
    return i == 0 ? v->x : i == 1 ? v->y : v->z;
}

} // namespace

void blend_sizes(Vector* out, const Vector* previous, const Vector* value, const Vector* prevFrom,
                 const Vector* prevTo, const Vector* next, const CubicSpan& span)
{
    double result[3];
    for (int i = 0; i < 3; ++i) {
        double from = 0.0, to = 0.0, after = 0.0;
        if (prevFrom && prevTo) {
            from = component(prevFrom, i);
            to = component(prevTo, i);
        }
        if (next)
            after = component(next, i);
        result[i] = blend_component(component(previous, i), component(value, i),
                                    prevFrom && prevTo ? &from : nullptr, &to,
                                    next ? &after : nullptr, span);
    }
    vset(out, result[0], result[1], result[2]);
}
