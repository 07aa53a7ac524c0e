// Binding the codec library: where it is looked for, and opening it into a
// binding that the picture operations use for the rest of the process.
#pragma once

#include "platform/base/shared_library.h"
#include "platform/imaging/picture_codec_table.h"

#include <string>
#include <vector>

struct PictureCodecBinding {
    SharedLibrary library;
    const PictureCodecTable* table = nullptr; // null while unbound or failed
    std::string error;                        // why the last binding failed
};

// The places the codec library is looked for, in order: the file named by
// SOLVANE_PICTURE_LIBRARY when it is set (then only that), else beside an
// installed program (<prefix>/lib/solvane/), else where the build put it.
std::vector<std::string> picture_codec_candidates();

// Opens the codec library at `path` and takes its table; 1 when bound.
// On failure `binding` stays unbound and `error` says why.
int bind_picture_codecs(const std::string& path, PictureCodecBinding* binding);

// The process's codecs, bound at the first call from the first candidate
// that binds; null when none does (the user is told once).
const PictureCodecTable* picture_codecs();
