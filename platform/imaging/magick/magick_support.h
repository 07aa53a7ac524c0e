// What the loader and the saver share around Magick++: starting the library
// once with limits that keep a damaged file from allocating without bound,
// turning its exceptions into the library's result codes, and reading a file
// whole. Writing a file beside its target is in picture_files.h.
#pragma once

#include <Magick++/Blob.h>
#include <Magick++/Image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

// Starts Magick++ once per process; later calls do nothing.
void start_magick();

// The result code for an exception Magick++ (or the standard library)
// threw while reading (`writing` 0) or writing (`writing` 1).
int picture_code_for_exception(const std::exception_ptr& error, int writing);

// Reads the whole file into `blob` (handed over, not copied). Returns
// PICTURE_SUCCESS or the failure code.
int read_whole_file(const char* file_name, Magick::Blob* blob);

// Writes the picture through the imaging library's encoder of its format
// straight into `file`. Returns PICTURE_SUCCESS or the failure code.
int write_image_to(Magick::Image& image, std::FILE* file);
