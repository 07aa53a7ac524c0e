// Keeps a window rectangle read back from the profile on the screen: a saved
// size or position from a larger or different screen, or a damaged profile,
// must not open the main window out of sight or larger than the screen.
#pragma once

#include <QPoint>
#include <QRect>

// The centre of the rectangle, kept within the integer range.
QPoint window_centre(int left, int top, int width, int height);

// The rectangle (width and height above 0) made no larger than the area and
// moved, as little as needed, to lie inside it. Any integers are taken. An
// empty area (no screen known) leaves the size and position as they are.
QRect fit_window_to_area(int left, int top, int width, int height, const QRect& area);
