// Brush images: each brush picture a render (or the attribute preview, or
// Applique) needs is loaded once into a BrushImage and kept in the owner's
// list, found again by file name (in any case), sequence frame, value and
// genlock colour, so that objects using the same picture share it. A brush
// in front of a genlock colour gets a transparency mask; an altitude brush
// gets the slope map of its wrap method.
#pragma once

#include "core/kernel/list.h"
#include "render/brushes/slope_map.h"

#include <cstdint>

class COffscreenBitmap;

// Stored usage of an altitude (bump) brush.
constexpr int BRUSH_USAGE_ALTITUDE = 3;
// Genlock colour meaning "no mask".
constexpr int32_t NO_GENLOCK = -1;

struct BrushImage {
    BrushImage() = default;
    // Frees the name, the mask, every slope map and the image.
    ~BrushImage();
    BrushImage(const BrushImage&) = delete;
    BrushImage& operator=(const BrushImage&) = delete;

    Node node{};                                  // link in the owner's list
    char* name = nullptr;                         // file name, owned
    int32_t sequenceFrame = 0;                    // frame of a sequence or AVI file that was loaded
    int32_t value = 255;                          // 1..255
    int32_t levelInFirstByte = 0;                 // levels are each pixel's first byte, not its red
    int32_t genlock = NO_GENLOCK;                 // the colour the mask was made for
    COffscreenBitmap* mask = nullptr;             // 8 bits a pixel, 255 where transparent; owned
    BrushBumpMap* slopes[BRUSH_SLOPE_SLOTS] = {}; // owned
    COffscreenBitmap* image = nullptr;            // owned
};

inline BrushImage* node_brush_image(Node* node)
{
    return reinterpret_cast<BrushImage*>(node);
}

// The brush image of the file for these settings: found in `list` or loaded
// (and appended to `list` when one is given). `genlock` is a colour
// 0x00BBGGRR or NO_GENLOCK. Null when it cannot be loaded or its mask or
// slope map cannot be made; the caller tells the user.
BrushImage* load_brush_image(List* list, void* messageWindow, const char* fileName, int usage,
                             int wrapFlags, int value, int32_t genlock, int sequenceFrame);

// The slope map of the wrap flags, built on first demand; null when memory
// fails.
BrushBumpMap* brush_slope_map(BrushImage* brush, int wrapFlags);

// Unlinks and frees every brush image of the list.
void free_brush_images(List* list);
