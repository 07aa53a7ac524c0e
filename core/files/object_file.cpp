/*
 * Converts between the in-memory object records and their byte layouts inside TDDD chunks:
 * vectors, axes, frame-and-size blocks, knots, and brush and texture map bodies. Each record sits
 * at fixed offsets built from 4-byte fracts and 16-bit big-endian words, and each put and get pair
 * mirrors the other offset for offset. The brush and texture readers take the chunk length and
 * read only the prefix that an older chunk holds, giving the missing later fields defaults. A
 * helper also renames ".dll" module names in place.
 */
#include "core/files/object_file.h"

#include "core/model/object.h"

#include <cctype>
#include <cstring>

// Only the last four characters are tested, case-insensitively, and at least four characters of
// extension are copied. For example, "fog.DLL" with ".qtx" becomes "fog.QTX", because tail[1] is
// 'D'. A name shorter than four characters, or one with another ending, is left as it is.
bool rename_dll_module(char* name, const char* extension)
{
    const std::size_t length = std::strlen(name);
    if (length < 4)
        return false;
    char* tail = name + length - 4;
    // The casts to uint8_t keep negative char values out of tolower, which the C library does not
    // accept.
    if (tail[0] != '.' || std::tolower(uint8_t(tail[1])) != 'd' ||
        std::tolower(uint8_t(tail[2])) != 'l' || std::tolower(uint8_t(tail[3])) != 'l')
        return false;
    const bool lower = tail[1] == 'd';
    for (int i = 0; i < 4; ++i)
        tail[i] = lower ? extension[i] : char(std::toupper(uint8_t(extension[i])));
    return true;
}

// Each fract takes 4 bytes, so a vector is 12 bytes with y at 4 and z at 8.
void put_vector(uint8_t* out, const Vector& v)
{
    put_fract(out, v.x);
    put_fract(out + 4, v.y);
    put_fract(out + 8, v.z);
}

Vector get_vector(const uint8_t* in)
{
    return {get_fract(in), get_fract(in + 4), get_fract(in + 8)};
}

// Three 12-byte vectors make 36 bytes: X at 0, Y at 12, Z at 24.
void put_axes(uint8_t* out, const Axes& axes)
{
    put_vector(out, axes.X);
    put_vector(out + 12, axes.Y);
    put_vector(out + 24, axes.Z);
}

Axes get_axes(const uint8_t* in)
{
    return {get_vector(in), get_vector(in + 12), get_vector(in + 24)};
}

namespace {

// A frame with its size takes 60 bytes: origin at 0, axes at 12 to 47, size at 48.
void put_frame_size(uint8_t* out, const FrameSize& axes)
{
    put_vector(out, axes.frame.origin);
    put_axes(out + 12, axes.frame.axes);
    put_vector(out + 48, axes.size);
}

FrameSize get_frame_size(const uint8_t* in)
{
    FrameSize axes;
    axes.frame.origin = get_vector(in);
    axes.frame.axes = get_axes(in + 12);
    axes.size = get_vector(in + 48);
    return axes;
}

// Exactly NAME_SIZE bytes are copied from the field, so the field must be at least that long.
void put_name(uint8_t* out, const char* field)
{
    std::memcpy(out, field, NAME_SIZE);
}

} // namespace

// The copy is cut at NAME_SIZE - 1 characters, so a file field with no terminating zero still
// gives a bounded string to set_name_field.
void get_name_field(char* field, const uint8_t* in)
{
    char text[NAME_SIZE];
    std::memcpy(text, in, NAME_SIZE);
    text[NAME_SIZE - 1] = '\0';
    set_name_field(field, text);
}

// Origin at 0, axes at 12, three lengths at 48 to 59, then four words at 60 to 67: 68 bytes in
// all, the same as KNOT_FILE_SIZE.
void put_knot(uint8_t* out, const Knot& knot)
{
    put_vector(out, knot.frame.origin);
    put_axes(out + 12, knot.frame.axes);
    for (int i = 0; i < 3; ++i)
        put_fract(out + 48 + 4 * i, knot.lengths[i]);
    put_be16(out + 60, knot.prev);
    put_be16(out + 62, knot.next);
    put_be16(out + 64, knot.flags);
    put_be16(out + 66, knot.extra);
}

// Without words (a 60-byte knot), prev, next, flags and extra keep whatever the knot held before,
// so the caller has to set them.
void get_knot(Knot* knot, const uint8_t* in, bool with_words)
{
    knot->frame.origin = get_vector(in);
    knot->frame.axes = get_axes(in + 12);
    for (int i = 0; i < 3; ++i)
        knot->lengths[i] = get_fract(in + 48 + 4 * i);
    if (with_words) {
        knot->prev = get_be16(in + 60);
        knot->next = get_be16(in + 62);
        knot->flags = get_be16(in + 64);
        knot->extra = get_be16(in + 66);
    }
}

// The last fract ends at 134, which is BRUSH_BODY_SIZE. max_sequence is stored as its 16-bit
// pattern, and get_brush casts it back through int16_t, so negative values survive the round trip.
void put_brush(uint8_t* out, const MapEntry& map)
{
    const BrushMap& brush = map.brush;
    put_be16(out, brush.usage);
    put_be16(out + 2, brush.flags);
    put_frame_size(out + 4, map.axes);
    put_be16(out + 64, brush.word);
    put_be16(out + 66, uint16_t(brush.max_sequence));
    put_name(out + 68, brush.subgroup);
    put_name(out + 86, brush.tacking_state);
    put_name(out + 104, brush.label);
    put_fract(out + 122, brush.mix);
    put_fract(out + 126, brush.from);
    put_fract(out + 130, brush.to);
}

// At least 64 bytes are always read. A 64-byte chunk gives word 255 and max_sequence 0. An 86-byte
// chunk also reads the subgroup, while tacking_state and label keep their previous contents, and
// it gets mix 1, from 0 and to 0.
void get_brush(MapEntry* map, const uint8_t* in, uint32_t length)
{
    BrushMap& brush = map->brush;
    brush.usage = get_be16(in);
    brush.flags = get_be16(in + 2);
    map->axes = get_frame_size(in + 4);
    brush.word = length >= 68 ? get_be16(in + 64) : 255;
    brush.max_sequence = length >= 68 ? int16_t(get_be16(in + 66)) : 0;
    if (length >= 86)
        get_name_field(brush.subgroup, in + 68);
    if (length >= 104)
        get_name_field(brush.tacking_state, in + 86);
    if (length >= BRUSH_BODY_SIZE) {
        get_name_field(brush.label, in + 104);
        brush.mix = get_fract(in + 122);
        brush.from = get_fract(in + 126);
        brush.to = get_fract(in + 130);
    } else {
        brush.mix = 1.0f;
        brush.from = 0.0f;
        brush.to = 0.0f;
    }
}

// Flags at 0, frame and size at 2 to 61, 16 params at 62 to 125, 16 kind bytes at 126 to 141,
// names at 142, 160 and 178, and mix at 196: 200 bytes.
void put_texture(uint8_t* out, const MapEntry& map)
{
    const TextureMap& texture = map.texture;
    put_be16(out, texture.flags);
    put_frame_size(out + 2, map.axes);
    for (int i = 0; i < 16; ++i)
        put_fract(out + 62 + 4 * i, texture.params[i]);
    std::memcpy(out + 126, texture.param_kinds, 16);
    put_name(out + 142, texture.subgroup);
    put_name(out + 160, texture.tacking_state);
    put_name(out + 178, texture.label);
    put_fract(out + 196, texture.mix);
}

// Params and kinds are always read, so the input needs at least 142 bytes. Any name beyond the
// given length keeps its previous contents, and mix defaults to 1.
void get_texture(MapEntry* map, const uint8_t* in, uint32_t length)
{
    TextureMap& texture = map->texture;
    texture.flags = get_be16(in);
    map->axes = get_frame_size(in + 2);
    for (int i = 0; i < 16; ++i)
        texture.params[i] = get_fract(in + 62 + 4 * i);
    std::memcpy(texture.param_kinds, in + 126, 16);
    if (length >= 160)
        get_name_field(texture.subgroup, in + 142);
    if (length >= 178)
        get_name_field(texture.tacking_state, in + 160);
    if (length >= TEXTURE_BODY_SIZE) {
        get_name_field(texture.label, in + 178);
        texture.mix = get_fract(in + 196);
    } else {
        texture.mix = 1.0f;
    }
}
