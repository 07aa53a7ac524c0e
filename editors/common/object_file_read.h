// Reading an object file into an editor: the wait cursor while it reads,
// and the reader's complaint told to the user whether or not the editor
// sits in a frame.
#pragma once

#include "core/kernel/list.h"

#include <string>

// Appends the file's objects to `out` in file order; 1, or 0 with nothing
// appended after the user was told why. With a window the reader shows its
// message there; without one it goes through the message sink.
int read_editor_object_file(const std::string& path, void* window, List* out);
