// Strings owned by records: attached strings (names and file names that a
// record holds and frees with itself), fixed 18-byte name fields, and the
// frame number written into numbered file names.
#pragma once

#include <cstddef>

// A name field holds at most 17 characters and a terminating zero, and is
// always zero-padded to its full size.
constexpr int NAME_SIZE = 18;
constexpr int NAME_MAX_LENGTH = NAME_SIZE - 1;

// Block size of an attached string: strlen + 1 rounded up to an even number.
std::size_t str_size(const char* text);

// Returns an attached copy of text, or null when memory is exhausted. A null
// text gives an empty string.
char* str_dup(const char* text);

// Frees an attached string; null is ignored.
void str_free(char* text);

// Sets a name field to the first 17 characters of text (null = empty) and
// zero-fills the rest of the field.
void set_name_field(char* field, const char* text);

// Normalises a name field in place: leading white space removed, lower-case
// letters turned to upper case, the field zero-filled after the text.
void upcase_name(char* field);

// Writes number into the last run of decimal digits of the file-name part of
// name (after the last '/', '\\' or ':'), right-aligned and padded with '0';
// the run keeps its width. Returns 1 when every digit of the number was
// placed, 0 when the run was too short or there is no run (name unchanged).
int set_file_number(char* name, int number);
