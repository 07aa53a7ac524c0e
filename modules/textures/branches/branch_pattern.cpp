#include "modules/textures/branches/branch_pattern.h"

#include "modules/textures/framework/cell_pattern.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.28318530717958;
constexpr double kRingAngle = 0.1570796327; // the angle of one branch, in units of the count
constexpr double kBumpStep = 0.0001;        // the step to the neighbour samples of the bump
constexpr double kEdgeStep = 0.2;           // a larger change than this is a line's edge

// The warp noise of one evaluate call: lattice noise, moved for embers along
// a circle whose radius is the travel magnitude, at the phase of the
// distance traveled (one loop per unit).
struct BranchNoise {
    const NoiseLattice* lattice;
    double dx, dy, dz;
};

BranchNoise make_branch_noise(const NoiseLattice& lattice, BranchKind kind,
                              const TextureParams& params)
{
    BranchNoise noise{&lattice, 0.0, 0.0, 0.0};
    if (kind == BranchKind::Embers) {
        const double travel = params.values[BRANCH_SLOT6];
        const double phase = kTwoPi * params.values[BRANCH_SLOT5];
        noise.dx = travel * std::cos(phase);
        noise.dy = travel * std::sin(phase);
        noise.dz = noise.dx;
    }
    return noise;
}

double branch_noise(const BranchNoise& noise, double x, double y, double z)
{
    return lattice_noise(*noise.lattice, x + noise.dx, y + noise.dy, z + noise.dz);
}

// Scaled to length 1; a zero vector stays zero.
TexVec normalised(const TexVec& v)
{
    const double length = std::sqrt(dot(v, v));
    return length == 0.0 ? v : (1.0 / length) * v;
}

// A tangent of the texture-space normal n, from its two largest components.
TexVec tangent_of(const TexVec& n)
{
    TexVec p;
    if (std::fabs(n.y) <= std::fabs(n.x))
        p = std::fabs(n.z) > std::fabs(n.y) ? TexVec{-n.z, 0.0, n.x} : TexVec{-n.y, n.x, 0.0};
    else
        p = std::fabs(n.x) < std::fabs(n.z) ? TexVec{0.0, -n.z, n.y} : TexVec{-n.y, n.x, 0.0};
    return normalised(p);
}

// Tilts the normal along the slope of the pattern, unless one of the two
// neighbour samples lies across a line's edge.
void bump(const TextureParams& params, TextureSample& sample, const TextureAxes& axes, double x,
          double y, double t)
{
    const double count = params.values[BRANCH_COUNT];
    const double width = params.values[BRANCH_WIDTH];
    const TexVec n = texture_space_normal(axes, sample);
    const TexVec p = tangent_of(n);
    const TexVec q = normalised(cross(n, p));
    const double t1 = branch_value(x + kBumpStep * p.x, y + kBumpStep * p.y, count, width);
    const double t2 = branch_value(x + kBumpStep * q.x, y + kBumpStep * q.y, count, width);
    if (!(std::fabs(t - t1) <= kEdgeStep && std::fabs(t - t2) <= kEdgeStep &&
          std::fabs(t1 - t2) <= kEdgeStep))
        return;
    const double c = params.values[BRANCH_BUMP] * -100.0;
    write_world_normal(axes, n + c * ((t1 - t) * p + (t2 - t) * q), sample);
}

} // namespace

double branch_value(double x, double y, double count, double width)
{
    const double r = std::sqrt(x * x + y * y);
    if (!std::isfinite(r))
        return 0.0;
    const double ring = std::trunc(r);
    const double fr = r - ring;
    double a = 0.0;
    if (x != 0.0) {
        const double power = std::ldexp(1.0, int(std::min(ring, BRANCH_MAX_RING_POWER)));
        a = std::atan(y / x) * power * count * kRingAngle;
    }
    if ((x < 0.0 && y < 0.0) || (x > 0.0 && y > 0.0))
        a += 1.0;
    if (!std::isfinite(a))
        return 0.0;
    // The line index stays a double: its parity is all that is needed, and
    // far out it is too large for any integer.
    const double i = std::trunc(a);
    const double fa = a >= 0.0 ? a - i : a - i + 1.0;
    const double h = width * 0.5;
    double value = 0.0;
    if (ring == 0.0) {
        if (0.5 - h <= fa && fa < 0.5 + h)
            value = 1.0 - (std::cos(kTwoPi * (fa - (0.5 - h)) / (2.0 * h)) + 1.0) / 2.0;
    } else {
        const double e = std::fmod(i, 2.0) == 0.0 ? (0.5 - h) * fr + h : (h - 0.5) * fr - h + 1.0;
        if (fa - h <= e && e < fa + h)
            value = 1.0 - (std::cos(kTwoPi * ((e / h) * 0.5 + (1.0 - fa / h) * 0.5)) + 1.0) / 2.0;
    }
    return std::isfinite(value) ? value : 0.0; // a width too thin to divide by
}

void branch_evaluate(const NoiseLattice& lattice, BranchKind kind, const TextureParams& params,
                     TextureSample& sample, const float point[3], const TextureAxes& axes)
{
    const float* v = params.values;
    const float* size = axes.size;
    if (size[0] == 0.0f || size[1] == 0.0f || size[2] == 0.0f ||
        !texture_inputs_finite(params, point))
        return;
    double x = point[0] / (0.2 * size[0]);
    double y = point[1] / (0.2 * size[1]);
    const double z = point[2] / (0.2 * size[2]);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return; // a size too small to divide by

    const WarpNoise warp = warp_noise(params, BRANCH_NOISE);
    if (warp.on) {
        const BranchNoise noise = make_branch_noise(lattice, kind, params);
        const auto shift = [&noise, &warp](double a, double b, double c) {
            return (branch_noise(noise, warp.v1 * a, warp.v1 * b, warp.v1 * c) - 0.5) * warp.m1 +
                   (branch_noise(noise, warp.v2 * a, warp.v2 * b, warp.v2 * c) - 0.5) * warp.m2;
        };
        x += shift(x, y, z);
        y += shift(y, x, z);
    }

    const double t = branch_value(x, y, v[BRANCH_COUNT], v[BRANCH_WIDTH]);
    if (colour_slots_on(params, BRANCH_COLOR))
        blend_paint(sample.color, params, BRANCH_COLOR, t);
    if (kind == BranchKind::Embers) {
        if (!sign_bit_set(v[BRANCH_SLOT7]))
            for (float& word : sample.reflect)
                word = float(v[BRANCH_SLOT7] * t + word * (1.0 - t));
    } else if (colour_slots_on(params, BRANCH_SLOT5)) {
        blend_paint(sample.reflect, params, BRANCH_SLOT5, t);
    }
    if (colour_slots_on(params, BRANCH_FILTER))
        blend_paint(sample.filter, params, BRANCH_FILTER, t);
    if (v[BRANCH_BUMP] != 0.0f)
        bump(params, sample, axes, x, y, t);
}

void embers_pattern(const NoiseLattice& lattice, const TextureParams& params, TextureSample& sample,
                    const float point[3], const TextureAxes& axes)
{
    branch_evaluate(lattice, BranchKind::Embers, params, sample, point, axes);
}

void twigs_pattern(const NoiseLattice& lattice, const TextureParams& params, TextureSample& sample,
                   const float point[3], const TextureAxes& axes)
{
    branch_evaluate(lattice, BranchKind::Twigs, params, sample, point, axes);
}
