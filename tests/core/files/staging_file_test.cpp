/*
 * Tests read_staging_file, which builds a list of Actors with bar lists plus a frame count and
 * loop value from an IFF FORM of type QSTG, and write_staging_file, which writes such a list back.
 * Local helpers walk the intrusive lists, where the node whose next is null ends the list, and
 * compare actors bar by bar. Fixtures are checked field by field and saved again to compare bytes
 * and reread actors. Hand-built chunks probe string lengths, chunk order, overlong bars, cut files
 * and failed allocations through mem_fail_nth. On any failure the reader must show exactly one
 * message, recorded by MessageRecorder, and leave no actors.
 */
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "core/kernel/memory.h"
#include "core/files/staging_file.h"
#include "tests/core/files/files_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Owns the list, so the actors a read makes are freed when a test leaves scope, including by a
// failed ASSERT.
struct ActorList {
    List list;
    ActorList() { list_new(&list); }
    ~ActorList() { free_actor_list(&list); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        // The last node, whose next is null, is the list's end marker and not an actor; every
        // other node is treated as its Actor.
        for (const Node* node = list.head; node->next; node = node->next)
            out.emplace_back(reinterpret_cast<const Actor*>(node)->name);
        return out;
    }
    Actor* find(const char* name) const { return find_actor(name, &list); }
};

// Steps index nodes forward and returns null if that lands on the end marker. Example: with two
// bars, index 1 gives the second bar and index 2 gives null.
Bar* bar_at(const Actor* actor, int list, int index = 0)
{
    Node* node = actor->bars[list].head;
    for (; node->next && index > 0; node = node->next)
        --index;
    return node->next ? reinterpret_cast<Bar*>(node) : nullptr;
}

int bar_count(const Actor* actor, int list)
{
    int n = 0;
    for (const Node* node = actor->bars[list].head; node->next; node = node->next)
        ++n;
    return n;
}

bool vec_eq(const Vector& v, float x, float y, float z)
{
    return v.x == x && v.y == y && v.z == z;
}

// Compares header fields, names by text, and the data bytes. For a named bar the first four data
// bytes are left out of the memcmp.
void expect_same_bars(const Actor* a, const Actor* b)
{
    EXPECT_STREQ(a->name, b->name);
    EXPECT_EQ(a->flags, b->flags) << a->name;
    EXPECT_EQ(a->layer, b->layer) << a->name;
    for (int list = 0; list < ACTOR_BAR_LISTS; ++list) {
        // ASSERT stops before bar_at could return null for the shorter list.
        ASSERT_EQ(bar_count(a, list), bar_count(b, list)) << a->name << " list " << list;
        for (int i = 0; i < bar_count(a, list); ++i) {
            const Bar* x = bar_at(a, list, i);
            const Bar* y = bar_at(b, list, i);
            EXPECT_EQ(x->size, y->size);
            EXPECT_EQ(x->type, y->type);
            EXPECT_EQ(x->start, y->start);
            EXPECT_EQ(x->end, y->end);
            EXPECT_STREQ(x->name ? x->name : "", y->name ? y->name : "");
            const std::size_t skip = (x->type & BAR_NAMED) ? 4 : 0;
            ASSERT_EQ(bar_data_size(x), bar_data_size(y));
            EXPECT_EQ(0,
                      std::memcmp(bar_data(x) + skip, bar_data(y) + skip, bar_data_size(x) - skip))
                << a->name << " list " << list << " bar " << i;
        }
    }
}

// Walks both lists in step. The check after the loop catches b having more actors than a.
void expect_same_actors(const List* a, const List* b)
{
    const Node* y = b->head;
    for (const Node* x = a->head; x->next; x = x->next, y = y->next) {
        ASSERT_NE(y->next, nullptr);
        expect_same_bars(reinterpret_cast<const Actor*>(x), reinterpret_cast<const Actor*>(y));
    }
    EXPECT_EQ(y->next, nullptr);
}

// Frames and loop go to locals when the caller does not ask for them; settings_only is passed
// through unchanged.
int read(const std::string& path, ActorList& actors, uint16_t* frames = nullptr,
         uint16_t* loop = nullptr, int settings_only = 0)
{
    uint16_t f, l;
    return read_staging_file(path.c_str(), &actors.list, frames ? frames : &f, loop ? loop : &l,
                             settings_only);
}

} // namespace

TEST(StagingReader, ReadsEveryBarType)
{
    MessageRecorder messages;
    ActorList actors;
    uint16_t frames = 0, loop = 0;
    ASSERT_EQ(read(fixture_path("project.qst"), actors, &frames, &loop), 1) << messages.last_text();
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(loop, 1);
    // The actors come back in this order.
    EXPECT_EQ(actors.names(),
              (std::vector<std::string>{"CAMERA", "GLOBALS", "CUBE", "LAMP", "AXIS"}));

    const Actor* camera = actors.find("CAMERA");
    const Bar* lens = bar_at(camera, BARS_KIND);
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->type, 0x1900 | BAR_CAMERA);
    EXPECT_EQ(lens->start, 1);
    EXPECT_EQ(lens->end, 30);
    // Bar data indexes count 4-byte words, so bar_vector(lens, 0) reads words 0 to 2.
    EXPECT_TRUE(vec_eq(bar_vector(lens, 0), 1, 0, 0.25f));
    const Bar* position = bar_at(camera, BARS_POSITION);
    EXPECT_EQ(position->type, 0x0100 | BAR_POSITION);
    EXPECT_EQ(position->size, 36);
    EXPECT_TRUE(vec_eq(bar_vector(position, 0), 160, -320, 160));
    EXPECT_EQ(bar_float(position, 3), 1.0f);
    // Index 1: the second bar of the alignment list.
    const Bar* track = bar_at(camera, BARS_ALIGNMENT, 1);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->type, BAR_TRACK | BAR_NAMED);
    EXPECT_STREQ(track->name, "CUBE");
    EXPECT_EQ(bar_float(track, 1), 15.0f);
    EXPECT_EQ(bar_float(track, 2), 30.0f);

    const Actor* globals = actors.find("GLOBALS");
    const Bar* settings = bar_at(globals, BARS_KIND);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->type, BAR_GLOBALS | BAR_NAMED);
    EXPECT_EQ(settings->size, 384);
    EXPECT_STREQ(settings->name, "stars.tga");
    // A word read as an integer next to floats read from neighbouring words of the same bar.
    EXPECT_EQ(bar_word(settings, 1), 2u);
    EXPECT_EQ(bar_float(settings, 2), 0.5f);
    EXPECT_EQ(bar_word(settings, 3), 3u);
    EXPECT_TRUE(vec_eq(bar_vector(settings, 4), 10, 20, 30));
    EXPECT_TRUE(vec_eq(bar_vector(settings, 19), -10, 100, 500));
    EXPECT_EQ(bar_word(settings, 22), 4u);
    // Word 23 is byte 92, where the background file name starts.
    EXPECT_STREQ(reinterpret_cast<const char*>(bar_data(settings) + 4 * 23), "back.tga");
    EXPECT_TRUE(vec_eq(bar_vector(settings, 87), 0.25f, 3, 0.125f));
    EXPECT_EQ(bar_word(settings, 90), 5u);
    EXPECT_EQ(bar_word(settings, 91), 6u);

    const Actor* cube = actors.find("CUBE");
    EXPECT_EQ(cube->flags, 0x0100);
    EXPECT_EQ(cube->layer, 2);
    // The reader leaves the actor's object unset; only the file bar names cube.qob.
    EXPECT_EQ(cube->object, nullptr);
    const Bar* file = bar_at(cube, BARS_KIND);
    EXPECT_EQ(file->type, 0x0200 | BAR_OBJECT_FILE | BAR_NAMED);
    EXPECT_STREQ(file->name, "cube.qob");
    EXPECT_EQ(bar_float(file, 1), 2.0f);
    EXPECT_EQ(bar_float(file, 2), 0.5f);
    EXPECT_EQ(bar_float(file, 4), 1.0f);
    // The state name starts at byte 20, that is word 5, after the floats at words 1 to 4.
    EXPECT_STREQ(reinterpret_cast<const char*>(bar_data(file) + 20), "OPEN");
    const Bar* path = bar_at(cube, BARS_POSITION);
    EXPECT_EQ(path->type, 0x0100 | BAR_FOLLOW_PATH | BAR_NAMED);
    EXPECT_STREQ(path->name, "PATH");
    EXPECT_EQ(bar_word(path, 1), 5u);
    EXPECT_EQ(bar_float(path, 2), 2.0f);
    EXPECT_EQ(bar_word(path, 3), 6u);
    EXPECT_EQ(bar_float(path, 4), 3.0f);
    EXPECT_EQ(bar_at(cube, BARS_ALIGNMENT)->type, 0x0100 | BAR_ALIGN_TO_PATH);
    EXPECT_STREQ(bar_at(cube, BARS_ASSOCIATION)->name, "PATH");
    // Four effect tracks at BARS_EFFECT + 0 ... 3. The names keep their case as stored, as
    // "xy.QFX" shows.
    const char* const effects[] = {"shred.qfx", "flare.qfx", "xy.QFX", "y.qfx"};
    for (int track_index = 0; track_index < 4; ++track_index) {
        const Bar* effect = bar_at(cube, BARS_EFFECT + track_index);
        ASSERT_NE(effect, nullptr) << track_index;
        EXPECT_EQ(effect->type & BAR_TYPE_MASK, BAR_EFFECT);
        EXPECT_STREQ(effect->name, effects[track_index]);
        EXPECT_EQ(effect->size, 20);
    }
    EXPECT_EQ(bar_at(cube, BARS_EFFECT)->type, 0x0300 | BAR_EFFECT | BAR_NAMED);

    const Actor* lamp = actors.find("LAMP");
    EXPECT_EQ(lamp->flags, ACTOR_LIGHT);
    EXPECT_EQ(lamp->layer, 1);
    const Bar* light = bar_at(lamp, BARS_KIND);
    EXPECT_TRUE(vec_eq(bar_vector(light, 0), 255, 200, 100));
    EXPECT_EQ(bar_word(light, 3), 1u);
    EXPECT_EQ(actors.find("AXIS")->flags, ACTOR_AXIS);
}

TEST(StagingWriter, ReproducesTheFixtureAndRoundTripsEveryBar)
{
    ScratchFolder folder;
    for (const char* name : {"project.qst", "effects.qst", "legacy.qst"}) {
        // The actors the reader makes hold values that fixed point rounds,
        // so the first save is the reference: saving what it reads back must
        // give the same bytes and the same actors.
        ActorList actors;
        uint16_t frames, loop;
        ASSERT_EQ(read(fixture_path(name), actors, &frames, &loop), 1) << name;
        const std::string first = folder.path(std::string("1-") + name);
        ASSERT_EQ(write_staging_file(first.c_str(), &actors.list, frames, loop), 1);
        const std::vector<uint8_t> written = read_file(first);
        // The FORM length at byte 4 counts everything after the 8-byte chunk header.
        EXPECT_EQ(get_be32(written.data() + 4), written.size() - 8);
        // Only project.qst is also expected to match the fixture bytes and reread to the same
        // actors. The other fixtures are compared from the first save on.
        if (std::string(name) == "project.qst") {
            EXPECT_EQ(written, read_file(fixture_path(name)));
            ActorList again;
            ASSERT_EQ(read(first, again), 1);
            expect_same_actors(&actors.list, &again.list);
        }
        ActorList reread;
        uint16_t frames2, loop2;
        ASSERT_EQ(read(first, reread, &frames2, &loop2), 1) << name;
        EXPECT_EQ(frames2, frames);
        EXPECT_EQ(loop2, loop);
        const std::string second = folder.path(std::string("2-") + name);
        ASSERT_EQ(write_staging_file(second.c_str(), &reread.list, frames2, loop2), 1);
        // The second save must equal the first byte for byte.
        EXPECT_EQ(read_file(second), written) << name;
        ActorList third;
        ASSERT_EQ(read(second, third), 1);
        expect_same_actors(&reread.list, &third.list);
    }
}

// Writers patch a bar's length with the sizes they wrote, so it counts the
// string's pad byte; a length that leaves the pad byte out is read the same.
// Either way our writer gives the back-patched lengths.
TEST(StagingReader, BarLengthsCountTheStringPadByteOrNot)
{
    ScratchFolder folder;
    ActorList padded, unpadded;
    ASSERT_EQ(read(fixture_path("project.qst"), padded), 1);
    MessageRecorder messages;
    uint16_t frames, loop;
    ASSERT_EQ(read(fixture_path("unpadded.qst"), unpadded, &frames, &loop), 1)
        << messages.last_text();
    // Both fixtures give the same actors.
    expect_same_actors(&padded.list, &unpadded.list);
    const std::string path = folder.path("p.qst");
    ASSERT_EQ(write_staging_file(path.c_str(), &unpadded.list, frames, loop), 1);
    // Saving what the unpadded file gave yields the padded fixture's bytes.
    EXPECT_EQ(read_file(path), read_file(fixture_path("project.qst")));
}

// One ASSC bar whose string takes the rest of the chunk in various ways.
TEST(StagingReader, BarStringsFillTheRestOfTheirChunk)
{
    struct Case {
        std::vector<uint8_t> string;
        const char* text; // null: the file is refused
    };
    // Each string is a length byte and its text, plus possibly a pad byte. {2, 'a', 'b', 0} is
    // four bytes: length, two letters and one pad byte, so it is accepted. {2, 'a', 'b', 0, 0, 0}
    // leaves two more bytes and is refused.
    const Case cases[] = {
        {{2, 'a', 'b'}, "ab"},
        {{2, 'a', 'b', 0}, "ab"}, // the pad byte counted
        {{3, 'a', 'b', 'c'}, "abc"},
        {{0}, ""},
        {{0, 0}, ""},
        {{3, 'a', 'b', 'c', 0, 0}, nullptr}, // more than the string and its pad
        {{3, 'a', 'b'}, nullptr},            // the text runs past the chunk
        {{2, 'a', 'b', 0, 0, 0}, nullptr},
        {{}, nullptr}, // no string at all
    };
    ScratchFolder folder;
    const std::string path = folder.path("s.qst");
    for (const Case& c : cases) {
        // Six bytes of fixed bar fields come before the string; the read bar is expected to have
        // start 1 and end 2.
        const std::vector<uint8_t> bar =
            chunk("ASSC", std::vector<uint8_t>{0, 0, 0, 1, 0, 2} + c.string);
        const std::vector<uint8_t> actor =
            chunk("NAME", {'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + bar;
        write_file(path, chunk("FORM", std::vector<uint8_t>{'Q', 'S', 'T', 'G'} +
                                           chunk("MAXF", {0, 5}) + chunk("SOBJ", actor)));
        const std::string what = std::to_string(c.string.size()) + " bytes";
        MessageRecorder messages;
        ActorList actors;
        const int result = read(path, actors);
        if (!c.text) {
            EXPECT_EQ(result, 0) << what;
            // Every refused case gives this same message.
            EXPECT_EQ(messages.last_text(), "\"staging\" file has bad IFF structure") << what;
            continue;
        }
        ASSERT_EQ(result, 1) << what << ": " << messages.last_text();
        const Bar* bar_read = bar_at(actors.find("A"), BARS_ASSOCIATION);
        ASSERT_NE(bar_read, nullptr) << what;
        EXPECT_STREQ(bar_read->name, c.text) << what;
        EXPECT_EQ(bar_read->start, 1);
        EXPECT_EQ(bar_read->end, 2);
    }
}

// A bar longer than its type can be is refused from its header: its body is
// neither allocated nor read.
TEST(StagingReader, OverlongBarsAreRefusedBeforeTheirBodyIsRead)
{
    ScratchFolder folder;
    const std::string path = folder.path("long.qst");
    for (const char* id : {"POS2", "ASSC", "SPFX"}) {
        // 64 << 20 is 67108864 bytes.
        const uint32_t bar_length = 64u << 20;
        std::vector<uint8_t> head = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'Q', 'S', 'T', 'G'};
        const std::vector<uint8_t> sobj = {'S', 'O', 'B', 'J', 0, 0, 0, 0};
        head = head + sobj;
        const std::size_t sobj_at = head.size() - 8;
        const std::vector<uint8_t> bar_header = {
            uint8_t(id[0]), uint8_t(id[1]), uint8_t(id[2]), uint8_t(id[3]), 0, 0, 0, 0};
        head = head + bar_header;
        // Writes the bar length into the last four bytes of the bar header just appended.
        put_be32(head.data() + head.size() - 4, bar_length);
        const std::size_t total = head.size() + bar_length;
        // FORM and SOBJ lengths are set to match the full file. The file really is that long after
        // truncate, so the refusal must come from the bar's type limit and not from a short file.
        put_be32(head.data() + 4, uint32_t(total - 8));
        // SOBJ's length counts everything after its own 8-byte header.
        put_be32(head.data() + sobj_at + 4, uint32_t(total - sobj_at - 8));
        write_file(path, head);
        ASSERT_EQ(truncate(path.c_str(), off_t(total)), 0); // a sparse body of zeros

        MessageRecorder messages;
        ActorList actors;
        mem_fail_nth(2); // the actor is the first allocation; a body would be the second
        EXPECT_EQ(read(path, actors), 0) << id;
        // Still pending means the second allocation was never asked for, so no body was allocated.
        EXPECT_TRUE(mem_fail_pending()) << id;
        mem_fail_nth(0);
        EXPECT_EQ(messages.last_text(), "\"staging\" file has bad IFF structure") << id;
    }
}

TEST(StagingReader, EffectDataIsKeptAsItIs)
{
    ActorList actors;
    ASSERT_EQ(read(fixture_path("effects.qst"), actors), 1);
    const Bar* effect = bar_at(actors.find("FX"), BARS_EFFECT);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->type, 0x0200 | BAR_EFFECT | BAR_NAMED);
    // The 28 bytes of the effect bar are kept; bytes 4 to 11 hold the stored values unchanged.
    EXPECT_EQ(effect->size, 28);
    EXPECT_STREQ(effect->name, "p.qfx");
    const uint8_t expected[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(0, std::memcmp(bar_data(effect) + 4, expected, 8));
}

TEST(StagingReader, ConvertsTheOlderBars)
{
    MessageRecorder messages;
    ActorList actors;
    ASSERT_EQ(read(fixture_path("legacy.qst"), actors), 1) << messages.last_text();
    const Actor* old = actors.find("OLD");
    ASSERT_NE(old, nullptr);
    // LITE rebuilds the flags: 0x0a05 has bits 9 and 11 set.
    EXPECT_EQ(old->flags, 0x8000 | 0x0005 | 0x0600 | 0x3000);
    const Bar* file = bar_at(old, BARS_KIND, 0);
    EXPECT_EQ(file->type, BAR_OBJECT_FILE | BAR_NAMED);
    EXPECT_STREQ(file->name, "a.qob");
    EXPECT_EQ(bar_float(file, 1), 2.0f);
    EXPECT_EQ(bar_float(file, 2), 3.0f);
    // Words 3 and 4 of the converted object file bar hold 1.0.
    EXPECT_EQ(bar_float(file, 3), 1.0f);
    EXPECT_EQ(bar_float(file, 4), 1.0f);
    const Bar* file2 = bar_at(old, BARS_KIND, 1);
    EXPECT_STREQ(file2->name, "b.qob");
    EXPECT_STREQ(reinterpret_cast<const char*>(bar_data(file2) + 20), "ST");
    EXPECT_EQ(bar_float(file2, 4), 1.0f);
    const Bar* light = bar_at(old, BARS_KIND, 2);
    EXPECT_EQ(light->type, BAR_LIGHT);
    EXPECT_EQ(bar_word(light, 3), 2u);
    const Bar* position = bar_at(old, BARS_POSITION, 0);
    EXPECT_TRUE(vec_eq(bar_vector(position, 0), 1, 2, 3));
    EXPECT_EQ(bar_float(position, 3), 1.0f);
    EXPECT_EQ(bar_float(position, 4), 1.0f);
    EXPECT_TRUE(vec_eq(bar_vector(bar_at(old, BARS_ALIGNMENT), 0), 4, 5, 6));
    EXPECT_TRUE(vec_eq(bar_vector(bar_at(old, BARS_SIZE), 0), 7, 8, 9));
    const Bar* path = bar_at(old, BARS_POSITION, 1);
    EXPECT_EQ(path->type, BAR_FOLLOW_PATH | BAR_NAMED);
    EXPECT_STREQ(path->name, "TRACK");
    EXPECT_EQ(bar_word(path, 1), 0u);
    EXPECT_STREQ(bar_at(old, BARS_EFFECT)->name, "shred.qfx");
    EXPECT_STREQ(bar_at(old, BARS_EFFECT + 2)->name, "x.QFX");
    const Bar* data = bar_at(old, BARS_EFFECT + 1);
    EXPECT_STREQ(data->name, "ab.qfx");
    // The converted effect bar keeps an odd size of 23 bytes.
    EXPECT_EQ(data->size, 23);
    EXPECT_EQ(bar_data(data)[4], 9);
    EXPECT_EQ(bar_data(data)[6], 7);

    const Actor* globals = actors.find("GLOBALS");
    ASSERT_NE(globals, nullptr);
    ASSERT_EQ(bar_count(globals, BARS_KIND), 3);
    const Bar* g1 = bar_at(globals, BARS_KIND, 0);
    EXPECT_STREQ(g1->name, "g1.tga");
    EXPECT_EQ(bar_word(g1, 1), 0u); // the first word of GLBL is dropped
    EXPECT_EQ(bar_float(g1, 2), 0.5f);
    EXPECT_TRUE(vec_eq(bar_vector(g1, 13), 10, 11, 12));
    // In each converted globals bar tested here, word 87 holds (0, 1, 0); g1 also has zeros at
    // word 16.
    EXPECT_TRUE(vec_eq(bar_vector(g1, 16), 0, 0, 0));
    EXPECT_TRUE(vec_eq(bar_vector(g1, 87), 0, 1, 0));
    const Bar* g2 = bar_at(globals, BARS_KIND, 1);
    EXPECT_STREQ(g2->name, "g2.tga");
    EXPECT_EQ(bar_word(g2, 1), 9u);
    EXPECT_EQ(bar_float(g2, 2), 0.5f);
    EXPECT_TRUE(vec_eq(bar_vector(g2, 19), 16, 17, 18));
    EXPECT_EQ(bar_word(g2, 22), 11u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bar_data(g2) + 4 * 23), "bd.tga");
    EXPECT_TRUE(vec_eq(bar_vector(g2, 87), 0, 1, 0));
    const Bar* g3 = bar_at(globals, BARS_KIND, 2);
    EXPECT_STREQ(g3->name, "g3.tga");
    EXPECT_EQ(bar_word(g3, 22), 4u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bar_data(g3) + 4 * 23), "back.tga");
    EXPECT_TRUE(vec_eq(bar_vector(g3, 87), 0, 1, 0));
    // g3 has zero at word 90.
    EXPECT_EQ(bar_word(g3, 90), 0u);
}

// The bars mark their actor whether the flags chunk comes before them (as
// the writer puts it) or after: the actor read is the one a save writes and a
// second read gives back.
TEST(StagingReader, LightAndAxisBarsMarkTheActorWhereverItsFlagsStand)
{
    const std::vector<uint8_t> name =
        chunk("NAME", {'L', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::vector<uint8_t> flags = chunk("STGF", {0x0a, 0x05});
    const std::vector<uint8_t> light = chunk("LIT2", std::vector<uint8_t>(6 + 12 + 4, 0));
    const std::vector<uint8_t> old_light = chunk("LITE", std::vector<uint8_t>(6 + 12 + 4, 0));
    const std::vector<uint8_t> axis = chunk("AXIS", std::vector<uint8_t>(6, 0));
    // Each case gives the same STGF flags; the light or axis chunk comes before or after them.
    const struct {
        const char* what;
        std::vector<uint8_t> first, then;
        uint16_t flags;
    } cases[] = {
        {"light after the flags", flags, light, 0x8000 | 0x0a05},
        {"light before the flags", light, flags, 0x8000 | 0x0a05},
        {"axis before the flags", axis, flags, 0x4000 | 0x0a05},
        // An old light bar rebuilds the flags: 0x0a05 has bits 9 and 11 set.
        {"old light after the flags", flags, old_light, 0x8000 | 0x0005 | 0x0600 | 0x3000},
        {"old light before the flags", old_light, flags, 0x8000 | 0x0005 | 0x0600 | 0x3000},
    };
    ScratchFolder folder;
    const std::string path = folder.path("l.qst"), again = folder.path("again.qst");
    for (const auto& c : cases) {
        // Labels each failure with its case.
        SCOPED_TRACE(c.what);
        write_file(path,
                   chunk("FORM", std::vector<uint8_t>{'Q', 'S', 'T', 'G'} + chunk("MAXF", {0, 5}) +
                                     chunk("SOBJ", name + c.first + c.then)));
        MessageRecorder messages;
        ActorList actors;
        uint16_t frames, loop;
        ASSERT_EQ(read(path, actors, &frames, &loop), 1) << messages.last_text();
        ASSERT_NE(actors.find("L"), nullptr);
        EXPECT_EQ(actors.find("L")->flags, c.flags);
        // A save and a second read must give the same bars and flags as the first read.
        ASSERT_EQ(write_staging_file(again.c_str(), &actors.list, frames, loop), 1);
        ActorList reread;
        ASSERT_EQ(read(again, reread), 1);
        ASSERT_NE(reread.find("L"), nullptr);
        expect_same_bars(actors.find("L"), reread.find("L"));
    }
}

TEST(StagingReader, FixedActorsAreMadeAndPutFirst)
{
    {
        ActorList actors;
        uint16_t frames, loop;
        // empty.qst holds no actors, but the reader still makes CAMERA and GLOBALS.
        ASSERT_EQ(read(fixture_path("empty.qst"), actors, &frames, &loop), 1);
        EXPECT_EQ(frames, 12);
        EXPECT_EQ(loop, 1);
        ASSERT_EQ(actors.names(), (std::vector<std::string>{"CAMERA", "GLOBALS"}));
        const Actor* camera = actors.find("CAMERA");
        EXPECT_EQ(camera->object, nullptr); // never a pointer to a freed object
        const Bar* lens = bar_at(camera, BARS_KIND);
        ASSERT_NE(lens, nullptr);
        EXPECT_EQ(lens->type & BAR_TYPE_MASK, BAR_CAMERA);
        EXPECT_EQ(lens->start, 1);
        // The made bars span frame 1 to the file's frame count, 12 here.
        EXPECT_EQ(lens->end, 12);
        EXPECT_TRUE(vec_eq(bar_vector(bar_at(camera, BARS_POSITION), 0), 160, -320, 160));
        const Vector size = bar_vector(bar_at(camera, BARS_SIZE), 0);
        EXPECT_TRUE(vec_eq(size, 320, 640, 233.33333f));
        const Vector angles = bar_vector(bar_at(camera, BARS_ALIGNMENT), 0);
        // The expected angles equal -atan(160 / sqrt(160² + 320²)) = -24.0948° and atan(160 / 320)
        // = 26.5651°, the pitch and bearing from the camera position toward the origin.
        EXPECT_NEAR(angles.x, -24.0948, 1e-3);
        EXPECT_NEAR(angles.y, 0, 1e-3);
        EXPECT_NEAR(angles.z, 26.5651, 1e-3);
        const Actor* globals = actors.find("GLOBALS");
        const Bar* settings = bar_at(globals, BARS_KIND);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->type & BAR_TYPE_MASK, BAR_GLOBALS);
        EXPECT_NE(settings->type & BAR_NAMED, 0);
        // The made settings bar is named, with an empty name.
        EXPECT_STREQ(settings->name, "");
        EXPECT_EQ(settings->start, 1);
        EXPECT_EQ(settings->end, 12);
        const Bar* size_bar = bar_at(globals, BARS_SIZE);
        ASSERT_NE(size_bar, nullptr);
        EXPECT_EQ(size_bar->start, 1);
        // The made size bar spans only frame 1.
        EXPECT_EQ(size_bar->end, 1);
        EXPECT_EQ(size_bar->type & 0x0100, 0);
    }
    {
        ActorList actors;
        ASSERT_EQ(read(fixture_path("globals_last.qst"), actors), 1);
        // GLOBALS is stored after CUBE in this file, yet it is read second, after CAMERA and
        // before CUBE.
        EXPECT_EQ(actors.names(), (std::vector<std::string>{"CAMERA", "GLOBALS", "CUBE"}));
        EXPECT_STREQ(bar_at(actors.find("GLOBALS"), BARS_KIND)->name, "");
    }
}

TEST(StagingReader, SettingsOnly)
{
    ActorList actors;
    uint16_t frames, loop;
    // With settings_only set, frames and loop are read but no actors are made.
    ASSERT_EQ(read(fixture_path("project.qst"), actors, &frames, &loop, 1), 1);
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(loop, 1);
    EXPECT_TRUE(actors.names().empty());
}

TEST(StagingReader, DamagedFilesAreRefused)
{
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"short_form.qst", "\"staging\" file has bad IFF structure"},
        {"short_header.qst", "Error reading \"staging\" file"}, // shorter than its header
        {"bad_maxf.qst", "\"staging\" file has bad IFF structure"},
        {"bad_string.qst", "\"staging\" file has bad IFF structure"},
        {"cube.qob", "\"staging\" file has bad IFF structure"},
        {"no-such-file.qst", "Error opening \"staging\" file"},
        {"", "Error reading \"staging\" file"},
    };
    for (const Case& c : cases) {
        MessageRecorder messages;
        ActorList actors;
        // 77 is only a start value. Each failure must set frames to 1 and loop to 0.
        uint16_t frames = 77, loop = 77;
        EXPECT_EQ(read(fixture_path(c.file), actors, &frames, &loop), 0) << c.file;
        EXPECT_TRUE(actors.names().empty());
        EXPECT_EQ(frames, 1);
        EXPECT_EQ(loop, 0);
        ASSERT_EQ(messages.count(), 1u) << c.file;
        EXPECT_EQ(messages.last_text(), c.message) << c.file;
    }
}

TEST(StagingReader, FilesCutAtEveryOffsetFailCleanly)
{
    ScratchFolder folder;
    const std::string cut = folder.path("cut.qst");
    for (const char* name : {"project.qst", "legacy.qst", "unpadded.qst"}) {
        std::vector<uint8_t> whole = read_file(fixture_path(name));
        for (std::size_t length = 0; length < whole.size(); ++length) {
            // Cut the file, and also keep the form length true to the cut, so
            // that the cut is met inside the chunks.
            std::vector<uint8_t> part(whole.begin(), whole.begin() + long(length));
            // Pass 0 writes the cut bytes as they are. Pass 1 also rewrites the FORM length to the
            // cut size, but only when the 8-byte header is there to hold it.
            for (int fix = 0; fix < 2; ++fix) {
                if (fix && part.size() >= 8)
                    put_be32(part.data() + 4, uint32_t(part.size() - 8));
                write_file(cut, part);
                MessageRecorder messages;
                ActorList actors;
                // The result goes unchecked, since some cuts still read. Any failure must show a
                // single message and leave no actors.
                read(cut, actors);
                EXPECT_LE(messages.count(), 1u);
                if (messages.count() == 1) {
                    EXPECT_TRUE(actors.names().empty()) << name << " " << length;
                }
            }
        }
    }
}

TEST(StagingReader, ExhaustedMemoryAtEveryAllocationReadsNothing)
{
    for (const char* name : {"project.qst", "legacy.qst", "empty.qst"}) {
        // Makes the nth allocation fail for n = 1, 2, ... until a read finishes without reaching
        // it.
        for (int n = 1;; ++n) {
            MessageRecorder messages;
            ActorList actors;
            mem_fail_nth(n);
            const int result = read(fixture_path(name), actors);
            // Still pending means the read never reached the nth allocation, so the failure did
            // not happen inside it.
            const bool failed_inside = !mem_fail_pending();
            mem_fail_nth(0);
            if (!failed_inside) {
                EXPECT_EQ(result, 1);
                // Any fixture takes more than five allocations to read.
                EXPECT_GT(n, 5);
                break;
            }
            EXPECT_EQ(result, 0) << name << " " << n;
            EXPECT_TRUE(actors.names().empty());
            EXPECT_EQ(messages.last_text(), "Not enough memory") << name << " " << n;
            // Bounds the loop if a read never stops allocating.
            ASSERT_LT(n, 10000);
        }
    }
}

TEST(StagingWriter, BarsWithoutAFileFormAreLeftOut)
{
    ScratchFolder folder;
    ActorList actors;
    Actor* actor = new_actor();
    ASSERT_NE(actor, nullptr);
    std::strcpy(actor->name, "A");
    list_add_tail(&actors.list, &actor->node);
    // Three bars with different outcomes: a type the file has no chunk for, an effect outside an
    // effect track, and a plain position bar.
    Bar* odd = alloc_bar(36, 7);                         // no type 7 in the file
    Bar* effect = alloc_bar(20, BAR_EFFECT | BAR_NAMED); // an effect outside an effect track
    Bar* position = new_bar(BAR_POSITION, nullptr);
    ASSERT_TRUE(odd && effect && position);
    list_add_tail(&actor->bars[BARS_POSITION], &odd->node);
    list_add_tail(&actor->bars[BARS_KIND], &effect->node);
    list_add_tail(&actor->bars[BARS_POSITION], &position->node);
    const std::string path = folder.path("p.qst");
    ASSERT_EQ(write_staging_file(path.c_str(), &actors.list, 5, 0), 1);
    ActorList again;
    ASSERT_EQ(read(path, again), 1);
    const Actor* a = again.find("A");
    ASSERT_NE(a, nullptr);
    // Only the position bar comes back.
    EXPECT_EQ(bar_count(a, BARS_POSITION), 1);
    EXPECT_EQ(bar_count(a, BARS_KIND), 0);
}

TEST(StagingWriter, FailuresKeepThePreviousFile)
{
    ScratchFolder folder;
    ActorList actors;
    ASSERT_EQ(read(fixture_path("project.qst"), actors), 1);
    MessageRecorder messages;
    // A folder that does not exist makes the open fail.
    EXPECT_EQ(write_staging_file(folder.path("missing/p.qst").c_str(), &actors.list, 3, 0), 0);
    EXPECT_EQ(messages.last_text(), "Error opening output file");

    const std::string target = folder.path("p.qst");
    write_file(target, {'o', 'l', 'd'});
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // With SIGXFSZ ignored, a write past the size limit fails instead of ending the process.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // 300 bytes is less than the saved project needs, so the write fails partway through.
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = write_staging_file(target.c_str(), &actors.list, 3, 0);
    // The limit and the handler are restored before any check, so the rest of the process writes
    // normally.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(messages.last_text(), "Error writing output file");
    EXPECT_EQ(read_file(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // The old bytes are intact and the folder holds only the target file, so no other file is left
    // behind.
    EXPECT_EQ(folder.entries(), 1u);
}
