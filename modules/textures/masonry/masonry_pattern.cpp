#include "modules/textures/masonry/masonry_pattern.h"

#include "modules/textures/framework/cell_pattern.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kColourScale = 0.00392157; // about 1/255
constexpr double kDentB2 = 0.25;            // squared ring radius of every dent
constexpr double kDarkScale = 1.6666666666666667;

// The warps of the mortar dents and of the face pits: (M1, V1, M2, V2).
constexpr WarpNoise kMortarWarp{4.0, 0.2, 0.5, 1.0, true};
constexpr WarpNoise kFaceWarp{0.3, 1.0, 4.0, 0.2, true};

// Where a point lies in the wall: course coordinates (u in brick lengths,
// shifted on odd courses; v in course heights), the place within its brick
// (0..1 each way) and the brick's row, column and depth slice.
struct WallPlace {
    double u, v;
    double fu, fv;
    double row, col, slice;
};

// The place of c within its unit: from the lower edge upward, also below 0.
double within(double c, double whole)
{
    const double f = std::fabs(c - whole);
    return c >= 0.0 ? f : 1.0 - f;
}

WallPlace wall_place(const TextureParams& params, const float point[3])
{
    const double length = params.values[MASONRY_LENGTH];
    const double height = params.values[MASONRY_HEIGHT];
    WallPlace w{};
    w.u = point[0] / length;
    w.v = point[1] / height;
    if (w.u < 0.0)
        w.u -= 1.0;
    if (w.v < 0.0)
        w.v -= 1.0;
    w.row = std::trunc(w.v);
    if (std::fmod(w.row, 2.0) != 0.0)
        w.u += params.values[MASONRY_STAGGER];
    w.col = std::trunc(w.u);
    w.fu = within(w.u, w.col);
    w.fv = within(w.v, w.row);
    w.slice = std::trunc(point[2] / length);
    return w;
}

// A brick colour 0..1, or the sample's own colour when any of its slots is
// switched off.
TexVec brick_colour(const TextureParams& params, int first, const TextureSample& sample)
{
    if (!colour_slots_on(params, first))
        return tex_vec(sample.color);
    const float* v = params.values + first;
    return kColourScale * TexVec{v[0], v[1], v[2]};
}

// How much a pit or dent darkens at squared distance d2 from its centre.
double darkening(double d2)
{
    const double g = (0.6 - std::sqrt(d2)) * kDarkScale;
    return g > 0.0 ? g : 0.0;
}

// Darkens by g of the dirt; a dirt outside 0..1 from a damaged block
// neither lightens nor turns the colour negative.
void darken(TextureSample& sample, double g, double dirt)
{
    const double keep = std::clamp(1.0 - g * dirt, 0.0, 1.0);
    for (float& word : sample.color)
        word = float(word * keep);
}

// The turn of a dent layer, and what becomes of the normal it starts from.
enum class DentTurn {
    None,       // tilts the start normal; the result starts the later layers
    Turn30,     // tilts the start turned by 30 degrees and turns it back
    Turn30Kept, // the same; the turned start stays the start of later layers
    Turn45,     // tilts the start turned by 45 degrees and turns it back
};

// The normal as it goes through the dent layers of a treatment.
struct DentNormal {
    TexVec start;
    TexVec last;
    bool bumped;
};

void tilt_dent(DentNormal& n, DentTurn turn, const TexVec& offset, double k)
{
    switch (turn) {
    case DentTurn::None:
        n.last = ring_tilt(offset, n.start, kDentB2, k);
        n.start = n.last;
        break;
    case DentTurn::Turn30Kept:
        n.start = turn_30(n.start);
        n.last = turn_back_30(ring_tilt(offset, n.start, kDentB2, k));
        break;
    case DentTurn::Turn30:
        n.last = turn_back_30(ring_tilt(offset, turn_30(n.start), kDentB2, k));
        break;
    case DentTurn::Turn45:
        n.last = turn_back_45(ring_tilt(offset, turn_45(n.start), kDentB2, k));
        break;
    }
    n.bumped = true;
}

DentNormal dent_normal(const TextureAxes& axes, const TextureSample& sample)
{
    const TexVec n = texture_space_normal(axes, sample);
    return {n, n, false};
}

// Mortar: two layers of dents (the second turned by 30 degrees), each
// darkening the joint around its centre.
void treat_mortar(const NoiseLattice& lattice, const TextureParams& params, TextureSample& sample,
                  const float point[3], const TextureAxes& axes, const WallPlace& w)
{
    const float* v = params.values;
    const double length = v[MASONRY_LENGTH], height = v[MASONRY_HEIGHT];
    const double s = length / height;
    const double dirt = v[MASONRY_MORTAR_DIRT];
    const double kd = v[MASONRY_BUMP] * dirt * -0.3;
    const TexVec t = turn_30(tex_vec(point));
    const TexVec layers[2] = {
        {s * w.u * 10.0, 10.0 * w.v, s * (point[2] / length) * 10.0},
        {s * 5.0 * t.x / length, 5.0 * t.y / height, s * 5.0 * t.z / length},
    };
    const DentTurn turns[2] = {DentTurn::None, DentTurn::Turn30};
    DentNormal n = dent_normal(axes, sample);
    for (int layer = 0; layer < 2; ++layer) {
        const CellPoint cell = cell_point(warp_uvw(lattice, kMortarWarp, layers[layer]));
        if (kd != 0.0 && cell.d2 < kDentB2)
            tilt_dent(n, turns[layer], cell.offset, kd);
        darken(sample, darkening(cell.d2), dirt);
    }
    if (n.bumped)
        write_world_normal(axes, n.last, sample);
}

// Brick faces: three layers of pits (unturned, 30 and 45 degrees), each on a
// random share of its cells, each darkening the face around its centre.
void treat_face(const NoiseLattice& lattice, const TextureParams& params, TextureSample& sample,
                const float point[3], const TextureAxes& axes)
{
    const float* v = params.values;
    const double length = v[MASONRY_LENGTH], height = v[MASONRY_HEIGHT];
    const double s = length / height;
    const double dirt = v[MASONRY_BRICK_DIRT];
    const double kf = v[MASONRY_BUMP] * dirt * -0.3;
    const TexVec p = tex_vec(point);
    const TexVec t2 = turn_30(p);
    const TexVec t3 = turn_45(p);
    const TexVec layers[3] = {
        {p.x / length * s * 0.333, p.y / height * 10.0, p.z / length * s * 30.0},
        {t2.x / length * s * 0.3333, t2.y / height * 10.0, t2.z / length * s * 30.0},
        {t3.x / length * s * 0.33333, t3.y / height * 10.0, t3.z / length * s * 30.0},
    };
    // The second layer's turned normal stays the start of the third.
    const DentTurn turns[3] = {DentTurn::None, DentTurn::Turn30Kept, DentTurn::Turn45};
    DentNormal n = dent_normal(axes, sample);
    for (int layer = 0; layer < 3; ++layer) {
        const CellPoint cell = cell_point(warp_uvw(lattice, kFaceWarp, layers[layer]));
        const TexVec& i = cell.index;
        const double level = 0.4 * lattice_noise(lattice, i.y, i.x, i.z) + 0.5;
        const double pick = layer == 0 ? lattice_noise(lattice, i.x, i.y, i.z)
                                       : lattice_noise(lattice, i.z, i.y, i.x);
        if (!(pick < level))
            continue;
        if (cell.d2 < kDentB2)
            tilt_dent(n, turns[layer], cell.offset, kf);
        darken(sample, darkening(cell.d2), dirt);
    }
    if (n.bumped)
        write_world_normal(axes, n.last, sample);
}

// Which way the bevel slopes at a place between joint and face: -1 or +1
// along the texture's X (axis 0) or Y (axis 1); false on no slope.
bool bevel_slope(const WallPlace& w, double e, double ev, double s, int& axis, double& sign)
{
    const double fu = w.fu, fv = w.fv;
    if (fv < ev && ((fv < fu * s && fu < 0.5) || (fu * s < s - fv && fu > 0.5))) {
        axis = 1, sign = -1.0;
    } else if (fu < e && ((fu * s < fv && fv < 0.5) || (fv < 1.0 - fu * s && fv > 0.5))) {
        axis = 0, sign = -1.0;
    } else if (fu > 1.0 - e && (fv < 0.5 || (fv > 0.5 && (1.0 - fu) * s < 1.0 - fv))) {
        axis = 0, sign = 1.0;
    } else if (fv > 1.0 - ev) {
        axis = 1, sign = 1.0;
    } else {
        return false;
    }
    return true;
}

// Tilts the world normal by k along the axis; where the tilted normal
// vanishes (the normal lay along that axis) the sample keeps its normal.
void tilt_bevel(TextureSample& sample, const float direction[3], double k)
{
    TexVec n = tex_vec(sample.normal) + k * tex_vec(direction);
    const double length = std::sqrt(dot(n, n));
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    n = (1.0 / length) * n;
    sample.normal[0] = float(n.x);
    sample.normal[1] = float(n.y);
    sample.normal[2] = float(n.z);
}

} // namespace

void masonry_pattern(const NoiseLattice& lattice, const TextureParams& params,
                     TextureSample& sample, const float point[3], const TextureAxes& axes)
{
    const float* v = params.values;
    if (v[MASONRY_LENGTH] == 0.0f || v[MASONRY_HEIGHT] == 0.0f ||
        !texture_inputs_finite(params, point))
        return;
    const double length = v[MASONRY_LENGTH];
    const double s = length / v[MASONRY_HEIGHT];
    const WallPlace w = wall_place(params, point);

    // The joint, moved by noise along the wall and from brick to brick.
    const double ja = lattice_noise(lattice, 10.0 * w.u, 10.0 * w.v, 10.0 * point[2] / length);
    const double jb = lattice_noise(lattice, w.row, w.slice, w.col);
    const double m = v[MASONRY_MORTAR_WIDTH] * 0.5 + ((jb - 0.5) + (ja - 0.5)) * v[MASONRY_DISTURB];
    const double e = m + v[MASONRY_EDGE_WIDTH];
    const double ev = e * s;

    const TexVec c1 = brick_colour(params, MASONRY_COLOR_1, sample);
    const TexVec c2 = brick_colour(params, MASONRY_COLOR_2, sample);
    const double b = lattice_noise(lattice, w.col, w.row, w.slice);
    const TexVec face = (1.0 - b) * c2 + b * c1;
    const auto brick_face = [&] {
        sample.color[0] = float(face.x);
        sample.color[1] = float(face.y);
        sample.color[2] = float(face.z);
        if (v[MASONRY_BRICK_DIRT] != 0.0f)
            treat_face(lattice, params, sample, point, axes);
    };

    if (ev < w.fv && w.fv < 1.0 - ev && e < w.fu && w.fu < 1.0 - e) {
        brick_face();
        return;
    }
    if (w.fv < s * m || w.fv > 1.0 - s * m || w.fu < m || w.fu > 1.0 - m) {
        if (v[MASONRY_MORTAR_DIRT] != 0.0f)
            treat_mortar(lattice, params, sample, point, axes, w);
        return;
    }
    int axis = 0;
    double sign = 0.0;
    if (!bevel_slope(w, e, ev, s, axis, sign))
        return;
    tilt_bevel(sample, axis == 0 ? axes.x_axis : axes.y_axis, sign * v[MASONRY_BUMP]);
    brick_face();
}
