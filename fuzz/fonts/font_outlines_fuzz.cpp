// Font files of any content: a face that opens gives its metrics and the
// outlines of a few characters, present or missing; the text built from
// them is extruded. Nothing may crash, and every contour holds a record.
#include "fuzz/files/fuzz_file.h"
#include "geometry/path/spline_faces.h"
#include "geometry/path/text_outline.h"
#include "platform/fonts/font_face.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (silence_messages(), true);
    (void)silenced;
    FuzzFile file(data, size);
    CFontFace face;
    if (!face.Open(file.name(), 0))
        return 0;
    for (uint32_t code : {0x41u, 0x67u, 0x20u, 0xe000u}) {
        GlyphOutline glyph;
        if (!face.Glyph(code, &glyph))
            continue;
        for (const GlyphContour& contour : glyph.contours)
            if (contour.records.empty())
                std::abort();
    }
    List objects;
    list_new(&objects);
    if (build_text_outlines(&objects, "Ag\xee\x80\x80", face)) {
        BevelExtrudeParams params;
        const SplineBuild build = spline_build_from(params);
        for (Object* o = first_object(&objects); o; o = next_object(o, &objects)) {
            Object* mesh = nullptr;
            make_spline_faces(o, build, &mesh);
            free_object(mesh, nullptr);
        }
    }
    free_object_list(&objects, nullptr);
    return 0;
}
