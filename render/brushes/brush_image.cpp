/*
 * Loads brush pictures and caches them in a list keyed by file name (ignoring case), sequence
 * frame, value and genlock colour. A brush gets its genlock mask and the slope map for given wrap
 * flags lazily, on the first load that asks for them. If a load fails, a listed brush is left as
 * it was, and a brush made for that call is freed instead of listed. free_brush_images empties the
 * list and deletes each brush together with its picture, mask and slope maps.
 */
#include "render/brushes/brush_image.h"

#include "core/kernel/strings.h"
#include "display/offscreen_bitmap.h"
#include "render/pictures/render_picture.h"

#include <new>
#include <strings.h>

namespace {

int brush_value(int value)
{
    // Values outside 1..255, including 0, become 255, so they share a cache entry with 255.
    return value >= 1 && value <= 255 ? value : 255;
}

bool same_key(const BrushImage* brush, const char* fileName, int sequenceFrame, int value,
              int32_t genlock)
{
    return brush->sequenceFrame == sequenceFrame && brush->value == value &&
           brush->genlock == genlock && strcasecmp(brush->name, fileName) == 0;
}

// The 8-bit mask of the pixels that show the genlock colour (24 bits), or
// colour index 0 (8 bits).
COffscreenBitmap* make_mask(const COffscreenBitmap& image, int32_t genlock)
{
    // The mask has the picture's size and row order, so mask row m matches picture row m. Matching
    // pixels become 255, all others 0.
    const int32_t w = image.Width();
    const int32_t h = image.Height();
    auto* mask = new (std::nothrow) COffscreenBitmap;
    if (!mask)
        return nullptr;
    if (!mask->Create(w, image.dib.IsTopDown() ? -h : h, 8)) {
        delete mask;
        return nullptr;
    }
    // bytes is 1 for 8-bit and 3 for 24-bit pictures. genlock holds red in its low byte while
    // pixels are stored blue, green, red, so genlock 0x0000FF matches pixel bytes 00 00 FF.
    const int bytes = image.BitCount() / 8;
    const uint8_t red = uint8_t(genlock);
    const uint8_t green = uint8_t(genlock >> 8);
    const uint8_t blue = uint8_t(genlock >> 16);
    for (int32_t m = 0; m < h; ++m) {
        const uint8_t* in = image.bits + std::ptrdiff_t(m) * image.RowBytes();
        uint8_t* out = mask->bits + std::ptrdiff_t(m) * mask->RowBytes();
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = in + std::ptrdiff_t(x) * bytes;
            const bool clear =
                bytes == 1 ? p[0] == 0 : p[0] == blue && p[1] == green && p[2] == red;
            out[x] = clear ? 255 : 0;
        }
    }
    return mask;
}

} // namespace

BrushImage::~BrushImage()
{
    str_free(name);
    delete mask;
    // Slope map slots are nulled as they are deleted.
    for (BrushBumpMap*& map : slopes) {
        delete map;
        map = nullptr;
    }
    delete image;
}

BrushBumpMap* brush_slope_map(BrushImage* brush, int wrapFlags)
{
    // One slot per wrap-flag combination. The map is built on first request and kept; the slot
    // stays null when there is no picture or the build gives no map.
    const int slot = slope_map_slot(wrapFlags);
    if (!brush->slopes[slot] && brush->image)
        brush->slopes[slot] =
            build_slope_map(*brush->image, wrapFlags, brush->levelInFirstByte).release();
    return brush->slopes[slot];
}

BrushImage* load_brush_image(List* list, void* messageWindow, const char* fileName, int usage,
                             int wrapFlags, int value, int32_t genlock, int sequenceFrame)
{
    if (!fileName || !*fileName)
        return nullptr;
    value = brush_value(value);
    // Each negative colour becomes NO_GENLOCK, so every request without a genlock shares one key.
    if (genlock < 0)
        genlock = NO_GENLOCK;
    BrushImage* brush = nullptr;
    // The walk ends at the first node whose next is null, and that node is never compared.
    if (list)
        for (Node* n = list->head; n->next; n = n->next)
            if (same_key(node_brush_image(n), fileName, sequenceFrame, value, genlock)) {
                brush = node_brush_image(n);
                break;
            }
    const bool made = !brush;
    if (made) {
        brush = new (std::nothrow) BrushImage;
        if (!brush)
            return nullptr;
        brush->name = str_dup(fileName);
        brush->image = new (std::nothrow) COffscreenBitmap;
        // A brush whose name copy, bitmap or picture load failed is deleted whole; its destructor
        // frees whatever had been set.
        if (!brush->name || !brush->image ||
            !load_render_picture(brush->image, fileName, sequenceFrame, messageWindow, 0)) {
            delete brush;
            return nullptr;
        }
        brush->value = value;
        brush->sequenceFrame = sequenceFrame;
        brush->genlock = genlock;
    }

    bool failed = false;
    COffscreenBitmap* new_mask = nullptr;
    // A mask is made only when a genlock is requested and the brush has none; a found brush
    // already has this genlock, since it is part of the key.
    if (genlock != NO_GENLOCK && !brush->mask) {
        new_mask = make_mask(*brush->image, genlock);
        failed = !new_mask;
        brush->mask = new_mask;
    }
    // Altitude use also needs the slope map for these wrap flags.
    if (!failed && usage == BRUSH_USAGE_ALTITUDE)
        failed = !brush_slope_map(brush, wrapFlags);
    if (failed) {
        if (made) {
            delete brush;
        } else if (new_mask) {
            brush->mask = nullptr; // a listed image stays as it was found
            delete new_mask;
        }
        return nullptr;
    }
    // Only a new brush that fully succeeded is listed; without a list, the caller owns the brush.
    if (made && list)
        list_add_tail(list, &brush->node);
    return brush;
}

void free_brush_images(List* list)
{
    while (Node* node = list_rem_head(list))
        delete node_brush_image(node);
}
