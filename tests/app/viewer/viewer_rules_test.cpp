// The viewer's arithmetic and rules as plain functions: zooms, fits,
// scaled update rectangles, enable rules, scrolling keys, the format
// patterns and the popup menu's order.
#include "app/viewer/pic_view.h"
#include "app/viewer/view_image.h"
#include "app/viewer/viewer_commands.h"
#include "app/viewer/viewer_rules.h"
#include "platform/ui/keys.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Zooming in multiplies both sides. Zooming out divides them with integer division and keeps each
// side at least 1, so 3 x 1 at half gives 1 x 1, and 7 x 7 at an eighth gives 1 x 1 rather than 0
// x 0.
TEST(ViewerRules, ZoomCommands)
{
    const struct {
        unsigned command;
        QSize image;
        QSize display;
    } cases[] = {
        {ID_PIC_NORMAL, {15, 16}, {15, 16}},  {ID_PIC_ZOOM_2X, {15, 16}, {30, 32}},
        {ID_PIC_ZOOM_4X, {3, 1}, {12, 4}},    {ID_PIC_ZOOM_8X, {3, 1}, {24, 8}},
        {ID_PIC_HALF, {3, 1}, {1, 1}},        {ID_PIC_QUARTER, {15, 16}, {3, 4}},
        {ID_PIC_EIGHTH, {15, 16}, {1, 2}},    {ID_PIC_EIGHTH, {7, 7}, {1, 1}},
        {ID_PIC_HALF, {640, 480}, {320, 240}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoom_display_size(c.command, c.image), c.display) << c.command;
    // A command that is not a zoom gives an invalid size.
    EXPECT_FALSE(zoom_display_size(ID_PIC_CLOSE, {3, 3}).isValid());
}

TEST(ViewerRules, FitsRoundAndNeverGiveZero)
{
    // The height is the width times the image's height over its width, rounded: 50 x 100 / 200 =
    // 25.
    EXPECT_EQ(fit_height_for_width({200, 100}, 50), 25);
    EXPECT_EQ(fit_height_for_width({3, 1}, 1), 1);      // 1/3 rounds to 0, kept at 1
    EXPECT_EQ(fit_height_for_width({4, 3}, 10), 8);     // 7.5 rounds up
    EXPECT_EQ(fit_width_for_height({200, 100}, 50), 100);
    EXPECT_EQ(fit_width_for_height({1, 3}, 1), 1);
}

TEST(ViewerRules, UpdateRectanglesScaleWithEdgesRoundedUp)
{
    // Half size: pixel 3 of 10 starts at 1.5, rounded up to 2.
    EXPECT_EQ(scale_image_rect(QRect(3, 0, 4, 10), {10, 10}, {5, 5}), QRect(2, 0, 2, 5));
    // At double size, pixel 1 of 4 covers scaled pixels 2 to 4.
    EXPECT_EQ(scale_image_rect(QRect(1, 1, 1, 1), {4, 4}, {8, 8}), QRect(2, 2, 2, 2));
    EXPECT_EQ(scale_image_rect(QRect(0, 0, 3, 1), {3, 1}, {3, 1}), QRect(0, 0, 3, 1));
}

TEST(ViewerRules, CentringAndKeepingTheClientArea)
{
    // The free space is halved on each axis: (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350. A
    // window wider than the screen is kept at 0 instead of going negative.
    EXPECT_EQ(centred_position({1000, 800}, {200, 100}), QPoint(400, 350));
    EXPECT_EQ(centred_position({100, 100}, {300, 50}), QPoint(0, 25));
    // The frame around the client is the window 320 x 200 minus the client 320 x 180, which is 0 x
    // 20. It is added to the wanted client of 300 x 200.
    EXPECT_EQ(size_keeping_client({300, 200}, {320, 200}, {320, 180}), QSize(300, 220));
}

// Each side is clamped to the area on its own and never goes below 1.
TEST(ViewerRules, WindowsAreCutDownToTheArea)
{
    struct Case {
        QSize window, area, expected;
    };
    const Case cases[] = {
        {{200, 100}, {800, 600}, {200, 100}},   // fits: unchanged
        {{3000, 100}, {800, 600}, {800, 100}},  // too wide
        {{200, 2500}, {800, 600}, {200, 600}},  // too tall
        {{9000, 7000}, {800, 600}, {800, 600}}, // both
        {{200, 100}, {0, 0}, {1, 1}},           // no area at all: still a window
    };
    for (const Case& c : cases)
        EXPECT_EQ(size_within_area(c.window, c.area), c.expected) << c.window.width() << "x" << c.window.height();
}

TEST(ViewerRules, NewViewersAreOffsetFromTheOpenOnes)
{
    const QRect area(10, 20, 1000, 800);
    const QSize window(200, 100);
    // Alone: centred in the area (which need not start at 0, 0).
    const QPoint first = cascade_position(area, window, {}, 24);
    // The window is centred from the area's origin: 10 + (1000 - 200) / 2 = 410 and 20 + (800 -
    // 100) / 2 = 370.
    EXPECT_EQ(first, QPoint(410, 370));
    // Each viewer already open at the place moves the new one on.
    const QPoint second = cascade_position(area, window, {first}, 24);
    EXPECT_EQ(second, first + QPoint(24, 24));
    EXPECT_EQ(cascade_position(area, window, {first, second}, 24), first + QPoint(48, 48));
    // Others elsewhere do not move it.
    EXPECT_EQ(cascade_position(area, window, {QPoint(0, 0), second}, 24), first);

    // Past the bottom-right: starts again at the area's corner, and never
    // leaves the window outside the area. A 900 x 700 window in a 1000 x 800
    // area has three places down from the centre and five from the corner;
    // once all are taken, places are shared.
    const QSize big(900, 700);
    // The centre is (60, 70), and steps of 24 reach x 84 and 108 before passing 110, the last left
    // edge that fits, which gives three places. The corner (10, 20) plus four more steps gives
    // five.
    std::vector<QPoint> taken;
    for (int i = 0; i < 12; ++i) {
        QPoint at = cascade_position(area, big, taken, 24);
        EXPECT_TRUE(area.contains(QRect(at, big))) << i << ": " << at.x() << "," << at.y();
        // Only the first eight places (three plus five) must be new; later ones may repeat.
        if (i < 8) {
            EXPECT_EQ(std::count(taken.begin(), taken.end(), at), 0) << i;
        }
        taken.push_back(at);
    }
    // The fourth window is the first to go past the bottom-right, so it starts again at the
    // corner.
    EXPECT_EQ(taken[3], area.topLeft());
    // A window as large as the area has one place only.
    EXPECT_EQ(cascade_position(area, area.size(), {area.topLeft()}, 24), area.topLeft());
}

TEST(ViewerRules, EnableRulesOfThePopupMenu)
{
    ViewerState picture;
    picture.has_bitmap = picture.owns_bitmap = picture.closable = true;
    ViewerState rendering;
    rendering.has_bitmap = rendering.has_render_output = true;
    // opening is copied from rendering before closable is set on rendering, so the two differ only
    // in being closable. minimised and maximised are pictures with one more flag.
    ViewerState opening = rendering;
    ViewerState minimised = picture;
    minimised.minimised = true;
    ViewerState maximised = picture;
    maximised.maximised = true;
    rendering.closable = true;

    // Reading the table: Restore is enabled only for minimised or maximised viewers, Cancel only
    // with render output, Close only when closable, and Save As only when the bitmap is owned.
    // Size to fit is off while minimised or maximised, hiding the caption is off while minimised,
    // and the zoom commands are always on.
    const struct {
        unsigned command;
        bool picture, rendering, opening, minimised, maximised;
    } cases[] = {
        {ID_PIC_RESTORE, false, false, false, true, true},
        {ID_PIC_MINIMIZE, true, true, true, false, true},
        {ID_PIC_MAXIMIZE, true, true, true, true, false},
        {ID_PIC_CANCEL, false, true, true, false, false},
        {ID_PIC_CLOSE, true, true, false, true, true},
        {ID_PIC_SAVE_AS, true, false, false, true, true},
        {ID_PIC_SIZE_TO_FIT, true, true, true, false, false},
        {ID_PIC_HIDE_CAPTION, true, true, true, false, true},
        {ID_PIC_HALF, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(viewer_command_enabled(c.command, picture), c.picture);
        EXPECT_EQ(viewer_command_enabled(c.command, rendering), c.rendering);
        EXPECT_EQ(viewer_command_enabled(c.command, opening), c.opening);
        EXPECT_EQ(viewer_command_enabled(c.command, minimised), c.minimised);
        EXPECT_EQ(viewer_command_enabled(c.command, maximised), c.maximised);
    }
    // The checked state follows caption_hidden, and Close is not a checked command.
    picture.caption_hidden = true;
    EXPECT_TRUE(viewer_command_checked(ID_PIC_HIDE_CAPTION, picture));
    EXPECT_FALSE(viewer_command_checked(ID_PIC_CLOSE, picture));
}

// Left and Right scroll axis 1, while Up, Down, Page Up and Page Down scroll axis 2, and Shift
// moves the page keys to axis 1. Ctrl turns an arrow step into a page and a page key into a single
// step. Home has no action: its axis and direction are both 0.
TEST(ViewerRules, ScrollingKeys)
{
    const struct {
        int vk;
        bool ctrl, shift;
        int axis, direction;
        bool page;
    } cases[] = {
        {VK_LEFT, false, false, 1, -1, false}, {VK_RIGHT, true, false, 1, 1, true},
        {VK_UP, false, false, 2, -1, false},   {VK_DOWN, true, false, 2, 1, true},
        {VK_PRIOR, false, false, 2, -1, true}, {VK_NEXT, true, false, 2, 1, false},
        {VK_PRIOR, false, true, 1, -1, true},  {VK_NEXT, true, true, 1, 1, false},
        {VK_HOME, false, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        const ScrollKeyAction a = scroll_key_action(c.vk, c.ctrl, c.shift);
        EXPECT_EQ(a.axis, c.axis) << c.vk;
        EXPECT_EQ(a.direction, c.direction) << c.vk;
        EXPECT_EQ(a.page, c.page) << c.vk;
    }
}

// Several codes share "*.jpg". Codes with no pattern of their own, such as 0, 2 and 99, fall back
// to "*.pcx", the pattern of code 1.
TEST(ViewerRules, PatternsOfFormatCodes)
{
    const struct {
        int code;
        const char* pattern;
    } cases[] = {
        {1, "*.pcx"},  {3, "*.tif"},  {4, "*.tga"},  {5, "*.cmp"},  {6, "*.bmp"},
        {10, "*.jpg"}, {11, "*.jpg"}, {21, "*.jpg"}, {22, "*.jpg"}, {23, "*.jpg"},
        {24, "*.jpg"}, {15, "*.wmf"}, {55, "*.ras"}, {56, "*.pct"}, {75, "*.png"},
        {76, "*.psd"}, {2, "*.pcx"},  {0, "*.pcx"},  {99, "*.pcx"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(extension_for_image_type(c.code), c.pattern) << c.code;
}

// The menu has one top-level entry whose items are recorded by id. Separators record 0, and 1
// marks the Zoom submenu, which must sit at index 8.
TEST(ViewerRules, PopupMenuOrder)
{
    const MenuTable& menu = picture_viewer_menu();
    EXPECT_EQ(menu.id, VIEWER_MENU_ID);
    ASSERT_EQ(menu.items.size(), 1u);
    const std::vector<MenuItem>& items = menu.items[0].items;
    std::vector<unsigned> ids;
    for (const MenuItem& item : items)
        ids.push_back(item.kind == MenuItem::POPUP ? 1u : item.id);
    EXPECT_EQ(ids, (std::vector<unsigned>{ID_PIC_RESTORE, ID_PIC_MINIMIZE, ID_PIC_MAXIMIZE, 0,
                                          ID_PIC_CANCEL, ID_PIC_CLOSE, ID_PIC_SAVE_AS, 0, 1, 0,
                                          ID_PIC_SIZE_TO_FIT, ID_PIC_HIDE_CAPTION}));
    const MenuItem& zoom = items[8];
    EXPECT_EQ(zoom.text, "&Zoom");
    std::vector<unsigned> zooms;
    for (const MenuItem& item : zoom.items)
        zooms.push_back(item.id);
    EXPECT_EQ(zooms, (std::vector<unsigned>{ID_PIC_NORMAL, 0, ID_PIC_ZOOM_2X, ID_PIC_ZOOM_4X,
                                            ID_PIC_ZOOM_8X, 0, ID_PIC_HALF, ID_PIC_QUARTER,
                                            ID_PIC_EIGHTH, 0, ID_PIC_FIT_WIDTH, ID_PIC_FIT_HEIGHT,
                                            ID_PIC_FIT_BOTH}));
    EXPECT_EQ(items[0].text, "&Restore");
    // The ninth zoom item, ID_PIC_EIGHTH, keeps this exact text.
    EXPECT_EQ(zoom.items[8].text, "&Eigth Size");
}

} // namespace
