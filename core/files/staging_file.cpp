#include "core/files/staging_file.h"

#include "core/model/actor.h"
#include "core/kernel/atomic_save.h"
#include "core/model/bar.h"
#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "core/files/object_file.h"
#include "core/kernel/rotation.h"

#include <cstring>
#include <vector>

namespace {

constexpr IffId ID_MAXF = iff_id("MAXF");
constexpr IffId ID_LOOP = iff_id("LOOP");
constexpr IffId ID_SOBJ = iff_id("SOBJ");
constexpr IffId ID_STGF = iff_id("STGF");
constexpr IffId ID_LYR0 = iff_id("LYR0");

const char* const ERROR_OPEN_OUTPUT = "Error opening output file";
const char* const ERROR_WRITE = "Error writing output file";
const char* const ERROR_OPEN = "Error opening \"staging\" file";
const char* const ERROR_READ = "Error reading \"staging\" file";
const char* const ERROR_STRUCTURE = "\"staging\" file has bad IFF structure";
const char* const ERROR_MEMORY = "Not enough memory";

// The six bytes every bar chunk starts with.
constexpr uint32_t BAR_COMMON = 6;
// The file header of an effect bar's data: the bar header and its string word.
constexpr uint32_t EFFECT_HEADER = 20;

// The fields of a bar body in the file, in order, from the bar's first data
// word (word 1 for bars with a string, whose word 0 is the string):
//   f  a float, as a fract          u  a 32-bit word, big-endian
//   v  a vector (three fracts)      r  256 bytes as they are
//   n  18 bytes as they are (a state name)
// and, for the older forms only:
//   s  four bytes of the file that are not kept
//   S  a data word that the file does not hold
struct BarForm {
    IffId id;
    uint8_t type;
    uint8_t list;
    const char* fields;
};

const BarForm CURRENT_FORMS[] = {
    {iff_id("FIL3"), BAR_OBJECT_FILE, BARS_KIND, "ffffn"},
    {iff_id("POS2"), BAR_POSITION, BARS_POSITION, "vff"},
    {iff_id("ALN2"), BAR_ALIGNMENT, BARS_ALIGNMENT, "vff"},
    {iff_id("OSZ2"), BAR_SIZE, BARS_SIZE, "vff"},
    {iff_id("ASSC"), BAR_ASSOCIATION, BARS_ASSOCIATION, ""},
    {iff_id("GLB4"), BAR_GLOBALS, BARS_KIND, "ufuvvvvvvurvuu"},
    {iff_id("PTH2"), BAR_FOLLOW_PATH, BARS_POSITION, "ufuf"},
    {iff_id("PALN"), BAR_ALIGN_TO_PATH, BARS_ALIGNMENT, ""},
    {iff_id("LIT2"), BAR_LIGHT, BARS_KIND, "vu"},
    {iff_id("TALN"), BAR_TRACK, BARS_ALIGNMENT, "ff"},
    {iff_id("AXIS"), BAR_AXIS, BARS_KIND, ""},
    {iff_id("CAMR"), BAR_CAMERA, BARS_KIND, "vu"},
    {iff_id("SPFX"), BAR_EFFECT, BARS_EFFECT + 0, ""},
    {iff_id("S2FX"), BAR_EFFECT, BARS_EFFECT + 1, ""},
    {iff_id("S3FX"), BAR_EFFECT, BARS_EFFECT + 2, ""},
    {iff_id("S4FX"), BAR_EFFECT, BARS_EFFECT + 3, ""},
};

// Older ids and what they become; a post step fills what they lack.
enum OldKind {
    OLD_NONE,
    OLD_FILE,
    OLD_TRACK,
    OLD_LIGHT,
    OLD_GLOBALS_1,
    OLD_GLOBALS_2,
    OLD_GLOBALS_3
};
struct OldForm {
    BarForm form;
    OldKind kind;
};

const OldForm OLD_FORMS[] = {
    {{iff_id("FILE"), BAR_OBJECT_FILE, BARS_KIND, "ffs"}, OLD_FILE},
    {{iff_id("FIL2"), BAR_OBJECT_FILE, BARS_KIND, "ffsSSn"}, OLD_FILE},
    {{iff_id("POSN"), BAR_POSITION, BARS_POSITION, "v"}, OLD_TRACK},
    {{iff_id("ALGN"), BAR_ALIGNMENT, BARS_ALIGNMENT, "v"}, OLD_TRACK},
    {{iff_id("OSIZ"), BAR_SIZE, BARS_SIZE, "v"}, OLD_TRACK},
    {{iff_id("LITE"), BAR_LIGHT, BARS_KIND, "vu"}, OLD_LIGHT},
    {{iff_id("PATH"), BAR_FOLLOW_PATH, BARS_POSITION, ""}, OLD_NONE},
    {{iff_id("GLBL"), BAR_GLOBALS, BARS_KIND, "ufuvvvv"}, OLD_GLOBALS_1},
    // GLB2: the first word follows the block, and the 256 bytes after it
    // were stored from the place of the block's last word; read by hand.
    {{iff_id("GLB2"), BAR_GLOBALS, BARS_KIND, "sSfuvvvvvvu"}, OLD_GLOBALS_2},
    {{iff_id("GLB3"), BAR_GLOBALS, BARS_KIND, "ufuvvvvvvur"}, OLD_GLOBALS_3},
};

bool named_type(unsigned type)
{
    return type == BAR_OBJECT_FILE || type == BAR_ASSOCIATION || type == BAR_EFFECT ||
           type == BAR_GLOBALS || type == BAR_FOLLOW_PATH || type == BAR_TRACK;
}

// Bytes the fields take in the file.
uint32_t fields_size(const char* fields)
{
    uint32_t size = 0;
    for (const char* f = fields; *f; ++f)
        switch (*f) {
        case 'f':
        case 'u':
        case 's':
            size += 4;
            break;
        case 'v':
            size += 12;
            break;
        case 'r':
            size += 256;
            break;
        case 'n':
            size += NAME_SIZE;
            break;
        default:
            break;
        }
    return size;
}

// Converts the fields between the file bytes and the bar's data, starting at
// data word `word`. Returns the file bytes used.
uint32_t decode_fields(Bar* bar, int word, const char* fields, const uint8_t* in)
{
    const uint8_t* at = in;
    for (const char* f = fields; *f; ++f) {
        switch (*f) {
        case 'f':
            bar_set_float(bar, word++, get_fract(at));
            at += 4;
            break;
        case 'u':
            bar_set_word(bar, word++, get_be32(at));
            at += 4;
            break;
        case 'v': {
            const Vector v = get_vector(at);
            bar_set_vector(bar, word, &v);
            word += 3;
            at += 12;
            break;
        }
        case 'r':
            std::memcpy(bar_data(bar) + 4 * word, at, 256);
            word += 64;
            at += 256;
            break;
        case 'n':
            std::memcpy(bar_data(bar) + 4 * word, at, NAME_SIZE);
            bar_data(bar)[4 * word + NAME_SIZE - 1] = 0;
            word += (NAME_SIZE + 3) / 4;
            at += NAME_SIZE;
            break;
        case 's':
            at += 4;
            break;
        case 'S':
            ++word;
            break;
        default:
            break;
        }
    }
    return uint32_t(at - in);
}

void encode_fields(const Bar* bar, int word, const char* fields, uint8_t* out)
{
    for (const char* f = fields; *f; ++f) {
        switch (*f) {
        case 'f':
            put_fract(out, bar_float(bar, word++));
            out += 4;
            break;
        case 'u':
            put_be32(out, bar_word(bar, word++));
            out += 4;
            break;
        case 'v':
            put_vector(out, bar_vector(bar, word));
            word += 3;
            out += 12;
            break;
        case 'r':
            std::memcpy(out, bar_data(bar) + 4 * word, 256);
            word += 64;
            out += 256;
            break;
        case 'n':
            std::memcpy(out, bar_data(bar) + 4 * word, NAME_SIZE);
            word += (NAME_SIZE + 3) / 4;
            out += NAME_SIZE;
            break;
        default:
            break;
        }
    }
}

// The form a bar is written in, or null for bar types the file does not hold.
const BarForm* form_for(const Bar* bar, int list)
{
    const unsigned type = bar_type(bar);
    for (const BarForm& form : CURRENT_FORMS)
        if (form.type == type && (type != BAR_EFFECT || form.list == list))
            return &form;
    return nullptr;
}

// --- Writing -------------------------------------------------------------

struct Writer {
    FILE* stream;

    long Chunk(IffId id, const void* data, uint32_t length)
    {
        return iff_write_chunk(stream, id, data, length);
    }

    long Word(IffId id, uint16_t value)
    {
        uint8_t bytes[2];
        put_be16(bytes, value);
        return Chunk(id, bytes, 2);
    }

    // One bar chunk: the common bytes, the fields, the string, the effect
    // data; its length patched afterwards with the sum of the sizes written,
    // so a string whose text and length byte are odd counts its pad byte.
    long WriteBar(const BarForm& form, const Bar* bar)
    {
        if (!write_staging_chunk(stream, form.id, bar))
            return 0;
        uint32_t body = BAR_COMMON;
        uint8_t fields[512];
        const uint32_t size = fields_size(form.fields);
        encode_fields(bar, named_type(form.type) ? 1 : 0, form.fields, fields);
        if (!iff_write_bytes(stream, fields, size))
            return 0;
        body += size;
        if (named_type(form.type)) {
            const long string = iff_write_string(stream, bar->name);
            if (string == 0)
                return 0;
            body += uint32_t(string);
            if (form.type == BAR_EFFECT && bar->size > EFFECT_HEADER) {
                const uint32_t data = bar->size - EFFECT_HEADER;
                if (!iff_write_bytes(stream, bar_data(bar) + 4, data))
                    return 0;
                body += data;
            }
        }
        if ((body & 1) && std::fputc(0, stream) == EOF)
            return 0;
        if (std::fseek(stream, -long(iff_padded(body)) - 8, SEEK_CUR) != 0 ||
            !iff_write_chunk_header(stream, form.id, body) ||
            std::fseek(stream, long(iff_padded(body)), SEEK_CUR) != 0)
            return 0;
        return long(8 + iff_padded(body));
    }

    long WriteActor(const Actor* actor)
    {
        if (!iff_write_chunk_header(stream, ID_SOBJ, 0))
            return 0;
        long body = Chunk(ID_NAME, actor->name, NAME_SIZE);
        const long flags = Word(ID_STGF, actor->flags);
        const long layer = Word(ID_LYR0, actor->layer);
        if (!body || !flags || !layer)
            return 0;
        body += flags + layer;
        for (int list = 0; list < ACTOR_BAR_LISTS; ++list)
            for (const Node* node = actor->bars[list].head; node->next; node = node->next) {
                const Bar* bar = reinterpret_cast<const Bar*>(node);
                const BarForm* form = form_for(bar, list);
                if (!form)
                    continue; // no file form: the bar is not kept
                const long size = WriteBar(*form, bar);
                if (!size)
                    return 0;
                body += size;
            }
        return iff_patch_chunk_header(stream, ID_SOBJ, uint32_t(body));
    }
};

// --- Reading ---------------------------------------------------------------

// What a bar read does to its actor's flags word.
enum FlagMark : uint8_t { MARK_LIGHT, MARK_AXIS, MARK_OLD_LIGHT };

struct Reader {
    FILE* stream;
    const char* error = nullptr;
    uint8_t* buffer = nullptr;
    std::size_t buffer_size = 0;
    std::vector<FlagMark> flag_marks; // of the actor being read, in file order

    explicit Reader(FILE* file) : stream(file) {}

    ~Reader() { mem_free(buffer, buffer_size); }

    bool Fail(const char* message)
    {
        if (!error)
            error = message;
        return false;
    }

    bool ReadFailed() { return Fail(ERROR_READ); }

    const uint8_t* Body(uint32_t length)
    {
        if (length > buffer_size) {
            uint8_t* fresh = static_cast<uint8_t*>(mem_alloc(length, 0));
            if (!fresh) {
                Fail(ERROR_MEMORY);
                return nullptr;
            }
            mem_free(buffer, buffer_size);
            buffer = fresh;
            buffer_size = length;
        }
        if (length > 0 && std::fread(buffer, 1, length, stream) != length) {
            ReadFailed();
            return nullptr;
        }
        return length ? buffer : reinterpret_cast<const uint8_t*>("");
    }

    bool Seek(long position) { return std::fseek(stream, position, SEEK_SET) == 0 || ReadFailed(); }

    // The counted string at the start of the rest of a chunk; the caller
    // checks what follows it.
    bool String(const uint8_t* rest, uint32_t length, char* text)
    {
        if (length < 1 || rest[0] + 1u > length)
            return Fail(ERROR_STRUCTURE);
        std::memcpy(text, rest + 1, rest[0]);
        text[rest[0]] = '\0';
        return true;
    }

    bool ReadBar(Actor* actor, IffId id, uint32_t length);
    Actor* ReadActor(uint32_t length);
};

bool Reader::ReadBar(Actor* actor, IffId id, uint32_t length)
{
    const BarForm* form = nullptr;
    OldKind old = OLD_NONE;
    bool is_old = false;
    for (const BarForm& f : CURRENT_FORMS)
        if (f.id == id)
            form = &f;
    for (const OldForm& f : OLD_FORMS)
        if (f.form.id == id) {
            form = &f.form;
            old = f.kind;
            is_old = true;
        }
    if (!form)
        return true; // unknown ids are stepped over
    const bool named = named_type(form->type);
    const uint32_t fixed =
        BAR_COMMON + fields_size(form->fields) + (old == OLD_GLOBALS_2 ? 4u + 256u : 0u);
    // The length is checked against what a bar of this type can hold before
    // anything is read: the fixed part, a counted string of at most 256 bytes
    // with its pad byte, and for an effect the data its 16-bit size counts.
    uint32_t longest = fixed;
    if (named)
        longest += 256;
    if (form->type == BAR_EFFECT)
        longest += 0xffff - EFFECT_HEADER;
    if (length < fixed + (named ? 1 : 0) || length > longest)
        return Fail(ERROR_STRUCTURE);
    const uint8_t* body = Body(length);
    if (!body)
        return false;

    char text[256];
    uint32_t string = 0; // bytes of the chunk the string takes
    if (named) {
        if (!String(body + fixed, length - fixed, text))
            return false;
        string = uint32_t(body[fixed]) + 1;
        // The string fills the rest of the chunk, its pad byte counted or not.
        const uint32_t rest = length - fixed;
        if (form->type != BAR_EFFECT && rest != string && rest != ((string + 1) & ~1u))
            return Fail(ERROR_STRUCTURE);
    }
    // An effect bar's data follows its string (after the string's pad byte
    // when its length is even) and is kept as it is.
    uint32_t data_at = fixed + string;
    uint32_t data = 0;
    if (form->type == BAR_EFFECT) {
        if ((string & 1) && data_at < length)
            ++data_at; // the counted string's pad byte
        data = length - data_at;
        if (data + EFFECT_HEADER > 0xffff)
            return Fail(ERROR_STRUCTURE);
    }
    const uint16_t size =
        form->type == BAR_EFFECT ? uint16_t(data + EFFECT_HEADER) : bar_type_size(form->type);
    const uint16_t type =
        uint16_t((get_be16(body) & 0xff80) | form->type | (named ? BAR_NAMED : 0));
    Bar* bar = alloc_bar(size, type);
    if (!bar)
        return Fail(ERROR_MEMORY);
    bar->start = get_be16(body + 2);
    bar->end = get_be16(body + 4);
    const int first = named ? 1 : 0;
    decode_fields(bar, first, form->fields, body + BAR_COMMON);
    if (data)
        std::memcpy(bar_data(bar) + 4, body + data_at, data);
    if (named) {
        if (form->type == BAR_EFFECT)
            rename_dll_module(text, ".qfx");
        bar->name = str_dup(text);
        if (!bar->name) {
            free_bar(bar);
            return Fail(ERROR_MEMORY);
        }
    }

    // What the older forms lack.
    const Vector extension{0.0f, 1.0f, 0.0f};
    switch (old) {
    case OLD_FILE:
    case OLD_TRACK:
        bar_set_float(bar, 3, 1.0f);
        bar_set_float(bar, 4, 1.0f);
        break;
    case OLD_LIGHT:
        flag_marks.push_back(MARK_OLD_LIGHT);
        break;
    case OLD_GLOBALS_1:
        bar_set_word(bar, 1, 0);
        bar_set_vector(bar, 87, &extension);
        break;
    case OLD_GLOBALS_2: {
        const uint8_t* tail = body + BAR_COMMON + fields_size(form->fields);
        bar_set_word(bar, 1, get_be32(tail));
        std::memcpy(bar_data(bar) + 4 * 22, tail + 4, 256);
        bar_set_vector(bar, 87, &extension);
        break;
    }
    case OLD_GLOBALS_3:
        bar_set_vector(bar, 87, &extension);
        break;
    case OLD_NONE:
        break;
    }
    if (!is_old) {
        if (form->type == BAR_LIGHT)
            flag_marks.push_back(MARK_LIGHT);
        else if (form->type == BAR_AXIS)
            flag_marks.push_back(MARK_AXIS);
    }
    list_add_tail(&actor->bars[form->list], &bar->node);
    return true;
}

// The flags word with the marks of one bar: a light or axis bar marks its
// actor; an old light bar rebuilds the word as light actors keep it now.
uint16_t marked_flags(uint16_t flags, FlagMark mark)
{
    switch (mark) {
    case MARK_LIGHT:
        return flags | ACTOR_LIGHT;
    case MARK_AXIS:
        return flags | ACTOR_AXIS;
    case MARK_OLD_LIGHT: {
        uint16_t rebuilt = uint16_t(ACTOR_LIGHT | (flags & 0x00ff));
        if (flags & 0x0200)
            rebuilt |= 0x0600;
        else
            rebuilt |= uint16_t(0x0100 | (flags & 0x0400));
        if (flags & 0x0800)
            rebuilt |= 0x3000;
        return rebuilt;
    }
    }
    return flags;
}

Actor* Reader::ReadActor(uint32_t length)
{
    Actor* actor = new_actor();
    if (!actor) {
        Fail(ERROR_MEMORY);
        return nullptr;
    }
    // The bars' marks go on the flags word once the whole actor is read, in
    // the order of the bars, so that a flags chunk after a light or axis bar
    // does not take the mark away again (the writer puts the flags first).
    flag_marks.clear();
    int64_t remaining = iff_padded(length);
    bool ok = true;
    while (ok && remaining >= 8) {
        IffChunkHeader chunk;
        if (!iff_read_chunk_header(stream, &chunk)) {
            ok = ReadFailed();
            break;
        }
        remaining -= 8 + int64_t(iff_padded(chunk.length));
        if (remaining < 0) {
            ok = Fail(ERROR_STRUCTURE);
            break;
        }
        const long end = std::ftell(stream) + long(iff_padded(chunk.length));
        if (chunk.id == ID_NAME || chunk.id == ID_STGF || chunk.id == ID_LYR0) {
            const uint32_t expected = chunk.id == ID_NAME ? NAME_SIZE : 2;
            const uint8_t* body = chunk.length == expected ? Body(expected) : nullptr;
            if (chunk.length != expected)
                ok = Fail(ERROR_STRUCTURE);
            else if (!body)
                ok = false;
            else if (chunk.id == ID_NAME) {
                char name[NAME_SIZE];
                std::memcpy(name, body, NAME_SIZE);
                name[NAME_SIZE - 1] = '\0';
                set_name_field(actor->name, name);
            } else if (chunk.id == ID_STGF)
                actor->flags = get_be16(body);
            else
                actor->layer = get_be16(body);
        } else {
            ok = ReadBar(actor, chunk.id, chunk.length);
        }
        ok = ok && Seek(end);
    }
    if (ok && remaining != 0)
        ok = Fail(ERROR_STRUCTURE);
    if (!ok) {
        free_actor(actor);
        return nullptr;
    }
    for (FlagMark mark : flag_marks)
        actor->flags = marked_flags(actor->flags, mark);
    return actor;
}

Actor* find_named(const List* list, const char* name)
{
    return find_actor(name, list);
}

void move_to_head(List* list, Actor* actor)
{
    list_remove(&actor->node);
    list_add_head(list, &actor->node);
}

// The two actors every project has: made when missing, and put at the head
// of the list in the order CAMERA, GLOBALS.
bool ensure_fixed_actors(List* actors, uint16_t highest_frame)
{
    Actor* globals = find_named(actors, GLOBALS_ACTOR_NAME);
    if (!globals) {
        globals = new_actor();
        if (!globals)
            return false;
        set_name_field(globals->name, GLOBALS_ACTOR_NAME);
        Bar* settings = new_bar(BAR_GLOBALS | BAR_NAMED, nullptr);
        Bar* size = settings ? new_bar(BAR_SIZE, nullptr) : nullptr;
        if (!size) {
            free_bar(settings);
            free_actor(globals);
            return false;
        }
        settings->start = 1;
        settings->end = highest_frame;
        size->start = size->end = 1;
        size->type &= uint16_t(~0x0100);
        list_add_tail(&globals->bars[BARS_KIND], &settings->node);
        list_add_tail(&globals->bars[BARS_SIZE], &size->node);
        list_add_head(actors, &globals->node);
    }
    move_to_head(actors, globals);

    Actor* camera = find_named(actors, CAMERA_ACTOR_NAME);
    if (!camera) {
        Object* object = new_object();
        if (!object)
            return false;
        set_name_field(object->name, CAMERA_ACTOR_NAME);
        object->frame.origin = {160.0f, -320.0f, 160.0f};
        object->size = {320.0f, 640.0f, 233.33333f};
        const Vector angles{-24.0948f, 0.0f, 26.5651f};
        angles_to_axis(&object->frame.axes, &angles);
        camera = new_actor_for_object(object, actors, 1, highest_frame, BAR_CAMERA, nullptr);
        // The object only gave the actor its placement; the actor does not
        // keep it, so it keeps no pointer to it either.
        object->actor = nullptr;
        free_object(object, nullptr);
        if (!camera)
            return false;
        camera->object = nullptr;
        list_add_head(actors, &camera->node);
    }
    move_to_head(actors, camera);
    return true;
}

} // namespace

long write_staging_chunk(FILE* stream, IffId id, const Bar* bar)
{
    uint8_t common[BAR_COMMON];
    put_be16(common, uint16_t(bar->type & 0xff80));
    put_be16(common + 2, bar->start);
    put_be16(common + 4, bar->end);
    if (!iff_write_chunk_header(stream, id, 0) || !iff_write_bytes(stream, common, BAR_COMMON))
        return 0;
    return 8 + BAR_COMMON;
}

int write_staging_file(const char* file_name, const List* actors, uint16_t highest_frame,
                       uint16_t loop)
{
    AtomicSave save;
    Writer writer{save.open(file_name)};
    if (!writer.stream) {
        report_message(ERROR_OPEN_OUTPUT);
        return 0;
    }
    long total = 4;
    bool ok = iff_write_form_header(writer.stream, ID_QSTG, 0) != 0;
    const long frames = ok ? writer.Word(ID_MAXF, highest_frame) : 0;
    const long looping = frames ? writer.Word(ID_LOOP, loop) : 0;
    ok = looping != 0;
    total += frames + looping;
    for (const Node* node = actors->head; ok && node->next; node = node->next) {
        const long size = writer.WriteActor(reinterpret_cast<const Actor*>(node));
        ok = size != 0;
        total += size;
    }
    ok = ok && std::fseek(writer.stream, 0, SEEK_SET) == 0 &&
         iff_write_form_header(writer.stream, ID_QSTG, uint32_t(total)) != 0 &&
         std::fseek(writer.stream, 0, SEEK_END) == 0;
    if (!ok || !save.commit()) {
        save.abort();
        report_message(ERROR_WRITE);
        return 0;
    }
    return 1;
}

Actor* read_staging_chunks(FILE* stream, uint32_t length, const char** error)
{
    Reader reader{stream};
    Actor* actor = reader.ReadActor(length);
    if (error)
        *error = reader.error;
    return actor;
}

int read_staging_file(const char* file_name, List* actors, uint16_t* highest_frame, uint16_t* loop,
                      int settings_only)
{
    *highest_frame = 1;
    *loop = 0;
    FILE* stream = file_name ? std::fopen(file_name, "rb") : nullptr;
    if (!stream) {
        report_message(ERROR_OPEN);
        return 0;
    }
    Reader reader{stream};
    List read;
    list_new(&read);
    uint16_t frames = 1, looping = 0;
    bool ok = true;
    long file_size = -1;
    IffFormHeader form;
    if (std::fseek(stream, 0, SEEK_END) != 0 || (file_size = std::ftell(stream)) < 0 ||
        std::fseek(stream, 0, SEEK_SET) != 0)
        ok = reader.ReadFailed();
    else if (!iff_read_form_header(stream, &form))
        ok = reader.ReadFailed(); // shorter than its form header
    else if (form.id != IFF_FORM || form.type != ID_QSTG || int64_t(form.length) != file_size - 8)
        ok = reader.Fail(ERROR_STRUCTURE);

    int64_t remaining = ok ? int64_t(form.length) - 4 : 0;
    while (ok && remaining >= 8) {
        IffChunkHeader chunk;
        if (!iff_read_chunk_header(stream, &chunk)) {
            ok = reader.ReadFailed();
            break;
        }
        remaining -= 8 + int64_t(iff_padded(chunk.length));
        if (remaining < 0) {
            ok = reader.Fail(ERROR_STRUCTURE);
            break;
        }
        const long end = std::ftell(stream) + long(iff_padded(chunk.length));
        if (chunk.id == ID_MAXF || chunk.id == ID_LOOP) {
            const uint8_t* body = chunk.length == 2 ? reader.Body(2) : nullptr;
            if (chunk.length != 2)
                ok = reader.Fail(ERROR_STRUCTURE);
            else if (!body)
                ok = false;
            else if (chunk.id == ID_MAXF)
                frames = get_be16(body);
            else
                looping = get_be16(body);
        } else if (chunk.id == ID_SOBJ && !settings_only) {
            Actor* actor = reader.ReadActor(chunk.length);
            if (actor)
                list_add_tail(&read, &actor->node);
            else
                ok = false;
        }
        ok = ok && reader.Seek(end);
    }
    if (ok && remaining != 0)
        ok = reader.Fail(ERROR_STRUCTURE);
    if (ok && !settings_only && !ensure_fixed_actors(&read, frames))
        ok = reader.Fail(ERROR_MEMORY);
    std::fclose(stream);
    if (!ok) {
        free_actor_list(&read);
        report_message(reader.error ? reader.error : ERROR_READ);
        return 0;
    }
    list_append_all(actors, &read);
    *highest_frame = frames;
    *loop = looping;
    return 1;
}
