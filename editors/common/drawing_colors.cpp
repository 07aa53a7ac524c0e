/*
 * Builds the 256-entry colour tables of the editor panes and maps them into a program palette.
 * init_color_tables fills the fixed tables once: palette copy, grey ramp and colour cube.
 * map_color_tables then rebuilds the overlay table from the editor colours and writes its entry 0,
 * the background, into entry 0 of the grey ramp and the cube. With a palette it also fills the
 * three palette maps. The grey and cube maps are rebuilt only when the palette or the background
 * differs from the one recorded in mappedPalette and mappedBackground.
 */
#include "editors/common/drawing_colors.h"

#include <algorithm>
#include <utility>
#include <vector>

void build_color_lookup(const EditorColors& colors, RgbQuad out[256])
{
    for (int v = 0; v < 256; ++v) {
        bool chosen = false;
        int32_t priority = 0;
        const RgbQuad* set = colors.base;
        // Picked and highlighted only set a priority that a layer must beat, and the colour set
        // stays base. For v = 0x41, layer 0 wins only if its priority is below picked_priority;
        // otherwise the base colours are used.
        if (v & 0x40) {
            priority = colors.picked_priority;
            chosen = true;
        }
        // Highlighted replaces picked only with a strictly lower priority, so on a tie picked
        // keeps the priority.
        if ((v & 0x80) && (!chosen || colors.highlighted_priority < priority)) {
            priority = colors.highlighted_priority;
            chosen = true;
        }
        for (int k = 0; k < EDITOR_COLOR_SETS; ++k) {
            const EditorColorSet& layer = colors.sets[k];
            // A negative priority turns a layer off, so its bit never chooses a set.
            if (layer.priority < 0 || !(v & (1 << k)))
                continue;
            if (!chosen || layer.priority < priority) {
                priority = layer.priority;
                set = layer.colors;
                chosen = true;
            }
        }
        // The top two bits choose the colour within the set. For example, v = 0xC3 takes entry 3.
        out[v] = set[(v >> 6) & 3];
    }
}

void build_grey_ramp(RgbQuad out[256])
{
    for (int i = 0; i < 256; ++i)
        out[i] = RgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
}

void build_color_cube(RgbQuad out[256])
{
    for (int i = 0; i < 256; ++i)
        out[i] = RgbQuad{0, 0, 0, 0};
    for (int i = 0; i < 216; ++i) {
        // For i = 215 each channel is 5 * 51 = 255, and that white is stored at entry 216.
        uint8_t red = uint8_t((i / 36) * 51);
        uint8_t green = uint8_t(((i / 6) % 6) * 51);
        uint8_t blue = uint8_t((i % 6) * 51);
        // The cube is shifted by one to leave entry 0 free, because map_color_tables overwrites it
        // with the background. RgbQuad takes blue first.
        out[i + 1] = RgbQuad{blue, green, red, 0};
    }
}

void build_palette_copy(const LogPalette& palette, RgbQuad out[256])
{
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = palette.palPalEntry[i];
        out[i] = RgbQuad{e.peBlue, e.peGreen, e.peRed, 0};
    }
}

void init_color_tables(EditorColorTables& tables, const LogPalette* palette)
{
    if (palette)
        build_palette_copy(*palette, tables.paletteCopy);
    build_grey_ramp(tables.grey);
    build_color_cube(tables.cube);
}

namespace {

uint8_t nearest(const LogPalette& palette, const RgbQuad& c)
{
    return uint8_t(nearest_palette_index(palette, c.red, c.green, c.blue));
}

} // namespace

void map_color_tables(EditorColorTables& tables, const EditorColors& colors,
                      const LogPalette* palette)
{
    build_color_lookup(colors, tables.overlay);
    // Entry 0 of the solid tables must match the overlay background.
    tables.grey[0] = tables.overlay[0];
    tables.cube[0] = tables.overlay[0];
    if (!palette)
        return;
    // The overlay table repeats a few colours: each is searched for once.
    std::vector<std::pair<RgbQuad, uint8_t>> found;
    // At most 256 distinct colours, each searched for with a linear scan of found before nearest
    // is called.
    for (int i = 0; i < 256; ++i) {
        const RgbQuad& c = tables.overlay[i];
        auto known = std::find_if(found.begin(), found.end(),
                                  [&c](const auto& entry) { return entry.first == c; });
        if (known == found.end())
            known = found.insert(found.end(), {c, nearest(*palette, c)});
        tables.overlayMap[i] = known->second;
    }
    // Only red, green and blue of each palette entry are compared; other fields of PaletteEntry do
    // not force a rebuild.
    const bool fixedMapsHold =
        tables.fixedMapsMade && tables.mappedBackground == tables.overlay[0] &&
        std::equal(std::begin(palette->palPalEntry), std::end(palette->palPalEntry),
                   std::begin(tables.mappedPalette),
                   [](const PaletteEntry& a, const PaletteEntry& b) {
                       return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
                   });
    if (fixedMapsHold)
        return;
    for (int i = 0; i < 256; ++i) {
        tables.greyMap[i] = nearest(*palette, tables.grey[i]);
        // Cube entries from 218 on get index 0 without any palette search.
        tables.cubeMap[i] = i < 218 ? nearest(*palette, tables.cube[i]) : 0;
    }
    // Records what the maps were made for, so the next call with the same palette and background
    // returns early.
    std::copy(std::begin(palette->palPalEntry), std::end(palette->palPalEntry),
              std::begin(tables.mappedPalette));
    tables.mappedBackground = tables.overlay[0];
    tables.fixedMapsMade = true;
}
