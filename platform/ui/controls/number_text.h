// Locale-independent number text for the controls: the C library's "%f",
// "%d", " %f", " %d" and atoi/atof, unaffected by the locale that the window
// system sets for the process.
#pragma once

#include <string>
#include <string_view>

// Reads a leading number the way sscanf(" %f") does: blanks are skipped, a
// sign is allowed. Returns false when the text starts with no number.
bool scan_double(std::string_view text, double& value);
// Reads a leading integer the way sscanf(" %d") does; false when none.
bool scan_int(std::string_view text, int& value);

// atoi and atof: no number gives 0; an integer beyond 32 bits saturates.
int text_to_int(std::string_view text);
double text_to_double(std::string_view text);

// "%f": six decimals.
std::string format_fixed(double value);
// "%d".
std::string format_int(int value);
