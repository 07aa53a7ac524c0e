// A small reader of version 2 PICT files for the imaging tests: the pixels
// of a direct-colour bitmap opcode (0x009A) with PackBits-packed component
// rows, the form full-colour PICT files take. It shares no code with the
// library that writes them.
#pragma once

#include "tests/platform/imaging/picture_test_image.h"

#include <string>

// Decodes the file's first direct-colour bitmap into 24 bits; false when
// the file holds something this reader does not know.
bool read_pict(const std::string& path, TestPicture* out);
