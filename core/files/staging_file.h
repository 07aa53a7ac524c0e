// Staging files (projects of the Stage editor): an IFF form QSTG holding the
// frame count, the loop setting and the actor list with every actor's action
// bars. Objects are not inside; an object-file bar names its object file.
#pragma once

#include "core/files/iff.h"

#include <cstdint>
#include <cstdio>

struct Actor;
struct Bar;
struct List;

constexpr IffId ID_QSTG = iff_id("QSTG");

// Writes the project. The previous file is replaced only when the new one is
// complete. 1, or 0 after "Error opening output file" or "Error writing
// output file".
int write_staging_file(const char* file_name, const List* actors, uint16_t highest_frame,
                       uint16_t loop);

// Writes a bar chunk's header with length 0 and the bar's six common bytes
// (type word without the type, start and end frame). 14, or 0.
long write_staging_chunk(FILE* stream, IffId id, const Bar* bar);

// Reads a project into actors (appended to the list). The highest frame is 1
// and the loop 0 unless the file says otherwise. With settings_only only the
// frame count and the loop are read and the list stays as it was. The
// "GLOBALS" and "CAMERA" actors are made when the file has none, and both
// are moved to the head of the list: CAMERA, GLOBALS. 1, or 0 with the list
// as it was after the message.
int read_staging_file(const char* file_name, List* actors, uint16_t* highest_frame, uint16_t* loop,
                      int settings_only);

// Reads one SOBJ body of the given length at the stream's position into a
// new actor. Null on failure, with *error set to the message to show.
Actor* read_staging_chunks(FILE* stream, uint32_t length, const char** error);
