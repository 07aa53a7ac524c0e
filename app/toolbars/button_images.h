// The button images of the toolbars: three strips of 16 x 15 pictures in the
// 16-colour palette (127, 114 and 18 images) placed side by side into one
// strip of 259, with black, dark grey, light grey and white turned into the
// colours of the user's scheme so that buttons follow it.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPalette>

// The whole strip, or a null image when a strip is missing or the strips
// differ in height.
QImage build_button_bitmap(const QPalette& palette);

// Image `index` of the strip; an empty icon for an index outside it.
QIcon button_icon(const QImage& strip, int index);

// The two pictures of the Toolbars dialog's list: 0 a hidden toolbar, 1 a
// shown one; white is transparent.
QIcon toolbar_state_icon(int shown);
