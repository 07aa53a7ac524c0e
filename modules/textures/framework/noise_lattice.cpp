/*
 * Builds the noise lattice once from a seeded generator and samples it. lattice_noise asks
 * lattice_axis for each axis's cell index, the next index and a cosine weight. It then blends the
 * eight surrounding values, first along x, then y, then z, and scales the result to 0..0.999.
 */
#include "modules/textures/framework/noise_lattice.h"

#include "core/kernel/crt_rand.h"

#include <cmath>

namespace {

// The shift moves the area around the origin far above zero, so floor and modulo run evenly
// through it. For example, -0.5 becomes 14999.5.
constexpr double kShift = 15000.0;
// Beyond this a double has no fraction left and an index would not fit.
constexpr double kLargest = 4.0e15;

struct Axis {
    int index; // 0..count-1
    int next;  // the following index, wrapping to 0
    double weight;
};

// Example: coordinate 0.25 with count 50 shifts to 15000.25. The whole part 15000 modulo 50 gives
// index 0, next is 1, and weight = 1 - (cos(0.25π) + 1) / 2, which is about 0.146.
Axis lattice_axis(double coordinate, int count)
{
    const double shifted = coordinate + kShift;
    double whole = std::floor(shifted);
    double fraction = shifted - whole;
    if (!std::isfinite(shifted) || std::fabs(whole) > kLargest) {
        whole = 0.0;
        fraction = 0.0;
    }
    // Bounded above, so the whole part fits the integer.
    int index = static_cast<int>(static_cast<int64_t>(whole) % count);
    // Coordinates below -15000 leave a negative remainder, which is brought back into 0..count-1.
    if (index < 0)
        index += count;
    // The last index pairs with 0, so the lattice tiles along each axis.
    const int next = index + 1 == count ? 0 : index + 1;
    const double weight = 1.0 - (std::cos(fraction * M_PI) + 1.0) / 2.0;
    return {index, next, weight};
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

void fill_noise_lattice(NoiseLattice& lattice)
{
    CrtRand rand(5671);
    // The walk runs from the last element down. Changing the direction would put different values
    // in each place and change every pattern.
    for (int i = NOISE_LATTICE_SIZE; i-- > 0;)
        lattice.values[i] = static_cast<int16_t>(rand.next() % 1000);
}

const NoiseLattice& texture_noise_lattice()
{
    // The function-local static is filled on the first call only, and C++ makes that first fill
    // happen once even across threads.
    static const NoiseLattice lattice = [] {
        NoiseLattice filled;
        fill_noise_lattice(filled);
        return filled;
    }();
    return lattice;
}

double lattice_noise(const NoiseLattice& lattice, double x, double y, double z)
{
    const Axis ax = lattice_axis(x, NOISE_LATTICE_X);
    const Axis ay = lattice_axis(y, NOISE_LATTICE_Y);
    const Axis az = lattice_axis(z, NOISE_LATTICE_Z);
    const auto at = [&lattice](int ix, int iy, int iz) {
        return double(
            lattice.values[ix * NOISE_LATTICE_Y * NOISE_LATTICE_Z + iy * NOISE_LATTICE_Z + iz]);
    };
    // x first, then y, then z.
    const double x00 =
        lerp(at(ax.index, ay.index, az.index), at(ax.next, ay.index, az.index), ax.weight);
    const double x10 =
        lerp(at(ax.index, ay.next, az.index), at(ax.next, ay.next, az.index), ax.weight);
    const double x01 =
        lerp(at(ax.index, ay.index, az.next), at(ax.next, ay.index, az.next), ax.weight);
    const double x11 =
        lerp(at(ax.index, ay.next, az.next), at(ax.next, ay.next, az.next), ax.weight);
    const double y0 = lerp(x00, x10, ay.weight);
    const double y1 = lerp(x01, x11, ay.weight);
    // The factor 0.001 maps the stored range 0..999 to 0..0.999.
    const double value = lerp(y0, y1, az.weight) * 0.001;
    return value < 0.0 ? 0.0 : value;
}
