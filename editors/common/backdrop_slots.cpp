/*
 * Keeps four picture slots shared by the four panes and, per pane, the index of the slot it shows.
 * Attaching reuses the pane's own slot or any slot holding the same file and frame before loading
 * into a free one; detaching frees a slot once no pane refers to it. The placement routine sizes a
 * picture in world units for a pane.
 */
#include "editors/common/backdrop_slots.h"

#include "display/offscreen_bitmap.h"
#include "display/pane_projection.h"

namespace {

bool pane_ok(int pane)
{
    return pane >= 0 && pane < 4;
}

bool slot_used(const BackdropSlots& b, int slot)
{
    for (int s : b.paneSlot)
        if (s == slot)
            return true;
    return false;
}

void free_slot(BackdropSlot& slot)
{
    delete slot.image;
    slot.image = nullptr;
    slot.fileName.clear();
    slot.frame = 0;
}

// Requires a loaded picture, so a freed slot never matches, whatever its name.
bool holds(const BackdropSlot& slot, const std::string& file, int frame)
{
    return slot.image && slot.fileName == file && slot.frame == frame;
}

} // namespace

BackdropSlots::~BackdropSlots()
{
    backdrop_free_all(*this);
}

const BackdropSlot* backdrop_slot(const BackdropSlots& b, int pane)
{
    if (!pane_ok(pane) || b.paneSlot[pane] < 0)
        return nullptr;
    const BackdropSlot& slot = b.pictures[b.paneSlot[pane]];
    return slot.image ? &slot : nullptr;
}

COffscreenBitmap* backdrop_image(const BackdropSlots& b, int pane)
{
    const BackdropSlot* slot = backdrop_slot(b, pane);
    return slot ? slot->image : nullptr;
}

void backdrop_detach(BackdropSlots& b, int pane)
{
    if (!pane_ok(pane) || b.paneSlot[pane] < 0)
        return;
    const int slot = b.paneSlot[pane];
    b.paneSlot[pane] = -1;
    if (!slot_used(b, slot))
        free_slot(b.pictures[slot]);
}

int backdrop_attach(BackdropSlots& b, int pane, const std::string& file, int frame,
                    const BackdropLoader& load)
{
    if (!pane_ok(pane))
        return -1;
    if (b.paneSlot[pane] >= 0 && holds(b.pictures[b.paneSlot[pane]], file, frame))
        return b.paneSlot[pane];
    // Detaching first can free the pane's old slot, making it available for the search below; it
    // also clears that slot's name, so file must not refer to it.
    backdrop_detach(b, pane);
    for (int i = 0; i < 4; ++i) {
        if (holds(b.pictures[i], file, frame)) {
            b.paneSlot[pane] = i;
            return i;
        }
    }
    // Each pane shows at most one slot, so with this pane detached one of
    // the four is free.
    int free = -1;
    // A free slot has no picture and no pane pointing at it.
    for (int i = 0; i < 4 && free < 0; ++i)
        if (!b.pictures[i].image && !slot_used(b, i))
            free = i;
    // On failure the pane stays detached, with paneSlot -1.
    if (free < 0 || !load)
        return -1;
    COffscreenBitmap* image = load(file, frame);
    if (!image)
        return -1;
    BackdropSlot& slot = b.pictures[free];
    slot.image = image;
    slot.fileName = file;
    slot.frame = frame;
    b.paneSlot[pane] = free;
    return free;
}

void backdrop_free_all(BackdropSlots& b)
{
    for (int& s : b.paneSlot)
        s = -1;
    for (BackdropSlot& slot : b.pictures)
        free_slot(slot);
}

BackdropPlace backdrop_place(int fit, int paneKind, int imageWidth, int imageHeight,
                             int panePixelWidth, double viewScale, double zoomRatio,
                             const Vector& viewCentre)
{
    BackdropPlace place;
    // Fit 0 and unusable sizes give the picture's pixel size at the default centre, the origin.
    if (!fit || imageWidth <= 0 || imageHeight <= 0 || !(viewScale > 0)) {
        place.width = imageWidth;
        place.height = imageHeight;
        return place;
    }
    // A 400-pixel pane at 2 pixels per unit gives 200 units; in the perspective pane a zoom of 2
    // makes it 100, and a 640x480 picture is then 75 high.
    double width = panePixelWidth / viewScale;
    if (paneKind == PANE_PERSPECTIVE) {
        if (zoomRatio > 0)
            width /= zoomRatio;
    } else {
        place.centre = viewCentre;
    }
    place.width = width;
    place.height = width * imageHeight / imageWidth;
    return place;
}
