// The Action editor toolbar's button images: 16 x 15 pictures drawn in the
// palette's button colours, one per command of the toolbar.
#pragma once

#include <QImage>
#include <QPalette>

// The picture of a toolbar command (cut, copy, paste, delete, properties,
// undo, move up, move down, OK, cancel); a null image for any other id.
QImage action_toolbar_image(int id, const QPalette& palette);
