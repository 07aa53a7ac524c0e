/*
 * Asks fontconfig for every font, keeps the scalable outline faces that have a family and a file,
 * and groups them into families. outline_faces gathers the raw entries. list_outline_fonts sorts
 * them all once by style_before, so each family receives its styles already in order, and a map
 * keyed with name_before orders the families. find_font_family then searches the finished list.
 */
#include "platform/fonts/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <strings.h>
#include <tuple>

namespace {

// One face as fontconfig describes it.
struct FaceEntry {
    std::string family;
    FontStyle style;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int width = FC_WIDTH_NORMAL;
    // Lower sorts first, so among otherwise equal faces TrueType beats CFF, and CFF beats any
    // other format.
    int formatRank = 2; // TrueType 0, CFF 1, others 2
};

std::string string_of(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    // The string belongs to the pattern; copying it into std::string keeps it valid after the font
    // set is destroyed.
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

int int_of(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    if (FcPatternGetInteger(pattern, object, 0, &value) != FcResultMatch)
        return fallback;
    return value;
}

int format_rank(const std::string& format)
{
    if (format == "TrueType")
        return 0;
    if (format == "CFF")
        return 1;
    return 2;
}

// Style order: normal width, regular weight and upright first.
bool style_before(const FaceEntry& a, const FaceEntry& b)
{
    const auto key = [](const FaceEntry& e) {
        // Distance from normal comes first and the weight itself second, so of two weights equally
        // far from regular the lighter sorts first; with fontconfig's regular 80, weight 50
        // (distance 30) precedes 200 (distance 120).
        return std::make_tuple(std::abs(e.width - FC_WIDTH_NORMAL),
                               std::abs(e.weight - FC_WEIGHT_REGULAR), e.weight, e.slant,
                               e.formatRank);
    };
    if (key(a) != key(b))
        return key(a) < key(b);
    // Names break full ties, so the result does not hang on the order fontconfig lists the faces
    // in.
    return a.style.name < b.style.name;
}

std::vector<FaceEntry> outline_faces()
{
    std::vector<FaceEntry> faces;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return faces;
    // An empty pattern matches every font; the object set limits each listed pattern to the fields
    // read below.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                         FC_FONTFORMAT, FC_SCALABLE, FC_OUTLINE, FC_VARIABLE, nullptr);
    FcFontSet* set = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcBool scalable = FcFalse, outline = FcFalse, variable = FcFalse;
        FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
        FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
        FcPatternGetBool(font, FC_VARIABLE, 0, &variable);
        // A variable font is listed once more as a whole; its named
        // instances are the styles.
        if (!scalable || !outline || variable)
            continue;
        FaceEntry entry;
        entry.family = string_of(font, FC_FAMILY);
        entry.style.name = string_of(font, FC_STYLE);
        entry.style.file = string_of(font, FC_FILE);
        entry.style.index = int_of(font, FC_INDEX, 0);
        entry.weight = int_of(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
        entry.slant = int_of(font, FC_SLANT, FC_SLANT_ROMAN);
        entry.width = int_of(font, FC_WIDTH, FC_WIDTH_NORMAL);
        entry.formatRank = format_rank(string_of(font, FC_FONTFORMAT));
        // A face without a family or a file can be neither grouped nor opened, so it is dropped.
        if (entry.family.empty() || entry.style.file.empty())
            continue;
        if (entry.style.name.empty())
            entry.style.name = "Regular";
        faces.push_back(std::move(entry));
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return faces;
}

bool name_before(const std::string& a, const std::string& b)
{
    const int order = strcasecmp(a.c_str(), b.c_str());
    // Case is ignored first; names that differ only in case stay separate keys, ordered by plain
    // byte comparison.
    return order != 0 ? order < 0 : a < b;
}

} // namespace

std::vector<FontFamily> list_outline_fonts()
{
    std::vector<FaceEntry> faces = outline_faces();
    std::sort(faces.begin(), faces.end(), style_before);
    std::map<std::string, FontFamily, decltype(&name_before)> byName(&name_before);
    for (FaceEntry& face : faces) {
        // operator[] creates the family on its first face.
        FontFamily& family = byName[face.family];
        family.name = face.family;
        // The same style from several files (a font in two formats): the
        // first, which prefers TrueType.
        const bool known =
            std::any_of(family.styles.begin(), family.styles.end(),
                        [&](const FontStyle& s) { return s.name == face.style.name; });
        if (!known)
            family.styles.push_back(std::move(face.style));
    }
    std::vector<FontFamily> families;
    families.reserve(byName.size());
    for (auto& entry : byName)
        families.push_back(std::move(entry.second));
    return families;
}

// Exact, case-sensitive match, first in the list; the pointer points into `families` and is valid
// only while that vector is unchanged.
const FontFamily* find_font_family(const std::vector<FontFamily>& families, const std::string& name)
{
    for (const FontFamily& family : families)
        if (family.name == name)
            return &family;
    return nullptr;
}
