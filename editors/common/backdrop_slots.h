// The backdrops of the four panes: four picture slots (picture, file name,
// AVI frame) that the panes share, so that one picture shown behind two panes
// is loaded once and lives while any pane shows it. Each pane records which
// slot it shows, if any. Plain data and free functions; the loading itself
// is the caller's.
#pragma once

#include "core/kernel/vector.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class COffscreenBitmap;

struct BackdropSlot {
    COffscreenBitmap* image = nullptr; // owned; null: the slot is free
    std::string fileName;
    int32_t frame = 0; // AVI frame, 1-based; 0 for a picture
};

// Where a backdrop stands in a pane: its centre and its size in world units.
struct BackdropPlace {
    Vector centre{0, 0, 0};
    double width = 0;
    double height = 0;
};

struct BackdropSlots {
    BackdropSlots() = default;
    ~BackdropSlots();
    BackdropSlots(const BackdropSlots&) = delete;
    BackdropSlots& operator=(const BackdropSlots&) = delete;

    std::array<BackdropSlot, 4> pictures;
    // Per pane kind (0 perspective, 1 front, 2 right, 3 top): its slot, or -1.
    int paneSlot[4] = {-1, -1, -1, -1};
    // Where each pane shows its backdrop, kept for when its pane is made anew.
    BackdropPlace place[4];
};

// Loads a picture (frame 0) or an AVI frame; null when it cannot.
using BackdropLoader = std::function<COffscreenBitmap*(const std::string& file, int frame)>;

// The picture behind the pane, or null.
COffscreenBitmap* backdrop_image(const BackdropSlots& b, int pane);
// The pane's slot record, or null when it has no backdrop.
const BackdropSlot* backdrop_slot(const BackdropSlots& b, int pane);
// The pane no longer shows a backdrop; a slot no pane shows any more is
// freed (picture deleted, name emptied, frame 0).
void backdrop_detach(BackdropSlots& b, int pane);
// Gives the pane the backdrop of this file and frame: its own slot when it
// holds them already, else a slot that another pane loaded them into, else
// the first free slot with the picture loaded. The slot index, or -1 when
// the load failed (the pane then has no backdrop).
int backdrop_attach(BackdropSlots& b, int pane, const std::string& file, int frame,
                    const BackdropLoader& load);
// Frees every slot; no pane has a backdrop.
void backdrop_free_all(BackdropSlots& b);

// Fit 0: the picture's pixel width and height in world units, at the origin.
// Fit 1: as wide as the pane (pane pixels / pixels per unit, and in the
// perspective pane also / the perspective zoom) with the picture's aspect,
// at the origin in the perspective pane and at the view centre elsewhere.
BackdropPlace backdrop_place(int fit, int paneKind, int imageWidth, int imageHeight,
                             int panePixelWidth, double viewScale, double zoomRatio,
                             const Vector& viewCentre);
