// The exact crossing test of an edge with a triangle. Five signed volumes
// decide it: two tell on which sides of the face's plane the edge's ends lie,
// three (permuted inner products of the edge's Plücker line with the lines of
// the face's edges) on which side of each face edge the edge's line passes.
// All are computed in 96-bit integers from the 16.16 coordinates, so the
// answer never depends on rounding.
#include "geometry/mesh/slice_workspace.h"

#include <initializer_list>

namespace {

// dot = v . w for a 64-bit vector and a 32-bit one, as a 96-bit value.
void dot96(Int96* dot, const Int64 v[3], const int32_t w[3])
{
    Int96 term;
    int64_mul32(dot, &v[0], w[0]);
    int64_mul32(&term, &v[1], w[1]);
    int96_add(dot, dot, &term);
    int64_mul32(&term, &v[2], w[2]);
    int96_add(dot, dot, &term);
}

int sign96(const Int96* value)
{
    if (value->high < 0)
        return -1;
    return (value->high | value->middle | value->low) ? 1 : 0;
}

// Number of significant bits of a word.
int bit_length(uint32_t word)
{
    int bits = 0;
    while (word) {
        ++bits;
        word >>= 1;
    }
    return bits;
}

// A non-negative 96-bit value shifted right by shift (left when negative),
// as a 64-bit value; the callers' bounds keep it below 2^63.
Int64 shifted64(const Int96* value, int shift)
{
    uint32_t w[3] = {value->low, value->middle, static_cast<uint32_t>(value->high)};
    uint32_t out[2] = {0, 0};
    for (int bit = 0; bit < 64; ++bit) {
        int from = bit + shift;
        if (from < 0 || from >= 96)
            continue;
        if ((w[from / 32] >> (from % 32)) & 1u)
            out[bit / 32] |= 1u << (bit % 32);
    }
    return Int64{static_cast<int32_t>(out[1]), out[0]};
}

int32_t low32(const Int64& value)
{
    return static_cast<int32_t>(value.low);
}

// Moment of a face edge taken along the winding from corner `from`.
void winding_moment(Int64 out[3], const SliceEdge* edge, const SlicePoint* from)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (edge->ends[0].point == from)
            out[axis] = edge->moment[axis];
        else
            int64_neg(&out[axis], &edge->moment[axis]);
    }
}

// (m_e + m_side) . ((X - Y) + (P - Q)) for the face edge X->Y: the permuted
// inner product of the two lines, since m_e . (P - Q) and m_side . (X - Y)
// vanish.
void side_product(Int96* out, const Int64 me[3], const Int64 mside[3], const int32_t* x,
                  const int32_t* y, const int32_t* p, const int32_t* q)
{
    Int64 m[3];
    int32_t d[3];
    for (int axis = 0; axis < 3; ++axis) {
        int64_add(&m[axis], &me[axis], &mside[axis]);
        d[axis] = (x[axis] - y[axis]) + (p[axis] - q[axis]);
    }
    dot96(out, m, d);
}

} // namespace

int slice_edge_crosses_face(const SliceFace* face, const SliceEdge* edge, SliceCrossing* result)
{
    SlicePoint* corner[3];
    slice_face_corners(face, corner);
    const int32_t* a = corner[0]->exact;
    const int32_t* b = corner[1]->exact;
    const int32_t* c = corner[2]->exact;
    const int32_t* p = edge->ends[0].point->exact;
    const int32_t* q = edge->ends[1].point->exact;

    // Signs are counted as the values come: a zero counts for neither side,
    // and two opposite signs end the test.
    int positive = 0;
    int negative = 0;
    auto count = [&](const Int96& value) {
        int s = sign96(&value);
        positive += s > 0;
        negative += s < 0;
        return !(positive && negative);
    };

    Int96 s1, s2, s3, s4, s5;
    int32_t cq[3], pc[3];
    for (int axis = 0; axis < 3; ++axis) {
        cq[axis] = c[axis] - q[axis];
        pc[axis] = p[axis] - c[axis];
    }
    dot96(&s1, face->normal, cq);
    if (!count(s1))
        return 0;
    dot96(&s2, face->normal, pc);
    if (!count(s2))
        return 0;

    Int64 m0[3], m1[3];
    winding_moment(m0, face->sides[0].edge, corner[0]);
    winding_moment(m1, face->sides[1].edge, corner[1]);
    side_product(&s3, edge->moment, m0, a, b, p, q);
    if (!count(s3))
        return 0;
    side_product(&s4, edge->moment, m1, b, c, p, q);
    if (!count(s4))
        return 0;

    Int96 d;
    int96_add(&d, &s1, &s2);
    int96_sub(&s5, &d, &s3);
    int96_sub(&s5, &s5, &s4);
    if (!count(s5))
        return 0;
    if (positive + negative != 5)
        return 0;
    if (negative) {
        for (Int96* v : {&s1, &s2, &s3, &s4, &s5, &d})
            int96_neg(v, v);
    }

    // A shift that leaves D with a clear sign bit in 32 bits; s1, s2, s4 and
    // s5 are all below D, so each shifted value fits too.
    int shift;
    if (d.high != 0)
        shift = 32 + bit_length(static_cast<uint32_t>(d.high)) + 1;
    else if (d.middle != 0)
        shift = bit_length(d.middle) + 1;
    else
        shift = (d.low & 0x80000000u) ? 1 : 0;
    int32_t dd = low32(shifted64(&d, shift));
    int32_t da = low32(shifted64(&s1, shift));
    int32_t dc = low32(shifted64(&s2, shift));

    Int64 scaled = shifted64(&s2, shift - 30);
    result->t = int64_div32(&scaled, dd);
    scaled = shifted64(&s4, shift - 30);
    result->w1 = int64_div32(&scaled, dd);
    scaled = shifted64(&s5, shift - 30);
    result->w2 = int64_div32(&scaled, dd);

    for (int axis = 0; axis < 3; ++axis) {
        Int64 ap, cq2, sum;
        int64_mul32x32(&ap, da, p[axis]);
        int64_mul32x32(&cq2, dc, q[axis]);
        int64_add(&sum, &ap, &cq2);
        result->point[axis] = int64_div32(&sum, dd);
    }
    return 1;
}
