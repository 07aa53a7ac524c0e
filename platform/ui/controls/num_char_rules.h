// Rules of the number-character edit: which typed characters reach the edit,
// and how its text is rewritten as a real number when the field is left.
#pragma once

#include <string>

// True when the character may be typed: codes from 128 upward, digits, blanks
// and control characters, and the punctuation "-", "+" and "."; letters and
// other punctuation are dropped.
bool num_char_accepts(unsigned int character);

// The text read as a number (no number gives 0) and written as " %f": a
// leading blank and six decimals.
std::string num_char_reformat(const std::string& text);
