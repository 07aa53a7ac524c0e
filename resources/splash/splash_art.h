// The splash picture as PNG bytes built into the program.
#pragma once

#include <cstddef>

const unsigned char* splash_art_data();
size_t splash_art_size();
