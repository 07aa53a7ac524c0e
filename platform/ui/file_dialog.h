// The open and save file dialogs, taking the program's filter strings.
#pragma once

#include <functional>
#include <string>

class QWidget;

struct FileDialogRequest {
    bool open = true;             // false: a save dialog
    std::string title;            // empty: "Open" or "Save As"
    std::string filter;           // "desc|pat;pat|...||"
    int filter_index = 1;         // in and out: 1-based filter shown first, then chosen
    std::string initial_dir;      // empty: the current directory
    std::string file_name;        // in: initial name (may hold a path); out: the chosen path
    std::string default_ext;      // without the dot; added to a name typed without one
    bool must_exist = true;       // open: only an existing file is accepted
    bool overwrite_prompt = true; // save: asks before replacing an existing file

    // Out: where the file name starts in file_name, and the name without its
    // extension.
    int file_offset = 0;
    std::string file_title;
};

// Runs the dialog; true with the outputs set on OK, false when cancelled.
bool run_file_dialog(QWidget* parent, FileDialogRequest& request);

// Fills the outputs of a request from a chosen path.
void set_chosen_file(FileDialogRequest& request, const std::string& path);

// A dialog runner: the standard one, or a stand-in of a test or a host.
using FileDialogRunner = std::function<bool(QWidget* parent, FileDialogRequest& request)>;

// Runs the dialog (through `run` when set, the standard one otherwise)
// starting in the remembered folder `directory`, and on a chosen file keeps
// that file's folder there. `directory` may be null. True when chosen.
bool run_file_dialog_in(QWidget* parent, FileDialogRequest& request, std::string* directory,
                        const FileDialogRunner& run = {});

// The request that opens an existing AVI file.
FileDialogRequest avi_open_request();
