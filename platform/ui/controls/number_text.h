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

// How a field keeps the value it reads back: the kept value of a number.
// A shown text is right when it is kept as the same value as the number
// itself.
using KeptValue = double (*)(double value);
double kept_as_float(double value);  // a 32-bit float, as most values are stored
double kept_as_double(double value); // the double itself

// The text a field shows for a stored value: the shortest decimal of at most
// `maxDecimals` decimals, without exponent, that reads back to the same kept
// value; a value that needs more decimals shows rounded to the limit. Zero
// shows as "0", never "-0".
std::string format_shortest_fixed(double value, int maxDecimals, KeptValue kept = kept_as_float);
// The same with at most `maxDigits` significant digits, in "%g" form.
std::string format_shortest_general(double value, int maxDigits, KeptValue kept = kept_as_float);
// "%d".
std::string format_int(int value);
