/*
 * Rebuilds a forms block's point and key arrays for the edits that change its counts. It reads the
 * old arrays through the old FormsLayout and writes arrays sized for the new counts. Each step
 * follows the layout's order: the former lines of S points one after another, then the K key
 * sections of P points. Deleting takes two calls: forms_mark_deletion checks the picks and marks
 * points, and the counts it returns size the arrays that forms_delete_marked fills.
 */
#include "core/model/forms_edit.h"

#include "core/model/forms_mesh.h"
#include "core/model/forms_symmetry.h"

#include <cstring>

namespace {

Vector midpoint(const Vector& a, const Vector& b)
{
    Vector m;
    vset(&m, (double(a.x) + b.x) / 2, (double(a.y) + b.y) / 2, (double(a.z) + b.z) / 2);
    return m;
}

// A zero or negative count copies nothing, instead of reaching memcpy as a huge size.
void copy_points(const Vector* from, Vector* to, int count)
{
    if (count > 0)
        std::memcpy(to, from, sizeof(Vector) * std::size_t(count));
}

} // namespace

// With one slice the point is doubled; otherwise slice is clamped up to 0. For S = 4 and slice 1
// the target is s0, s1, mid(s1, s2), s2, s3; for slice 3 (the last) it is s0, s1, s2, mid(s2, s3),
// s3.
void insert_former_point(const Vector* source, Vector* target, int slice, int S)
{
    if (S <= 0)
        return;
    if (S == 1) {
        target[0] = target[1] = source[0];
        return;
    }
    if (slice < 0)
        slice = 0;
    if (slice >= S - 1) {
        copy_points(source, target, S - 1);
        target[S - 1] = midpoint(source[S - 2], source[S - 1]);
        target[S] = source[S - 1];
        return;
    }
    copy_points(source, target, slice + 1);
    target[slice + 1] = midpoint(source[slice], source[slice + 1]);
    copy_points(source + slice + 1, target + slice + 2, S - slice - 1);
}

// Old former lines are read S points apart and written S + 1 apart; the key sections follow the
// grown lines unchanged.
void forms_insert_slice(const FormsLayout& l, const Vector* points, const uint16_t* keys, int slice,
                        Vector* outPoints, uint16_t* outKeys)
{
    const int S = l.S;
    for (int line = 0; line < l.formers; ++line)
        insert_former_point(points + line * S, outPoints + line * (S + 1), slice, S);
    copy_points(points + l.sectionStart, outPoints + l.formers * (S + 1), l.K * l.P);
    for (int k = 0; k < l.K; ++k) {
        int key = keys[k];
        // A key above the slice shifts because the new point lies below it. When the slice is the
        // last, the new point goes before the last point, so a key there moves too: S = 5, slice
        // 4, key 4 becomes 5.
        if (key > slice || (slice >= S - 1 && key == S - 1))
            ++key;
        outKeys[k] = uint16_t(key);
    }
}

// Former lines keep their place since S is unchanged, and each section grows from P to P + n
// points. A position listed twice inserts the same midpoint twice.
void forms_insert_section_points(const FormsLayout& l, const Vector* points, const int* positions,
                                 int n, Vector* outPoints)
{
    const int P = l.P;
    copy_points(points, outPoints, l.sectionStart);
    for (int k = 0; k < l.K; ++k) {
        const Vector* from = points + forms_section_point(l, k);
        Vector* to = outPoints + l.sectionStart + k * (P + n);
        int w = 0;
        for (int j = 0; j < P; ++j) {
            to[w++] = from[j];
            for (int i = 0; i < n; ++i)
                if (positions[i] == j)
                    to[w++] = midpoint(from[j], from[(j + 1) % P]);
        }
    }
}

const char* forms_delete_message(int refusal)
{
    switch (refusal) {
    case FORMS_DELETE_ON_AXIS:
        return "You can't delete points on the symmetry axes";
    case FORMS_DELETE_TOO_FEW_POINTS:
        return "You must leave at least 3 cross section points";
    case FORMS_DELETE_KEY_SLICE:
        return "You can't delete points defining key cross sections";
    case FORMS_DELETE_TOO_FEW_SLICES:
        return "You must leave at least 2 slices";
    case FORMS_DELETE_TOO_FEW_FOR_SEALED:
        return "You must leave at least 3 slices";
    default:
        return nullptr;
    }
}

int forms_mark_deletion(const FormsLayout& l, const uint16_t* keys, int currentKey,
                        const uint16_t* picked, int pickedCount, uint8_t* marks, int* newP,
                        int* newS)
{
    // The marks, newP and newS are reset first, so a NOTHING result leaves the counts as they
    // were; on any other refusal the marks already written stay.
    std::memset(marks, 0, std::size_t(l.points));
    *newP = l.P;
    *newS = l.S;
    if (pickedCount <= 0)
        return FORMS_DELETE_NOTHING;
    // The first pick's group decides the mode; later picks of another group are skipped.
    const int group = forms_point_group(l, currentKey, picked[0]);
    if (group == FORMS_GROUP_NONE)
        return FORMS_DELETE_NOTHING;
    if (group == FORMS_GROUP_SECTION) {
        const int base = forms_section_point(l, currentKey);
        int marked = 0;
        bool onAxis = false;
        for (int i = 0; i < pickedCount; ++i) {
            if (forms_point_group(l, currentKey, picked[i]) != FORMS_GROUP_SECTION)
                continue;
            const int j = picked[i] - base;
            // Every key is marked alike, so key 0's mark tells whether an earlier pick already
            // counted this position.
            if (marks[forms_section_point(l, 0) + j])
                continue;
            ++marked;
            onAxis = onAxis || forms_on_symmetry_axis(j, l.P, l.symmetry);
            for (int k = 0; k < l.K; ++k)
                marks[forms_section_point(l, k) + j] = 1;
        }
        if (onAxis)
            return FORMS_DELETE_ON_AXIS;
        *newP = l.P - marked;
        return *newP < 3 ? FORMS_DELETE_TOO_FEW_POINTS : FORMS_DELETE_OK;
    }
    int slices = 0;
    for (int i = 0; i < pickedCount; ++i) {
        const int p = picked[i];
        if (p < 0 || p >= l.sectionStart)
            continue;
        const int s = forms_slice_of_former(l, p);
        if (forms_key_of_slice(keys, l.K, s) >= 0)
            return FORMS_DELETE_KEY_SLICE;
        if (marks[s])
            continue;
        ++slices;
        for (int line = 0; line < l.formers; ++line)
            marks[line * l.S + s] = 1;
    }
    *newS = l.S - slices;
    if (*newS < 2)
        return FORMS_DELETE_TOO_FEW_SLICES;
    if (l.sealedStart && l.sealedEnd && *newS < 3)
        return FORMS_DELETE_TOO_FEW_FOR_SEALED;
    return FORMS_DELETE_OK;
}

void forms_delete_marked(const FormsLayout& l, const Vector* points, const uint16_t* keys,
                         const uint8_t* marks, Vector* outPoints, uint16_t* outKeys)
{
    int w = 0;
    for (int i = 0; i < l.points; ++i)
        if (!marks[i])
            outPoints[w++] = points[i];
    // A deleted slice is marked in the first former line.
    for (int k = 0; k < l.K; ++k) {
        int below = 0;
        for (int s = 0; s < keys[k] && s < l.S; ++s)
            below += marks[s] != 0;
        outKeys[k] = uint16_t(keys[k] - below);
    }
}

// The first key whose slice is not below the slice, or K: keys 0, 4, 9 with slice 6 give 2.
int forms_new_key_position(const uint16_t* keys, int K, int slice)
{
    int k = 0;
    while (k < K && keys[k] < slice)
        ++k;
    return k;
}

// Formers are copied unchanged, and the output has K + 1 sections. Those before at keep their
// index and those from at move up one.
int forms_make_key(const FormsLayout& l, const Vector* points, const uint16_t* keys, int slice,
                   Vector* outPoints, uint16_t* outKeys)
{
    const int P = l.P, K = l.K;
    const int at = forms_new_key_position(keys, K, slice);
    copy_points(points, outPoints, l.sectionStart);
    for (int k = 0; k <= K; ++k) {
        Vector* to = outPoints + l.sectionStart + k * P;
        if (k != at) {
            const int from = k < at ? k : k - 1;
            copy_points(points + forms_section_point(l, from), to, P);
            outKeys[k] = keys[from];
            continue;
        }
        outKeys[k] = uint16_t(slice);
        if (at == 0 || at == K) {
            // Before the first key or after the last: a copy of its neighbour.
            copy_points(points + forms_section_point(l, at == 0 ? 0 : K - 1), to, P);
            continue;
        }
        const Vector* a = points + forms_section_point(l, at - 1);
        const Vector* b = points + forms_section_point(l, at);
        copy_points(a, to, P); // the depth coordinates, which the blend leaves
        const SectionBox boxA = section_bounds(&a[0].x, P, l.sectionsXY);
        const SectionBox boxB = section_bounds(&b[0].x, P, l.sectionsXY);
        SectionBox box;
        // store_section_point writes only u and v, so the depth copied from the preceding key
        // stays; the blended box is not used.
        interpolate_section(&to[0].x, &a[0].x, &b[0].x, &box, boxA, boxB, slice, keys[at - 1],
                            keys[at], P, l.sectionsXY, l.type);
    }
    return at;
}

// Formers are copied unchanged, and the remaining sections close up in order with their key
// slices.
void forms_unmake_key(const FormsLayout& l, const Vector* points, const uint16_t* keys, int k,
                      Vector* outPoints, uint16_t* outKeys)
{
    const int P = l.P;
    copy_points(points, outPoints, l.sectionStart);
    int w = 0;
    for (int i = 0; i < l.K; ++i) {
        if (i == k)
            continue;
        copy_points(points + forms_section_point(l, i), outPoints + l.sectionStart + w * P, P);
        outKeys[w++] = keys[i];
    }
}
