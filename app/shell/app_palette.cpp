/*
 * Builds the application palette record from the program palette: the palette table, its colours,
 * and a 216-entry index from colour-cube colours to palette entries. It also allocates and frees
 * such records.
 */
#include "app/shell/app_palette.h"

#include "app/shell/app_palette_handle.h"

#include <new>

void make_app_palette(AppPalette& out)
{
    out.palette = create_program_palette();
    palette_to_colors(out.palette, out.colors);
    build_cube_index(out.palette, out.cubeIndex);
}

void build_cube_index(const LogPalette& palette, uint8_t cubeIndex[216])
{
    // Entry i is the nearest palette index to the cube colour (i / 36, i / 6 % 6, i % 6) times 51:
    // i = 43 gives (51, 51, 51) and i = 215 gives white.
    for (int i = 0; i < 216; ++i) {
        int red = (i / 36) * 51;
        int green = ((i % 36) / 6) * 51;
        int blue = (i % 6) * 51;
        cubeIndex[i] = static_cast<uint8_t>(nearest_palette_index(palette, red, green, blue));
    }
}

AppPalette* new_app_palette()
{
    // Returns null when allocation fails, without building anything.
    auto* palette = new (std::nothrow) AppPalette;
    if (palette)
        make_app_palette(*palette);
    return palette;
}

void AppPaletteDeleter::operator()(AppPalette* palette) const
{
    delete palette;
}

int display_wants_legacy_library()
{
    return display_layer().useWinG;
}

const LogPalette* app_palette_table(const AppPalette* palette)
{
    return palette ? &palette->palette : nullptr;
}
