// The picture a pane shows, as the animation previews capture it.
#pragma once

#include "display/offscreen_bitmap.h"

// A 24-bit bottom-up copy of an 8-bit (through its colour table) or 24-bit
// picture; `picture` is made again when its size differs. 1, or 0 for a
// picture that cannot be read or copied.
int pane_picture_24(const COffscreenBitmap& shown, COffscreenBitmap* picture);
