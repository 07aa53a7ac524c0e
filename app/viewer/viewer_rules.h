// The arithmetic and the enable rules of the picture viewer, apart from its
// windows: the zoom commands, the fits, the scaling of a changed image
// rectangle into display pixels, the centring and the resizing that keeps
// the client area when the caption comes or goes.
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

// The display size a zoom command gives for an image; the shrinking ones
// shift each side right by 1, 2 or 3 bits, and a side that would become 0
// becomes 1. An invalid size for commands that are not zooms.
QSize zoom_display_size(unsigned command, QSize image);

// The height that fits the width w (rounded, at least 1), and the width that
// fits the height h.
int fit_height_for_width(QSize image, int w);
int fit_width_for_height(QSize image, int h);

// An image rectangle scaled to display pixels, each edge rounded up.
QRect scale_image_rect(QRect imageRect, QSize image, QSize display);

// The top-left position that centres a window on the screen, each at least 0.
QPoint centred_position(QSize screen, QSize window);

// A window size cut down to fit the area (each side at most the area's);
// the view then scrolls the rest.
QSize size_within_area(QSize window, QSize area);

// Where a new viewer window of this size opens in the area (the screen's
// available part): centred, but moved on by `step` down and to the right
// while a window already stands at that place, so that each new viewer is
// offset from the last. A place that would run past the area's right or
// bottom edge starts again from its top-left corner (moved on as needed).
// The result always keeps a window that fits inside the area.
QPoint cascade_position(QRect area, QSize window, const std::vector<QPoint>& taken, int step);

// The window size that keeps the client size when the frame around the
// client changes.
QSize size_keeping_client(QSize oldClient, QSize window, QSize newClient);

// Window states that the enable rules read.
struct ViewerState {
    bool minimised = false;
    bool maximised = false;
    bool has_bitmap = false;
    bool owns_bitmap = false;
    bool has_render_output = false;
    bool closable = false;
    bool caption_hidden = false;
};

// Whether a command of the popup menu is enabled, and whether it is checked.
bool viewer_command_enabled(unsigned command, const ViewerState& state);
bool viewer_command_checked(unsigned command, const ViewerState& state);
