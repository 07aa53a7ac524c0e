// Rules of the number-character edit: which typed characters reach the edit,
// and how its text is rewritten as a real number when the field is left.
#pragma once

#include <string>

// True when the character may be typed: codes from 128 upward, digits, blanks
// and control characters, and the punctuation "-", "+" and "."; letters and
// other punctuation are dropped.
bool num_char_accepts(unsigned int character);

// The text read as a number (no number gives 0) and written after a leading
// blank as the shortest text of at most six decimals that reads back to the
// same float, zero as "0".
std::string num_char_reformat(const std::string& text);
