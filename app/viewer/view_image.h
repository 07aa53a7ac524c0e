// View Image: the image file dialog (image_browse.cpp) that many commands share, with its
// check of the chosen file, and the picture viewer opened on a file.
#pragma once

#include <functional>
#include <string>

class CPicFrame;
class QWidget;
struct Preferences;

// What the application keeps for the image file dialog.
struct ImageBrowseMemory {
    int filter_index = 1;  // the filter selected first, counted from 1
};

// One run of a file dialog: the initial file and folder and filter going
// in, the chosen path, its file name offset and the filter coming out.
struct ImageDialogRun {
    std::string initial_file;
    std::string initial_dir;  // empty: the system's default folder
    int filter_index = 1;
    std::string chosen_path;
    int chosen_filter = 0;  // 0 when the dialog does not tell
};
// Runs the dialog; true on OK.
using ImageDialogRunner = std::function<bool(QWidget* parent, ImageDialogRun& run)>;

// The dialog's filters, as the dialog lists them.
const char* const* image_filter_list(int* count);

// The file pattern of a picture format code ("*.pcx" for unknown codes).
const char* extension_for_image_type(int format);

// The question about a chosen file that does not look like a picture, or
// empty when the file is accepted. AVI files are accepted unchecked.
std::string check_image_file(const std::string& path);

// The image file dialog. Returns 1 with `path` (and `title`, when given,
// the chosen file's name) set, 0 when cancelled. A file that does not look
// like a picture is questioned: Yes chooses again, No keeps it, Cancel
// gives up. `runner` defaults to the program's file dialog.
int browse_image_file(std::string& path, std::string* title, Preferences& prefs,
                      ImageBrowseMemory& memory, QWidget* parent = nullptr,
                      const ImageDialogRunner& runner = {});

// Opens a picture viewer on the file (frame 1 of an AVI file, 24 bits) as a
// window of `parent` (null: a window of its own). A failed load is told in a
// message box owned by `reportTo`, else by `parent`; with neither it is
// silent. The new frame, or null.
CPicFrame* show_image_in_frame(const std::string& path, QWidget* parent,
                               QWidget* reportTo = nullptr);
