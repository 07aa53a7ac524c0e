// Saves write the new file beside the target and rename it over the target
// only when it was written whole, so a failed save leaves the old file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// Writes the bytes to a temporary file beside `file_name` and renames it
// over the target; on failure the temporary file is removed and the old
// file stays. Returns PICTURE_SUCCESS or the failure code.
int replace_file(const std::string& file_name, const void* bytes, std::size_t size);

// The same, with the temporary file written by `write` (which returns
// PICTURE_SUCCESS or the failure code).
int replace_file_with(const std::string& file_name, const std::function<int(std::FILE*)>& write);
