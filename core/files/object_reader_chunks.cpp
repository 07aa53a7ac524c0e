// The sub-chunks of an object's DESC chunk: one handler per id, each given
// the whole body of its chunk, and the table the reader walks.
#include "core/files/object_reader_chunks.h"

#include "core/files/object_file.h"
#include "core/files/object_reader.h"
#include "core/kernel/memory.h"
#include "core/model/forms_data.h"
#include "core/model/forms_layout.h"
#include "core/model/forms_mesh.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"

#include <cctype>
#include <cstring>

namespace {

// --- Sub-chunk handlers -----------------------------------------------------
// Each gets the whole body of its chunk, already checked against the chunk's
// length rule where the rule is a fixed size, and returns 0 or an error code.

void upcase_field(char* field)
{
    // Stops at NAME_SIZE or at the first NUL, whichever comes first, so a field that fills all
    // NAME_SIZE bytes with no terminator is still walked in bounds. Casting to uint8_t keeps
    // std::toupper's argument non-negative for bytes above 0x7f.
    for (int i = 0; i < NAME_SIZE && field[i]; ++i)
        field[i] = char(std::toupper(uint8_t(field[i])));
}

void orthonormalize(Axes* axes)
{
    axes_orthonormalize(&axes->Z, &axes->X, &axes->Y);
}

// Replaces an array the object holds with a new one of count items; the old
// one (a chunk met twice) is freed.
template <typename T> T* replace_array(T*& slot, std::size_t count)
{
    // The new array is allocated before the old one is freed, so a failed allocation leaves the
    // object with its previous array and its previous count, and the two still agree.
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
    // Shorter than the count word itself means there is no count. The length excludes the pad
    // byte, so PNTS (12-byte items) with n = 3 must have a length of exactly 2 + 36 = 38. With n
    // capped at FILE_MAX_COUNT, the product cannot overflow 32 bits.
    if (length < 2)
        return OBJREAD_BAD_SIZE;
    const uint16_t n = get_be16(body);
    if (n > FILE_MAX_COUNT || length != 2 + uint32_t(n) * item)
        return OBJREAD_BAD_SIZE;
    *count = n;
    return 0;
}

// A count a chunk brings must agree with a count the object already has.
bool count_agrees(uint16_t current, uint16_t n)
{
    // A zero count means the object has no array of that kind yet, so any count is accepted.
    // Otherwise a second chunk must bring the same count as the arrays already read.
    return current == 0 || current == n;
}

int do_name(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // NAME's rule fixes the body at 18 bytes, and the name field is read from there and
    // upper-cased in place.
    get_name_field(object->name, body);
    upcase_field(object->name);
    return 0;
}

// The path bits already set by a path chunk read before the shape stay.
void set_type(Object* object, uint16_t word)
{
    // For example, if an earlier PTH2 set TYPE_PATH and the shape word is 0, the type stays
    // TYPE_PATH instead of being cleared.
    object->type = uint16_t(word | (object->type & (TYPE_PATH | TYPE_CLOSED_PATH)));
}

int do_shape(Object* object, const uint8_t* body, uint32_t, IffId)
{
    set_type(object, get_be16(body));
    object->lamp = get_be16(body + 2);
    return 0;
}

int do_old_shape(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // The lamp value is saved before it is overwritten, because its 0x8000 bit decides
    // properties[0] below. Worked example: old = 0x0A sets lamp = 1 (from 0x02), then 0x21, then
    // the 0x08 branch gives (0x21 & ~1) | 0x06 = 0x26; the 0x10 bit is looked at only when 0x08 is
    // clear.
    const uint16_t before = object->lamp;
    set_type(object, get_be16(body));
    const uint16_t old = get_be16(body + 2);
    uint16_t lamp = 0;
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
    if (before & 0x8000)
        object->properties[0] = 0xff;
    return 0;
}

int do_position(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // POSI's rule fixes the body at 12 bytes, which is exactly one vector.
    object->frame.origin = get_vector(body);
    return 0;
}

int do_axes(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // The axes read from the file are orthonormalized here, as are those of key cells and maps,
    // before anything uses them.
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
    // The 64 bytes of ANID are a 4-byte id, a 12-byte origin at 4, 36 bytes of axes at 16 and a
    // 12-byte size at 52. Each ANID appends a new cell, so every cell is kept, in file order.
    KeyCell* cell = static_cast<KeyCell*>(mem_alloc(sizeof(KeyCell), MEMF_CLEAR));
    if (!cell)
        return OBJREAD_NO_MEMORY;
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
    // PTHD knots use the older file size, and their links and flags are rebuilt below. PTH2 knots
    // keep what get_knot read. A count of zero returns before anything changes, so knots read
    // earlier stay.
    const bool old = id == ID_PTHD;
    uint16_t n;
    if (int error = array_count(body, length, old ? OLD_KNOT_FILE_SIZE : KNOT_FILE_SIZE, &n))
        return error;
    if (n == 0)
        return 0;
    Knot* knots = replace_array(object->knots, n);
    if (!knots)
        return OBJREAD_NO_MEMORY;
    object->knot_count = n;
    const uint32_t size = old ? OLD_KNOT_FILE_SIZE : KNOT_FILE_SIZE;
    for (uint16_t i = 0; i < n; ++i) {
        std::memset(&knots[i], 0, sizeof(Knot));
        get_knot(&knots[i], body + 2 + size * i, !old);
    }
    // TYPE_PATH is set here and is kept by set_type if a shape chunk comes later.
    object->type |= TYPE_PATH;
    if (!old) {
        // A closed path links its first knot to a previous one.
        if (knots[0].flags & 0x02)
            object->type |= TYPE_CLOSED_PATH;
        return 0;
    }
    // Old knots are chained in order: for n = 3, next becomes 1, 2, 0 (after the wrap below) and
    // prev becomes 0xFFFF, 0, 1, with knot 0's prev always replaced afterwards.
    for (uint16_t i = 0; i < n; ++i) {
        knots[i].prev = uint16_t(i - 1);
        knots[i].next = uint16_t(i + 1);
        knots[i].flags = 6;
    }
    Knot& first = knots[0];
    Knot& last = knots[n - 1];
    last.next = 0;
    // A zero second length on the last knot marks an open path. Then the last knot loses flag 4,
    // the first loses flag 2, and the first's prev points to itself. Otherwise the first's prev is
    // the last knot and the path is closed.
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
    object->bbox_min = get_vector(body);
    object->bbox_max = get_vector(body + 12);
    return 0;
}

// The count is checked against any earlier face-independent point count before allocating, so a
// mismatch allocates nothing.
int do_points(Object* object, const uint8_t* body, uint32_t length, IffId)
{
    uint16_t n;
    if (int error = array_count(body, length, 12, &n))
        return error;
    if (!count_agrees(object->point_count, n))
        return OBJREAD_BAD_SIZE;
    if (n == 0)
        return 0;
    Vector* points = replace_array(object->points, n);
    if (!points)
        return OBJREAD_NO_MEMORY;
    object->point_count = n;
    for (uint16_t i = 0; i < n; ++i)
        points[i] = get_vector(body + 2 + 12 * i);
    return 0;
}

// Unlike the other arrays, the edge count may change here unless edge flags already exist. EFLG in
// turn checks its count against the count set here.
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
    Edge* edges = replace_array(object->edges, n);
    if (!edges)
        return OBJREAD_NO_MEMORY;
    object->edge_count = n;
    for (uint16_t i = 0; i < n; ++i) {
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
    if (!count_agrees(object->edge_count, n))
        return OBJREAD_BAD_SIZE;
    if (n == 0)
        return 0;
    uint8_t* marks = replace_array(object->edge_marks, n);
    if (!marks)
        return OBJREAD_NO_MEMORY;
    object->edge_count = n;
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

// CLST, RLST and TLST share one layout of 3 bytes per face, and the id picks which of the three
// per-face lists is replaced. For example, n = 4 needs a length of 14 and copies 12 bytes.
int do_face_list(Object* object, const uint8_t* body, uint32_t length, IffId id)
{
    uint16_t n;
    if (int error = array_count(body, length, 3, &n))
        return error;
    if (!count_agrees(object->face_count, n))
        return OBJREAD_BAD_SIZE;
    if (n == 0)
        return 0;
    uint8_t*& slot = id == ID_CLST   ? object->face_colors
                     : id == ID_RLST ? object->face_reflects
                                     : object->face_filters;
    uint8_t* list = replace_array(slot, 3 * std::size_t(n));
    if (!list)
        return OBJREAD_NO_MEMORY;
    object->face_count = n;
    std::memcpy(list, body + 2, 3 * std::size_t(n));
    return 0;
}

int do_particles(Object* object, const uint8_t* body, uint32_t, IffId id)
{
    // PAR2 (8 bytes) carries an option word that PART (6 bytes) lacks. A PART chunk leaves
    // particle_option as it was.
    object->particle_kind = get_be16(body);
    if (id == ID_PAR2) {
        object->particle_option = get_be16(body + 2);
        object->particle_size = get_fract(body + 4);
    } else {
        object->particle_size = get_fract(body + 2);
    }
    return 0;
}

// The counted string that ends a chunk: its padded size must be the rest of
// the chunk, padded. The chunk's length counts the length byte and the text,
// and may count the string's pad byte as well. An empty rest is no string.
int chunk_string(const uint8_t* rest, uint32_t rest_length, const char** text, char* buffer)
{
    *text = nullptr;
    // The bounds keep the copy inside the caller's MAX_CHUNK_STRING buffer: rest_length is at most
    // MAX_CHUNK_STRING and n + 1 is at most rest_length, so n is below MAX_CHUNK_STRING and
    // buffer[n] is in range. Example: n = 2 gives (4 & ~1) = 4, which matches a rest of 3 (no pad
    // counted) or 4 (pad counted), since both pad to 4.
    if (rest_length == 0)
        return 0;
    const uint32_t n = rest[0];
    if (rest_length > MAX_CHUNK_STRING || n + 1 > rest_length ||
        ((n + 2) & ~1u) != iff_padded(rest_length))
        return OBJREAD_BAD_SIZE;
    std::memcpy(buffer, rest + 1, n);
    buffer[n] = '\0';
    *text = buffer;
    return 0;
}

int do_particle_file(Object* object, const uint8_t* body, uint32_t length, IffId)
{
    // A length of at least 1 means chunk_string never returns a null text here, so str_dup always
    // gets a string.
    if (length < 1 || length > MAX_CHUNK_STRING)
        return OBJREAD_BAD_SIZE;
    char buffer[MAX_CHUNK_STRING];
    const char* text;
    if (int error = chunk_string(body, length, &text, buffer))
        return error;
    char* copy = str_dup(text);
    if (!copy)
        return OBJREAD_NO_MEMORY;
    str_free(object->particle_file);
    object->particle_file = copy;
    return 0;
}

// A subgroup: the face count n, the 18-byte name, the n face numbers, then
// (by version) the subgroup words and value, then an optional string.
int do_subgroup(Object* object, const uint8_t* body, uint32_t length, IffId id)
{
    // Twenty bytes are the count word and the 18-byte name. For example, FGR3 with n = 5 has a
    // fixed part of 20 + 10 + 8 = 38, and any bytes after that must form exactly one counted
    // string. FGRP has no tail words.
    if (length < 20)
        return OBJREAD_BAD_SIZE;
    const uint16_t n = get_be16(body);
    const uint32_t tail = id == ID_FGR3 ? 8 : id == ID_FGR2 ? 6 : 0;
    const uint32_t fixed = 20 + 2u * n + tail;
    // The face total is only checked once a face count is known. Subgroups read before FACE are
    // limited only by FILE_MAX_COUNT and the chunk length.
    if (n > FILE_MAX_COUNT || length < fixed || (object->face_count != 0 && n > object->face_count))
        return OBJREAD_BAD_SIZE;
    char buffer[MAX_CHUNK_STRING];
    const char* text;
    // The string is parsed before the subgroup is created, so a bad length allocates nothing.
    // After creation, every failure frees the subgroup before returning.
    if (int error = chunk_string(body + fixed, length - fixed, &text, buffer))
        return error;
    char name[NAME_SIZE];
    get_name_field(name, body + 2);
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
    // The tail words begin right after the n face numbers, at the same offset that fixed was
    // computed from.
    const uint8_t* words = body + 20 + 2 * n;
    if (id == ID_FGR3) {
        group->words[0] = get_be16(words);
        group->words[1] = get_be16(words + 2);
        group->value = get_fract(words + 4);
    } else if (id == ID_FGR2) {
        group->words[0] = get_be16(words);
        group->value = get_fract(words + 2);
    }
    if (text && !(group->text = str_dup(text))) {
        free_subgroup(group);
        return OBJREAD_NO_MEMORY;
    }
    list_add_tail(&object->subgroups, &group->node);
    return 0;
}

int do_bones(Object* object, const uint8_t* body, uint32_t, IffId id)
{
    char* field = id == ID_BBSG ? object->bone_subgroup1 : object->bone_subgroup2;
    get_name_field(field, body);
    upcase_field(field);
    return 0;
}

// The forms block of FOR2 (or, converted, of the older FORD).
int do_forms(Object* object, const uint8_t* body, uint32_t length, IffId id)
{
    // The header must be present before P, S, flags and K can be read from it.
    if (length < FORMS_HEADER_SIZE)
        return OBJREAD_BAD_SIZE;
    const bool old = id == ID_FORD;
    const uint16_t P = get_be16(body);
    const uint16_t S = get_be16(body + 2);
    // Older blocks always carry four former lines, so they are of the type
    // with two former views, and have one key section at slice 0.
    const uint16_t flags =
        old ? uint16_t(get_be16(body + 4) & ~FORMS_TYPE_MASK) : get_be16(body + 4);
    const uint16_t K = old ? 1 : get_be16(body + 6);
    // The sizes are computed in 64 bits so that large counts cannot wrap around and match a small
    // length. Example of a newer block: P = 8, K = 2 and 12 former points give m = 28, so the
    // length must be FORMS_HEADER_SIZE + 336 + 4.
    const uint64_t formers = uint64_t(forms_formers_per_slice(flags)) * S;
    const uint64_t m = uint64_t(P) * K + formers;
    const uint64_t expected = FORMS_HEADER_SIZE + 12 * m + (old ? 0 : 2u * uint64_t(K));
    if (expected != length)
        return OBJREAD_BAD_SIZE;
    // The block must give a mesh, and the mesh and the Forms editor's edit
    // object must stay within the counts an object holds.
    FormsMeshCounts counts;
    if (!forms_mesh_counts(P, S, flags, K, &counts) || K > S ||
        !forms_within_limits(P, S, flags, K))
        return OBJREAD_BAD_FORMAT;
    FormsData* forms = new_forms_data(P, S, flags, K);
    if (!forms)
        return OBJREAD_NO_MEMORY;
    forms->orientation = get_axes(body + 8);
    forms->offset = get_vector(body + 44);
    const uint8_t* points = body + FORMS_HEADER_SIZE;
    // Example: with P = 4 and 6 former points, file points 4 to 9 become points 0 to 5, and file
    // points 0 to 3 become points 6 to 9.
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
        // Key slices rise strictly within the slices: the blend between two
        // keys divides by their distance.
        if (!forms_key_slices_valid(forms->key_slices, K, S)) {
            free_forms_block(forms);
            return OBJREAD_BAD_FORMAT;
        }
    }
    // The object's old forms block is freed only after the new one is fully read and checked, so a
    // failure leaves the old block in place.
    free_forms_data(object);
    object->forms = forms;
    return 0;
}

int do_intensity(Object* object, const uint8_t* body, uint32_t, IffId id)
{
    if (id == ID_INT1) {
        // INT1 brings three components. INTS brings one fraction, which is copied into all three.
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
    // SPC1 is the only other id routed to this handler, so it takes the last branch. All four ids
    // copy 4 bytes.
    uint8_t* colour = id == ID_COLR   ? object->color
                      : id == ID_REFL ? object->reflect
                      : id == ID_TRAN ? object->filter
                                      : object->specular;
    std::memcpy(colour, body, 4);
    return 0;
}

int do_old_specular(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // SPEC's first byte goes to specular[1..3], leaving specular[0] unchanged, and its second byte
    // goes to properties[1].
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
    static const Version versions[] = {
        {ID_BRS1, 64, true},   {ID_BRS2, 68, true},   {ID_BRS3, 86, true},
        {ID_BRS4, 104, true},  {ID_BRS5, 134, true},  {ID_TXT1, 142, false},
        {ID_TXT2, 160, false}, {ID_TXT3, 178, false}, {ID_TXT4, 200, false},
    };
    // The ids in the table are distinct, so at most one entry matches. An id without an entry, or
    // a body shorter than its fixed part, is a size error.
    const Version* version = nullptr;
    for (const Version& v : versions)
        if (v.id == id)
            version = &v;
    if (!version || length < version->fixed)
        return OBJREAD_BAD_SIZE;
    char buffer[MAX_CHUNK_STRING + 4];
    const char* text;
    // Whatever follows the fixed part is the map's file name as a counted string. When the rest is
    // empty, text stays null.
    if (int error = chunk_string(body + version->fixed, length - version->fixed, &text, buffer))
        return error;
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
    // An empty label is given a default name that depends on the map kind.
    if (!label[0])
        set_name_field(label, version->brush ? "<brush>" : "<texture>");
    map->name = str_dup(text);
    if (!map->name) {
        free_map(map);
        return OBJREAD_NO_MEMORY;
    }
    list_add_tail(&object->maps, &map->node);
    return 0;
}

int do_properties(Object* object, const uint8_t* body, uint32_t, IffId id)
{
    // PRP2 replaces all 8 bytes. PRP1 replaces bytes 1 to 7 and leaves properties[0], which SHAP
    // or PRP0 may have set.
    if (id == ID_PRP2) {
        std::memcpy(object->properties, body, 8);
        return 0;
    }
    if (id == ID_PRP1) {
        std::memcpy(object->properties + 1, body + 1, 7);
        return 0;
    }
    // PRP0: six older bytes.
    uint8_t* p = object->properties;
    // PRP0's six bytes are scattered into the newer layout. Byte 0 is unused, byte 3 is inverted
    // into p[6], and a nonzero byte 2 only ever sets p[0] and never clears it.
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
    // Kind 4 carries its value in the second byte. Any other kind is scaled: kind 2 gives (200 +
    // 1) / 3 = 67.
    object->properties[4] = body[0] == 4 ? body[1] : uint8_t((body[0] * 100 + 1) / 3);
    return 0;
}

// BLB2 and its older form BLOB have the same layout: both are converted from
// fixed point.
int do_blob(Object* object, const uint8_t* body, uint32_t, IffId)
{
    // An existing blob record is reused, so BLOB followed by BLB2 keeps one record holding the
    // later values.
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
    // The 18 bytes are the count word and four 4-byte fractions.
    object->joint_count = get_be16(body);
    for (int i = 0; i < 4; ++i)
        object->joint_values[i] = get_fract(body + 2 + 4 * i);
    return 0;
}

} // namespace

// Each entry holds an id, its fixed body size (0 when the handler checks the length), whether
// shape-only reading applies it, its mark, and its handler. SHP2 and SHAP share MARK_SHAPE, so
// either one completes that mark.
static const ObjectChunkRule RULES[] = {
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

// A linear scan that returns the first entry with a matching id. Every id appears once, so the
// order affects only speed.
const ObjectChunkRule* find_object_chunk(IffId id)
{
    for (const ObjectChunkRule& rule : RULES)
        if (rule.id == id)
            return &rule;
    return nullptr;
}
