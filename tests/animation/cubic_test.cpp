// The one interpolator of the stage, through a table of spans.
#include "animation/cubic.h"

#include <gtest/gtest.h>

namespace {

struct CubicCase {
    const char* what;
    CubicSpan span;
    float prevDelta, nextDelta; // along x; p0 = 0, p1 = 10
    bool withPrev, withNext;
    float expected;
};

double at(const CubicCase& c)
{
    const Vector p0{0, 0, 0}, p1{10, 0, 0};
    const Vector pd{c.prevDelta, 0, 0}, nd{c.nextDelta, 0, 0};
    Vector out;
    cubic_interpolate(&out, &p0, &p1, c.withPrev ? &pd : nullptr, c.withNext ? &nd : nullptr,
                      c.span);
    return out.x;
}

CubicSpan span(double position, double start = 1, double end = 1, double prev = 0, double next = 0,
               double length = 1024)
{
    CubicSpan s;
    s.position = position;
    s.thisLength = length;
    s.startScale = start;
    s.endScale = end;
    s.prevLength = prev;
    s.nextLength = next;
    return s;
}

} // namespace

TEST(Cubic, KeyValuesEasesAndNeighbours)
{
    const CubicCase cases[] = {
        {"linear start", span(0), 0, 0, false, false, 0.0f},
        {"linear quarter", span(256), 0, 0, false, false, 2.5f},
        {"linear half", span(512), 0, 0, false, false, 5.0f},
        {"linear end", span(1024), 0, 0, false, false, 10.0f},
        // h00 = 0.5, h01 = 0.5, h10 = 0.125, h11 = -0.125 at the middle.
        {"ease at start", span(512, 0, 1), 0, 0, false, false, 3.75f},
        {"ease at end", span(512, 1, 0), 0, 0, false, false, 6.25f},
        {"ease both ends", span(512, 0, 0), 0, 0, false, false, 5.0f},
        // A previous bar of the same length moving 10 gives the same tangent.
        {"even chain", span(256, 1, 1, 1024, 0), 10, 0, true, false, 2.5f},
        // A previous bar that stood still halves the start tangent.
        {"previous still", span(256, 1, 1, 1024, 0), 0, 0, true, false, 2.5f - 0.140625f * 5.0f},
        // A next bar twice as long moving 20 keeps the pace: linear.
        {"next twice as long", span(512, 1, 1, 0, 2048), 0, 20, false, true, 5.0f},
        // A previous length with a zero start scale still eases.
        {"neighbour but eased", span(512, 0, 1, 1024), 10, 0, true, false, 3.75f},
    };
    for (const CubicCase& c : cases)
        EXPECT_NEAR(at(c), c.expected, 1e-4) << c.what;
}

TEST(Cubic, EaseGivesZeroSpeedAtThatEnd)
{
    // The first step after an eased start is much shorter than a linear one.
    const double first = at({"", span(16, 0, 1), 0, 0, false, false, 0});
    EXPECT_LT(first, 10.0 * 16 / 1024 * 0.1);
    const double last = 10.0 - at({"", span(1008, 1, 0), 0, 0, false, false, 0});
    EXPECT_LT(last, 10.0 * 16 / 1024 * 0.1);
}
