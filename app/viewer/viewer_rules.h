// The arithmetic and the enable rules of the picture viewer, apart from its
// windows: the zoom commands, the fits, the scaling of a changed image
// rectangle into display pixels, the centring and the resizing that keeps
// the client area when the caption comes or goes.
#pragma once

#include <QRect>
#include <QSize>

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
