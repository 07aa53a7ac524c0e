// Action bars: what happens to a stage actor over a range of frames (which
// object file it shows, where it is, how it is aligned, its size, which actor
// it is associated with, its effects). A bar is one block: the header below
// followed by its data words.
//
// The bar's size field is the size of its stored form (staging files): a
// 16-byte header and 4-byte data words, of which the first holds the attached
// string of the bars that carry one. In memory that string is the native
// pointer `name`, and the data words follow the header with the same numbering
// as in the stored form; data word 0 of a bar with a string is unused in
// memory.
#pragma once

#include "core/kernel/list.h"
#include "core/kernel/vector.h"

#include <cstddef>
#include <cstdint>

// Bar types: the low byte of the type word, compared after masking with
// BAR_TYPE_MASK.
enum BarType : uint16_t {
    BAR_OBJECT_FILE = 0,
    BAR_POSITION = 1,
    BAR_ALIGNMENT = 2,
    BAR_SIZE = 3,
    BAR_ASSOCIATION = 4,
    BAR_EFFECT = 5,
    BAR_GLOBALS = 8,
    BAR_FOLLOW_PATH = 9,
    BAR_ALIGN_TO_PATH = 10,
    BAR_LIGHT = 16,
    BAR_TRACK = 18,
    BAR_AXIS = 24,
    BAR_CAMERA = 64,
};

// Type-word bit: the bar carries an attached string (a file or actor name).
constexpr uint16_t BAR_NAMED = 0x20;
constexpr uint16_t BAR_TYPE_MASK = 0x5f;

// Size of the stored header: node (two words), size, type, start and end.
constexpr uint16_t BAR_HEADER_SIZE = 16;

struct Bar {
    Node node;
    uint16_t size;  // size of the stored form in bytes, header included
    uint16_t type;  // low byte the bar type (and BAR_NAMED), high byte option bits
    uint16_t start; // first frame (frames run from 1 to 9999)
    uint16_t end;   // last frame
    char* name;     // attached string when the type carries BAR_NAMED, else null
    // The data words follow in the same block.
};

inline unsigned bar_type(const Bar* bar)
{
    return bar->type & BAR_TYPE_MASK;
}

// Stored size of a bar of the type (BAR_NAMED ignored), or 0 for types that
// new_bar does not make.
uint16_t bar_type_size(unsigned type);

// Makes a bar of the type's size with its defaults, or null (unknown type or
// no memory). The type word gets BAR_NAMED for the types that carry a string
// (object file, association, globals, follow path, track to object) and never
// for the others. The string is made only when the requested type carries
// BAR_NAMED: a copy of name, or an empty string for a null name.
Bar* new_bar(unsigned type, const char* name);

// Makes a zeroed bar of the given stored size and type word, for bars whose
// size is not fixed by their type (effect bars) and for file readers; null
// when size is below the header size or memory is exhausted.
Bar* alloc_bar(uint16_t size, uint16_t type);

// Frees the bar and its string; null is ignored. The bar must be unlinked.
void free_bar(Bar* bar);

// Unlinks and frees every bar of the list.
void free_bar_list(List* list);

// A copy of the same size with cleared links and its own copy of the
// string, or null.
Bar* copy_bar(const Bar* bar);

// Data words, numbered as in the stored form. Reads outside the bar's data
// give 0; writes outside it are ignored.
std::size_t bar_data_size(const Bar* bar);
unsigned char* bar_data(Bar* bar);
const unsigned char* bar_data(const Bar* bar);
uint32_t bar_word(const Bar* bar, int word);
void bar_set_word(Bar* bar, int word, uint32_t value);
float bar_float(const Bar* bar, int word);
void bar_set_float(Bar* bar, int word, float value);
Vector bar_vector(const Bar* bar, int word);
void bar_set_vector(Bar* bar, int word, const Vector* value);
