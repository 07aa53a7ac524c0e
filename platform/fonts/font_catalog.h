// The font families of the system as the Font Text dialog lists them: every
// family of scalable outline fonts that fontconfig knows, with the styles of
// its faces. A style names the file and the face within it that FreeType
// opens (font_face.h).
#pragma once

#include <string>
#include <vector>

struct FontStyle {
    std::string name; // "Regular", "Bold Italic", ...
    std::string file;
    int index = 0; // the face within the file
};

struct FontFamily {
    std::string name;
    // Upright, normal-width, regular weight first, then by width, weight
    // and slant; each style name once.
    std::vector<FontStyle> styles;
};

// The families in name order (letter case aside). Empty when fontconfig
// cannot be set up or knows no outline font.
std::vector<FontFamily> list_outline_fonts();

// The family of that name in the list, or null.
const FontFamily* find_font_family(const std::vector<FontFamily>& families,
                                   const std::string& name);
