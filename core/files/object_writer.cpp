/*
 * Writes an object tree as an IFF FORM of type TDDD into a save stream that is opened from the
 * file name and committed only after everything is written. Write emits FORM and OBJ headers with
 * zero sizes. WriteObject then writes each object as a DESC, followed by its children and a
 * closing TOBJ, and the sizes are patched in afterwards. Each chunk writer returns the bytes it
 * wrote, header included, or 0 on failure, and add carries that 0 upward so that one failure
 * aborts the whole save. The chunk layouts match the newest forms that the reader's handlers
 * accept.
 */
#include "core/files/object_writer.h"

#include "core/model/forms_data.h"
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "core/files/object_file.h"
#include "core/model/state.h"
#include "core/model/state_convert.h"

#include <cstring>

// How the items of an array chunk are turned into their file form: the bytes
// an item takes in the file and in memory, and the conversion of one item.
struct ArrayCodec {
    // The size of one item in the file. WriteArrayChunk needs it to be no larger than IFF_PIECE,
    // or no whole item fits in a piece.
    uint32_t file_size;
    std::size_t memory_size;
    void (*encode)(uint8_t* out, const uint8_t* item, uint32_t file_size);
};

namespace {

void encode_vector(uint8_t* out, const uint8_t* item, uint32_t)
{
    Vector v;
    std::memcpy(&v, item, sizeof v);
    put_vector(out, v);
}

void encode_words(uint8_t* out, const uint8_t* item, uint32_t file_size)
{
    // Each 16-bit field in memory is written big-endian, in memory order. Edges give 2 words and
    // faces give 3, which matches their 4- and 6-byte file sizes.
    for (uint32_t i = 0; i < file_size; i += 2) {
        uint16_t word;
        std::memcpy(&word, item + i, 2);
        put_be16(out + i, word);
    }
}

void encode_bytes(uint8_t* out, const uint8_t* item, uint32_t file_size)
{
    std::memcpy(out, item, file_size);
}

void encode_knot(uint8_t* out, const uint8_t* item, uint32_t)
{
    Knot knot;
    std::memcpy(&knot, item, sizeof knot);
    put_knot(out, knot);
}

constexpr ArrayCodec POINTS{12, sizeof(Vector), encode_vector};
constexpr ArrayCodec EDGES{4, sizeof(Edge), encode_words};
constexpr ArrayCodec FACES{6, sizeof(Face), encode_words};
constexpr ArrayCodec KNOTS{KNOT_FILE_SIZE, sizeof(Knot), encode_knot};
constexpr ArrayCodec FLAG_BYTES{1, 1, encode_bytes};
constexpr ArrayCodec COLOURS{3, 3, encode_bytes};

bool any_edge_flag_kept(const Object* object)
{
    // The flags chunk is written only when some mark has a bit in 0xc0 set. Otherwise EFLG is left
    // out.
    for (int i = int(object->edge_count) - 1; i >= 0; --i)
        if (object->edge_marks[i] & 0xc0)
            return true;
    return false;
}

bool nonzero(float value)
{
    return value != 0.0f;
}

// Adds a chunk's size to a running body size; false once anything failed.
bool add(long& body, long size)
{
    // A successfully written chunk always counts at least its 8-byte header, so a size of 0 can
    // only mean a failure.
    if (size == 0)
        return false;
    body += size;
    return true;
}

} // namespace

CObjectWriter::CObjectWriter(const char* file_name, void* window, int flags)
    : file_name_(file_name), window_(window), flags_(flags)
{
}

int CObjectWriter::Open()
{
    stream_ = save_.open(file_name_);
    return stream_ != nullptr;
}

void CObjectWriter::ReportError(const char* format)
{
    // Without a window no message is shown. The format takes one %s, which is the file name or an
    // empty string.
    if (!window_)
        return;
    char text[1200];
    std::snprintf(text, sizeof text, format, file_name_ ? file_name_ : "");
    report_message(text, {}, ICON_ERROR, window_);
}

void CObjectWriter::Fail()
{
    // The save is discarded before the message is shown, so a failed write leaves no partial file
    // committed.
    Abort();
    ReportError("Error writing object file - %s");
}

void CObjectWriter::Abort()
{
    save_.abort();
    stream_ = nullptr;
}

int CObjectWriter::Write(Object* object)
{
    if (!Open()) {
        ReportError("Can't create output file - %s");
        return 0;
    }
    // Both headers are written with placeholder sizes. The 4 is the TDDD type id, which is the
    // only content known at this point.
    if (!iff_write_form_header(stream_, ID_TDDD, 4) ||
        !iff_write_chunk_header(stream_, ID_OBJ, 0)) {
        Fail();
        return 0;
    }
    const long n = WriteObject(object);
    const long chunk = n == 0 ? 0 : iff_patch_chunk_header(stream_, ID_OBJ, uint32_t(n));
    // After OBJ's size is patched, the FORM header at offset 0 is rewritten with the OBJ chunk
    // plus the 4-byte type id. The stream is then returned to the end.
    if (chunk == 0 || std::fseek(stream_, 0, SEEK_SET) != 0 ||
        !iff_write_chunk_header(stream_, IFF_FORM, uint32_t(chunk + 4)) ||
        std::fseek(stream_, 0, SEEK_END) != 0) {
        Fail();
        return 0;
    }
    // The stream is dropped before commit, so nothing writes to it afterwards.
    stream_ = nullptr;
    if (!save_.commit()) {
        ReportError("Error writing object file - %s");
        return 0;
    }
    return 1;
}

long CObjectWriter::WriteObject(const Object* object)
{
    long total = 0;
    if (!add(total, WriteDesc(object)))
        return 0;
    // The list ends at its tail node, whose next is null, so every child is visited in list order
    // and written depth-first.
    for (const Node* node = object->children.head; node->next; node = node->next)
        if (!add(total, WriteObject(reinterpret_cast<const Object*>(node))))
            return 0;
    if (!add(total, iff_write_chunk_header(stream_, ID_TOBJ, 0)))
        return 0;
    return total;
}

// A chunk whose fixed part is followed by a counted string: the length counts
// the string's length byte and text, and the string's own pad byte serves as
// the chunk's pad byte.
long CObjectWriter::WriteStringChunk(uint32_t id, const uint8_t* data, uint32_t length,
                                     const char* text)
{
    // Example: with no fixed part and the text "ab", the chunk length is 0 + 1 + 2 = 3. That odd
    // length leaves the string's own trailing pad byte as the chunk's pad. Text is capped at 255
    // bytes because the length byte holds the count.
    const uint32_t string = iff_string_size(text);
    const uint32_t counted =
        length + 1 + uint32_t(text ? std::min<std::size_t>(std::strlen(text), 255) : 0);
    if (!iff_write_chunk_header(stream_, id, counted) || !iff_write_bytes(stream_, data, length) ||
        iff_write_string(stream_, text) == 0)
        return 0;
    return long(8 + length + string);
}

long CObjectWriter::WriteArrayChunk(uint32_t id, uint16_t count, const void* items,
                                    const ArrayCodec& codec)
{
    // Example: COLOURS with 5 faces gives a body of 2 + 15 = 17, which is odd, so one pad byte
    // follows the items.
    const uint32_t body = 2 + uint32_t(count) * codec.file_size;
    const long size = iff_write_chunk_header(stream_, id, body);
    // The scratch buffer first holds the count word, then each batch of encoded items, so large
    // arrays are written in pieces of at most IFF_PIECE bytes.
    uint8_t scratch[IFF_PIECE];
    put_be16(scratch, count);
    if (size == 0 || !iff_write_bytes(stream_, scratch, 2))
        return 0;
    const uint32_t per_piece = uint32_t(IFF_PIECE / codec.file_size);
    const uint8_t* source = static_cast<const uint8_t*>(items);
    for (uint32_t done = 0; done < count;) {
        const uint32_t piece = count - done < per_piece ? count - done : per_piece;
        for (uint32_t i = 0; i < piece; ++i)
            codec.encode(scratch + i * codec.file_size, source + codec.memory_size * (done + i),
                         codec.file_size);
        if (!iff_write_bytes(stream_, scratch, std::size_t(piece) * codec.file_size))
            return 0;
        done += piece;
    }
    if ((body & 1) && std::fputc(0, stream_) == EOF)
        return 0;
    return size;
}

long CObjectWriter::WriteForms(const FormsData* forms)
{
    const uint32_t m = uint32_t(forms_point_total(forms));
    // This is the same total that the reader requires for FOR2: the header, 12 bytes for each of
    // the m points, and 2 bytes for each key slice.
    const uint32_t body = FORMS_HEADER_SIZE + 12 * m + 2u * forms->key_count;
    const long size = iff_write_chunk_header(stream_, ID_FOR2, body);
    if (size == 0)
        return 0;
    uint8_t header[FORMS_HEADER_SIZE];
    put_be16(header, forms->point_count);
    put_be16(header + 2, forms->slice_count);
    put_be16(header + 4, forms->flags);
    put_be16(header + 6, forms->key_count);
    put_axes(header + 8, forms->orientation);
    put_vector(header + 44, forms->offset);
    if (!iff_write_bytes(stream_, header, sizeof header))
        return 0;
    uint8_t scratch[IFF_PIECE];
    const uint32_t per_piece = uint32_t(IFF_PIECE / 12);
    for (uint32_t done = 0; done < m;) {
        const uint32_t piece = m - done < per_piece ? m - done : per_piece;
        for (uint32_t i = 0; i < piece; ++i)
            put_vector(scratch + 12 * i, forms->points[done + i]);
        if (!iff_write_bytes(stream_, scratch, 12 * std::size_t(piece)))
            return 0;
        done += piece;
    }
    for (uint32_t i = 0; i < forms->key_count; ++i) {
        uint8_t word[2];
        put_be16(word, forms->key_slices[i]);
        if (!iff_write_bytes(stream_, word, 2))
            return 0;
    }
    return size;
}

long CObjectWriter::WriteStates(const State* state)
{
    if (!iff_write_chunk_header(stream_, ID_STND, 0))
        return 0;
    long body = 0;
    uint8_t id[20];
    std::memcpy(id, state->name, NAME_SIZE);
    // The 20-byte STID body is the 18-byte name followed by the flags word with STATE_NEW cleared.
    put_be16(id + 18, state->flags & uint16_t(~STATE_NEW));
    if (!add(body, iff_write_chunk(stream_, ID_STID, id, sizeof id)))
        return 0;
    for (const Node* node = state->blocks.head; node->next; node = node->next) {
        // The block is converted in a copy, so the state in memory never
        // changes (a round trip through fixed point would round its floats).
        StateBlock* copy = copy_state_block(reinterpret_cast<const StateBlock*>(node));
        if (!copy)
            return 0;
        // Each STDT body is the kind and extra words followed by the converted block, so its
        // length is size + 4. A pad byte is needed exactly when size is odd.
        state_block_convert(copy, 0);
        const uint32_t size = state_block_size_of(copy);
        uint8_t words[4];
        put_be16(words, copy->kind);
        put_be16(words + 2, copy->extra & uint16_t(~BLOCK_ADDED));
        const long chunk = iff_write_chunk_header(stream_, ID_STDT, size + 4);
        const bool ok = chunk != 0 && iff_write_bytes(stream_, words, 4) &&
                        iff_write_bytes(stream_, state_block_data(copy), size) &&
                        ((size & 1) == 0 || std::fputc(0, stream_) != EOF);
        free_state_block(copy);
        if (!ok || !add(body, chunk))
            return 0;
    }
    // STND's size is patched with the sum of its sub-chunks, and the patched chunk's size is
    // returned to the caller.
    return iff_patch_chunk_header(stream_, ID_STND, uint32_t(body));
}

long CObjectWriter::WriteDesc(const Object* object)
{
    const uint16_t shape = object_shape(object);
    const bool paths_only = flags_ & OBJWRITE_PATHS_ONLY;
    // Points, edges and faces are written only for plain shapes, outside paths-only mode, and when
    // there is no forms block or forms are being written as a mesh.
    const bool geometry = shape == SHAPE_PLAIN && !paths_only &&
                          (!object->forms || (flags_ & OBJWRITE_FORMS_AS_MESH));
    // Per-face lists are written only when all three are present, so the file carries either all
    // of CLST, RLST and TLST or none of them.
    const bool per_face = object->face_count > 0 && shape == SHAPE_PLAIN && !paths_only &&
                          object->face_colors && object->face_reflects && object->face_filters;
    // Knots are written in paths-only mode, or otherwise when bit 1 of the first knot's flags is
    // clear.
    const bool path =
        object->knot_count > 0 && object->knots && (paths_only || !(object->knots[0].flags & 1));

    if (!iff_write_chunk_header(stream_, ID_DESC, 0))
        return 0;
    long body = 0;
    // One scratch buffer holds the fixed body of every small chunk written below, one chunk at a
    // time.
    uint8_t b[TEXTURE_BODY_SIZE];

    if (!add(body, iff_write_chunk(stream_, ID_NAME, object->name, NAME_SIZE)))
        return 0;
    put_be16(b, shape);
    put_be16(b + 2, object->lamp);
    if (!add(body, iff_write_chunk(stream_, ID_SHP2, b, 4)))
        return 0;
    put_vector(b, object->frame.origin);
    if (!add(body, iff_write_chunk(stream_, ID_POSI, b, 12)))
        return 0;
    put_axes(b, object->frame.axes);
    if (!add(body, iff_write_chunk(stream_, ID_AXIS, b, 36)))
        return 0;
    put_vector(b, object->size);
    if (!add(body, iff_write_chunk(stream_, ID_SIZE, b, 12)))
        return 0;
    if (!(flags_ & OBJWRITE_NO_KEY_CELLS))
        for (const Node* node = object->key_cells.head; node->next; node = node->next) {
            const KeyCell* cell = reinterpret_cast<const KeyCell*>(node);
            put_be32(b, cell->id);
            put_vector(b + 4, cell->frame.origin);
            put_axes(b + 16, cell->frame.axes);
            put_vector(b + 52, cell->size);
            if (!add(body, iff_write_chunk(stream_, ID_ANID, b, 64)))
                return 0;
        }
    for (const Node* node = object->states.head; node->next; node = node->next)
        if (!add(body, WriteStates(reinterpret_cast<const State*>(node))))
            return 0;
    if (path && !add(body, WriteArrayChunk(ID_PTH2, object->knot_count, object->knots, KNOTS)))
        return 0;
    put_vector(b, object->bbox_min);
    put_vector(b + 12, object->bbox_max);
    if (!add(body, iff_write_chunk(stream_, ID_BBOX, b, 24)))
        return 0;
    if (geometry) {
        if (object->point_count > 0 && object->points &&
            !add(body, WriteArrayChunk(ID_PNTS, object->point_count, object->points, POINTS)))
            return 0;
        if (object->edge_count > 0 && object->edges &&
            !add(body, WriteArrayChunk(ID_EDGE, object->edge_count, object->edges, EDGES)))
            return 0;
    }
    if (object->edge_count > 0 && shape == SHAPE_PLAIN && !paths_only && object->edge_marks &&
        any_edge_flag_kept(object) &&
        !add(body, WriteArrayChunk(ID_EFLG, object->edge_count, object->edge_marks, FLAG_BYTES)))
        return 0;
    if (geometry && object->face_count > 0 && object->faces &&
        !add(body, WriteArrayChunk(ID_FACE, object->face_count, object->faces, FACES)))
        return 0;
    if (object->particle_kind != 0) {
        put_be16(b, object->particle_kind);
        put_be16(b + 2, object->particle_option);
        put_fract(b + 4, object->particle_size);
        if (!add(body, iff_write_chunk(stream_, ID_PAR2, b, 8)))
            return 0;
        if (object->particle_file && object->particle_file[0] &&
            !add(body, WriteStringChunk(ID_PTFN, b, 0, object->particle_file)))
            return 0;
    }
    for (const Node* node = object->subgroups.head; node->next; node = node->next) {
        const Subgroup* group = reinterpret_cast<const Subgroup*>(node);
        // Count and name, then the face numbers in pieces, then the tail.
        const uint32_t fixed = 28 + 2u * group->face_count;
        const uint32_t counted =
            group->text ? fixed + 1 + uint32_t(std::min<std::size_t>(std::strlen(group->text), 255))
                        : fixed;
        const long size = iff_write_chunk_header(stream_, ID_FGR3, counted);
        put_be16(b, group->face_count);
        std::memcpy(b + 2, group->name, NAME_SIZE);
        if (size == 0 || !iff_write_bytes(stream_, b, 20))
            return 0;
        uint8_t scratch[IFF_PIECE];
        const uint32_t per_piece = uint32_t(IFF_PIECE / 2);
        for (uint32_t done = 0; done < group->face_count;) {
            const uint32_t piece =
                group->face_count - done < per_piece ? group->face_count - done : per_piece;
            for (uint32_t i = 0; i < piece; ++i)
                put_be16(scratch + 2 * i, group->faces[done + i]);
            if (!iff_write_bytes(stream_, scratch, 2 * std::size_t(piece)))
                return 0;
            done += piece;
        }
        put_be16(b, group->words[0]);
        put_be16(b + 2, group->words[1]);
        put_fract(b + 4, group->value);
        if (!iff_write_bytes(stream_, b, 8))
            return 0;
        if (group->text && iff_write_string(stream_, group->text) == 0)
            return 0;
        if (!add(body, size))
            return 0;
    }
    if (object->bone_subgroup1[0] &&
        !add(body, iff_write_chunk(stream_, ID_BBSG, object->bone_subgroup1, NAME_SIZE)))
        return 0;
    if (object->bone_subgroup2[0] &&
        !add(body, iff_write_chunk(stream_, ID_SBSG, object->bone_subgroup2, NAME_SIZE)))
        return 0;
    if (object->forms && !(flags_ & OBJWRITE_FORMS_AS_MESH) &&
        !add(body, WriteForms(object->forms)))
        return 0;
    // Intensity is written only for objects with a nonzero lamp value, and always in the
    // three-component INT1 form.
    if (object->lamp != 0) {
        put_vector(b, object->intensity);
        if (!add(body, iff_write_chunk(stream_, ID_INT1, b, 12)))
            return 0;
    }
    if (nonzero(object->fog_length)) {
        put_fract(b, object->fog_length);
        if (!add(body, iff_write_chunk(stream_, ID_FOGL, b, 4)))
            return 0;
    }
    if (!add(body, iff_write_chunk(stream_, ID_COLR, object->color, 4)) ||
        !add(body, iff_write_chunk(stream_, ID_REFL, object->reflect, 4)) ||
        !add(body, iff_write_chunk(stream_, ID_TRAN, object->filter, 4)) ||
        !add(body, iff_write_chunk(stream_, ID_SPC1, object->specular, 4)))
        return 0;
    for (const Node* node = object->maps.head; node->next; node = node->next) {
        const MapEntry* map = reinterpret_cast<const MapEntry*>(node);
        long size;
        // A nonzero kind marks a brush. Brushes are always written as BRS5 and textures as TXT4,
        // each followed by its file name as a counted string.
        if (map->kind) {
            put_brush(b, *map);
            size = WriteStringChunk(ID_BRS5, b, BRUSH_BODY_SIZE, map->name);
        } else {
            put_texture(b, *map);
            size = WriteStringChunk(ID_TXT4, b, TEXTURE_BODY_SIZE, map->name);
        }
        if (!add(body, size))
            return 0;
    }
    if (per_face) {
        if (!add(body,
                 WriteArrayChunk(ID_CLST, object->face_count, object->face_colors, COLOURS)) ||
            !add(body,
                 WriteArrayChunk(ID_RLST, object->face_count, object->face_reflects, COLOURS)) ||
            !add(body, WriteArrayChunk(ID_TLST, object->face_count, object->face_filters, COLOURS)))
            return 0;
    }
    // All 8 property bytes are written as PRP2, the form the reader copies whole.
    if (!add(body, iff_write_chunk(stream_, ID_PRP2, object->properties, 8)))
        return 0;
    if (object->blob) {
        put_fract(b, object->blob->strength);
        put_fract(b + 4, object->blob->factor);
        put_be16(b + 8, object->blob->density);
        if (!add(body, iff_write_chunk(stream_, ID_BLB2, b, 10)))
            return 0;
    }
    if (object->joint_count != 0) {
        put_be16(b, object->joint_count);
        for (int i = 0; i < 4; ++i)
            put_fract(b + 2 + 4 * i, object->joint_values[i]);
        if (!add(body, iff_write_chunk(stream_, ID_JRNT, b, 18)))
            return 0;
    }
    return iff_patch_chunk_header(stream_, ID_DESC, uint32_t(body));
}

int save_object_file(const char* file_name, Object* object, void* window, int flags)
{
    CObjectWriter writer(file_name, window, flags);
    const int result = writer.Write(object);
    // Abort runs after every Write, whether it succeeded or failed, so a save that was never
    // committed is discarded.
    writer.Abort();
    return result;
}
