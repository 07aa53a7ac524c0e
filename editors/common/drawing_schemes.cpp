#include "editors/common/drawing_schemes.h"

#include <array>

namespace {

// Scheme rows, indexed by row offset / 4.
constexpr uint8_t kA[8] = {4, 1, 0, 2, 3, 99, 97, 98};
constexpr uint8_t kB[8] = {5, 2, 1, 3, 4, 99, 0, 98};
constexpr uint8_t kC[8] = {1, 3, 2, 0, 4, 99, 97, 98};
constexpr uint8_t kD[8] = {3, 5, 4, 1, 2, 99, 0, 98};
constexpr uint8_t kE[8] = {2, 4, 3, 0, 1, 99, 97, 98};
constexpr uint8_t kF[8] = {2, 5, 3, 1, 5, 99, 0, 98};
constexpr uint8_t kG[8] = {2, 4, 3, 1, 5, 99, 0, 98};
constexpr const uint8_t* kSchemes[DRAW_SCHEME_COUNT] = {
    kA, kB, kC, kD, kE, kC, kF, kA, // 0-28
    kA, kB, kC, kG, kC, kC, kF, kA, // 32-60
};

// Four states of one row: value/mask pairs.
struct Row4 {
    WireColor s[4];
};

constexpr Row4 all(uint8_t c, uint8_t m)
{
    return Row4{{{c, m}, {c, m}, {c, m}, {c, m}}};
}

constexpr Row4 four(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3, uint8_t m)
{
    return Row4{{{c0, m}, {c1, m}, {c2, m}, {c3, m}}};
}

// Each state adds its own planes: picked the overlay, highlighted the
// highlight.
constexpr Row4 by_state(uint8_t c, uint8_t m)
{
    return four(c, c | PLANE_OVERLAY, c | PLANE_HIGHLIGHT, c | PLANE_OVERLAY | PLANE_HIGHLIGHT, m);
}

// Only the highlight shows; picking leaves the value alone.
constexpr Row4 highlight_only(uint8_t c, uint8_t m)
{
    return four(c, c, c | PLANE_HIGHLIGHT, c | PLANE_HIGHLIGHT, m);
}

// Only picking shows; the highlight leaves the value alone.
constexpr Row4 pick_only(uint8_t c, uint8_t m)
{
    return four(c, c | PLANE_OVERLAY, c, c | PLANE_OVERLAY, m);
}

// A picked state that only touches the overlay bit: the pair c/mask,
// 40/40 (or 40/mask2), c2/mask, 40/40.
constexpr Row4 overlay_pick(uint8_t c0, uint8_t c2, uint8_t m, uint8_t pickMask)
{
    return Row4{{{c0, m}, {0x40, pickMask}, {c2, m}, {0x40, pickMask}}};
}

using SchemeRows = std::array<Row4, DRAW_SCHEME_COUNT>;

constexpr SchemeRows kPoints = {
    all(0x00, 0x00),
    all(0x00, 0x00),
    by_state(PLANE_POINTS, 0xdf),
    overlay_pick(0x08, 0x88, 0xdf, 0x40),
    by_state(PLANE_POINTS, 0xdf),
    by_state(PLANE_POINTS, 0xdf),
    overlay_pick(0x08, 0x88, 0xdf, 0x40),
    by_state(PLANE_POINTS, 0xdf),
    all(0x00, 0x00),
    all(0x00, 0x00),
    by_state(PLANE_POINTS, 0xdf),
    overlay_pick(0x08, 0x88, 0xdf, 0xdf),
    by_state(PLANE_POINTS, 0xdf),
    by_state(PLANE_POINTS, 0xdf),
    overlay_pick(0x08, 0x88, 0xdf, 0xdf),
    by_state(PLANE_POINTS, 0xdf),
};

constexpr SchemeRows kEdges = {
    by_state(PLANE_EDGES, 0xdf),
    highlight_only(PLANE_EDGES, 0xdf),
    pick_only(PLANE_EDGES, 0xdf),
    overlay_pick(0x01, 0x01, 0xdf, 0x40),
    by_state(PLANE_EDGES, 0xdf),
    pick_only(PLANE_EDGES, 0xdf),
    overlay_pick(0x01, 0x01, 0xdf, 0x40),
    by_state(PLANE_EDGES, 0xdf),
    by_state(PLANE_EDGES, 0xdf),
    highlight_only(PLANE_EDGES, 0xdf),
    all(0x01, 0xdf),
    overlay_pick(0x01, 0x01, 0xdf, 0xdf),
    by_state(PLANE_EDGES, 0xdf),
    pick_only(PLANE_EDGES, 0xdf),
    overlay_pick(0x01, 0x01, 0xdf, 0xdf),
    by_state(PLANE_EDGES, 0xdf),
};

// Links and glyphs follow one rule: the first scheme shows every state, the
// second only the highlight, the others none; of the alternates (second
// half) only the first one writes, the rest have a zero mask.
constexpr SchemeRows link_rows(uint8_t c)
{
    SchemeRows rows{};
    for (int alternate = 0; alternate < 2; ++alternate) {
        const int first = alternate * DRAW_SCHEME_COUNT / 2;
        const uint8_t m = alternate ? 0x00 : 0xdf;
        rows[first] = by_state(c, 0xdf);
        rows[first + 1] = highlight_only(c, m);
        for (int i = 2; i < DRAW_SCHEME_COUNT / 2; ++i)
            rows[first + i] = all(c, m);
    }
    return rows;
}

constexpr SchemeRows kLinks = link_rows(PLANE_LINKS);

constexpr SchemeRows kHandles = {
    by_state(PLANE_HANDLES, 0xdf),
    all(0x00, 0xdf),
    all(0x00, 0xdf),
    overlay_pick(0x10, 0x90, 0xdf, 0x40),
    by_state(PLANE_HANDLES, 0xdf),
    all(0x00, 0xdf),
    all(0x00, 0xdf),
    by_state(PLANE_HANDLES, 0xdf),
    by_state(PLANE_HANDLES, 0x00),
    all(0x00, 0x00),
    all(0x00, 0x00),
    overlay_pick(0x10, 0x90, 0xdf, 0xdf),
    by_state(PLANE_HANDLES, 0xdf),
    all(0x00, 0x00),
    all(0x00, 0x00),
    all(0x00, 0x00),
};

constexpr SchemeRows kGlyphs = link_rows(PLANE_GLYPHS);

constexpr const SchemeRows* kSets[WIRE_COLOR_SETS] = {&kPoints, &kEdges, &kLinks, &kHandles,
                                                      &kGlyphs};

bool row_ok(int row)
{
    return row >= 0 && row < 4 * DRAW_SCHEME_COUNT && row % 4 == 0;
}

} // namespace

const uint8_t* draw_scheme_row(int row)
{
    return row_ok(row) ? kSchemes[row / 4] : nullptr;
}

int apply_draw_scheme(EditorColors* colors, int row)
{
    const uint8_t* bytes = draw_scheme_row(row);
    if (!bytes || !colors)
        return 0;
    for (int i = 0; i < EDITOR_COLOR_SETS; ++i)
        colors->sets[i].priority = bytes[i];
    colors->picked_priority = bytes[6];
    colors->highlighted_priority = bytes[7];
    return 1;
}

WireColor wire_color(WireColorSet set, int row, int state)
{
    if (!row_ok(row) || state < 0 || state > 3 || set < 0 || set >= WIRE_COLOR_SETS)
        return WireColor{0, 0};
    return (*kSets[set])[row / 4].s[state];
}
