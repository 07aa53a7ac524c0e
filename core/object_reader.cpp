/*
 * Reads a TDDD IFF object file into a list of Object trees. Read checks the FORM header and walks
 * the top-level chunks, passing each OBJ chunk to ReadObject. ReadObject reads one DESC into a new
 * Object through ReadDesc, then reads the DESC chunks that follow as its children, recursively,
 * until a non-DESC chunk or the end of the space. ReadDesc sends each sub-chunk through the RULES
 * table to a do_ handler, which reads big-endian fields from a body that ReadBody loads into one
 * shared buffer; STND chunks go to ReadState, and FinishDesc completes the object. Failures set
 * error_ and return -1 or 0 up the chain; Read then frees every object read so far and reports the
 * error when a window was given.
 */
#include "core/object_reader.h"

#include "core/forms_data.h"
#include "core/forms_mesh.h"
#include "core/memory.h"
#include "core/message_sink.h"
#include "core/object.h"
#include "core/object_file.h"
#include "core/state.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Deeper trees than this are taken as damage: no editor builds them, and
// reading (and later freeing) them would recurse without bound.
constexpr int MAX_DEPTH = 256;

// Largest body a DESC sub-chunk may have, so that a damaged length is refused
// before memory is taken for it.
constexpr uint32_t MAX_BODY = 16u << 20;

// Upper bound for any item count read from a file, so that sizes such as count times item size
// stay small and a damaged count is refused.
constexpr uint16_t MAX_COUNT = 32767;

// --- Sub-chunk handlers -----------------------------------------------------
// Each gets the whole body of its chunk, already checked against the chunk's
// length rule where the rule is a fixed size, and returns 0 or an error code.

using Handler = int (*)(Object* object, const uint8_t* body, uint32_t length, IffId id);

// Stops at the first NUL or after NAME_SIZE bytes, whichever comes first, so it never reads past
// the field.
void upcase_field(char* field)
{
    for (int i = 0; i < NAME_SIZE && field[i]; ++i)
        field[i] = char(std::toupper(uint8_t(field[i])));
}

// The last byte is forced to NUL, so a name that fills all NAME_SIZE bytes loses its final
// character instead of running on unterminated.
void read_name(char* field, const uint8_t* body)
{
    char text[NAME_SIZE];
    std::memcpy(text, body, NAME_SIZE);
    text[NAME_SIZE - 1] = '\0';
    set_name_field(field, text);
}

// Passes Z first, then X and Y, to axes_orthonormalize.
void orthonormalize(Axes* axes)
{
    axes_orthonormalize(&axes->Z, &axes->X, &axes->Y);
}

// Replaces an array the object holds with a new one of count items; the old
// one (a chunk met twice) is freed.
template <typename T> T* replace_array(T*& slot, std::size_t count)
{
    // The new array is taken before the old one is freed, so a failed allocation leaves the slot
    // and its old contents untouched. Counts are at most MAX_COUNT, so count * sizeof(T) cannot
    // overflow.
    T* array = static_cast<T*>(mem_alloc(count * sizeof(T), 0));
    if (!array)
        return nullptr;
    mem_free(slot, 0);
    slot = array;
    return array;
}

// Counted arrays: a u16 count n, then n items of `item` bytes (and the pad
// byte). The count must match the length and fit the object's limits.
int array_count(const uint8_t* body, uint32_t length, uint32_t item, uint16_t* count)
{
    // A body shorter than the count word itself cannot be parsed.
    if (length < 2)
        return OBJREAD_BAD_SIZE;
    const uint16_t n = get_be16(body);
    // The length must be exactly the count word plus n items. For example, PNTS with n = 3 and
    // 12-byte items needs length 2 + 36 = 38; 37 or 39 is refused.
    if (n > MAX_COUNT || length != 2 + uint32_t(n) * item)
        return OBJREAD_BAD_SIZE;
    *count = n;
    return 0;
}

// A count a chunk brings must agree with a count the object already has.
bool count_agrees(uint16_t current, uint16_t n)
{
    // Zero means no chunk has fixed the count yet, so any n is accepted; otherwise n must equal
    // the count already set.
    return current == 0 || current == n;
}

int do_name(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // The rule table fixes NAME at 18 bytes, and read_name copies NAME_SIZE bytes of it.
    read_name(object->name, body);
    upcase_field(object->name);
    return 0;
}

// The path bits already set by a path chunk read before the shape stay.
void set_type(Object* object, uint16_t word)
{
    // For example, when PTH2 has already set TYPE_PATH and the shape word is 0, the type stays
    // TYPE_PATH.
    object->type = uint16_t(word | (object->type & (TYPE_PATH | TYPE_CLOSED_PATH)));
}

int do_shape(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // SHP2 bytes 0 to 1 are the type word and bytes 2 to 3 go to lamp unchanged.
    set_type(object, get_be16(body));
    object->lamp = get_be16(body + 2);
    return 0;
}

int do_old_shape(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // The lamp value from before this chunk is kept so that its 0x8000 bit can be tested after
    // lamp is overwritten.
    const uint16_t before = object->lamp;
    set_type(object, get_be16(body));
    const uint16_t old = get_be16(body + 2);
    uint16_t lamp = 0;
    // The older word's bits are remapped into a new lamp value. For example, old = 0x0A: bit 0x02
    // gives 1, then 1 | 0x20 = 0x21; bit 0x08 clears bit 0 and adds 0x06, giving 0x26. Bit 0x10 is
    // looked at only when 0x08 is clear.
    if (old & 0x03)
        lamp = 1;
    if (old & 0x02)
        lamp |= 0x20;
    if (old & 0x04)
        lamp |= 0x80;
    if (old & 0x08)
        lamp = uint16_t((lamp & ~1) | 0x06);
    else if (old & 0x10)
        lamp |= 0x04;
    object->lamp = lamp;
    // When the previous lamp had 0x8000 set, properties[0] becomes 0xff.
    if (before & 0x8000)
        object->properties[0] = 0xff;
    return 0;
}

int do_position(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // Twelve bytes: three values read by get_vector.
    object->frame.origin = get_vector(body);
    return 0;
}

int do_axes(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // The 36-byte body holds three axes read by get_axes; they are orthonormalized straight away,
    // since values from a file can drift.
    object->frame.axes = get_axes(body);
    orthonormalize(&object->frame.axes);
    return 0;
}

int do_size(Object* object, const uint8_t* body, uint32_t, IffId)
{
    object->size = get_vector(body);
    return 0;
}

int do_key_cell(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // The cell is cleared first, so fields the chunk does not carry start at zero.
    KeyCell* cell = static_cast<KeyCell*>(mem_alloc(sizeof(KeyCell), MEMF_CLEAR));
    if (!cell)
        return OBJREAD_NO_MEMORY;
    // Layout of the 64 bytes: id at 0, origin at 4, axes at 16 (36 bytes), size at 52. Each ANID
    // chunk adds one more cell to the tail of the list, in file order.
    cell->id = get_be32(body);
    cell->frame.origin = get_vector(body + 4);
    cell->frame.axes = get_axes(body + 16);
    orthonormalize(&cell->frame.axes);
    cell->size = get_vector(body + 52);
    list_add_tail(&object->key_cells, &cell->node);
    return 0;
}

int do_path(Object* object, const uint8_t* body, uint32_t length, IffId id)
{
    // PTHD is the older knot layout with its own item size; PTH2 is the current one.
    const bool old = id == ID_PTHD;
    uint16_t n;
    if (int error = array_count(body, length, old ? OLD_KNOT_FILE_SIZE : KNOT_FILE_SIZE, &n))
        return error;
    // An empty path changes nothing: the object keeps any knots and type bits it already had.
    if (n == 0)
        return 0;
    Knot* knots = replace_array(object->knots, n);
    if (!knots)
        return OBJREAD_NO_MEMORY;
    // The count is set only once the new array is in place, so count and array always agree.
    object->knot_count = n;
    const uint32_t size = old ? OLD_KNOT_FILE_SIZE : KNOT_FILE_SIZE;
    for (uint16_t i = 0; i < n; ++i) {
        // Each knot is cleared before get_knot fills it; the last argument tells get_knot which
        // layout to read.
        std::memset(&knots[i], 0, sizeof(Knot));
        get_knot(&knots[i], body + 2 + size * i, !old);
    }
    // Both layouts mark the object as a path, and set_type keeps this bit if a shape chunk comes
    // later.
    object->type |= TYPE_PATH;
    if (!old) {
        // A closed path links its first knot to a previous one.
        if (knots[0].flags & 0x02)
            object->type |= TYPE_CLOSED_PATH;
        return 0;
    }
    // Older knots carry no links, so they are chained in file order and all given flags 6. For n =
    // 3 this gives prev 0xFFFF, 0, 1 and next 1, 2, 3 before the two ends are set below.
    for (uint16_t i = 0; i < n; ++i) {
        knots[i].prev = uint16_t(i - 1);
        knots[i].next = uint16_t(i + 1);
        knots[i].flags = 6;
    }
    Knot& first = knots[0];
    Knot& last = knots[n - 1];
    // The last knot links back to index 0 in both cases, so no next index points outside the
    // array.
    last.next = 0;
    // A zero second length on the last knot means an open path: the end flag bits are cleared and
    // the first knot's prev is set to 0. Otherwise the path is closed by linking the first knot
    // back to the last one.
    if (last.lengths[1] == 0.0f) {
        last.flags &= uint16_t(~4);
        first.flags &= uint16_t(~2);
        first.prev = 0;
    } else {
        first.prev = uint16_t(n - 1);
        object->type |= TYPE_CLOSED_PATH;
    }
    return 0;
}

int do_box(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // Twenty-four bytes: the minimum corner at 0, the maximum at 12.
    object->bbox_min = get_vector(body);
    object->bbox_max = get_vector(body + 12);
    return 0;
}

int do_points(Object* object, const uint8_t* body, uint32_t length, IffId)
{
    uint16_t n;
    if (int error = array_count(body, length, 12, &n))
        return error;
    // Points must match a count set earlier, for example by a state block.
    if (!count_agrees(object->point_count, n))
        return OBJREAD_BAD_SIZE;
    if (n == 0)
        return 0;
    // Repeating a PNTS chunk with the same count replaces the points and frees the old ones.
    Vector* points = replace_array(object->points, n);
    if (!points)
        return OBJREAD_NO_MEMORY;
    object->point_count = n;
    for (uint16_t i = 0; i < n; ++i)
        points[i] = get_vector(body + 2 + 12 * i);
    return 0;
}

int do_edges(Object* object, const uint8_t* body, uint32_t length, IffId)
{
    uint16_t n;
    if (int error = array_count(body, length, 4, &n))
        return error;
    // Edge flags read before the edges fix the count already.
    if (object->edge_marks && object->edge_count != n)
        return OBJREAD_BAD_SIZE;
    if (n == 0)
        return 0;
    // Without edge flags, a second EDGE chunk may bring a different count, and it replaces both
    // the array and the count.
    Edge* edges = replace_array(object->edges, n);
    if (!edges)
        return OBJREAD_NO_MEMORY;
    object->edge_count = n;
    for (uint16_t i = 0; i < n; ++i) {
        // Each 4-byte item holds two point indices; they are not checked against point_count here.
        edges[i].p[0] = get_be16(body + 2 + 4 * i);
        edges[i].p[1] = get_be16(body + 4 + 4 * i);
    }
    return 0;
}

int do_edge_flags(Object* object, const uint8_t* body, uint32_t length, IffId)
{
    uint16_t n;
    if (int error = array_count(body, length, 1, &n))
        return error;
    // Edge flags count one byte per edge; they fix edge_count, so a later EDGE chunk must match
    // it.
    if (!count_agrees(object->edge_count, n))
        return OBJREAD_BAD_SIZE;
    if (n == 0)
        return 0;
    uint8_t* marks = replace_array(object->edge_marks, n);
    if (!marks)
        return OBJREAD_NO_MEMORY;
    object->edge_count = n;
    // The flag bytes are copied raw into edge_marks; FinishDesc allocates cleared marks only when
    // none were read.
    std::memcpy(marks, body + 2, n);
    return 0;
}

int do_faces(Object* object, const uint8_t* body, uint32_t length, IffId)
{
    uint16_t n;
    if (int error = array_count(body, length, 6, &n))
        return error;
    if (!count_agrees(object->face_count, n))
        return OBJREAD_BAD_SIZE;
    if (n == 0)
        return 0;
    Face* faces = replace_array(object->faces, n);
    if (!faces)
        return OBJREAD_NO_MEMORY;
    object->face_count = n;
    for (uint16_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            faces[i].e[k] = get_be16(body + 2 + 6 * i + 2 * k);
    return 0;
}

int do_face_list(Object* object, const uint8_t* body, uint32_t length, IffId id)
{
    uint16_t n;
    if (int error = array_count(body, length, 3, &n))
        return error;
    if (!count_agrees(object->face_count, n))
        return OBJREAD_BAD_SIZE;
    if (n == 0)
        return 0;
    // CLST, RLST and TLST share one layout of 3 bytes per face; the id chooses the list, and any
    // other id falls to face_filters.
    uint8_t*& slot = id == ID_CLST   ? object->face_colors
                     : id == ID_RLST ? object->face_reflects
                                     : object->face_filters;
    uint8_t* list = replace_array(slot, 3 * std::size_t(n));
    if (!list)
        return OBJREAD_NO_MEMORY;
    object->face_count = n;
    // A list read here keeps FinishDesc from filling that list with the object's single colour.
    std::memcpy(list, body + 2, 3 * std::size_t(n));
    return 0;
}

int do_particles(Object* object, const uint8_t* body, uint32_t, IffId id)
{
    object->particle_kind = get_be16(body);
    // PAR2 (8 bytes) has kind, option and a fraction at offset 4; PART (6 bytes) has no option, so
    // its fraction sits at offset 2.
    if (id == ID_PAR2) {
        object->particle_option = get_be16(body + 2);
        object->particle_size = get_fract(body + 4);
    } else {
        object->particle_size = get_fract(body + 2);
    }
    return 0;
}

// The counted string that ends a chunk: it must fill the rest exactly. An
// empty rest is no string at all.
int chunk_string(const uint8_t* rest, uint32_t rest_length, const char** text, char* buffer)
{
    *text = nullptr;
    // A null *text tells the caller that no string was present, which the callers treat
    // differently from an empty string.
    if (rest_length == 0)
        return 0;
    // The first byte is the string length n, and n + 1 must be the whole rest. Because rest_length
    // is at most MAX_CHUNK_STRING, the n bytes and the NUL fit in a MAX_CHUNK_STRING buffer. For
    // example, a rest of length 6 beginning with 5 holds five characters.
    const uint32_t n = rest[0];
    if (rest_length > MAX_CHUNK_STRING || n + 1 != rest_length)
        return OBJREAD_BAD_SIZE;
    std::memcpy(buffer, rest + 1, n);
    buffer[n] = '\0';
    *text = buffer;
    return 0;
}

int do_particle_file(Object* object, const uint8_t* body, uint32_t length, IffId)
{
    // At least the count byte is required, so chunk_string always yields a string here and text is
    // never null below.
    if (length < 1 || length > MAX_CHUNK_STRING)
        return OBJREAD_BAD_SIZE;
    char buffer[MAX_CHUNK_STRING];
    const char* text;
    if (int error = chunk_string(body, length, &text, buffer))
        return error;
    // The copy is made before the old name is freed, so running out of memory keeps the earlier
    // name.
    char* copy = str_dup(text);
    if (!copy)
        return OBJREAD_NO_MEMORY;
    str_free(object->particle_file);
    object->particle_file = copy;
    return 0;
}

int do_subgroup(Object* object, const uint8_t* body, uint32_t length, IffId id)
{
    // Twenty bytes is the least a group can have: an 18-byte name and a face count at 18.
    if (length < 20)
        return OBJREAD_BAD_SIZE;
    const uint16_t n = get_be16(body + 18);
    // Extra fixed bytes after the face list: FGR3 has two words and a fraction (8), FGR2 one word
    // and a fraction (6), FGRP none. For FGR2 with n = 2, fixed is 20 + 4 + 6 = 30; a length of 30
    // then means no string follows.
    const uint32_t tail = id == ID_FGR3 ? 8 : id == ID_FGR2 ? 6 : 0;
    const uint32_t fixed = 20 + 2u * n + tail;
    // A group naming more faces than the object has is refused once the face count is known; the
    // face indices themselves are not checked.
    if (n > MAX_COUNT || length < fixed || (object->face_count != 0 && n > object->face_count))
        return OBJREAD_BAD_SIZE;
    char buffer[MAX_CHUNK_STRING];
    const char* text;
    if (int error = chunk_string(body + fixed, length - fixed, &text, buffer))
        return error;
    char name[NAME_SIZE];
    read_name(name, body);
    // The group is built completely before it is linked, and every failure after this line frees
    // it, so the object never holds half a group.
    Subgroup* group = new_subgroup(name);
    if (!group)
        return OBJREAD_NO_MEMORY;
    if (n > 0) {
        group->faces = static_cast<uint16_t*>(mem_alloc(2 * std::size_t(n), 0));
        if (!group->faces) {
            free_subgroup(group);
            return OBJREAD_NO_MEMORY;
        }
        group->face_count = n;
        for (uint16_t i = 0; i < n; ++i)
            group->faces[i] = get_be16(body + 20 + 2 * i);
    }
    // The tail words come right after the n face indices.
    const uint8_t* words = body + 20 + 2 * n;
    if (id == ID_FGR3) {
        group->words[0] = get_be16(words);
        group->words[1] = get_be16(words + 2);
        group->value = get_fract(words + 4);
    } else if (id == ID_FGR2) {
        group->words[0] = get_be16(words);
        group->value = get_fract(words + 2);
    }
    // A group with no string keeps its text unset; a string is duplicated, and a failure frees the
    // group.
    if (text && !(group->text = str_dup(text))) {
        free_subgroup(group);
        return OBJREAD_NO_MEMORY;
    }
    // Each FGRx chunk adds a new group, even one that repeats a name.
    list_add_tail(&object->subgroups, &group->node);
    return 0;
}

int do_bones(Object* object, const uint8_t* body, uint32_t, IffId id)
{
    // BBSG fills bone_subgroup1 and SBSG fills bone_subgroup2, both as upper-case names.
    char* field = id == ID_BBSG ? object->bone_subgroup1 : object->bone_subgroup2;
    read_name(field, body);
    upcase_field(field);
    return 0;
}

// The forms block of FOR2 (or, converted, of the older FORD).
int do_forms(Object* object, const uint8_t* body, uint32_t length, IffId id)
{
    // The header carries P, S, flags and K at 0, 2, 4 and 6, the orientation at 8 and the offset
    // at 44.
    if (length < FORMS_HEADER_SIZE)
        return OBJREAD_BAD_SIZE;
    const bool old = id == ID_FORD;
    const uint16_t P = get_be16(body);
    const uint16_t S = get_be16(body + 2);
    // Older blocks always carry four former lines, so they are of the type
    // with two former views, and have one key section at slice 0.
    const uint16_t flags = old ? uint16_t(get_be16(body + 4) & ~FORMS_TYPE_MASK) : get_be16(body + 4);
    // There are P points in each of K key sections plus a set of formers for each of S slices.
    // FOR2 also ends with K slice words. For example, P = 4, S = 3, K = 2 gives m = 8 + 3 times
    // the formers per slice, and a length of FORMS_HEADER_SIZE + 12m + 4.
    const uint16_t K = old ? 1 : get_be16(body + 6);
    // The sums are done in 64 bits so that large 16-bit fields cannot wrap around and fake a
    // matching length.
    const uint64_t formers = uint64_t(forms_formers_per_slice(flags)) * S;
    const uint64_t m = uint64_t(P) * K + formers;
    const uint64_t expected = FORMS_HEADER_SIZE + 12 * m + (old ? 0 : 2u * uint64_t(K));
    if (expected != length)
        return OBJREAD_BAD_SIZE;
    FormsMeshCounts counts;
    // A mesh that cannot be counted, or more key sections than slices, is a format error rather
    // than a size error.
    if (!forms_mesh_counts(P, S, flags, K, &counts) || K > S)
        return OBJREAD_BAD_FORMAT;
    FormsData* forms = new_forms_data(P, S, flags, K);
    if (!forms)
        return OBJREAD_NO_MEMORY;
    forms->orientation = get_axes(body + 8);
    forms->offset = get_vector(body + 44);
    const uint8_t* points = body + FORMS_HEADER_SIZE;
    if (old) {
        // The file has the section first and the formers after it; the block
        // keeps the formers first.
        for (uint64_t i = 0; i < formers; ++i)
            forms->points[i] = get_vector(points + 12 * (P + i));
        for (uint16_t i = 0; i < P; ++i)
            forms->points[formers + i] = get_vector(points + 12 * i);
        forms->key_slices[0] = 0;
    } else {
        for (uint64_t i = 0; i < m; ++i)
            forms->points[i] = get_vector(points + 12 * i);
        for (uint16_t i = 0; i < K; ++i)
            forms->key_slices[i] = get_be16(points + 12 * m + 2 * i);
    }
    // The old forms block is freed only after the new one is fully read, so a failure keeps the
    // old one.
    free_forms_data(object);
    object->forms = forms;
    return 0;
}

int do_intensity(Object* object, const uint8_t* body, uint32_t, IffId id)
{
    // INT1 gives three components; INTS gives one fraction used for all three.
    if (id == ID_INT1) {
        object->intensity = get_vector(body);
    } else {
        const float value = get_fract(body);
        object->intensity = {value, value, value};
    }
    return 0;
}

int do_fog(Object* object, const uint8_t* body, uint32_t, IffId)
{
    object->fog_length = get_fract(body);
    return 0;
}

int do_colour(Object* object, const uint8_t* body, uint32_t, IffId id)
{
    // COLR, REFL and TRAN select their own colour, and any other id (SPC1) sets specular.
    // FinishDesc copies bytes 1 to 3 of the first three into face lists that are missing.
    uint8_t* colour = id == ID_COLR   ? object->color
                      : id == ID_REFL ? object->reflect
                      : id == ID_TRAN ? object->filter
                                      : object->specular;
    std::memcpy(colour, body, 4);
    return 0;
}

int do_old_specular(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // The older 2-byte chunk has a single level, copied into specular bytes 1 to 3 so that byte 0
    // stays as it was, and a second byte that goes to properties[1].
    object->specular[1] = object->specular[2] = object->specular[3] = body[0];
    object->properties[1] = body[1];
    return 0;
}

// Brushes and textures of every version: the fixed part by the id, then the
// file name.
int do_map(Object* object, const uint8_t* body, uint32_t length, IffId id)
{
    struct Version {
        IffId id;
        uint32_t fixed;
        bool brush;
    };
    // Size of the fixed part for each brush and texture version; the rest of the chunk is the file
    // name as a counted string.
    static const Version versions[] = {
        {ID_BRS1, 64, true},   {ID_BRS2, 68, true},   {ID_BRS3, 86, true},
        {ID_BRS4, 104, true},  {ID_BRS5, 134, true},  {ID_TXT1, 142, false},
        {ID_TXT2, 160, false}, {ID_TXT3, 178, false}, {ID_TXT4, 200, false},
    };
    const Version* version = nullptr;
    for (const Version& v : versions)
        if (v.id == id)
            version = &v;
    // An id missing from the table cannot reach here through RULES, but it is refused as a size
    // error all the same.
    if (!version || length < version->fixed)
        return OBJREAD_BAD_SIZE;
    // The buffer has four bytes beyond the longest string, as many as there are in ".qtx".
    char buffer[MAX_CHUNK_STRING + 4];
    const char* text;
    if (int error = chunk_string(body + version->fixed, length - version->fixed, &text, buffer))
        return error;
    // Only a texture that has a file name is passed to rename_dll_module.
    if (!version->brush && text)
        rename_dll_module(buffer, ".qtx");
    MapEntry* map = new_map(version->brush ? 1 : 0);
    if (!map)
        return OBJREAD_NO_MEMORY;
    if (version->brush)
        get_brush(map, body, version->fixed);
    else
        get_texture(map, body, version->fixed);
    orthonormalize(&map->axes.frame.axes);
    char* label = version->brush ? map->brush.label : map->texture.label;
    // An empty label gets a placeholder, so every map shows a name.
    if (!label[0])
        set_name_field(label, version->brush ? "<brush>" : "<texture>");
    map->name = str_dup(text);
    // A map whose name could not be copied is freed and not linked.
    if (!map->name) {
        free_map(map);
        return OBJREAD_NO_MEMORY;
    }
    list_add_tail(&object->maps, &map->node);
    return 0;
}

int do_properties(Object* object, const uint8_t* body, uint32_t, IffId id)
{
    if (id == ID_PRP2) {
        // PRP2 sets all eight bytes; PRP1 keeps byte 0, which an older shape chunk may have set to
        // 0xff.
        std::memcpy(object->properties, body, 8);
        return 0;
    }
    if (id == ID_PRP1) {
        std::memcpy(object->properties + 1, body + 1, 7);
        return 0;
    }
    // PRP0: six older bytes.
    uint8_t* p = object->properties;
    // PRP0 maps six bytes: byte 1 to p[2]; a zero byte 3 to p[6] = 1; nonzero bytes 4 and 5 to
    // 0xff and 1. A nonzero byte 2 only sets p[0] and never clears it.
    p[2] = body[1];
    p[6] = body[3] == 0 ? 1 : 0;
    p[3] = body[4] ? 0xff : 0;
    p[5] = body[5] ? 1 : 0;
    if (body[2])
        p[0] = 0xff;
    return 0;
}

int do_material(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // Value 4 takes the second byte as it is; anything else is scaled as (v * 100 + 1) / 3, giving
    // 33, 67 and 100 for 1, 2 and 3.
    object->properties[4] = body[0] == 4 ? body[1] : uint8_t((body[0] * 100 + 1) / 3);
    return 0;
}

// BLB2 and its older form BLOB have the same layout: both are converted from
// fixed point.
int do_blob(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // The attributes are taken once and cleared; a later BLB2 or BLOB overwrites the same block.
    if (!object->blob) {
        object->blob = static_cast<BlobAttributes*>(mem_alloc(sizeof(BlobAttributes), MEMF_CLEAR));
        if (!object->blob)
            return OBJREAD_NO_MEMORY;
    }
    object->blob->strength = get_fract(body);
    object->blob->factor = get_fract(body + 4);
    object->blob->density = get_be16(body + 8);
    return 0;
}

int do_joints(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // Eighteen bytes: a count word at 0, then four fractions at 2, 6, 10 and 14.
    object->joint_count = get_be16(body);
    for (int i = 0; i < 4; ++i)
        object->joint_values[i] = get_fract(body + 2 + 4 * i);
    return 0;
}

// The DESC sub-chunks the reader knows. A fixed size of 0 means the handler
// checks the length itself. Shape marks are the bits that shape-only mode
// waits for.
struct ChunkRule {
    // In shape-only mode only rules with shape set are handled; every other known chunk is
    // skipped.
    IffId id;
    uint32_t size;
    bool shape;
    // The six marks, one for each basic chunk; MARKS_ALL is their union.
    unsigned mark;
    Handler handler;
};

constexpr unsigned MARK_NAME = 0x01, MARK_POSI = 0x02, MARK_AXIS = 0x04, MARK_SIZE = 0x08,
                   MARK_BBOX = 0x10, MARK_SHAPE = 0x20, MARKS_ALL = 0x3f;

// Both the fixed sizes and the MAX_BODY bound are checked in ReadDesc before any body is read.
const ChunkRule RULES[] = {
    {ID_NAME, 18, true, MARK_NAME, do_name},
    {ID_SHP2, 4, true, MARK_SHAPE, do_shape},
    {ID_SHAP, 4, true, MARK_SHAPE, do_old_shape},
    {ID_POSI, 12, true, MARK_POSI, do_position},
    {ID_AXIS, 36, true, MARK_AXIS, do_axes},
    {ID_SIZE, 12, true, MARK_SIZE, do_size},
    {ID_BBOX, 24, true, MARK_BBOX, do_box},
    {ID_ANID, 64, true, 0, do_key_cell},
    {ID_PTH2, 0, true, 0, do_path},
    {ID_PTHD, 0, true, 0, do_path},
    {ID_BBSG, 18, true, 0, do_bones},
    {ID_SBSG, 18, true, 0, do_bones},
    {ID_BLB2, 10, true, 0, do_blob},
    {ID_BLOB, 10, true, 0, do_blob},
    {ID_JRNT, 18, true, 0, do_joints},
    {ID_PNTS, 0, false, 0, do_points},
    {ID_EDGE, 0, false, 0, do_edges},
    {ID_EFLG, 0, false, 0, do_edge_flags},
    {ID_FACE, 0, false, 0, do_faces},
    {ID_CLST, 0, false, 0, do_face_list},
    {ID_RLST, 0, false, 0, do_face_list},
    {ID_TLST, 0, false, 0, do_face_list},
    {ID_PAR2, 8, false, 0, do_particles},
    {ID_PART, 6, false, 0, do_particles},
    {ID_PTFN, 0, false, 0, do_particle_file},
    {ID_FGR3, 0, false, 0, do_subgroup},
    {ID_FGR2, 0, false, 0, do_subgroup},
    {ID_FGRP, 0, false, 0, do_subgroup},
    {ID_FOR2, 0, false, 0, do_forms},
    {ID_FORD, 0, false, 0, do_forms},
    {ID_INT1, 12, false, 0, do_intensity},
    {ID_INTS, 4, false, 0, do_intensity},
    {ID_FOGL, 4, false, 0, do_fog},
    {ID_COLR, 4, false, 0, do_colour},
    {ID_REFL, 4, false, 0, do_colour},
    {ID_TRAN, 4, false, 0, do_colour},
    {ID_SPC1, 4, false, 0, do_colour},
    {ID_SPEC, 2, false, 0, do_old_specular},
    {ID_BRS1, 0, false, 0, do_map},
    {ID_BRS2, 0, false, 0, do_map},
    {ID_BRS3, 0, false, 0, do_map},
    {ID_BRS4, 0, false, 0, do_map},
    {ID_BRS5, 0, false, 0, do_map},
    {ID_TXT1, 0, false, 0, do_map},
    {ID_TXT2, 0, false, 0, do_map},
    {ID_TXT3, 0, false, 0, do_map},
    {ID_TXT4, 0, false, 0, do_map},
    {ID_PRP2, 8, false, 0, do_properties},
    {ID_PRP1, 8, false, 0, do_properties},
    {ID_PRP0, 6, false, 0, do_properties},
    {ID_MTTR, 2, false, 0, do_material},
};

const ChunkRule* find_rule(IffId id)
{
    // A linear search that returns the first rule with the id, or null for chunks the reader does
    // not handle, which ReadDesc then skips.
    for (const ChunkRule& rule : RULES)
        if (rule.id == id)
            return &rule;
    return nullptr;
}

// Per-point, per-knot and per-face state blocks bring a count with them.
bool block_count(uint16_t kind, uint32_t* unit)
{
    // The unit is the number of file bytes per item: 12 per point, 68 per knot and 3 per face for
    // each of the three face lists.
    switch (kind) {
    case KIND_POINTS:
        *unit = 12;
        return true;
    case KIND_KNOTS:
        *unit = 68;
        return true;
    case KIND_FACE_COLORS:
    case KIND_FACE_FILTERS:
    case KIND_FACE_REFLECTS:
        *unit = 3;
        return true;
    default:
        return false;
    }
}

// Called only for kinds that block_count accepts, so any kind other than points or knots is a face
// list and uses face_count.
uint16_t object_count_for(const Object* object, uint16_t kind)
{
    switch (kind) {
    case KIND_POINTS:
        return object->point_count;
    case KIND_KNOTS:
        return object->knot_count;
    default:
        return object->face_count;
    }
}

bool is_map_kind(uint16_t kind)
{
    // Map-related kinds may appear several times in one state; ReadState replaces blocks of every
    // other kind.
    return kind == KIND_MAP_NAME || kind == KIND_BRUSH || kind == KIND_TEXTURE;
}

} // namespace

const char* object_read_error_text(int code)
{
    // Indexed by error code; entry 0 goes with success and is never returned.
    static const char* const texts[] = {
        "",
        "Read error",
        "Premature EOF",
        "Bad chunk size",
        "Bad TDDD structure",
        "Not a TDDD file",
        "No object in EXTR file",
        "Not enough RAM",
        "Bad File Format",
        "\"External\" object files not supported",
    };
    // Codes outside 1 to 9, including 0, give "Unknown type".
    if (code < 1 || code > 9)
        return "Unknown type";
    return texts[code];
}

CObjectReader::CObjectReader(const char* file_name, void* window, int shape_only)
    : file_name_(file_name), window_(window), shape_only_(shape_only)
{
    // objects_ collects the top-level objects that Read finds.
    list_new(&objects_);
}

CObjectReader::~CObjectReader()
{
    // Close frees any objects still held and closes the file; after that only the body buffer is
    // left.
    Close();
    mem_free(buffer_, buffer_size_);
}

void CObjectReader::Close()
{
    // Close can run more than once, since stream_ is reset to null after fclose.
    free_object_list(&objects_);
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
}

void CObjectReader::SetIoError()
{
    // With no stream, or no stream error flag, a failed read is counted as a premature end of
    // file.
    error_ = stream_ && std::ferror(stream_) ? OBJREAD_READ_ERROR : OBJREAD_EOF;
}

int CObjectReader::Fail(int code)
{
    // Returns -1 so that readers can record the code and fail in one statement.
    error_ = code;
    return -1;
}

void CObjectReader::ReportError()
{
    // No message without a window, or when nothing failed.
    if (!window_ || error_ == OBJREAD_OK)
        return;
    char text[1200];
    std::snprintf(text, sizeof text, "Error: %s\n\nReading file %s", object_read_error_text(error_),
                  file_name_ ? file_name_ : "");
    // snprintf cuts the text at 1200 bytes, so a long file name cannot overflow it.
    report_message(text, {}, ICON_ERROR, window_);
}

long CObjectReader::ReadExternal()
{
    // EXTR objects are not read: the code is set and -1 ends the whole file.
    return Fail(OBJREAD_EXTERNAL);
}

int CObjectReader::SkipTo(long position)
{
    // The seek is absolute; callers work out the end of each chunk before reading it, so skipping
    // is the same whether a handler read all of a chunk, part of it, or none.
    if (std::fseek(stream_, position, SEEK_SET) != 0) {
        SetIoError();
        return 0;
    }
    return 1;
}

// Reads a chunk body into the reader's buffer. A body longer than what is
// left of the file is refused before any memory is taken for it.
const uint8_t* CObjectReader::ReadBody(uint32_t length)
{
    // file_size_ is set in Read before any chunk is read, so a length past the end of the file is
    // caught here.
    const long position = std::ftell(stream_);
    if (position < 0) {
        SetIoError();
        return nullptr;
    }
    if (uint64_t(position) + length > uint64_t(file_size_)) {
        error_ = OBJREAD_EOF;
        return nullptr;
    }
    // The buffer only grows, to at least 4096 bytes, and is shared. A returned body stays valid
    // only until the next ReadBody, so handlers must copy what they keep.
    if (length > buffer_size_) {
        const std::size_t size = length < 4096 ? 4096 : length;
        uint8_t* buffer = static_cast<uint8_t*>(mem_alloc(size, 0));
        if (!buffer) {
            error_ = OBJREAD_NO_MEMORY;
            return nullptr;
        }
        mem_free(buffer_, buffer_size_);
        buffer_ = buffer;
        buffer_size_ = size;
    }
    if (length > 0 && std::fread(buffer_, 1, length, stream_) != length) {
        SetIoError();
        return nullptr;
    }
    // For a zero length before any buffer exists, an empty literal is returned, so callers never
    // receive null on success.
    return buffer_ ? buffer_ : reinterpret_cast<const uint8_t*>("");
}

int CObjectReader::Read()
{
    stream_ = std::fopen(file_name_, "rb");
    if (!stream_) {
        // A file that cannot be opened returns 0 without setting error_.
        if (window_) {
            char text[1200];
            std::snprintf(text, sizeof text, "Can't open object file - %s", file_name_);
            report_message(text, {}, ICON_ERROR, window_);
        }
        return 0;
    }
    bool ok = false;
    do {
        // The file size is found first, because ReadBody and ReadState check every body length
        // against it.
        if (std::fseek(stream_, 0, SEEK_END) != 0 || (file_size_ = std::ftell(stream_)) < 0 ||
            std::fseek(stream_, 0, SEEK_SET) != 0) {
            SetIoError();
            break;
        }
        IffChunkHeader form;
        if (!iff_read_chunk_header(stream_, &form)) {
            SetIoError();
            break;
        }
        if (form.id != IFF_FORM || form.length < 4) {
            error_ = OBJREAD_NOT_TDDD;
            break;
        }
        uint8_t type[4];
        if (std::fread(type, 1, 4, stream_) != 4) {
            SetIoError();
            break;
        }
        if (std::memcmp(type, &ID_TDDD, 4) != 0) {
            error_ = OBJREAD_NOT_TDDD;
            break;
        }
        // The four type bytes are already counted in the form length. Fewer than 8 bytes left
        // cannot hold a chunk header and are ignored.
        int64_t remaining = int64_t(form.length) - 4;
        bool failed = false;
        while (remaining >= 8) {
            IffChunkHeader chunk;
            if (!iff_read_chunk_header(stream_, &chunk)) {
                SetIoError();
                failed = true;
                break;
            }
            const uint32_t padded = iff_padded(chunk.length);
            // Each chunk costs its 8-byte header plus its padded body; a chunk larger than what is
            // left of the form is a size error.
            remaining -= 8 + int64_t(padded);
            if (remaining < 0) {
                error_ = OBJREAD_BAD_SIZE;
                failed = true;
                break;
            }
            const long end = std::ftell(stream_) + long(padded);
            // Only OBJ chunks are read; other top-level chunks are skipped through SkipTo(end).
            if (chunk.id == ID_OBJ) {
                Object* object = nullptr;
                if (ReadObject(long(padded), &object) < 0) {
                    failed = true;
                    break;
                }
                // An OBJ chunk whose first inner chunk is not a DESC yields no object, and that is
                // taken as a broken tree.
                if (!object) {
                    error_ = OBJREAD_BAD_TREE;
                    failed = true;
                    break;
                }
                list_add_tail(&objects_, &object->node);
            }
            // Seeking to end also skips any part of the OBJ after its object tree.
            if (!SkipTo(end)) {
                failed = true;
                break;
            }
        }
        ok = !failed;
    } while (false);

    if (!ok) {
        // On failure every object read so far is freed before the error is reported.
        Close();
        ReportError();
        return 0;
    }
    // On success the objects stay in objects_ for Objects(); only the file is closed.
    std::fclose(stream_);
    stream_ = nullptr;
    return 1;
}

// Returns the bytes used, header included, or -1. A chunk other than DESC or EXTR is skipped and
// its size returned with *out null, which the caller takes as the end of a child list.
long CObjectReader::ReadObject(long available, Object** out)
{
    *out = nullptr;
    IffChunkHeader chunk;
    if (!iff_read_chunk_header(stream_, &chunk)) {
        SetIoError();
        return -1;
    }
    const long padded = long(iff_padded(chunk.length));
    // A chunk must fit inside the space its parent has left.
    if (8 + int64_t(padded) > available)
        return Fail(OBJREAD_BAD_SIZE);
    const long start = std::ftell(stream_);
    if (chunk.id == ID_EXTR)
        return ReadExternal();
    if (chunk.id != ID_DESC)
        return SkipTo(start + padded) ? 8 + padded : -1;

    // depth_ counts the nesting of the object being read; trees deeper than MAX_DEPTH are refused
    // before a new object is made.
    if (depth_ >= MAX_DEPTH)
        return Fail(OBJREAD_BAD_TREE);
    Object* object = new_object();
    if (!object)
        return Fail(OBJREAD_NO_MEMORY);
    // ReadDesc may stop early in shape-only mode, so the reader seeks to the end of the DESC
    // either way.
    if (ReadDesc(padded, object) < 0 || !SkipTo(start + padded)) {
        free_object(object);
        return -1;
    }
    long used = 8 + padded;
    long remaining = available - used;
    ++depth_;
    // Each following chunk is read as a possible child. The first non-DESC chunk is consumed and
    // counted, then ends this object's children, and what follows it belongs to the parent's
    // level.
    while (remaining > 0) {
        Object* child = nullptr;
        const long n = ReadObject(remaining, &child);
        // depth_ is restored on every exit so it stays balanced across recursion.
        if (n < 0) {
            --depth_;
            free_object(object);
            return -1;
        }
        used += n;
        remaining -= n;
        if (!child)
            break;
        // Children keep a parent pointer and are kept in file order.
        child->parent = object;
        list_add_tail(&object->children, &child->node);
    }
    --depth_;
    *out = object;
    return used;
}

long CObjectReader::ReadDesc(long available, Object* object)
{
    long remaining = available;
    unsigned marks = 0;
    // Each sub-chunk's end is worked out from its header, so a handler or state reader that reads
    // less still leaves the stream at the next chunk.
    while (remaining >= 8) {
        IffChunkHeader chunk;
        if (!iff_read_chunk_header(stream_, &chunk)) {
            SetIoError();
            return -1;
        }
        const long padded = long(iff_padded(chunk.length));
        remaining -= 8 + padded;
        if (remaining < 0)
            return Fail(OBJREAD_BAD_SIZE);
        const long end = std::ftell(stream_) + padded;

        if (chunk.id == ID_STND) {
            // A state chunk shorter than 5 bytes is refused before ReadState runs.
            if (chunk.length < 5)
                return Fail(OBJREAD_BAD_SIZE);
            if (ReadState(padded, object) < 0)
                return -1;
        } else if (const ChunkRule* rule = find_rule(chunk.id);
                   rule && (rule->shape || !shape_only_)) {
            // A fixed size must match exactly; a variable size is capped at MAX_BODY before
            // ReadBody takes memory.
            if ((rule->size != 0 && chunk.length != rule->size) || chunk.length > MAX_BODY)
                return Fail(OBJREAD_BAD_SIZE);
            const uint8_t* body = ReadBody(chunk.length);
            if (!body)
                return -1;
            if (int error = rule->handler(object, body, chunk.length, chunk.id))
                return Fail(error);
            // Marks are counted only for chunks that were handled, so skipped chunks never count
            // toward an early stop.
            marks |= rule->mark;
        }
        if (!SkipTo(end))
            return -1;
        // Once all six shape chunks are seen, the rest of the DESC is skipped. remaining is
        // rounded down to an even count, since padded chunks are even.
        if (shape_only_ && marks == MARKS_ALL) {
            const long rest = remaining & ~1L;
            remaining -= rest;
            if (!SkipTo(std::ftell(stream_) + rest))
                return -1;
            const uint16_t shape = object_shape(object);
            // Plain and sphere shapes are flagged with a fixed box.
            if (shape == SHAPE_PLAIN || shape == SHAPE_SPHERE)
                object->flags |= OBJ_FIXED_BOX;
            break;
        }
    }
    // FinishDesc runs after an early stop too, so shape-only objects still get their defaults.
    if (int error = FinishDesc(object))
        return Fail(error);
    return available - remaining;
}

// The pass after the sub-chunks of a DESC: the forms mesh, then the arrays a
// file may leave out.
int CObjectReader::FinishDesc(Object* object)
{
    // The forms mesh is built first, since it may set the point, edge and face arrays that the
    // checks below look at.
    if (object->forms && !build_forms_mesh(object, 1))
        return OBJREAD_NO_MEMORY;
    // A count that some chunk or state block brought must come with its
    // array: an object never keeps a count without the data behind it.
    if ((object->point_count && !object->points) || (object->edge_count && !object->edges) ||
        (object->face_count && !object->faces) || (object->knot_count && !object->knots))
        return OBJREAD_BAD_SIZE;
    // Marks that the file left out are allocated cleared, one byte per item.
    struct Marks {
        uint16_t count;
        uint8_t** array;
    };
    const Marks marks[] = {
        {object->point_count, &object->point_marks},
        {object->edge_count, &object->edge_marks},
        {object->face_count, &object->face_marks},
    };
    for (const Marks& m : marks)
        if (m.count && !*m.array) {
            *m.array = static_cast<uint8_t*>(mem_alloc(m.count, MEMF_CLEAR));
            if (!*m.array)
                return OBJREAD_NO_MEMORY;
        }
    // Face lists that the file left out are filled with bytes 1 to 3 of the object's colour,
    // reflection or filter for every face.
    if (object->face_count) {
        struct Colours {
            uint8_t** list;
            const uint8_t* colour;
        };
        const Colours lists[] = {
            {&object->face_colors, object->color},
            {&object->face_reflects, object->reflect},
            {&object->face_filters, object->filter},
        };
        for (const Colours& c : lists) {
            if (*c.list)
                continue;
            uint8_t* list = static_cast<uint8_t*>(mem_alloc(3 * std::size_t(object->face_count), 0));
            if (!list)
                return OBJREAD_NO_MEMORY;
            for (uint16_t i = 0; i < object->face_count; ++i)
                std::memcpy(list + 3 * i, c.colour + 1, 3);
            *c.list = list;
        }
    }
    // A value of 1 in properties[5] sets box display; 2 sets quick edges, but only for an object
    // whose type is not 0.
    if (object->properties[5] == 1)
        object->flags |= OBJ_BOX_DISPLAY;
    else if (object->properties[5] == 2 && object->type != 0)
        object->flags |= OBJ_QUICK_EDGES;
    return 0;
}

long CObjectReader::ReadState(long available, Object* object)
{
    // The state is made with an empty name and linked to the object at once; an STID chunk sets
    // its name and flags later.
    State* state = new_state("", 0);
    if (!state)
        return Fail(OBJREAD_NO_MEMORY);
    list_add_tail(&object->states, &state->node);
    bool has_id = false;
    long remaining = available;
    // Blocks are read in file order, and a later block of the same non-map kind replaces an
    // earlier one.
    while (remaining >= 8) {
        IffChunkHeader chunk;
        if (!iff_read_chunk_header(stream_, &chunk)) {
            SetIoError();
            return -1;
        }
        const long padded = long(iff_padded(chunk.length));
        remaining -= 8 + padded;
        if (remaining < 0)
            return Fail(OBJREAD_BAD_SIZE);
        const long end = std::ftell(stream_) + padded;
        if (chunk.id == ID_STID) {
            // STID is exactly 20 bytes: an 18-byte name and a flags word.
            if (chunk.length != 20)
                return Fail(OBJREAD_BAD_SIZE);
            const uint8_t* body = ReadBody(20);
            if (!body)
                return -1;
            read_name(state->name, body);
            // STATE_NEW is cleared from the flags read from the file.
            state->flags = uint16_t(get_be16(body + 18) & ~STATE_NEW);
            has_id = true;
        } else if (chunk.id == ID_STDT) {
            if (chunk.length < 4)
                return Fail(OBJREAD_BAD_SIZE);
            // Only the 4-byte block head is read through ReadBody; the block data is read straight
            // into the block below.
            const uint8_t* head = ReadBody(4);
            if (!head)
                return -1;
            const uint16_t kind = get_be16(head);
            // BLOCK_ADDED is cleared from the extra word read from the file.
            const uint16_t extra = uint16_t(get_be16(head + 2) & ~BLOCK_ADDED);
            const uint32_t length = chunk.length - 4;
            // In shape-only mode only frame, knot and size blocks are kept; other blocks are
            // skipped by SkipTo(end).
            const bool wanted =
                !shape_only_ || kind == KIND_FRAME || kind == KIND_KNOTS || kind == KIND_SIZE;
            if (wanted) {
                // Checked before the block can set a count from its size.
                uint32_t unit;
                // With no count yet known, the size must be a whole number of items no more than
                // MAX_COUNT. For example, a points block of 36 bytes holds 3 points; 37 bytes is
                // refused.
                if (block_count(kind, &unit) && object_count_for(object, kind) == 0 &&
                    (length % unit != 0 || length / unit > MAX_COUNT))
                    return Fail(OBJREAD_BAD_SIZE);
                if (kind == KIND_MAP_NAME && (length == 0 || length > MAX_CHUNK_STRING))
                    return Fail(OBJREAD_BAD_SIZE);
                // state_block_size gives the size this kind should have for the object; any
                // mismatch is refused.
                const int32_t size = state_block_size(object, kind, extra, length);
                if (size < 0 || uint32_t(size) != length)
                    return Fail(OBJREAD_BAD_SIZE);
                const long position = std::ftell(stream_);
                // Checked against the file size before the block takes memory for its data.
                if (position < 0 || uint64_t(position) + length > uint64_t(file_size_))
                    return Fail(OBJREAD_EOF);
                uint16_t stored_kind = kind;
                uint32_t stored_size = length;
                // Older brush and texture blocks are stored under the current kind with its block
                // size; the fields they lack get the defaults set below.
                if (kind == KIND_OLD_BRUSH) {
                    stored_kind = KIND_BRUSH;
                    stored_size = BRUSH_BLOCK_SIZE;
                } else if (kind == KIND_OLD_TEXTURE) {
                    stored_kind = KIND_TEXTURE;
                    stored_size = TEXTURE_BLOCK_SIZE;
                }
                StateBlock* block = new_state_block(stored_kind, stored_size, extra);
                if (!block)
                    return Fail(OBJREAD_NO_MEMORY);
                uint8_t* data = state_block_data(block);
                bool read_ok = true;
                // The data is read in pieces of at most IFF_PIECE bytes.
                for (uint32_t done = 0; done < length && read_ok;) {
                    const uint32_t piece =
                        length - done < IFF_PIECE ? length - done : uint32_t(IFF_PIECE);
                    read_ok = std::fread(data + done, 1, piece, stream_) == piece;
                    done += piece;
                }
                if (!read_ok) {
                    free_state_block(block);
                    SetIoError();
                    return -1;
                }
                if (kind == KIND_MAP_NAME)
                    data[length - 1] = '\0'; // the name always ends inside its block
                // The data is converted only after it has been read in full.
                state_block_convert(block, 1);
                if (kind == KIND_OLD_BRUSH) {
                    // Defaults for fields that older brush blocks lack: MIX 1.0, FROM 10.0 and TO
                    // 300.0; older textures get only MIX 1.0.
                    set_block_float(block, brush_block::MIX, 1.0);
                    set_block_float(block, brush_block::FROM, 10.0);
                    set_block_float(block, brush_block::TO, 300.0);
                } else if (kind == KIND_OLD_TEXTURE) {
                    set_block_float(block, texture_block::MIX, 1.0);
                }
                // A block replaces one of its kind; only brushes and textures
                // come in several pairs.
                if (!is_map_kind(stored_kind))
                    if (StateBlock* old = find_state_block(state, stored_kind)) {
                        list_remove(&old->node);
                        free_state_block(old);
                    }
                insert_state_block(state, block);
            }
        }
        if (!SkipTo(end))
            return -1;
    }
    // A state with no STID chunk is dropped along with all its blocks; a named state gets its mask
    // worked out from the blocks it holds.
    if (has_id) {
        state_fix_mask(state);
    } else {
        list_remove(&state->node);
        free_state(state);
    }
    // Bytes used: everything but a tail of fewer than 8 bytes.
    return available - remaining;
}

int load_object_file(const char* file_name, List* list, void* window, int shape_only)
{
    CObjectReader reader(file_name, window, shape_only);
    const int result = reader.Read();
    // Objects move to the caller's list only when the read succeeded; Close then frees whatever
    // the reader still holds.
    if (result)
        list_append_all(list, reader.Objects());
    reader.Close();
    return result;
}
