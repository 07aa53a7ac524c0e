// Pictures and single AVI frames read into image buffers for rendering:
// backdrops, global images and brushes. A name ending in ".avi" reads one
// frame of that file; any other name is read as a picture. Failures are told
// through the message sink, owned by the given window; without a window the
// load fails silently (project renders run quietly).
#pragma once

class COffscreenBitmap;

// Reads the picture, or frame `frame` (1-based, 0 counts as 1) of an AVI
// file, into `bitmap` as bottom-up rows. Pictures of 8 bits or fewer keep 8
// bits with their palette unless `force24`; AVI frames always come as 24
// bits. 1, or 0 with `bitmap` left empty.
int load_render_picture(COffscreenBitmap* bitmap, const char* fileName, long frame,
                        void* messageWindow, int force24);
