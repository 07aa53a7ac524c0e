/*
 * Makes, copies and frees action bars as single blocks: a Bar header followed by the data words,
 * sized from the bar's stored size. kBarTable gives each fixed type its stored size, whether it
 * carries a string, and the option byte for the high half of the type word. Every data access goes
 * through load and store, which check the bounds with word_inside.
 */
#include "core/model/bar.h"

#include "core/kernel/memory.h"
#include "core/kernel/strings.h"

#include <cstring>

namespace {

struct BarDefaults {
    unsigned type;
    uint16_t size;
    bool named;      // the type carries an attached string
    uint16_t option; // high byte of the type word
};

// The stored size, string and options of each type new_bar makes. Effect bars
// are sized by the effect host.
constexpr BarDefaults kBarTable[] = {
    {BAR_OBJECT_FILE, 56, true, 0x02},  {BAR_POSITION, 36, false, 0x01},
    {BAR_ALIGNMENT, 36, false, 0x01},   {BAR_SIZE, 36, false, 0x01},
    {BAR_ASSOCIATION, 20, true, 0},     {BAR_GLOBALS, 384, true, 0},
    {BAR_FOLLOW_PATH, 36, true, 0},     {BAR_ALIGN_TO_PATH, 36, false, 0},
    {BAR_LIGHT, 56, false, 0x01},       {BAR_TRACK, 36, true, 0},
    {BAR_AXIS, 56, false, 0},           {BAR_CAMERA, 56, false, 0x19},
};

// A linear search of the twelve table entries; effect bars and other unknown types give null.
const BarDefaults* find_defaults(unsigned type)
{
    for (const BarDefaults& defaults : kBarTable) {
        if (defaults.type == type)
            return &defaults;
    }
    return nullptr;
}

std::size_t memory_size(uint16_t size)
{
    // The in-memory header is sizeof(Bar), not the 16 stored bytes, so only the data part of the
    // stored size is added. Every allocation and free must use this so that the block sizes match.
    return sizeof(Bar) + (size - BAR_HEADER_SIZE);
}

unsigned char* data_of(const Bar* bar)
{
    return reinterpret_cast<unsigned char*>(const_cast<Bar*>(bar) + 1);
}

// Counted in size_t, so that no word number can overflow the sum.
bool word_inside(const Bar* bar, int word, int count)
{
    // word and count are in 4-byte words, the data size in bytes. Example: size 36 leaves 20 data
    // bytes; a float at word 4 needs (4 + 1)·4 = 20 and fits, while word 5 needs 24 and is
    // refused.
    return word >= 0 &&
           (static_cast<std::size_t>(word) + static_cast<std::size_t>(count)) * 4 <=
               bar_data_size(bar);
}

} // namespace

uint16_t bar_type_size(unsigned type)
{
    const BarDefaults* defaults = find_defaults(type & ~static_cast<unsigned>(BAR_NAMED));
    return defaults ? defaults->size : 0;
}

Bar* alloc_bar(uint16_t size, uint16_t type)
{
    if (size < BAR_HEADER_SIZE)
        return nullptr;
    auto* bar = static_cast<Bar*>(mem_alloc(memory_size(size), MEMF_CLEAR));
    if (!bar)
        return nullptr;
    bar->size = size;
    bar->type = type;
    return bar;
}

Bar* new_bar(unsigned type, const char* name)
{
    const BarDefaults* defaults = find_defaults(type & ~static_cast<unsigned>(BAR_NAMED));
    if (!defaults)
        return nullptr;
    // Example: BAR_CAMERA gives 64 | 0x19 << 8 = 0x1940; BAR_OBJECT_FILE gives 0x0200 and then
    // BAR_NAMED, so 0x0220.
    uint16_t word = static_cast<uint16_t>(defaults->type | (defaults->option << 8));
    if (defaults->named)
        word |= BAR_NAMED;
    Bar* bar = alloc_bar(defaults->size, word);
    if (!bar)
        return nullptr;

    // Only a type that carries a string gets one, so that free_bar always
    // finds and frees what was made.
    if ((type & BAR_NAMED) && defaults->named) {
        bar->name = str_dup(name);
        if (!bar->name) {
            free_bar(bar);
            return nullptr;
        }
    }

    // The defaults are written through the checked setters. For globals, 384 bytes leave 92 data
    // words, so word 88 lies inside the data.
    switch (defaults->type) {
    case BAR_OBJECT_FILE:
    case BAR_POSITION:
    case BAR_ALIGNMENT:
    case BAR_SIZE:
        bar_set_float(bar, 3, 1.0f);
        bar_set_float(bar, 4, 1.0f);
        break;
    case BAR_GLOBALS:
        bar_set_float(bar, 88, 3.0f);
        break;
    case BAR_LIGHT: {
        Vector white{255.0f, 255.0f, 255.0f};
        bar_set_vector(bar, 0, &white);
        break;
    }
    case BAR_CAMERA: {
        Vector lens{1.0f, 0.0f, 0.25f};
        bar_set_vector(bar, 0, &lens);
        break;
    }
    default:
        break;
    }
    return bar;
}

void free_bar(Bar* bar)
{
    if (!bar)
        return;
    str_free(bar->name);
    // The block size is worked out again from bar->size, so size must not change after allocation.
    mem_free(bar, memory_size(bar->size));
}

void free_bar_list(List* list)
{
    while (Node* node = list_rem_tail(list))
        free_bar(reinterpret_cast<Bar*>(node));
}

Bar* copy_bar(const Bar* bar)
{
    // No clearing is needed, because the whole block is copied over at once.
    auto* copy = static_cast<Bar*>(mem_alloc(memory_size(bar->size), 0));
    if (!copy)
        return nullptr;
    mem_copy(bar, copy, memory_size(bar->size));
    copy->node.next = nullptr;
    copy->node.prev = nullptr;
    // The copied pointer is cleared before the string is duplicated, so free_bar on a failed copy
    // never frees the original bar's string.
    copy->name = nullptr;
    if (bar->name) {
        copy->name = str_dup(bar->name);
        if (!copy->name) {
            free_bar(copy);
            return nullptr;
        }
    }
    return copy;
}

std::size_t bar_data_size(const Bar* bar)
{
    return bar->size - BAR_HEADER_SIZE;
}

unsigned char* bar_data(Bar* bar)
{
    return data_of(bar);
}

const unsigned char* bar_data(const Bar* bar)
{
    return data_of(bar);
}

namespace {

// Values are copied in and out of the data words, which hold floats and
// integers alike.
template <typename T>
T load(const Bar* bar, int word)
{
    // Out-of-range reads return this value-initialized T. memcpy moves the bytes without reading a
    // float word as an integer or the other way round.
    T value{};
    if (word_inside(bar, word, static_cast<int>(sizeof(T) / 4)))
        std::memcpy(&value, data_of(bar) + static_cast<std::size_t>(word) * 4, sizeof(T));
    return value;
}

template <typename T>
void store(Bar* bar, int word, const T& value)
{
    if (word_inside(bar, word, static_cast<int>(sizeof(T) / 4)))
        std::memcpy(data_of(bar) + static_cast<std::size_t>(word) * 4, &value, sizeof(T));
}

} // namespace

uint32_t bar_word(const Bar* bar, int word)
{
    return load<uint32_t>(bar, word);
}

void bar_set_word(Bar* bar, int word, uint32_t value)
{
    store(bar, word, value);
}

float bar_float(const Bar* bar, int word)
{
    return load<float>(bar, word);
}

void bar_set_float(Bar* bar, int word, float value)
{
    store(bar, word, value);
}

Vector bar_vector(const Bar* bar, int word)
{
    return load<Vector>(bar, word);
}

void bar_set_vector(Bar* bar, int word, const Vector* value)
{
    store(bar, word, *value);
}
