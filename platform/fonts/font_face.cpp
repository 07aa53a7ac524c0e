/*
 * Opens a face through its own FreeType library and reads its metrics and unscaled glyph outlines.
 * Only a fully opened face replaces the object's state. Glyph loads each glyph in font units and
 * hands every contour to native_contour, with a tolerance drawn from the em size, to get records
 * in the shared outline form.
 */
#include "platform/fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <vector>

struct CFontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Impl()
    {
        // The face is freed before the library that owns it.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

// The ascent and descent a cell is measured with: the face's Windows
// metrics when it has them, its horizontal header otherwise.
void read_metrics(FT_Face face, FontMetrics* m)
{
    m->units_per_em = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The OS/2 win ascent and descent are used when the table is usable and their sum is nonzero;
    // for example 1900 and 500 give a cell of 2400.
    if (os2 && os2->version != 0xffff && os2->usWinAscent + os2->usWinDescent > 0) {
        m->ascent = os2->usWinAscent;
        m->descent = os2->usWinDescent;
    } else {
        m->ascent = face->ascender;
        // FreeType's descender is negative below the baseline, so it is negated: -500 becomes 500.
        m->descent = -face->descender;
    }
    if (m->ascent + m->descent <= 0) {
        // Fallback so that cell_height is never zero or negative: one em above the baseline.
        m->ascent = face->units_per_EM;
        m->descent = 0;
    }
    m->cell_height = m->ascent + m->descent;
}

uint8_t point_tag(char tag)
{
    switch (FT_CURVE_TAG(tag)) {
    case FT_CURVE_TAG_CONIC:
        return GLYPH_CONIC;
    case FT_CURVE_TAG_CUBIC:
        return GLYPH_CUBIC;
    default:
        return GLYPH_ON_CURVE;
    }
}

bool is_space(uint32_t code)
{
    return code == 0x20 || code == 0xa0 || code == 0x3000 || (code >= 0x2000 && code <= 0x200a);
}

} // namespace

CFontFace::CFontFace() = default;
CFontFace::~CFontFace() = default;

bool CFontFace::Open(const std::string& file, int index)
{
    // State is cleared first, so after a failed Open the face is closed and its metrics are zero.
    impl_.reset();
    metrics_ = FontMetrics{};
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0)
        return false;
    if (FT_New_Face(impl->library, file.c_str(), index, &impl->face) != 0)
        return false;
    if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0)
        return false;
    // Unicode text: the face's Unicode character map when it has one.
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    read_metrics(impl->face, &metrics_);
    impl_ = std::move(impl);
    return true;
}

bool CFontFace::IsOpen() const
{
    return impl_ != nullptr;
}

bool CFontFace::Glyph(uint32_t codePoint, GlyphOutline* out)
{
    *out = GlyphOutline{};
    if (!impl_)
        return false;
    FT_Face face = impl_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // NO_SCALE keeps points and advances in font units, the units of the metrics; hinting and
    // bitmaps are not wanted for outlines.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    out->advance_x = static_cast<double>(slot->advance.x);
    out->advance_y = static_cast<double>(slot->advance.y);
    // The missing glyph stands for a missing character, but a missing space
    // stays blank.
    if (index == 0 && is_space(codePoint))
        return true;
    const FT_Outline& outline = slot->outline;
    // The tolerance for cubic conversion scales with the em: 2048 units per em gives 0.5 units.
    const double tolerance = metrics_.units_per_em / 4096.0;
    std::vector<GlyphPoint> points;
    std::vector<uint8_t> tags;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        // Each contours entry is the index of its contour's last point; a malformed index stops
        // the walk and keeps the contours read so far.
        if (last < first || last >= outline.n_points)
            break;
        points.clear();
        tags.clear();
        for (int i = first; i <= last; ++i) {
            points.push_back({static_cast<double>(outline.points[i].x),
                              static_cast<double>(outline.points[i].y)});
            tags.push_back(point_tag(outline.tags[i]));
        }
        GlyphContour contour;
        // Contours with fewer than two points or no records are left out.
        if (native_contour(points.data(), tags.data(), static_cast<int>(points.size()), tolerance,
                           &contour) &&
            !contour.records.empty())
            out->contours.push_back(std::move(contour));
        first = last + 1;
    }
    return true;
}
