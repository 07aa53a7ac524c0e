/*
 * Geometry and menu rules for the picture viewer that need no window: zoom sizes, fits that keep
 * the aspect ratio, scaling of image rectangles to display pixels, and window placement and
 * sizing. It also decides which popup commands are enabled or checked. Each function reads only
 * its arguments.
 */
#include "app/viewer/viewer_rules.h"

#include "app/viewer/viewer_commands.h"

#include <algorithm>

QSize zoom_display_size(unsigned command, QSize image)
{
    // Example: a 5x3 image at half size is 2x1. At an eighth it would be 0x0, which is raised to
    // 1x1.
    auto shrink = [&](int bits) {
        return QSize(std::max(image.width() >> bits, 1), std::max(image.height() >> bits, 1));
    };
    switch (command) {
    case ID_PIC_NORMAL:
        return image;
    case ID_PIC_ZOOM_2X:
        return image * 2;
    case ID_PIC_ZOOM_4X:
        return image * 4;
    case ID_PIC_ZOOM_8X:
        return image * 8;
    case ID_PIC_HALF:
        return shrink(1);
    case ID_PIC_QUARTER:
        return shrink(2);
    case ID_PIC_EIGHTH:
        return shrink(3);
    default:
        // An invalid QSize tells callers the command is not a fixed zoom, as with the fit
        // commands.
        return QSize();
    }
}

int fit_height_for_width(QSize image, int w)
{
    // A zero-width image has no ratio; returning 1 avoids dividing by zero.
    if (image.width() <= 0)
        return 1;
    // Rounds to the nearest value in 64 bits. Example: a 640x480 image at width 100 gives
    // (48000+320)/640 = 75.
    const long long h = (static_cast<long long>(image.height()) * w + image.width() / 2) / image.width();
    return static_cast<int>(std::max<long long>(h, 1));
}

int fit_width_for_height(QSize image, int h)
{
    // Transposing swaps the sides, so the width gets the same rounding and guards.
    return fit_height_for_width(image.transposed(), h);
}

QRect scale_image_rect(QRect r, QSize image, QSize display)
{
    if (image.width() <= 0 || image.height() <= 0)
        return QRect();
    // Ceiling division in 64 bits. Each edge is scaled on its own, so neighbouring rectangles meet
    // without gaps. Example: left 1 of a 3-wide image shown 10 wide gives (10+2)/3 = 4.
    auto up = [](long long v, long long d, long long i) { return static_cast<int>((v * d + i - 1) / i); };
    const int left = up(r.left(), display.width(), image.width());
    const int right = up(r.left() + r.width(), display.width(), image.width());
    const int top = up(r.top(), display.height(), image.height());
    const int bottom = up(r.top() + r.height(), display.height(), image.height());
    return QRect(left, top, right - left, bottom - top);
}

QPoint centred_position(QSize screen, QSize window)
{
    // A window larger than the screen is pinned at 0 rather than placed above or left of it.
    return QPoint(std::max((screen.width() - window.width()) / 2, 0),
                  std::max((screen.height() - window.height()) / 2, 0));
}

QSize size_within_area(QSize window, QSize area)
{
    // An empty area still allows 1 pixel per side, so the size never drops to 0.
    return QSize(std::min(window.width(), std::max(area.width(), 1)),
                 std::min(window.height(), std::max(area.height(), 1)));
}

QPoint cascade_position(QRect area, QSize window, const std::vector<QPoint>& taken, int step)
{
    const QPoint first = area.topLeft() + centred_position(area.size(), window);
    // The last place from which a window still fits inside the area.
    const int right = std::max(area.left(), area.left() + area.width() - window.width());
    const int bottom = std::max(area.top(), area.top() + area.height() - window.height());
    QPoint at = first;
    // Each taken place can push the window on once; more tries find nothing new.
    for (std::size_t tries = 0; tries <= taken.size(); ++tries) {
        if (std::find(taken.begin(), taken.end(), at) == taken.end())
            return at;
        at += QPoint(step, step);
        // Example: with right limit 900 and step 20, a place at x 890 moves to 910. That passes
        // the limit, so the place restarts at the area's top-left corner, not at the centre.
        if (at.x() > right || at.y() > bottom)
            at = area.topLeft();
    }
    // Reached only when every tried place was taken. The place after the last try is then returned
    // without a check.
    return at;
}

QSize size_keeping_client(QSize oldClient, QSize window, QSize newClient)
{
    // The frame's thickness (window minus new client) is added to the old client. Example: window
    // 410x330 around a new client of 402x322, with an old client of 400x300, gives 408x308.
    return QSize(oldClient.width() + window.width() - newClient.width(),
                 oldClient.height() + window.height() - newClient.height());
}

bool viewer_command_enabled(unsigned command, const ViewerState& s)
{
    switch (command) {
    case ID_PIC_RESTORE:
        return s.minimised || s.maximised;
    case ID_PIC_MINIMIZE:
        return !s.minimised;
    case ID_PIC_MAXIMIZE:
        return !s.maximised;
    case ID_PIC_CANCEL:
        return s.has_render_output;
    case ID_PIC_CLOSE:
        return s.closable;
    case ID_PIC_SAVE_AS:
        // Save As is offered only for an image the viewer owns, such as one loaded from a file or
        // one handed over by a cancelled render.
        return s.has_bitmap && s.owns_bitmap;
    case ID_PIC_SIZE_TO_FIT:
        // Size to Fit resizes the window, so it is enabled only in the normal state.
        return !s.minimised && !s.maximised;
    case ID_PIC_HIDE_CAPTION:
        return !s.minimised;
    default:
        // The zoom and fit commands, and any other id, are always enabled.
        return true;
    }
}

bool viewer_command_checked(unsigned command, const ViewerState& s)
{
    // Hide Caption is the only item that can be checked.
    return command == ID_PIC_HIDE_CAPTION && s.caption_hidden;
}
