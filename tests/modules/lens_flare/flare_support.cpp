/*
 * Builds the fixtures for the lens flare tests: a scene list that starts with a camera object and
 * takes added lights and wide triangles, a zeroed 24-bit frame with rows padded to four bytes, and
 * an entry created from a named flare module. run_flare points an FxGlobals at the frame's pixels
 * and at the scene list, and starts the effect with the entry. It then calls render_frame until
 * that returns 0 or the call limit is reached, records each call's dirty rectangle and finishes
 * the effect. The frame is then turned into an RGB image and compared with a stored golden PNG.
 */
#include "tests/modules/lens_flare/flare_support.h"

#include "core/model/bar.h"
#include "core/model/object.h"
#include "tests/support/golden_image.h"

#include <QImage>

#include <algorithm>
#include <cstring>

FlareScene::FlareScene()
{
    // The list must be initialised before anything is appended; the camera is its first object and
    // is freed with the rest.
    list_new(&objects);
    camera = new_named_object("CAMERA");
    camera->size = Vector{1.0f, 1.0f, 0.75f};
    camera->intensity = Vector{1.0f, 0.0f, 0.0f}; // zoom 1, no aperture: all in focus
    list_add_tail(&objects, &camera->node);
}

FlareScene::~FlareScene()
{
    // The list holds the camera and every object that AddLight and AddTriangle appended, so all of
    // them are released here.
    free_object_list(&objects, nullptr);
}

Object* FlareScene::AddLight(Vector position, float size, Vector colour)
{
    Object* light = new_named_object("LIGHT");
    light->lamp = 1;
    light->frame.origin = position;
    light->size = Vector{size, size, size};
    light->intensity = colour;
    list_add_tail(&objects, &light->node);
    return light;
}

Object* FlareScene::AddTriangle(float y, const uint8_t filter[3])
{
    Object* o = new_object_geometry(3, 3, 1);
    // The corners span x and z from -1000 to 1000 at a constant y, so the triangle covers the
    // whole view at that depth.
    o->points[0] = Vector{-1000.0f, y, -1000.0f};
    o->points[1] = Vector{1000.0f, y, -1000.0f};
    o->points[2] = Vector{0.0f, y, 1000.0f};
    o->edges[0] = Edge{{0, 1}};
    o->edges[1] = Edge{{1, 2}};
    o->edges[2] = Edge{{2, 0}};
    o->faces[0] = Face{{0, 1, 2}};
    // Exactly three bytes are copied, so filter must point at no fewer than three bytes.
    std::memcpy(o->face_filters, filter, 3);
    list_add_tail(&objects, &o->node);
    return o;
}

// The stride rounds each row up to a multiple of four bytes, for example width 5 gives 15 + 3 = 18
// & ~3 = 16, and width 64 gives 192. The zero fill makes the frame start black.
FlareFrame::FlareFrame(int w, int h)
    : width(w), height(h), stride((w * 3 + 3) & ~3), pixels(std::size_t(stride) * h, 0)
{
}

std::array<uint8_t, 3> FlareFrame::At(int x, int y) const
{
    // Rows are stored bottom first, so row y from the top is storage row height - 1 - y (with
    // height 48, y = 0 is row 47). x and y are not range-checked.
    const uint8_t* p = pixels.data() + std::size_t(height - 1 - y) * stride + 3 * x;
    return {p[0], p[1], p[2]};
}

bool FlareFrame::IsBlack() const
{
    // Every byte is checked, row padding included.
    return std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0; });
}

void BarFree::operator()(Bar* bar) const
{
    // This is the deleter of BarPtr, so entries held in a BarPtr are released with free_bar.
    free_bar(bar);
}

BarPtr new_flare_entry(const char* module_name)
{
    FxModule module;
    // Returns null when the module cannot be loaded, so callers must check the result before using
    // it.
    if (!fx_load_module(module, module_name))
        return nullptr;
    // The entry is created while the module is loaded and is still returned after the module is
    // unloaded.
    BarPtr entry(fx_new_data_block(module, module_name));
    fx_unload_module(module);
    return entry;
}

void set_flare_field(Bar* entry, int index, int32_t value)
{
    // Codes 1 and 2 alike are held big-endian.
    const uint8_t code = 1;
    // index is counted from fx_fields(entry) and is not bounds-checked. The native value is
    // written first and then that one field is swapped in place, using a code list of length 1.
    int32_t* field = fx_fields(entry) + index;
    *field = value;
    fx_swap_data_block(field, &code, 1);
}

void set_flare_flags(Bar* entry, uint8_t flags)
{
    // The flags replace the high byte of type and the low byte is kept, so type 0x1234 with flags
    // 0x81 becomes 0x8134.
    entry->type = uint16_t((entry->type & 0xff) | (flags << 8));
}

FlareRun run_flare(Bar* entry, const List* objects, FlareFrame& frame, FxHost& host, int limit,
                   int32_t aspect_x, int32_t aspect_y)
{
    FlareRun run;
    FxModule module;
    // Value-initialised, so members not set below start at zero.
    FxGlobals globals{};
    globals.width = frame.width;
    globals.height = frame.height;
    globals.aspect_x = aspect_x;
    globals.aspect_y = aspect_y;
    globals.pixels = frame.pixels.data();
    globals.scene = const_cast<List*>(objects);
    // If start fails, the function returns at once without finishing, leaving calls at 0 and dirty
    // empty.
    run.started = fx_start_globals(module, host, globals, entry, 1, 0);
    if (!run.started)
        return run;
    while (run.calls < limit) {
        ++run.calls;
        // Clearing before each call means a call that does not set dirty records zeros instead of
        // the previous rectangle.
        std::fill(std::begin(globals.dirty), std::end(globals.dirty), 0);
        // The call that returns 0 is counted in calls but adds no rectangle, so a finished run has
        // calls - 1 entries in dirty, while a run cut off by limit has calls entries.
        if (!module.render_frame(&globals)) {
            run.finished = true;
            break;
        }
        run.dirty.push_back(
            {globals.dirty[0], globals.dirty[1], globals.dirty[2], globals.dirty[3]});
    }
    // Finish runs both when the effect ended and when the limit cut it off.
    fx_finish_globals(module, globals, entry, true);
    return run;
}

namespace {

QImage frame_image(const FlareFrame& frame)
{
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const auto bgr = frame.At(x, y);
            // At already flips the rows and returns blue, green, red, so the channels are reversed
            // into qRgb's red, green, blue order.
            image.setPixel(x, y, qRgb(bgr[2], bgr[1], bgr[0]));
        }
    return image;
}

} // namespace

::testing::AssertionResult matches_flare_golden(const FlareFrame& frame, const char* name,
                                                int tolerance)
{
    // Golden names are looked up under "modules/", so "glare" is compared with modules/glare.
    return matches_golden_png(frame_image(frame), std::string("modules/") + name, tolerance, 0);
}
