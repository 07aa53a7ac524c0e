// Small 1-bit bitmaps of the panes: the caption labels and the handle marker
// shapes. Rows are stored top first, most significant bit leftmost.
#pragma once

#include <cstdint>

struct PaneArtBitmap {
    int width;
    int height;
    int rowBytes;
    const uint8_t* bits;
};

// Caption labels by pane kind: 0 perspective, 1 front, 2 right, 3 top.
extern const PaneArtBitmap kPaneLabels[4];

// Four 8 x 8 handle markers in rows of 4 bytes; shape n is byte n of each
// row (bit columns 8n..8n+7).
extern const uint8_t kHandleMarkerBits[32];
