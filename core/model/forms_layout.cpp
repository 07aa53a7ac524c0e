/*
 * Turns a forms block's counts and flags into the index ranges of the Forms editor's edit object,
 * and answers questions from those ranges. Points run as m former lines of S points, then K key
 * sections of P points. Edges run as S - 1 per former line, P per key loop, then the connectors.
 * forms_edit_edges writes edges in that order, and the group, mark and connector lookups read the
 * same offsets, so all of them depend on forms_layout.
 */
#include "core/model/forms_layout.h"

#include "core/model/forms_mesh.h"

// Example, type 0 with S = 5, P = 8, K = 2: 4 formers, 10 view points, second view at 10, sections
// from 20, 36 points. The edges are 8 per view, with section loops from 16, 20 connectors from 32
// and 52 edges in all.
FormsLayout forms_layout(uint16_t P, uint16_t S, uint16_t flags, uint16_t K)
{
    FormsLayout l;
    l.P = P;
    l.S = S;
    l.K = K;
    l.sectionsXY = flags & FORMS_SECTIONS_XY;
    l.type = flags & FORMS_TYPE_MASK;
    // Symmetry is the two bits from bit 3, as forms_layout_flags puts them back.
    l.symmetry = (flags & FORMS_SYMMETRY_MASK) >> 3;
    l.sealedStart = (flags & FORMS_SEALED_START) != 0;
    l.sealedEnd = (flags & FORMS_SEALED_END) != 0;
    l.formers = forms_formers_per_slice(flags);
    l.viewPoints = l.type == 4 ? S : 2 * S;
    l.secondView = l.type == 0 ? l.viewPoints : -1;
    l.sectionStart = l.formers * S;
    l.points = l.sectionStart + K * P;
    const int lineEdges = S > 0 ? S - 1 : 0;
    l.viewEdges = l.type == 4 ? lineEdges : 2 * lineEdges;
    l.sectionEdgeStart = l.type == 0 ? 2 * l.viewEdges : l.viewEdges;
    l.connectorStart = l.sectionEdgeStart + K * P;
    l.connectors = l.type == 0 ? 4 * S : l.type == 2 ? S : 0;
    l.edges = l.connectorStart + l.connectors;
    l.firstMask = 2;
    l.secondMask = l.sectionsXY ? 4 : 8;
    l.sectionMask = l.sectionsXY ? 8 : 4;
    // Never the perspective view; without a second former view, not the view
    // that would hold it either.
    l.objectViews = uint16_t(l.type == 0 ? 14 : 14 & ~l.secondMask);
    return l;
}

uint16_t forms_layout_flags(const FormsLayout& l)
{
    // Only the bits the layout holds are rebuilt; any other bit of the original flags is lost.
    return uint16_t((l.sectionsXY ? FORMS_SECTIONS_XY : 0) | (l.type & FORMS_TYPE_MASK) |
                    ((l.symmetry & 3) << 3) | (l.sealedStart ? FORMS_SEALED_START : 0) |
                    (l.sealedEnd ? FORMS_SEALED_END : 0));
}

bool forms_within_limits(uint16_t P, uint16_t S, uint16_t flags, uint16_t K)
{
    // Counts widen to 64 bits so the products cannot overflow. Example: P = 100 and S = 110 with
    // no sealed end give 32800 mesh edges, over the limit.
    const int64_t p = P, s = S, k = K;
    const int64_t sealed = ((flags & FORMS_SEALED_START) != 0) + ((flags & FORMS_SEALED_END) != 0);
    const int64_t limit = MAX_ELEMENTS;
    // The mesh: S x P points, (3S - 2) x P edges and 2(S - 1) x P faces,
    // each less what the sealed ends take.
    if (s * p - (p - 1) * sealed > limit || (3 * s - 2) * p - 2 * p * sealed > limit ||
        2 * (s - 1) * p - p * sealed > limit)
        return false;
    // The edit object: its points, and its edges (former lines, key loops,
    // connectors).
    const int64_t m = forms_formers_per_slice(flags);
    const int64_t lineEdges = s > 0 ? s - 1 : 0;
    // Connectors follow the former count: 4 per slice with four formers, 1 with two, none with
    // one.
    const int64_t connectors = m == 4 ? 4 * s : m == 2 ? s : 0;
    return m * s + k * p <= limit && m * lineEdges + k * p + connectors <= limit;
}

bool forms_key_slices_valid(const uint16_t* keys, int K, int S)
{
    // A null or empty key list fails, and 0, 3, 3 fails for not rising.
    if (!keys || K < 1)
        return false;
    for (int k = 0; k < K; ++k) {
        if (keys[k] >= S)
            return false;
        if (k > 0 && keys[k] <= keys[k - 1])
            return false;
    }
    return true;
}

int forms_key_of_slice(const uint16_t* keys, int K, int slice)
{
    for (int k = 0; keys && k < K; ++k)
        if (keys[k] == slice)
            return k;
    return -1;
}

int forms_point_group(const FormsLayout& l, int currentKey, int point)
{
    if (point < 0)
        return FORMS_GROUP_NONE;
    // Points are grouped by index range. The first view holds 2S points (S for a spacer, both
    // lines for one former view), the second view the next 2S when present, and after them only
    // the current key's section counts. A section point under an out-of-range currentKey is NONE.
    if (point < l.viewPoints)
        return FORMS_GROUP_FIRST_VIEW;
    if (l.secondView >= 0 && point < l.secondView + l.viewPoints)
        return FORMS_GROUP_SECOND_VIEW;
    const int first = forms_section_point(l, currentKey);
    if (currentKey >= 0 && currentKey < l.K && point >= first && point < first + l.P)
        return FORMS_GROUP_SECTION;
    return FORMS_GROUP_NONE;
}

void forms_edit_edges(const FormsLayout& l, Edge* edges)
{
    Edge* e = edges;
    auto edge = [&e](int a, int b) {
        e->p[0] = uint16_t(a);
        e->p[1] = uint16_t(b);
        ++e;
    };
    // Former lines: consecutive points of each line of S points.
    const int lines = l.formers;
    for (int line = 0; line < lines; ++line)
        for (int s = 0; s + 1 < l.S; ++s)
            edge(line * l.S + s, line * l.S + s + 1);
    for (int k = 0; k < l.K; ++k) {
        const int first = forms_section_point(l, k);
        for (int j = 0; j < l.P; ++j)
            edge(first + j, first + (j + 1) % l.P);
    }
    for (int s = 0; s < l.S; ++s) {
        const int a = s, b = l.S + s, c = 2 * l.S + s, d = 3 * l.S + s;
        if (l.type == 2) {
            edge(a, b);
        } else if (l.type == 0) {
            edge(a, c);
            edge(c, b);
            edge(b, d);
            edge(d, a);
        }
    }
}

void forms_edit_marks(const FormsLayout& l, int currentKey, uint8_t* pointMarks, uint8_t* edgeMarks)
{
    // Either array may be null and is then skipped.
    for (int i = 0; pointMarks && i < l.points; ++i) {
        switch (forms_point_group(l, currentKey, i)) {
        case FORMS_GROUP_FIRST_VIEW:
            pointMarks[i] = l.firstMask;
            break;
        case FORMS_GROUP_SECOND_VIEW:
            pointMarks[i] = l.secondMask;
            break;
        case FORMS_GROUP_SECTION:
            pointMarks[i] = l.sectionMask;
            break;
        default:
            pointMarks[i] = 0;
        }
    }
    if (!edgeMarks)
        return;
    for (int e = 0; e < l.edges; ++e) {
        uint8_t mask = 0;
        // A loop edge belongs to key (e - sectionEdgeStart) / P: with P = 8 and loops from 16,
        // edge 27 shows only while key 1 is current. Connectors stay 0.
        if (e < l.viewEdges)
            mask = l.firstMask;
        else if (e < l.sectionEdgeStart)
            mask = l.secondMask;
        else if (e < l.connectorStart && (e - l.sectionEdgeStart) / l.P == currentKey)
            mask = l.sectionMask;
        edgeMarks[e] = mask;
    }
}

int forms_point_connectors(const FormsLayout& l, int point, int edges[2], uint8_t* mask)
{
    if (point < 0 || point >= l.sectionStart || l.type == 4 || l.S <= 0)
        return 0;
    const int line = point / l.S;
    const int s = point % l.S;
    if (l.type == 2) {
        edges[0] = l.connectorStart + s;
        *mask = l.firstMask;
        return 1;
    }
    // The four connectors of a slice run A-C, C-B, B-D, D-A.
    static constexpr int kMeeting[4][2] = {{0, 3}, {1, 2}, {0, 1}, {2, 3}};
    edges[0] = l.connectorStart + 4 * s + kMeeting[line][0];
    edges[1] = l.connectorStart + 4 * s + kMeeting[line][1];
    *mask = uint8_t(l.firstMask | l.secondMask);
    return 2;
}
