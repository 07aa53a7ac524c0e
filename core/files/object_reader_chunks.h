// The sub-chunks of an object's DESC chunk that the object reader knows: for
// each id its fixed body size (0 when the handler checks the length itself),
// whether shape-only reading takes it, the mark it sets in that mode, and the
// handler that applies its body to the object.
#pragma once

#include "core/files/iff.h"

#include <cstdint>

struct Object;

// A handler returns 0, or an error code of object_reader.h.
using ObjectChunkHandler = int (*)(Object* object, const uint8_t* body, uint32_t length, IffId id);

struct ObjectChunkRule {
    IffId id;
    uint32_t size;
    bool shape;
    unsigned mark;
    ObjectChunkHandler handler;
};

// Marks of the chunks that shape-only reading waits for; once all are met
// the rest of the DESC is skipped.
constexpr unsigned MARK_NAME = 0x01, MARK_POSI = 0x02, MARK_AXIS = 0x04, MARK_SIZE = 0x08,
                   MARK_BBOX = 0x10, MARK_SHAPE = 0x20, MARKS_ALL = 0x3f;

// The rule of a sub-chunk id, or null for ids the reader steps over.
const ObjectChunkRule* find_object_chunk(IffId id);

// Largest count of points, edges, faces or knots in a file.
constexpr uint16_t FILE_MAX_COUNT = 32767;
