// The picture formats the library knows: how a file's kind is recognised
// from its first bytes (or, for the kinds without a signature, from its
// extension), and how each save format code is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What recognising a file gave: the decoder to use, or a refusal.
struct PictureKind {
    const char* decoder = nullptr; // Magick coder name; null when not a picture we read
    int result = 1;                // PICTURE_SUCCESS, or the refusal code
};

// Recognises the kind of a file from its bytes and its name. Only the
// formats of the table are read; anything else is not a picture.
PictureKind recognise_picture(const uint8_t* data, std::size_t size, const std::string& file_name);

// How one save format code is written.
struct PictureWriter {
    int format = 0;
    const char* encoder = nullptr;  // Magick coder; null for our own writer or a refusal
    int jpeg_compressed = 0;        // TIFF with JPEG compression
    const char* sampling = nullptr; // JPEG chroma sampling, null when not JPEG
    int holds_palette = 0;          // the file can keep an 8-bit palette
};

// The writer of a format code, or null for a code that cannot be saved.
const PictureWriter* find_picture_writer(int format);

// The JPEG quality (1..100) for the library's quality factor, 2 (best)
// to 255 (smallest file).
int jpeg_quality_for(int quality);
