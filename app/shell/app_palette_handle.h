// The application's hold on its palette tables, for code that must not see
// the bitmap types (they live in app_palette.h).
#pragma once

#include <memory>

struct AppPalette;
struct LogPalette;

// Palettes are made and freed where their types are known.
struct AppPaletteDeleter {
    void operator()(AppPalette* palette) const;
};
using AppPaletteHandle = std::unique_ptr<AppPalette, AppPaletteDeleter>;

// A new program palette with its tables; null without memory.
AppPalette* new_app_palette();

// The program palette of the tables; null for none.
const LogPalette* app_palette_table(const AppPalette* palette);

// 1 when the display layer wants a bitmap library this platform lacks.
int display_wants_legacy_library();
