/*
 * Opens a picture viewer on an image or AVI file. It loads the file at 24 bits into a new bitmap,
 * then creates a frame that owns that bitmap and shows it.
 */
#include "app/viewer/view_image.h"

#include "display/offscreen_bitmap.h"
#include "app/viewer/pic_frame.h"
#include "app/viewer/picture_io.h"
#include "platform/video/avi_types.h"

CPicFrame* show_image_in_frame(const std::string& path, QWidget* parent, QWidget* reportTo)
{
    auto* bitmap = new COffscreenBitmap;
    auto* frame = new CPicFrame;
    const long first = is_avi_file(path.c_str()) ? 1 : 0;
    // The frame is given the bitmap only after a load succeeds. On any failure its ownership
    // fields are cleared before it is deleted, and the bitmap is deleted on its own.
    if (!load_picture_or_avi_frame(bitmap, path.c_str(), first, reportTo ? reportTo : parent, 1) ||
        (frame->bitmap = bitmap, frame->ownsBitmap = 1, frame->closable = 1,
         !frame->Create(path, parent))) {
        frame->bitmap = nullptr;
        frame->ownsBitmap = 0;
        delete frame;
        delete bitmap;
        return nullptr;
    }
    frame->InitialUpdate();
    return frame;
}
