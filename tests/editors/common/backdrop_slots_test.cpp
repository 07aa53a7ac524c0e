// The four backdrop slots the panes share, and where a backdrop stands.
#include "editors/common/backdrop_slots.h"

#include "display/offscreen_bitmap.h"
#include "display/pane_projection.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Loads 4 x 2 pictures and counts the loads per file and frame; files named
// "bad" fail.
class Loader {
public:
    BackdropLoader fn()
    {
        return [this](const std::string& file, int frame) -> COffscreenBitmap* {
            ++loads[file + "#" + std::to_string(frame)];
            if (file == "bad")
                return nullptr;
            auto* image = new COffscreenBitmap;
            image->Create(4, 2, 24);
            return image;
        };
    }
    int total() const
    {
        int n = 0;
        for (const auto& [key, count] : loads)
            n += count;
        return n;
    }
    std::map<std::string, int> loads;
};

TEST(BackdropSlots, OnePictureBehindTwoPanesIsLoadedOnce)
{
    BackdropSlots b;
    Loader loader;
    const int front = backdrop_attach(b, PANE_FRONT, "sky.bmp", 0, loader.fn());
    const int top = backdrop_attach(b, PANE_TOP, "sky.bmp", 0, loader.fn());
    ASSERT_GE(front, 0);
    EXPECT_EQ(top, front);
    EXPECT_EQ(loader.total(), 1);
    EXPECT_EQ(backdrop_image(b, PANE_FRONT), backdrop_image(b, PANE_TOP));

    // Clearing one pane keeps the picture for the other.
    COffscreenBitmap* shared = backdrop_image(b, PANE_TOP);
    backdrop_detach(b, PANE_FRONT);
    EXPECT_EQ(backdrop_image(b, PANE_FRONT), nullptr);
    EXPECT_EQ(backdrop_image(b, PANE_TOP), shared);
    EXPECT_EQ(b.pictures[front].fileName, "sky.bmp");

    // Clearing the last pane frees the slot.
    backdrop_detach(b, PANE_TOP);
    EXPECT_EQ(b.pictures[front].image, nullptr);
    EXPECT_TRUE(b.pictures[front].fileName.empty());
    EXPECT_EQ(b.pictures[front].frame, 0);
}

TEST(BackdropSlots, ReloadingThePanesOwnBackdropLoadsNothing)
{
    BackdropSlots b;
    Loader loader;
    const int slot = backdrop_attach(b, PANE_RIGHT, "clip.avi", 3, loader.fn());
    EXPECT_EQ(backdrop_attach(b, PANE_RIGHT, "clip.avi", 3, loader.fn()), slot);
    EXPECT_EQ(loader.total(), 1);
    // Another frame of the same file is another picture; the old one goes.
    const int other = backdrop_attach(b, PANE_RIGHT, "clip.avi", 4, loader.fn());
    ASSERT_GE(other, 0);
    EXPECT_EQ(loader.loads["clip.avi#4"], 1);
    EXPECT_EQ(backdrop_slot(b, PANE_RIGHT)->frame, 4);
    int held = 0;
    for (const BackdropSlot& s : b.pictures)
        held += s.image != nullptr;
    EXPECT_EQ(held, 1);
}

TEST(BackdropSlots, FourPanesFourPicturesAndAFreedSlotIsReused)
{
    BackdropSlots b;
    Loader loader;
    for (int pane = 0; pane < 4; ++pane)
        EXPECT_EQ(backdrop_attach(b, pane, "p" + std::to_string(pane), 0, loader.fn()), pane);
    // A pane changing its picture gives up its slot first, so a fifth
    // picture still finds room.
    EXPECT_GE(backdrop_attach(b, PANE_TOP, "p9", 0, loader.fn()), 0);
    EXPECT_EQ(backdrop_slot(b, PANE_TOP)->fileName, "p9");
    EXPECT_EQ(backdrop_slot(b, PANE_FRONT)->fileName, "p1");
    EXPECT_EQ(loader.total(), 5);
}

TEST(BackdropSlots, AFailedLoadLeavesThePaneWithout)
{
    BackdropSlots b;
    Loader loader;
    ASSERT_GE(backdrop_attach(b, PANE_FRONT, "sky.bmp", 0, loader.fn()), 0);
    EXPECT_EQ(backdrop_attach(b, PANE_FRONT, "bad", 0, loader.fn()), -1);
    EXPECT_EQ(backdrop_image(b, PANE_FRONT), nullptr);
    for (const BackdropSlot& s : b.pictures)
        EXPECT_EQ(s.image, nullptr);
    EXPECT_EQ(backdrop_attach(b, 7, "sky.bmp", 0, loader.fn()), -1);
}

TEST(BackdropPlace, PixelSizeAtTheOriginOrFittedToThePane)
{
    const Vector centre{10, 20, 30};
    BackdropPlace p = backdrop_place(0, PANE_FRONT, 320, 200, 400, 2.0, 1.0, centre);
    EXPECT_DOUBLE_EQ(p.width, 320);
    EXPECT_DOUBLE_EQ(p.height, 200);
    EXPECT_FLOAT_EQ(p.centre.x, 0);

    // Fitted: the pane's 400 pixels at 2 pixels per unit, the picture's aspect.
    p = backdrop_place(1, PANE_TOP, 320, 200, 400, 2.0, 1.0, centre);
    EXPECT_DOUBLE_EQ(p.width, 200);
    EXPECT_DOUBLE_EQ(p.height, 125);
    EXPECT_FLOAT_EQ(p.centre.y, 20);

    // The perspective pane divides by its zoom and stays at the origin.
    p = backdrop_place(1, PANE_PERSPECTIVE, 320, 200, 400, 2.0, 4.0, centre);
    EXPECT_DOUBLE_EQ(p.width, 50);
    EXPECT_FLOAT_EQ(p.centre.x, 0);
}

} // namespace
