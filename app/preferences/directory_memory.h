// Each kind of file remembers the folder of its last file dialog: a dialog
// opens in the remembered folder of its kind, and a file chosen in it makes
// its folder the remembered one. The folders live in the Preferences record
// and are kept in the profile with it.
#pragma once

#include "app/preferences/preferences.h"

#include <cstddef>
#include <string>
#include <string_view>

// Before a file dialog: sets `*initial_dir` to the remembered folder of the
// kind and returns 1; returns 0 and leaves it alone when none is remembered,
// so the dialog opens in the system's default folder.
int set_dialog_initial_dir(const Preferences& prefs, DirectoryKind kind, std::string* initial_dir);

// After a dialog accepted `chosen_path`, whose file name starts at
// `file_name_offset`: remembers the folder part, without a trailing
// separator; a file in the root folder remembers "/". An offset of 0 (a
// bare file name) or past the end of the path stores nothing. Returns 1.
int remember_dialog_dir(Preferences& prefs, DirectoryKind kind, std::string_view chosen_path,
                        std::size_t file_name_offset);

// The same, with the file name taken to start after the last '/'.
int remember_dialog_dir(Preferences& prefs, DirectoryKind kind, std::string_view chosen_path);
