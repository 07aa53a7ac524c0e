/*
 * Builds the display mesh of a forms object from its block. forms_mesh_counts fixes the counts,
 * forms_mesh_generate fills arrays of those sizes with edges, faces (as edge numbers) and points,
 * and build_forms_mesh swaps in the object's arrays before running it. Each slice's cross section
 * is the key at or before it, or a blend of the keys around it. ring_map then stretches the
 * section's box onto the slice's former points and bends its depth with a quadratic. Sealed slices
 * shrink to one point, and the block's frame is applied last when asked.
 */
#include "core/model/forms_mesh.h"

#include "core/kernel/memory.h"
#include "core/model/forms_data.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"

#include <cstring>

namespace {

// A quotient whose divisor is zero is taken as 0: sections or boxes of zero
// width or height then collapse instead of filling the mesh with NaN.
double ratio(double numerator, double denominator)
{
    return denominator == 0.0 ? 0.0 : numerator / denominator;
}

struct Point2 {
    double u, v;
};

// The Y-Z plane's u is -z, which store_point and store_section_point negate back.
Point2 to_section(const float* p, int sections_xy)
{
    return sections_xy ? Point2{p[0], p[1]} : Point2{-double(p[2]), p[1]};
}

// Depth (slicing) coordinate: x for sections in the Y-Z plane, z for X-Y.
double depth_of(const float* p, int sections_xy)
{
    return sections_xy ? p[2] : p[0];
}

// The inverse of to_section and depth_of: for the Y-Z plane, x takes the depth and z is -u.
void store_point(float* out, double u, double v, double w, int sections_xy)
{
    if (sections_xy) {
        out[0] = float(u);
        out[1] = float(v);
        out[2] = float(w);
    } else {
        out[0] = float(w);
        out[1] = float(v);
        out[2] = float(-u);
    }
}

// Only u and v are written; the depth already in out stays, and to_section never reads it.
void store_section_point(float* out, double u, double v, int sections_xy)
{
    if (sections_xy)
        out[0] = float(u);
    else
        out[2] = float(-u);
    out[1] = float(v);
}

// Widens a box to hold (u, v); the first point seeds it.
void grow_box(SectionBox* box, float u, float v, bool first)
{
    if (first) {
        *box = {u, v, u, v};
        return;
    }
    if (u < box->u_min)
        box->u_min = u;
    if (u > box->u_max)
        box->u_max = u;
    if (v < box->v_min)
        box->v_min = v;
    if (v > box->v_max)
        box->v_max = v;
}

// True when the float's bits stand for anything but zero (a negative zero
// counts as zero).
bool nonzero(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return (bits & 0x7fffffffu) != 0;
}

// The test is exact: the diagonal must be 1.0f and every other entry and the offset ±0, so any
// rounding keeps the transform.
bool orientation_is_identity(const float* axes, const float* offset)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const float value = axes[row * 3 + column];
            if (row == column ? value != 1.0f : nonzero(value))
                return false;
        }
    return !nonzero(offset[0]) && !nonzero(offset[1]) && !nonzero(offset[2]);
}

// The mapping of one ring slice: u' = su u + tu, v' = sv v + tv,
// w = q u^2 + cu u + cv v - q v^2 + w0.
struct RingMap {
    // The defaults place a section unchanged at depth 0.
    double su = 1, sv = 1, tu = 0, tv = 0, q = 0, cu = 0, cv = 0, w0 = 0;
};

RingMap ring_map(const FormsBlockView& block, int slice, const SectionBox& box)
{
    const int xy = block.flags & FORMS_SECTIONS_XY;
    const int type = block.flags & FORMS_TYPE_MASK;
    const int S = block.slices;
    const float* formers = block.points;
    RingMap map;
    // A spacer only sets the slice's depth; the section keeps its own u and v.
    if (type == 4) {
        map.w0 = depth_of(formers + 3 * slice, xy);
        return map;
    }
    const double ulo = box.u_min, vlo = box.v_min, uhi = box.u_max, vhi = box.v_max;
    const double du = uhi - ulo;
    const double Aq = uhi * ulo, Bq = vlo * vhi;
    const double C = du * (Aq + Bq);
    const double D = (Aq + Bq) * (vhi - vlo);

    const float* a = formers + 3 * slice;
    const float* b = formers + 3 * (S + slice);
    const double uA = to_section(a, xy).u, wA = depth_of(a, xy);
    const double uB = to_section(b, xy).u, wB = depth_of(b, xy);

    double wCm, wDm, vC, vD;
    // With one former view, C and D both take the A-B line's depth at u = 0. v scales by the same
    // span / du as u, with no shift, so the section keeps its aspect. A and B at one u collapse u
    // and v to uB and 0, with C and D at their mean depth.
    if (type == 2) {
        const double span = uB - uA;
        if (span == 0.0) {
            wCm = wDm = (wA + wB) / 2;
            vC = vD = 0;
        } else {
            wCm = wDm = (uB * wA - wB * uA) / span;
            vC = du == 0.0 ? 0.0 : vlo * span / du;
            vD = du == 0.0 ? 0.0 : span / du * vhi;
        }
    } else {
        const float* c = formers + 3 * (2 * S + slice);
        const float* d = formers + 3 * (3 * S + slice);
        wCm = depth_of(c, xy);
        vC = c[1];
        wDm = depth_of(d, xy);
        vD = d[1];
    }

    // These coefficients make the depth, in section coordinates before mapping, equal wA at
    // (u_min, 0), wB at (u_max, 0), wC at (0, v_min) and wD at (0, v_max). For the box -1..1 in
    // both, w0 = (wA + wB + wC + wD) / 4 and q = (wA + wB - wC - wD) / 4.
    const double k1 = ratio(vhi * wCm - vlo * wDm, D);
    const double k2 = ratio(uhi * wA - wB * ulo, C);
    map.w0 = Aq * k1 + Bq * k2;
    map.cu = ratio(uhi * uhi - Bq, C) * wA + ratio(Bq - ulo * ulo, C) * wB - (uhi + ulo) * k1;
    map.cv = ratio(Aq - vlo * vlo, D) * wDm + ratio(vhi * vhi - Aq, D) * wCm - (vlo + vhi) * k2;
    map.q = k1 - k2;
    map.su = ratio(uB - uA, du);
    map.sv = ratio(vD - vC, vhi - vlo);
    map.tu = uB - map.su * uhi;
    map.tv = vD - map.sv * vhi;
    return map;
}

// The single point of a sealed slice.
void sealed_point(const FormsBlockView& block, int slice, float* out)
{
    const int xy = block.flags & FORMS_SECTIONS_XY;
    const int type = block.flags & FORMS_TYPE_MASK;
    const int S = block.slices;
    const float* f = block.points;
    // A spacer's point is taken as it is, and one former view gives the A-B midpoint. With two
    // views, u comes from the A-B midpoint, v from the C-D midpoint and the depth from the mean of
    // both.
    if (type == 4) {
        std::memcpy(out, f + 3 * slice, 12);
        return;
    }
    const float* a = f + 3 * slice;
    const float* b = f + 3 * (S + slice);
    double m1[3];
    for (int i = 0; i < 3; ++i)
        m1[i] = (double(a[i]) + b[i]) / 2;
    if (type == 2) {
        for (int i = 0; i < 3; ++i)
            out[i] = float(m1[i]);
        return;
    }
    const float* c = f + 3 * (2 * S + slice);
    const float* d = f + 3 * (3 * S + slice);
    double m2[3];
    for (int i = 0; i < 3; ++i)
        m2[i] = (double(c[i]) + d[i]) / 2;
    if (xy) {
        out[0] = float(m1[0]);
        out[1] = float(m2[1]);
        out[2] = float((m1[2] + m2[2]) / 2);
    } else {
        out[0] = float((m1[0] + m2[0]) / 2);
        out[1] = float(m2[1]);
        out[2] = float(m1[2]);
    }
}

} // namespace

// Type values other than 2 and 4 take four formers.
int forms_formers_per_slice(uint16_t flags)
{
    switch (flags & FORMS_TYPE_MASK) {
    case 2:
        return 2;
    case 4:
        return 1;
    default:
        return 4;
    }
}

uint32_t forms_point_count(uint16_t points_per_section, uint16_t slices, uint16_t flags,
                           uint16_t key_sections)
{
    return uint32_t(forms_formers_per_slice(flags)) * slices +
           uint32_t(key_sections) * points_per_section;
}

// Example, P = 8, S = 5, both ends sealed: 26 points (3 rings of 8 and two tips), 72 edges and 48
// faces. Zero counts, a type above 4, or S = 2 with both ends sealed fail.
bool forms_mesh_counts(uint16_t P, uint16_t S, uint16_t flags, uint16_t K, FormsMeshCounts* counts)
{
    if (P == 0 || S == 0 || K == 0 || (flags & FORMS_TYPE_MASK) > 4)
        return false;
    const int sealed = ((flags & FORMS_SEALED_START) != 0) + ((flags & FORMS_SEALED_END) != 0);
    if (S - sealed < 1)
        return false; // no ring between the sealed ends
    const uint32_t points = uint32_t(S) * P - uint32_t(P - 1) * sealed;
    const uint32_t edges = (3u * S - 2) * P - 2u * P * sealed;
    const uint32_t faces = 2u * (S - 1) * P - uint32_t(P) * sealed;
    if (points > uint32_t(MAX_ELEMENTS) || edges > uint32_t(MAX_ELEMENTS) ||
        faces > uint32_t(MAX_ELEMENTS))
        return false;
    *counts = {points, edges, faces};
    return true;
}

// Zero points leave {0, 0, 0, 0}; the extent is kept in floats.
SectionBox section_bounds(const float* section, int points, int sections_xy)
{
    SectionBox box{0, 0, 0, 0};
    for (int i = 0; i < points; ++i) {
        const Point2 p = to_section(section + 3 * i, sections_xy);
        grow_box(&box, float(p.u), float(p.v), i == 0);
    }
    return box;
}

void interpolate_section(float* out, const float* section_a, const float* section_b,
                         SectionBox* out_box, const SectionBox& box_a, const SectionBox& box_b,
                         int slice, int slice_a, int slice_b, int points, int sections_xy,
                         int forms_type)
{
    // t runs from 0 to 1 between key a's slice and key b's, and is 0 when the two coincide: slice
    // 3 between keys at 1 and 5 gives 0.5.
    const double t = ratio(double(slice - slice_a), double(slice_b - slice_a));
    const double a = 1 - t;
    double cau, cav, cbu, cbv;
    if (forms_type == 4) {
        cau = cav = a;
        cbu = cbv = t;
    } else {
        const double wa = double(box_a.u_max) - box_a.u_min, ha = double(box_a.v_max) - box_a.v_min;
        const double wb = double(box_b.u_max) - box_b.u_min, hb = double(box_b.v_max) - box_b.v_min;
        cau = ratio(wb + wa, wa) * a / 2;
        cav = ratio(hb + ha, ha) * a / 2;
        cbu = ratio(wb + wa, wb) * t / 2;
        cbv = ratio(hb + ha, hb) * t / 2;
        if (forms_type == 2) {
            cav = cau;
            cbv = cbu;
        }
    }
    SectionBox box{0, 0, 0, 0};
    for (int i = 0; i < points; ++i) {
        const Point2 pa = to_section(section_a + 3 * i, sections_xy);
        const Point2 pb = to_section(section_b + 3 * i, sections_xy);
        const double u = pa.u * cau + pb.u * cbu;
        const double v = pa.v * cav + pb.v * cbv;
        float* p = out + 3 * i;
        store_section_point(p, u, v, sections_xy);
        grow_box(&box, float(u), float(v), i == 0);
    }
    *out_box = box;
}

bool forms_mesh_generate(const FormsBlockView& block, int apply_orientation, float* points,
                         uint16_t* edges, uint16_t* faces, float* work)
{
    FormsMeshCounts counts;
    if (!block.points || !block.key_slices ||
        !forms_mesh_counts(block.points_per_section, block.slices, block.flags, block.key_sections,
                           &counts))
        return false;
    const int P = block.points_per_section;
    const int S = block.slices;
    const int K = block.key_sections;
    const int xy = block.flags & FORMS_SECTIONS_XY;
    const int type = block.flags & FORMS_TYPE_MASK;
    const int ss = (block.flags & FORMS_SEALED_START) != 0;
    const int se = (block.flags & FORMS_SEALED_END) != 0;
    const int R = S - ss - se;
    const int m = forms_formers_per_slice(block.flags);
    // The key sections follow the m former lines of S points.
    const float* sections = block.points + 3 * m * S;

    // Edges: rings, sealed-start spokes, ring-to-ring pairs, sealed-end spokes.
    uint16_t* e = edges;
    // The start tip is point 0 when sealed, ring r starts at ss + rP, and the end tip comes last.
    // Edges run as R rings of P, P start spokes, 2P per ring gap (straight, then diagonal), then P
    // end spokes.
    auto edge = [&e](int a, int b) {
        *e++ = uint16_t(a);
        *e++ = uint16_t(b);
    };
    for (int r = 0; r < R; ++r)
        for (int j = 0; j < P; ++j)
            edge(ss + r * P + j, ss + r * P + (j + 1) % P);
    if (ss)
        for (int j = 0; j < P; ++j)
            edge(0, 1 + j);
    for (int r = 0; r + 1 < R; ++r) {
        const int b = ss + r * P;
        for (int j = 0; j < P; ++j) {
            edge(b + j, b + P + j);
            edge(b + j, b + P + (j + 1) % P);
        }
    }
    if (se) {
        const int last = ss + (R - 1) * P;
        for (int j = 0; j < P; ++j)
            edge(last + j, last + P);
    }

    // Faces, as edge numbers.
    const int L = R * P + ss * P;
    // L is the first ring-to-ring edge. along(r, j) is the straight edge from point j of ring r,
    // and the next number is its diagonal to j + 1.
    auto ring = [P](int r, int j) { return r * P + j; };
    auto along = [L, P](int r, int j) { return L + 2 * P * r + 2 * j; };
    uint16_t* f = faces;
    auto face = [&f](int a, int b, int c) {
        *f++ = uint16_t(a);
        *f++ = uint16_t(b);
        *f++ = uint16_t(c);
    };
    if (ss)
        for (int j = 0; j < P; ++j)
            face(ring(0, j), R * P + j, R * P + (j + 1) % P);
    for (int r = 0; r + 1 < R; ++r)
        for (int j = 0; j < P; ++j) {
            // Each quad of rings r and r + 1 splits along its diagonal into (r, j), (r + 1, j), (r
            // + 1, j + 1) and (r, j), (r, j + 1), (r + 1, j + 1).
            face(ring(r + 1, j), along(r, j), along(r, j) + 1);
            face(ring(r, j), along(r, j) + 1, along(r, (j + 1) % P));
        }
    if (se) {
        // The end spokes start after the last ring gap.
        const int apex = L + 2 * P * (R - 1);
        for (int j = 0; j < P; ++j)
            face(ring(R - 1, j), apex + j, apex + (j + 1) % P);
    }

    // Positions, slice by slice, walking the key sections along.
    int key_b = 1;
    // With one key, slice_b is S and section_b is key 0, so every slice takes key 0 unblended.
    int slice_a = block.key_slices[0];
    int slice_b = K >= 2 ? block.key_slices[1] : S;
    const float* section_a = sections;
    const float* section_b = K >= 2 ? sections + 3 * P : sections;
    SectionBox box_a = section_bounds(section_a, P, xy);
    SectionBox box_b = section_bounds(section_b, P, xy);
    float* out = points;
    for (int s = 0; s < S; ++s) {
        const bool sealed = (s == 0 && ss) || (s == S - 1 && se);
        if (sealed) {
            sealed_point(block, s, out);
            out += 3;
        } else {
            const float* section = section_a;
            SectionBox box = box_a;
            // Blending needs a key ahead. Slices up to the first key and after the last copy their
            // key, and a slice on a key takes it exactly, since slice_a then equals s.
            if (slice_a < s && slice_b < S) {
                interpolate_section(work, section_a, section_b, &box, box_a, box_b, s, slice_a,
                                    slice_b, P, xy, type);
                section = work;
            }
            const RingMap map = ring_map(block, s, box);
            for (int i = 0; i < P; ++i) {
                const Point2 p = to_section(section + 3 * i, xy);
                const double u = map.su * p.u + map.tu;
                const double v = map.sv * p.v + map.tv;
                const double w =
                    map.q * p.u * p.u + map.cu * p.u + map.cv * p.v - map.q * p.v * p.v + map.w0;
                store_point(out, u, v, w, xy);
                out += 3;
            }
        }
        // On the slice before key b the walk moves on, so the next slice starts from key b; past
        // the last key, slice_b becomes S. Sealed slices still advance the walk.
        if (s + 1 == slice_b) {
            slice_a = slice_b;
            section_a = section_b;
            box_a = box_b;
            if (key_b + 1 < K) {
                ++key_b;
                slice_b = block.key_slices[key_b];
                section_b = sections + 3 * P * key_b;
                box_b = section_bounds(section_b, P, xy);
            } else {
                slice_b = S;
            }
        }
    }

    // Each point becomes the axes' rows dotted with it, plus the offset.
    if (apply_orientation && !orientation_is_identity(block.axes, block.offset)) {
        const float* X = block.axes;
        const float* Y = block.axes + 3;
        const float* Z = block.axes + 6;
        for (uint32_t i = 0; i < counts.points; ++i) {
            float* p = points + 3 * i;
            const double x = p[0], y = p[1], z = p[2];
            p[0] = float(X[0] * x + X[1] * y + X[2] * z + block.offset[0]);
            p[1] = float(Y[0] * x + Y[1] * y + Y[2] * z + block.offset[1]);
            p[2] = float(Z[0] * x + Z[1] * y + Z[2] * z + block.offset[2]);
        }
    }
    return true;
}

namespace {

// A new array for a mesh element, or the existing one when its count stays.
struct Slot {
    void** field;
    std::size_t bytes;
    // fill -1 is for points, edges and faces, which the generator writes in full.
    int fill; // byte value for the new array, or -1 to leave it
    bool renew;
    void* fresh = nullptr;
};

} // namespace

int build_forms_mesh(Object* object, int apply_orientation, const ObjectEditorHooks* hooks)
{
    FormsData* forms = object->forms;
    if (!forms || !forms->points || !forms->key_slices)
        return 0;
    FormsMeshCounts counts;
    if (!forms_mesh_counts(forms->point_count, forms->slice_count, forms->flags, forms->key_count,
                           &counts))
        return 0;
    // Shade data is dropped once the counts are known valid, before any allocation.
    drop_shade_data(object, hooks);

    const bool points_change = counts.points != object->point_count;
    const bool edges_change = counts.edges != object->edge_count;
    const bool faces_change = counts.faces != object->face_count;
    // An array is renewed only when its count changes or it is missing. A kept marks or colour
    // array keeps its values, while kept points, edges and faces are overwritten.
    Slot slots[] = {
        {reinterpret_cast<void**>(&object->points), 12u * counts.points, -1,
         points_change || !object->points},
        {reinterpret_cast<void**>(&object->point_marks), counts.points, MARK_ALL_VIEWS,
         points_change || !object->point_marks},
        {reinterpret_cast<void**>(&object->edges), 4u * counts.edges, -1,
         edges_change || !object->edges},
        {reinterpret_cast<void**>(&object->edge_marks), counts.edges, MARK_ALL_VIEWS,
         edges_change || !object->edge_marks},
        {reinterpret_cast<void**>(&object->faces), 6u * counts.faces, -1,
         faces_change || !object->faces},
        {reinterpret_cast<void**>(&object->face_marks), counts.faces, MARK_ALL_VIEWS,
         faces_change || !object->face_marks},
        {reinterpret_cast<void**>(&object->face_colors), 3u * counts.faces, 255,
         faces_change || !object->face_colors},
        {reinterpret_cast<void**>(&object->face_reflects), 3u * counts.faces, 0,
         faces_change || !object->face_reflects},
        {reinterpret_cast<void**>(&object->face_filters), 3u * counts.faces, 0,
         faces_change || !object->face_filters},
    };
    // Scratch for one blended section: P points of three floats.
    float* work = static_cast<float*>(mem_alloc(12u * forms->point_count, MEMF_CLEAR));
    bool ok = work != nullptr;
    // Every new array, and the cache resize, is obtained before any old array is freed, so a
    // shortage returns 0 with the old arrays and counts in place.
    for (Slot& slot : slots) {
        if (!ok || !slot.renew)
            continue;
        slot.fresh = mem_alloc(slot.bytes, 0);
        ok = slot.fresh != nullptr;
        if (ok && slot.fill >= 0)
            std::memset(slot.fresh, slot.fill, slot.bytes);
    }
    // The display cache keeps one entry per point.
    if (ok && object->cache && object->cache->point_slots != counts.points)
        ok = resize_cache_points(object, int(counts.points)) != 0;
    if (!ok) {
        for (Slot& slot : slots)
            mem_free(slot.fresh, slot.bytes);
        mem_free(work, 12u * forms->point_count);
        return 0;
    }
    for (Slot& slot : slots)
        if (slot.renew) {
            mem_free(*slot.field, 0);
            *slot.field = slot.fresh;
        }
    // forms_mesh_counts kept the counts within MAX_ELEMENTS, so they fit the 16-bit fields.
    object->point_count = uint16_t(counts.points);
    object->edge_count = uint16_t(counts.edges);
    object->face_count = uint16_t(counts.faces);

    const FormsBlockView view{forms->point_count,  forms->slice_count,      forms->flags,
                              forms->key_count,    &forms->orientation.X.x, &forms->offset.x,
                              &forms->points[0].x, forms->key_slices};
    // The result is not checked: the same counts passed forms_mesh_counts above, and both block
    // arrays were checked non-null.
    forms_mesh_generate(view, apply_orientation, &object->points[0].x, &object->edges[0].p[0],
                        &object->faces[0].e[0], work);
    mem_free(work, 12u * forms->point_count);
    return 1;
}
