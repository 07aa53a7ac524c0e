// The leaves' search boxes: for an item the box in which the exact tests can
// accept it, put on a leaf's grid, and the test of a ray against four boxes.
#include "render/tracer/leaf_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How far the triangle test reaches beyond a face's edges, with room for
// the rounding of the face's test values.
constexpr double EDGE_REACH = 1.5e-4;

// A triangle thinner than this share of its longest edge is always tested:
// the rounding of its test values is too large to bound well.
constexpr double SLIVER = 0.01;

// From a face's edges AB and AC (their lengths), twice its area and its
// largest corner coordinate: the corners of the larger triangle that holds
// every point the exact test accepts, as weights of A, B and C, and the pad
// around them. False when the face has no box worth keeping.
struct SearchBoxShape {
    double weights[3][3];
    double pad;
};

bool search_box_shape(double lab, double lac, double area2, double largest, SearchBoxShape* out)
{
    // No edge is longer than the other two together.
    const double longest = lab + lac;
    if (!(area2 > 0.0) || !std::isfinite(area2 * longest))
        return false;
    // n = area2 / lac and m = area2 / lab: the distances of B from AC and of
    // C from AB.
    const double wider = std::max(lab, lac);
    if (area2 < SLIVER * longest * wider) // min(n, m) < SLIVER * longest
        return false;
    // The test accepts the barycentric weights (of A, B, C) down to
    // -reach / min(n, m), -reach / n and -reach / m: a larger triangle with
    // these corners.
    const double unit = EDGE_REACH / area2;
    const double eA = unit * wider, eB = unit * lac, eC = unit * lab;
    *out = {{{1.0 + eB + eC, -eB, -eC}, {-eA, 1.0 + eA + eC, -eC}, {-eA, -eB, 1.0 + eA + eB}},
            1e-4 * longest + 1e-6 * largest};
    return true;
}

struct V3 {
    double x, y, z;
};

V3 sub(const V3& a, const V3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double length(const V3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

bool item_search_box_each_axis(const OctreeItem* item, double lo[3], double hi[3])
{
    if ((item->kind & ITEM_KIND_MASK) == ITEM_SPHERE)
        return false;
    const V3 a{item->p[0].x, item->p[0].y, item->p[0].z};
    const V3 b{item->p[1].x, item->p[1].y, item->p[1].z};
    const V3 c{item->p[2].x, item->p[2].y, item->p[2].z};
    const V3 ab = sub(b, a), ac = sub(c, a);
    const V3 cross{ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x};
    double largest = 0.0;
    for (const V3& p : {a, b, c})
        largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    SearchBoxShape shape;
    if (!search_box_shape(length(ab), length(ac), length(cross), largest, &shape))
        return false;
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = 1e300;
        hi[axis] = -1e300;
    }
    for (const auto& w : shape.weights) {
        const double x[3] = {w[0] * a.x + w[1] * b.x + w[2] * c.x,
                             w[0] * a.y + w[1] * b.y + w[2] * c.y,
                             w[0] * a.z + w[1] * b.z + w[2] * c.z};
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::min(lo[axis], x[axis] - shape.pad);
            hi[axis] = std::max(hi[axis], x[axis] + shape.pad);
        }
    }
    return std::isfinite(lo[0] + lo[1] + lo[2] + hi[0] + hi[1] + hi[2]);
}

#if defined(__SSE2__)

namespace {

// A point or vector in double precision: x and y in one register, z in the
// low half of another, so that the box's arithmetic runs two axes at once,
// each lane with the operations of the one-axis rule.
struct Pair3 {
    __m128d xy;
    __m128d z;
};

Pair3 widen(const Vector& v)
{
    return {_mm_setr_pd(v.x, v.y), _mm_set_sd(v.z)};
}

Pair3 minus(const Pair3& a, const Pair3& b)
{
    return {_mm_sub_pd(a.xy, b.xy), _mm_sub_sd(a.z, b.z)};
}

__m128d high(__m128d v)
{
    return _mm_unpackhi_pd(v, v);
}

// sqrt((x * x + y * y) + z * z).
double pair_length(const Pair3& v)
{
    const __m128d sq = _mm_mul_pd(v.xy, v.xy);
    const __m128d s = _mm_add_sd(_mm_add_sd(sq, high(sq)), _mm_mul_sd(v.z, v.z));
    return _mm_cvtsd_f64(_mm_sqrt_sd(s, s));
}

// w0 * a + w1 * b + w2 * c, per axis, summed in that order.
Pair3 weighted(const double w[3], const Pair3& a, const Pair3& b, const Pair3& c)
{
    const __m128d w0 = _mm_set1_pd(w[0]), w1 = _mm_set1_pd(w[1]), w2 = _mm_set1_pd(w[2]);
    return {
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(w0, a.xy), _mm_mul_pd(w1, b.xy)), _mm_mul_pd(w2, c.xy)),
        _mm_add_sd(_mm_add_sd(_mm_mul_sd(w0, a.z), _mm_mul_sd(w1, b.z)), _mm_mul_sd(w2, c.z))};
}

} // namespace

bool item_search_box(const OctreeItem* item, double lo[3], double hi[3])
{
    if ((item->kind & ITEM_KIND_MASK) == ITEM_SPHERE)
        return false;
    const Pair3 a = widen(item->p[0]), b = widen(item->p[1]), c = widen(item->p[2]);
    const Pair3 ab = minus(b, a), ac = minus(c, a);
    // The cross product: (y z' - z y', z x' - x z') and x y' - y x'.
    const __m128d abYZ = _mm_unpacklo_pd(high(ab.xy), ab.z);
    const __m128d abZX = _mm_unpacklo_pd(ab.z, ab.xy);
    const __m128d acZX = _mm_unpacklo_pd(ac.z, ac.xy);
    const __m128d acYZ = _mm_unpacklo_pd(high(ac.xy), ac.z);
    const Pair3 cross{_mm_sub_pd(_mm_mul_pd(abYZ, acZX), _mm_mul_pd(abZX, acYZ)),
                      _mm_sub_sd(_mm_mul_sd(ab.xy, high(ac.xy)), _mm_mul_sd(high(ab.xy), ac.xy))};
    // Where the shape is worth keeping the corners are finite (their edges
    // and area are), so the largest magnitude does not depend on the order
    // of the comparisons.
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d xy = _mm_max_pd(_mm_max_pd(_mm_andnot_pd(sign, a.xy), _mm_andnot_pd(sign, b.xy)),
                                  _mm_andnot_pd(sign, c.xy));
    const __m128d z = _mm_max_sd(_mm_max_sd(_mm_andnot_pd(sign, a.z), _mm_andnot_pd(sign, b.z)),
                                 _mm_andnot_pd(sign, c.z));
    const double largest =
        std::max({0.0, _mm_cvtsd_f64(xy), _mm_cvtsd_f64(high(xy)), _mm_cvtsd_f64(z)});
    SearchBoxShape shape;
    if (!search_box_shape(pair_length(ab), pair_length(ac), pair_length(cross), largest, &shape))
        return false;
    const __m128d pad = _mm_set1_pd(shape.pad);
    __m128d loXY = _mm_set1_pd(1e300), loZ = _mm_set_sd(1e300);
    __m128d hiXY = _mm_set1_pd(-1e300), hiZ = _mm_set_sd(-1e300);
    for (const auto& w : shape.weights) {
        const Pair3 x = weighted(w, a, b, c);
        // min(lo, v) keeps lo unless v < lo, max(hi, v) keeps hi unless hi < v.
        loXY = _mm_min_pd(_mm_sub_pd(x.xy, pad), loXY);
        loZ = _mm_min_sd(_mm_sub_sd(x.z, pad), loZ);
        hiXY = _mm_max_pd(_mm_add_pd(x.xy, pad), hiXY);
        hiZ = _mm_max_sd(_mm_add_sd(x.z, pad), hiZ);
    }
    _mm_storeu_pd(lo, loXY);
    _mm_store_sd(lo + 2, loZ);
    _mm_storeu_pd(hi, hiXY);
    _mm_store_sd(hi + 2, hiZ);
    return std::isfinite(lo[0] + lo[1] + lo[2] + hi[0] + hi[1] + hi[2]);
}

#else

bool item_search_box(const OctreeItem* item, double lo[3], double hi[3])
{
    return item_search_box_each_axis(item, lo, hi);
}

#endif

LeafGrid leaf_grid(const float leafBox[6])
{
    LeafGrid grid;
    for (int axis = 0; axis < 3; ++axis) {
        const LeafGridAxis line = leaf_grid_axis(leafBox, axis);
        grid.origin[axis] = line.origin;
        grid.perStep[axis] = 1.0 / line.step;
    }
    return grid;
}

void quantize_search_box_each_axis(const LeafGrid& grid, const double lo[3], const double hi[3],
                                   uint8_t out[6])
{
    for (int axis = 0; axis < 3; ++axis) {
        // A step of margin on each side (more than the rounding of the
        // division by the step); whatever reaches the grid's border has no
        // limit there.
        const double qlo = std::floor((lo[axis] - grid.origin[axis]) * grid.perStep[axis]) - 1.0;
        const double qhi = std::ceil((hi[axis] - grid.origin[axis]) * grid.perStep[axis]) + 1.0;
        out[2 * axis] = qlo > 0.0 ? static_cast<uint8_t>(std::min(qlo, 254.0)) : 0;
        out[2 * axis + 1] = qhi < 255.0 ? static_cast<uint8_t>(std::max(qhi, 1.0)) : 255;
    }
}

void quantize_search_box(const LeafGrid& grid, const double lo[3], const double hi[3],
                         uint8_t out[6])
{
#if defined(__SSE2__)
    // The same rule two axes at a time. Steps far beyond the grid give the
    // same bytes as steps just beyond it, so they are first held to a range
    // whole numbers of 32 bits can take; a box that is not a number keeps
    // the rule's own path.
    const double all = lo[0] + lo[1] + lo[2] + hi[0] + hi[1] + hi[2];
    if (all != all) {
        quantize_search_box_each_axis(grid, lo, hi, out);
        return;
    }
    const __m128d origin = _mm_loadu_pd(grid.origin), originZ = _mm_load_sd(grid.origin + 2);
    const __m128d per = _mm_loadu_pd(grid.perStep), perZ = _mm_load_sd(grid.perStep + 2);
    const __m128d reach = _mm_set1_pd(1e9), one = _mm_set1_pd(1.0);
    auto held = [&](__m128d v) {
        return _mm_max_pd(_mm_min_pd(v, reach), _mm_sub_pd(_mm_setzero_pd(), reach));
    };
    auto whole = [](__m128d v) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(v)); };
    // floor(v) - 1 and ceil(v) + 1 for the low and high sides.
    auto low = [&](__m128d v) {
        v = held(v);
        const __m128d t = whole(v);
        return _mm_sub_pd(_mm_sub_pd(t, _mm_and_pd(_mm_cmpgt_pd(t, v), one)), one);
    };
    auto up = [&](__m128d v) {
        v = held(v);
        const __m128d t = whole(v);
        return _mm_add_pd(_mm_add_pd(t, _mm_and_pd(_mm_cmplt_pd(t, v), one)), one);
    };
    const __m128d loXY = low(_mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(lo), origin), per));
    const __m128d loZ = low(_mm_mul_sd(_mm_sub_sd(_mm_load_sd(lo + 2), originZ), perZ));
    const __m128d hiXY = up(_mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(hi), origin), per));
    const __m128d hiZ = up(_mm_mul_sd(_mm_sub_sd(_mm_load_sd(hi + 2), originZ), perZ));
    // Lows to 0..254, highs to 1..255.
    const __m128d zero = _mm_setzero_pd();
    const __m128d top = _mm_set1_pd(254.0), topHigh = _mm_set1_pd(255.0);
    const __m128i lows =
        _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_max_pd(_mm_min_pd(loXY, top), zero)),
                           _mm_cvttpd_epi32(_mm_max_pd(_mm_min_pd(loZ, top), zero)));
    const __m128i highs =
        _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_max_pd(_mm_min_pd(hiXY, topHigh), one)),
                           _mm_cvttpd_epi32(_mm_max_pd(_mm_min_pd(hiZ, topHigh), one)));
    alignas(16) int32_t l[4], h[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(l), lows);
    _mm_store_si128(reinterpret_cast<__m128i*>(h), highs);
    // lows holds x, y, then z in its third lane.
    out[0] = static_cast<uint8_t>(l[0]);
    out[1] = static_cast<uint8_t>(h[0]);
    out[2] = static_cast<uint8_t>(l[1]);
    out[3] = static_cast<uint8_t>(h[1]);
    out[4] = static_cast<uint8_t>(l[2]);
    out[5] = static_cast<uint8_t>(h[2]);
#else
    quantize_search_box_each_axis(grid, lo, hi, out);
#endif
}

void quantize_search_box(const float leafBox[6], const double lo[3], const double hi[3],
                         uint8_t out[6])
{
    quantize_search_box(leaf_grid(leafBox), lo, hi, out);
}

void fill_leaf_group_boxes(const OctreeNode* leaf)
{
    const int32_t groups = leaf_group_count(leaf->count);
    if (groups == 0)
        return;
    const uint8_t* items = leaf_search_boxes(leaf);
    uint8_t* out = leaf_group_boxes(leaf);
    const long row = leaf_bounds_row(leaf->count);
    const long groupRow = leaf_bounds_row(groups);
    for (int32_t g = 0; g < groups; ++g) {
        const int32_t first = 4 * g;
        const int32_t end = std::min(first + 4, leaf->count);
        for (int b = 0; b < 6; ++b) {
            // Lows take the least, highs the largest: 0 and 255 (no limit)
            // carry over to the group.
            const uint8_t* r = items + b * row;
            uint8_t v = r[first];
            for (int32_t i = first + 1; i < end; ++i)
                v = (b & 1) ? std::max(v, r[i]) : std::min(v, r[i]);
            out[b * groupRow + g] = v;
        }
    }
}

void leaf_ray_set(LeafRay* out, const float leafBox[6], const double o[3], const double d[3],
                  double enter)
{
    for (int axis = 0; axis < 3; ++axis) {
        const LeafGridAxis grid = leaf_grid_axis(leafBox, axis);
        const double at = o[axis] + d[axis] * enter;
        out->start[axis] = static_cast<float>((at - grid.origin) / grid.step);
        const double inverse = grid.step / d[axis];
        out->inverse[axis] = static_cast<float>(inverse);
        out->still[axis] = d[axis] == 0.0 ? 1 : std::isfinite(out->inverse[axis]) ? 0 : 2;
    }
    out->from = static_cast<float>(-enter);
    out->limit = 1e30f;
}

unsigned leaf_ray_meets4(const LeafRay& ray, const uint8_t* bounds, long row, int32_t first)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128 none = _mm_set1_ps(1e30f);
    __m128 enter = _mm_set1_ps(-1e30f);
    __m128 exit = none;
    __m128 inside = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (int axis = 0; axis < 3; ++axis) {
        if (ray.still[axis] == 2)
            continue;
        int32_t lowBytes, highBytes;
        std::memcpy(&lowBytes, bounds + (2 * axis) * row + first, 4);
        std::memcpy(&highBytes, bounds + (2 * axis + 1) * row + first, 4);
        const __m128i ql =
            _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(lowBytes), zero), zero);
        const __m128i qh =
            _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(highBytes), zero), zero);
        // 0 and 255: no limit.
        const __m128 lowOpen = _mm_castsi128_ps(_mm_cmpeq_epi32(ql, zero));
        const __m128 highOpen = _mm_castsi128_ps(_mm_cmpeq_epi32(qh, _mm_set1_epi32(255)));
        const __m128 lo = _mm_or_ps(_mm_andnot_ps(lowOpen, _mm_cvtepi32_ps(ql)),
                                    _mm_and_ps(lowOpen, _mm_sub_ps(_mm_setzero_ps(), none)));
        const __m128 hi =
            _mm_or_ps(_mm_andnot_ps(highOpen, _mm_cvtepi32_ps(qh)), _mm_and_ps(highOpen, none));
        const __m128 start = _mm_set1_ps(ray.start[axis]);
        if (ray.still[axis] == 1) {
            inside =
                _mm_and_ps(inside, _mm_and_ps(_mm_cmple_ps(lo, start), _mm_cmple_ps(start, hi)));
            continue;
        }
        const __m128 inverse = _mm_set1_ps(ray.inverse[axis]);
        const __m128 ta = _mm_mul_ps(_mm_sub_ps(lo, start), inverse);
        const __m128 tb = _mm_mul_ps(_mm_sub_ps(hi, start), inverse);
        enter = _mm_max_ps(enter, _mm_min_ps(ta, tb));
        exit = _mm_min_ps(exit, _mm_max_ps(ta, tb));
    }
    const __m128 meets = _mm_and_ps(
        _mm_and_ps(inside, _mm_cmple_ps(enter, _mm_set1_ps(ray.limit))),
        _mm_and_ps(_mm_cmple_ps(enter, exit), _mm_cmpge_ps(exit, _mm_set1_ps(ray.from))));
    return static_cast<unsigned>(_mm_movemask_ps(meets));
#else
    unsigned bits = 0;
    for (int i = 0; i < 4; ++i) {
        float enter = -1e30f, exit = 1e30f;
        bool inside = true;
        for (int axis = 0; axis < 3; ++axis) {
            if (ray.still[axis] == 2)
                continue;
            const int ql = bounds[(2 * axis) * row + first + i];
            const int qh = bounds[(2 * axis + 1) * row + first + i];
            const float lo = ql == 0 ? -1e30f : float(ql);
            const float hi = qh == 255 ? 1e30f : float(qh);
            if (ray.still[axis] == 1) {
                inside = inside && lo <= ray.start[axis] && ray.start[axis] <= hi;
                continue;
            }
            const float ta = (lo - ray.start[axis]) * ray.inverse[axis];
            const float tb = (hi - ray.start[axis]) * ray.inverse[axis];
            enter = std::max(enter, std::min(ta, tb));
            exit = std::min(exit, std::max(ta, tb));
        }
        if (inside && enter <= exit && exit >= ray.from && enter <= ray.limit)
            bits |= 1u << i;
    }
    return bits;
#endif
}
