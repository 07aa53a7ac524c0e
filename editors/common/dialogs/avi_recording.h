// What the dialogs that record an editor's pane into an AVI file share: the
// AVI File dialog and the writer's start for the pane's picture, one
// captured picture written as the next frame, the choice and deletion of an
// AVI file, and the ordered list of entries a run follows.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CAviFrameWriter;
class COffscreenBitmap;
class QListWidget;
class QWidget;
struct AviLastSettings;

enum AviRunStart {
    AVI_RUN_CANCELLED, // the AVI File dialog was cancelled
    AVI_RUN_NOT_BEGUN, // the writer could not begin (it has told why)
    AVI_RUN_BEGUN,
};

// Asks over `owner` for the file and settings of an AVI of `total` frames of
// the picture's size and depth, then begins the writer; `aviName` gets the
// file's name. The directory and the last settings may be null.
AviRunStart begin_avi_run(QWidget* owner, const COffscreenBitmap& picture, long total,
                          std::string* aviDirectory, AviLastSettings* lastSettings,
                          CAviFrameWriter& writer, std::string* aviName);

// Captures the pane into `picture` and writes it as the writer's next frame.
// False when the capture failed (the run is abandoned: the pane may not
// change its size in the middle of a run) or the write did.
bool write_captured_frame(const std::function<bool(COffscreenBitmap*)>& capture,
                          COffscreenBitmap& picture, CAviFrameWriter& writer);

// The AVI file chosen in the open dialog over `owner`; false after Cancel.
bool choose_avi_file(QWidget* owner, std::string* aviDirectory, std::string* fileName);
// Asks "Delete file "<name>" ?" and deletes the file on Yes; "Delete failed"
// when it cannot.
void delete_avi_file(const std::string& fileName);

// The texts of the list's rows, in order.
std::vector<std::string> list_entries(const QListWidget* list);
// Moves the current row one up (up non-zero) or down and keeps it current;
// false when there is no current row or no room to move.
bool move_list_entry(QListWidget* list, int up);
