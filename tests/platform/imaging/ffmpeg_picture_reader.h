// A second decoder for the imaging tests: reads a picture file with FFmpeg's
// image decoders, which share no code with the library that wrote it.
#pragma once

#include "tests/platform/imaging/picture_test_image.h"

#include <string>

// Decodes the file's first picture into 24 bits; false when FFmpeg cannot.
bool read_with_ffmpeg(const std::string& path, TestPicture* out);
