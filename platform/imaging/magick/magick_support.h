// What the loader and the saver share around Magick++: starting the library
// once with limits that keep a damaged file from allocating without bound,
// turning its exceptions into the library's result codes, and reading a file
// whole.
#pragma once

#include <Magick++/Blob.h>
#include <Magick++/Image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

// Starts Magick++ once per process; later calls do nothing.
void start_magick();

// The result code for an exception Magick++ (or the standard library)
// threw while reading (`writing` 0) or writing (`writing` 1).
int picture_code_for_exception(const std::exception_ptr& error, int writing);

// Reads the whole file into `blob` (handed over, not copied). Returns
// PICTURE_SUCCESS or the failure code.
int read_whole_file(const char* file_name, Magick::Blob* blob);

// Writes the bytes to a temporary file beside `file_name` and renames it
// over the target; on failure the temporary file is removed and the old
// file stays. Returns PICTURE_SUCCESS or the failure code.
int replace_file(const std::string& file_name, const void* bytes, std::size_t size);

// The same, with the temporary file written by `write` (which returns
// PICTURE_SUCCESS or the failure code).
int replace_file_with(const std::string& file_name, const std::function<int(std::FILE*)>& write);

// Writes the picture through the imaging library's encoder of its format
// straight into `file`. Returns PICTURE_SUCCESS or the failure code.
int write_image_to(Magick::Image& image, std::FILE* file);
