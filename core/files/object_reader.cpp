/*
 * Reads a TDDD object file into a list of object trees. Read checks the FORM header and, for each
 * OBJ chunk, calls ReadObject. ReadObject reads one DESC through ReadDesc and then recurses for
 * the children until a non-DESC chunk (normally TOBJ) ends the level. ReadDesc sends STND chunks
 * to ReadState and other sub-chunks to the handler of their rule; FinishDesc then completes the
 * arrays that a file may leave out. All reads share one growing body buffer, the error_ code and
 * the file size used for bounds checks. A failure closes the stream, frees the trees read so far
 * and reports error_ once.
 */
#include "core/files/object_reader.h"

#include "core/model/forms_data.h"
#include "core/model/forms_mesh.h"
#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "core/files/object_file.h"
#include "core/files/object_reader_chunks.h"
#include "core/model/state.h"
#include "core/model/state_convert.h"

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

// Per-point, per-knot and per-face state blocks bring a count with them.
bool block_count(uint16_t kind, uint32_t* unit)
{
    // Bytes per element: 12 per point (three fracts), 68 per knot, 3 per face colour. Other kinds
    // carry no count, return false and leave unit unset.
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

uint16_t object_count_for(const Object* object, uint16_t kind)
{
    // Every kind other than points and knots maps to the face count, so this should only be asked
    // about kinds that block_count accepts.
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
    return kind == KIND_MAP_NAME || kind == KIND_BRUSH || kind == KIND_TEXTURE;
}

} // namespace

const char* object_read_error_text(int code)
{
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
    // Any code outside 1..9, including OBJREAD_OK, gives "Unknown type"; the empty first entry
    // only keeps the indexes aligned.
    if (code < 1 || code > 9)
        return "Unknown type";
    return texts[code];
}

CObjectReader::CObjectReader(const char* file_name, void* window, int shape_only)
    : file_name_(file_name), window_(window), shape_only_(shape_only)
{
    // Read fills this list and Close frees whatever is still in it, so the caller must take the
    // objects out before Close runs.
    list_new(&objects_);
}

CObjectReader::~CObjectReader()
{
    // The buffer is freed with the size it was taken with, as mem_alloc and mem_free pair them.
    Close();
    mem_free(buffer_, buffer_size_);
}

void CObjectReader::Close()
{
    free_object_list(&objects_, nullptr);
    // stream_ is set to null after closing, so a second Close does not close the file again.
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
}

void CObjectReader::SetIoError()
{
    // A short read with no stream error is taken as the end of the data, not as a read failure.
    error_ = stream_ && std::ferror(stream_) ? OBJREAD_READ_ERROR : OBJREAD_EOF;
}

int CObjectReader::Fail(int code)
{
    error_ = code;
    // Returns -1 so that the long-returning readers can fail in a single statement.
    return -1;
}

void CObjectReader::ReportError()
{
    // Nothing is shown without a window or when no code was recorded, as after an open failure,
    // which reports itself.
    if (!window_ || error_ == OBJREAD_OK)
        return;
    char text[1200];
    std::snprintf(text, sizeof text, "Error: %s\n\nReading file %s", object_read_error_text(error_),
                  file_name_ ? file_name_ : "");
    report_message(text, {}, ICON_ERROR, window_);
}

long CObjectReader::ReadExternal()
{
    // An EXTR (external) object ends the whole read with its own error code.
    return Fail(OBJREAD_EXTERNAL);
}

// Reads the next sub-chunk header of a container and takes the chunk from
// what remains of it. Returns where the chunk ends, or -1.
long CObjectReader::NextChunk(long* remaining, IffChunkHeader* chunk)
{
    // For example, with 30 bytes remaining and a 9-byte chunk, the padded body is 10 and 12 bytes
    // remain. The returned end lets the caller skip whatever part of the body it did not read.
    if (!iff_read_chunk_header(stream_, chunk)) {
        SetIoError();
        return -1;
    }
    const long padded = long(iff_padded(chunk->length));
    *remaining -= 8 + padded;
    if (*remaining < 0)
        return Fail(OBJREAD_BAD_SIZE);
    const long position = std::ftell(stream_);
    if (position < 0) {
        SetIoError();
        return -1;
    }
    return position + padded;
}

int CObjectReader::SkipTo(long position)
{
    // Returns 1 or 0, not the -1 convention of the readers.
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
    // For example, at position 1000 in a 1200-byte file, a 300-byte body is refused as EOF before
    // any allocation. The buffer grows to at least 4096 bytes and never shrinks. The old buffer is
    // dropped only once the new one exists, and the returned pointer holds only until the next
    // ReadBody.
    const long position = std::ftell(stream_);
    if (position < 0) {
        SetIoError();
        return nullptr;
    }
    if (uint64_t(position) + length > uint64_t(file_size_)) {
        error_ = OBJREAD_EOF;
        return nullptr;
    }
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
    // A zero-length body with no buffer yet still gives a non-null pointer, so null always means
    // failure.
    return buffer_ ? buffer_ : reinterpret_cast<const uint8_t*>("");
}

int CObjectReader::Read()
{
    stream_ = file_name_ ? std::fopen(file_name_, "rb") : nullptr;
    if (!stream_) {
        if (window_) {
            char text[1200];
            std::snprintf(text, sizeof text, "Can't open object file - %s",
                          file_name_ ? file_name_ : "");
            report_message(text, {}, ICON_ERROR, window_);
        }
        return 0;
    }
    bool ok = false;
    // The one-pass loop gives every failure a single path to the cleanup below.
    do {
        // The file size is measured first, because ReadBody and ReadState check every body against
        // it.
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
        // The form length has to cover at least the 4-byte form type.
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
        // Held in 64 bits so that a huge form length cannot overflow. Fewer than 8 trailing bytes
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
            const uint64_t padded = iff_padded(chunk.length);
            remaining -= 8 + int64_t(padded);
            if (remaining < 0) {
                error_ = OBJREAD_BAD_SIZE;
                failed = true;
                break;
            }
            // Chunks other than OBJ are skipped. After an OBJ, seeking to end also passes padding
            // and anything ReadObject left unread.
            const long end = std::ftell(stream_) + long(padded);
            if (chunk.id == ID_OBJ) {
                Object* object = nullptr;
                if (ReadObject(long(padded), &object) < 0) {
                    failed = true;
                    break;
                }
                // An OBJ whose first chunk is not a DESC yields no object and is refused.
                if (!object) {
                    error_ = OBJREAD_BAD_TREE;
                    failed = true;
                    break;
                }
                list_add_tail(&objects_, &object->node);
            }
            if (!SkipTo(end)) {
                failed = true;
                break;
            }
        }
        ok = !failed;
    } while (false);

    if (!ok) {
        // Close frees every tree already appended, so a failed read leaves no objects behind. On
        // success the objects stay for Objects().
        Close();
        ReportError();
        return 0;
    }
    std::fclose(stream_);
    stream_ = nullptr;
    return 1;
}

long CObjectReader::ReadObject(long available, Object** out)
{
    *out = nullptr;
    IffChunkHeader chunk;
    if (!iff_read_chunk_header(stream_, &chunk)) {
        SetIoError();
        return -1;
    }
    const long padded = long(iff_padded(chunk.length));
    // The chunk has to fit in what the enclosing OBJ has left. The return value is the number of
    // bytes consumed from available, or -1.
    if (8 + int64_t(padded) > available)
        return Fail(OBJREAD_BAD_SIZE);
    const long start = std::ftell(stream_);
    if (chunk.id == ID_EXTR)
        return ReadExternal();
    // A non-DESC chunk is consumed and returned with *out null, which tells the caller that this
    // level has ended.
    if (chunk.id != ID_DESC)
        return SkipTo(start + padded) ? 8 + padded : -1;

    // depth_ counts the levels of nesting and is checked before an object is allocated.
    if (depth_ >= MAX_DEPTH)
        return Fail(OBJREAD_BAD_TREE);
    Object* object = new_object();
    if (!object)
        return Fail(OBJREAD_NO_MEMORY);
    // Seeking to the end of the DESC matters when ReadDesc stopped early, as in shape-only mode.
    if (ReadDesc(padded, object) < 0 || !SkipTo(start + padded)) {
        free_object(object, nullptr);
        return -1;
    }
    long used = 8 + padded;
    long remaining = available - used;
    ++depth_;
    // Example: with 500 bytes available and a DESC using 200, the children get 300; a child tree
    // using 290 leaves 10, and the 8-byte TOBJ after it then ends the loop with a null child.
    while (remaining > 0) {
        Object* child = nullptr;
        const long n = ReadObject(remaining, &child);
        if (n < 0) {
            // depth_ is restored on every exit so that it keeps matching the nesting.
            --depth_;
            free_object(object, nullptr);
            return -1;
        }
        used += n;
        remaining -= n;
        if (!child)
            break;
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
    // Collects the mark bits of the rules handled; shape-only mode stops once all of MARKS_ALL are
    // set.
    unsigned marks = 0;
    while (remaining >= 8) {
        IffChunkHeader chunk;
        const long end = NextChunk(&remaining, &chunk);
        if (end < 0)
            return -1;

        if (chunk.id == ID_STND) {
            // A STND shorter than 5 bytes cannot hold a sub-chunk header with a body, so it is
            // refused.
            if (chunk.length < 5)
                return Fail(OBJREAD_BAD_SIZE);
            if (ReadState(long(iff_padded(chunk.length)), object) < 0)
                return -1;
        } else if (const ObjectChunkRule* rule = find_object_chunk(chunk.id);
                   rule && (rule->shape || !shape_only_)) {
            // A rule size of 0 means a variable length, which is capped by MAX_BODY.
            if ((rule->size != 0 && chunk.length != rule->size) || chunk.length > MAX_BODY)
                return Fail(OBJREAD_BAD_SIZE);
            const uint8_t* body = ReadBody(chunk.length);
            if (!body)
                return -1;
            // A nonzero result from the handler is an OBJREAD_ code.
            if (int error = rule->handler(object, body, chunk.length, chunk.id))
                return Fail(error);
            marks |= rule->mark;
        }
        if (!SkipTo(end))
            return -1;
        if (shape_only_ && marks == MARKS_ALL) {
            // The rest of the DESC is skipped, rounded down to even: 37 remaining bytes skip 36.
            const long rest = remaining & ~1L;
            remaining -= rest;
            if (!SkipTo(std::ftell(stream_) + rest))
                return -1;
            const uint16_t shape = object_shape(object);
            // In shape-only mode, plain and sphere shapes are given OBJ_FIXED_BOX.
            if (shape == SHAPE_PLAIN || shape == SHAPE_SPHERE)
                object->flags |= OBJ_FIXED_BOX;
            break;
        }
    }
    if (int error = FinishDesc(object))
        return Fail(error);
    return available - remaining;
}

// The pass after the sub-chunks of a DESC: the forms mesh, then the arrays a
// file may leave out.
int CObjectReader::FinishDesc(Object* object)
{
    // An object with forms data has its mesh built before the count checks below, and a failure
    // counts as lack of memory.
    if (object->forms && !build_forms_mesh(object, 1, nullptr))
        return OBJREAD_NO_MEMORY;
    // A count that only a state block (or a flag or colour list) brought has
    // no data behind it: the file leaves that data out, as the writer does
    // for a path that starts with a curve knot and for the mesh of a
    // paths-only save. The object gets no such elements, never a count
    // without its array; the state keeps its blocks, which then no longer fit
    // the object and are passed over when it is restored.
    if (object->point_count && !object->points)
        object->point_count = 0;
    if (object->knot_count && !object->knots)
        object->knot_count = 0;
    if (object->edge_count && !object->edges) {
        // Edge marks take one byte per edge, so the edge count is their size.
        mem_free(object->edge_marks, object->edge_count);
        object->edge_marks = nullptr;
        object->edge_count = 0;
    }
    if (object->face_count && !object->faces) {
        for (uint8_t** list : {&object->face_colors, &object->face_reflects, &object->face_filters}) {
            mem_free(*list, 3 * std::size_t(object->face_count));
            *list = nullptr;
        }
        object->face_count = 0;
    }
    struct Marks {
        uint16_t count;
        uint8_t** array;
    };
    const Marks marks[] = {
        {object->point_count, &object->point_marks},
        {object->edge_count, &object->edge_marks},
        {object->face_count, &object->face_marks},
    };
    // Every element count ends with a mark array of one zeroed byte per element.
    for (const Marks& m : marks)
        if (m.count && !*m.array) {
            *m.array = static_cast<uint8_t*>(mem_alloc(m.count, MEMF_CLEAR));
            if (!*m.array)
                return OBJREAD_NO_MEMORY;
        }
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
        // Missing face colour lists are filled from bytes 1 to 3 of the object's colour, so a
        // colour {0, r, g, b} gives every face r, g, b.
        for (const Colours& c : lists) {
            if (*c.list)
                continue;
            uint8_t* list =
                static_cast<uint8_t*>(mem_alloc(3 * std::size_t(object->face_count), 0));
            if (!list)
                return OBJREAD_NO_MEMORY;
            for (uint16_t i = 0; i < object->face_count; ++i)
                std::memcpy(list + 3 * i, c.colour + 1, 3);
            *c.list = list;
        }
    }
    // A display property of 1 turns on box display; a value of 2 turns on quick edges only for an
    // object whose type is not 0.
    if (object->properties[5] == 1)
        object->flags |= OBJ_BOX_DISPLAY;
    else if (object->properties[5] == 2 && object->type != 0)
        object->flags |= OBJ_QUICK_EDGES;
    return 0;
}

long CObjectReader::ReadState(long available, Object* object)
{
    // The state is appended before reading, so every early return leaves it in the object's state
    // list rather than loose.
    State* state = new_state("", 0);
    if (!state)
        return Fail(OBJREAD_NO_MEMORY);
    list_add_tail(&object->states, &state->node);
    bool has_id = false;
    long remaining = available;
    while (remaining >= 8) {
        IffChunkHeader chunk;
        const long end = NextChunk(&remaining, &chunk);
        if (end < 0)
            return -1;
        if (chunk.id == ID_STID) {
            // STID holds an 18-byte name and a flags word; the STATE_NEW bit of the flags is
            // dropped.
            if (chunk.length != 20)
                return Fail(OBJREAD_BAD_SIZE);
            const uint8_t* body = ReadBody(20);
            if (!body)
                return -1;
            get_name_field(state->name, body);
            state->flags = uint16_t(get_be16(body + 18) & ~STATE_NEW);
            has_id = true;
        } else if (chunk.id == ID_STDT) {
            if (chunk.length < 4)
                return Fail(OBJREAD_BAD_SIZE);
            const uint8_t* head = ReadBody(4);
            if (!head)
                return -1;
            // The STDT header holds the kind and an extra word, whose BLOCK_ADDED bit is dropped;
            // the block data follows it.
            const uint16_t kind = get_be16(head);
            const uint16_t extra = uint16_t(get_be16(head + 2) & ~BLOCK_ADDED);
            const uint32_t length = chunk.length - 4;
            // Shape-only mode keeps only frame, knot and size blocks.
            const bool wanted =
                !shape_only_ || kind == KIND_FRAME || kind == KIND_KNOTS || kind == KIND_SIZE;
            if (wanted) {
                // Checked before the block can set a count from its size.
                uint32_t unit;
                // When the object has no count yet, the length has to be a whole number of units:
                // a 36-byte points block gives 3 points, while 40 bytes is refused.
                if (block_count(kind, &unit) && object_count_for(object, kind) == 0 &&
                    (length % unit != 0 || length / unit > FILE_MAX_COUNT))
                    return Fail(OBJREAD_BAD_SIZE);
                // A map's file name: any length (a state keeps the whole
                // name, even where the map's own chunk had to cut it), but
                // never empty, so that it can always end inside its block.
                if (kind == KIND_MAP_NAME && length == 0)
                    return Fail(OBJREAD_BAD_SIZE);
                const int32_t size = state_block_size(object, kind, extra, length);
                // The size the block kind implies has to match the file length exactly.
                if (size < 0 || uint32_t(size) != length)
                    return Fail(OBJREAD_BAD_SIZE);
                const long position = std::ftell(stream_);
                if (position < 0 || uint64_t(position) + length > uint64_t(file_size_))
                    return Fail(OBJREAD_EOF);
                uint16_t stored_kind = kind;
                uint32_t stored_size = length;
                // Old brush and texture blocks are stored as the current kinds at full size; the
                // fields they lack are set after conversion.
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
                // The body is read in pieces of at most IFF_PIECE bytes.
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
                state_block_convert(block, 1);
                if (kind == KIND_OLD_BRUSH) {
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
    // A STND without a STID is dropped with all its blocks.
    if (has_id) {
        state_fix_mask(state);
    } else {
        list_remove(&state->node);
        free_state(state);
    }
    return available - remaining;
}

int load_object_file(const char* file_name, List* list, void* window, int shape_only)
{
    CObjectReader reader(file_name, window, shape_only);
    const int result = reader.Read();
    // The objects are moved to the caller's list only on success; Close then frees whatever is
    // left in the reader.
    if (result)
        list_append_all(list, reader.Objects());
    reader.Close();
    return result;
}
