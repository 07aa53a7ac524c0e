// The names of a render's frame files. The name the user gives carries the
// frame number field: the four characters just before its last '.'. Each
// frame's file replaces that field by the frame number with as many digits
// as the number needs (at least four), so frame 10000 gets a file of its own
// beside frame 1000's.
#pragma once

#include <string>

// The longest file name the settings accept.
constexpr int MAX_FRAME_FILE_NAME = 259;

// The file name of `frame` made from `pattern`; false (nothing written) when
// the pattern has no '.' after its base name or too few characters before it
// to hold the frame number field.
bool frame_file_name(const std::string& pattern, int frame, std::string* name);

// The text that refuses such a pattern.
const char* frame_name_refusal();

// Completes a name typed in the render settings: the digits directly before
// its last '.' (at most four) become a four-digit field, zeros added in front
// ("pic.tga" -> "pic0000.tga", "pic12.tga" -> "pic0012.tga"). Null with the
// completed name, or the message that refuses it: "Please specify a
// filename", "Filename is too long", "Bad filename specified".
const char* complete_frame_file_name(const std::string& typed, std::string* completed);
