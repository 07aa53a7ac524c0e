/*
 * Tests the TDDD object file reader and writer end to end, against fixture files and against byte
 * streams built in the tests. It covers every chunk of the current format, conversion of older
 * chunks, the exact error messages, files cut at every offset, failure of every allocation,
 * shape-only reads, the writer's flags, round trips through copy, save and load, and limits on
 * nesting, strings and forms blocks. load_object_file appends the objects it reads to a list and
 * returns 1 or 0. With a non-null window each failure produces one message, which a
 * MessageRecorder captures. ObjectList, ScratchFolder, chunk, read_file and expect_same_object
 * come from the test support header.
 */
#include "core/files/object_file.h"
#include "core/files/object_reader.h"
#include "core/files/range_check.h"
#include "core/kernel/memory.h"
#include "core/model/forms_data.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/object_copy.h"
#include "core/model/state.h"
#include "core/model/state_convert.h"
#include "core/model/state_restore.h"
#include "core/model/state_store.h"
#include "tests/core/files/files_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// Any non-null value turns on the reader's and writer's failure messages, and the tests check that
// recorded messages carry this same value.
void* const WINDOW = reinterpret_cast<void*>(0x1234);

// Walks the children list to the index'th child. The node whose next is null marks the end of the
// list and is not an item, so an index past the end gives null.
Object* child_at(const Object* object, int index)
{
    Node* node = object->children.head;
    for (; node->next && index > 0; node = node->next)
        --index;
    return node->next ? node_object(node) : nullptr;
}

// The same walk for any list whose items begin with their Node, which the reinterpret_cast depends
// on.
template <typename T> T* item(const List* list, int index)
{
    Node* node = list->head;
    for (; node->next && index > 0; node = node->next)
        --index;
    return node->next ? reinterpret_cast<T*>(node) : nullptr;
}

// An exact comparison: the fixture values are whole numbers or short binary fractions, which
// survive 16.16 storage unchanged.
bool vec_eq(const Vector& v, float x, float y, float z)
{
    return v.x == x && v.y == y && v.z == z;
}

} // namespace

TEST(ObjectReader, ReadsEveryChunkOfTheCurrentFormat)
{
    MessageRecorder messages;
    ObjectList objects;
    // The last argument 0 asks for a full read. With WINDOW set any complaint would be recorded,
    // so zero messages shows the fixture reads cleanly.
    ASSERT_EQ(load_object_file(fixture_path("cube.qob").c_str(), &objects.list, WINDOW, 0), 1);
    EXPECT_EQ(messages.count(), 0u);
    ASSERT_EQ(objects.size(), 1u);
    const Object* cube = objects.at(0);
    EXPECT_STREQ(cube->name, "CUBE");
    EXPECT_EQ(cube->type, SHAPE_PLAIN);
    EXPECT_EQ(cube->lamp, 1);
    EXPECT_TRUE(vec_eq(cube->frame.origin, 10, 20, 30));
    EXPECT_TRUE(vec_eq(cube->frame.axes.Z, 0, 0, 1));
    EXPECT_TRUE(vec_eq(cube->size, 32, 32, 32));
    EXPECT_TRUE(vec_eq(cube->bbox_min, -32, -32, -32));

    const KeyCell* cell = item<KeyCell>(&cube->key_cells, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->id, 7u);
    EXPECT_TRUE(vec_eq(cell->frame.origin, 1, 2, 3));
    EXPECT_TRUE(vec_eq(cell->size, 4, 5, 6));

    ASSERT_EQ(cube->point_count, 4);
    EXPECT_TRUE(vec_eq(cube->points[3], 0, 0, 10));
    ASSERT_EQ(cube->edge_count, 6);
    EXPECT_EQ(cube->edges[4].p[0], 1);
    EXPECT_EQ(cube->edges[4].p[1], 3);
    EXPECT_EQ(cube->edge_marks[1], 0x8f);
    ASSERT_EQ(cube->face_count, 4);
    EXPECT_EQ(cube->faces[1].e[1], 4);
    ASSERT_NE(cube->point_marks, nullptr);
    EXPECT_EQ(cube->point_marks[0], 0); // made by the reader, zeroed
    ASSERT_NE(cube->face_marks, nullptr);
    // The face colour, reflect and filter arrays hold three bytes per face, so index 3 * 3 is the
    // first byte of face 3.
    EXPECT_EQ(cube->face_colors[3 * 3], 255);
    EXPECT_EQ(cube->face_reflects[3 * 3 + 1], 255);
    EXPECT_EQ(cube->face_filters[3 * 3 + 2], 255);

    EXPECT_EQ(cube->particle_kind, 3);
    EXPECT_EQ(cube->particle_option, 1);
    EXPECT_EQ(cube->particle_size, 2.5f);
    EXPECT_STREQ(cube->particle_file, "spark.qob");

    const Subgroup* group = item<Subgroup>(&cube->subgroups, 0);
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->name, "TOP");
    ASSERT_EQ(group->face_count, 2);
    EXPECT_EQ(group->faces[1], 1);
    EXPECT_EQ(group->words[0], 5);
    EXPECT_EQ(group->words[1], 6);
    EXPECT_EQ(group->value, 10.0f);
    EXPECT_STREQ(group->text, "grp");
    EXPECT_STREQ(cube->bone_subgroup1, "BIG");
    EXPECT_STREQ(cube->bone_subgroup2, "SMALL");

    EXPECT_TRUE(vec_eq(cube->intensity, 255, 128, 0));
    EXPECT_EQ(cube->fog_length, 50.0f);
    EXPECT_EQ(cube->color[1], 255);
    EXPECT_EQ(cube->color[3], 64);
    EXPECT_EQ(cube->reflect[3], 48);
    EXPECT_EQ(cube->filter[2], 2);
    EXPECT_EQ(cube->specular[1], 255);

    const MapEntry* brush = item<MapEntry>(&cube->maps, 0);
    ASSERT_NE(brush, nullptr);
    EXPECT_NE(brush->kind, 0);
    EXPECT_STREQ(brush->name, "wood.tga");
    EXPECT_EQ(brush->brush.usage, 1);
    EXPECT_EQ(brush->brush.flags, 2);
    EXPECT_TRUE(vec_eq(brush->axes.frame.origin, 1, 2, 3));
    EXPECT_TRUE(vec_eq(brush->axes.size, 10, 20, 30));
    EXPECT_EQ(brush->brush.word, 255);
    EXPECT_EQ(brush->brush.max_sequence, 3);
    EXPECT_STREQ(brush->brush.subgroup, "TOP");
    EXPECT_STREQ(brush->brush.tacking_state, "OPEN");
    EXPECT_STREQ(brush->brush.label, "LABEL");
    EXPECT_EQ(brush->brush.mix, 0.5f);
    EXPECT_EQ(brush->brush.from, 1.0f);
    EXPECT_EQ(brush->brush.to, 2.0f);
    const MapEntry* texture = item<MapEntry>(&cube->maps, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->kind, 0);
    EXPECT_STREQ(texture->name, "marble.qtx");
    EXPECT_EQ(texture->texture.params[15], 7.5f);
    EXPECT_EQ(texture->texture.param_kinds[15], 15);
    EXPECT_STREQ(texture->texture.label, "TEX");
    EXPECT_EQ(texture->texture.mix, 1.0f);

    EXPECT_EQ(cube->properties[7], 7);
    ASSERT_NE(cube->blob, nullptr);
    EXPECT_EQ(cube->blob->strength, 1.5f);
    EXPECT_EQ(cube->blob->factor, 0.25f);
    EXPECT_EQ(cube->blob->density, 12);
    EXPECT_EQ(cube->joint_count, 1);
    EXPECT_EQ(cube->joint_values[3], 4.0f);

    const State* state = item<State>(&cube->states, 0);
    ASSERT_NE(state, nullptr);
    EXPECT_STREQ(state->name, "OPEN");
    EXPECT_EQ(state->flags, 0x19);
    // The state's props block carries the same lamp, intensity and fog values as the object
    // itself; it is copied out as raw bytes into a StateProps.
    const StateBlock* props = find_state_block(state, KIND_PROPS);
    ASSERT_NE(props, nullptr);
    StateProps p;
    std::memcpy(&p, state_block_data(props), sizeof p);
    EXPECT_EQ(p.lamp, 1);
    EXPECT_TRUE(vec_eq(p.intensity, 255, 128, 0));
    EXPECT_EQ(p.fog_length, 50.0f);
    const StateBlock* brush_block = find_state_block(state, KIND_BRUSH);
    ASSERT_NE(brush_block, nullptr);
    EXPECT_EQ(block_float(brush_block, brush_block::MIX), 0.5f);

    // The cube's first child is a path object whose parent pointer the reader sets to the cube.
    const Object* path = child_at(cube, 0);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->parent, cube);
    EXPECT_STREQ(path->name, "PATH");
    EXPECT_EQ(path->type, SHAPE_PLAIN | TYPE_PATH); // an open path
    ASSERT_EQ(path->knot_count, 2);
    EXPECT_TRUE(vec_eq(path->knots[1].frame.origin, 20, 0, 0));
    EXPECT_EQ(path->knots[0].lengths[1], 20.0f);
    EXPECT_EQ(path->knots[1].extra, 9);
    EXPECT_EQ(path->knots[0].flags, 4);
}

// Loading and then saving each fixture must give back the identical file, so the writer must
// produce the same chunks in the same order, with the same lengths and padding, as the fixtures
// hold.
TEST(ObjectWriter, ReproducesTheFixturesByteForByte)
{
    ScratchFolder folder;
    for (const char* name : {"cube.qob", "forms.frm", "subgroups.qob"}) {
        ObjectList objects;
        ASSERT_EQ(load_object_file(fixture_path(name).c_str(), &objects.list, nullptr, 0), 1);
        const std::string out = folder.path(name);
        ASSERT_EQ(save_object_file(out.c_str(), objects.at(0), nullptr, 0), 1);
        const std::vector<uint8_t> expected = read_file(fixture_path(name));
        const std::vector<uint8_t> written = read_file(out);
        EXPECT_EQ(written, expected) << name;
        ASSERT_GE(written.size(), 8u);
        // The FORM length at offset 4 counts everything after the 8-byte header.
        EXPECT_EQ(get_be32(written.data() + 4), written.size() - 8); // FORM length
    }
}

TEST(ObjectReader, BuildsTheFormsMeshOfFormsObjects)
{
    ObjectList objects;
    ASSERT_EQ(load_object_file(fixture_path("forms.frm").c_str(), &objects.list, nullptr, 0), 1);
    const Object* forms = objects.at(0);
    ASSERT_NE(forms->forms, nullptr);
    EXPECT_EQ(forms->forms->point_count, 4);
    EXPECT_EQ(forms->forms->slice_count, 3);
    EXPECT_EQ(forms->forms->key_count, 1);
    // The reader builds a mesh from the forms data on load; 4 section points over 3 slices give
    // these 12 points.
    EXPECT_EQ(forms->point_count, 12);
    EXPECT_EQ(forms->edge_count, 28);
    EXPECT_EQ(forms->face_count, 16);
    EXPECT_EQ(forms->point_marks[0], 0x0f);
    // Slice 0 of the default formers lies at depth 40 with the section's width 50.
    EXPECT_NEAR(forms->points[1].x, 50.0, 1e-3);
    EXPECT_NEAR(forms->points[1].z, 40.0, 1e-3);
}

// Forms blocks that give no usable object are refused as a bad format: keys
// that do not rise within the slices (the blend divides by their distance),
// and counts whose edit object would pass 32767 edges though the mesh fits.
TEST(ObjectReader, RefusesFormsBlocksWithBadKeysOrTooManyEditEdges)
{
    ScratchFolder folder;
    struct Case {
        const char* what;
        uint16_t P, S, K;
        std::vector<uint16_t> keys;
        bool readable;
    };
    // The first three numbers go to new_forms_data, the last as the key count. Six slices are
    // numbered 0 to 5, so key 6 lies past the last one. The last case lists no keys.
    const Case cases[] = {
        {"rising keys", 4, 6, 2, {0, 5}, true},
        {"keys out of order", 4, 6, 2, {3, 1}, false},
        {"a key twice", 4, 6, 2, {2, 2}, false},
        {"a key past the last slice", 4, 6, 2, {0, 6}, false},
        {"an edit object of 32996 edges", 3, 3000, 3000, {}, false},
    };
    for (const Case& c : cases) {
        Object* object = new_object();
        ASSERT_NE(object, nullptr);
        object->forms = new_forms_data(c.P, c.S, 0, c.K);
        ASSERT_NE(object->forms, nullptr);
        // With no keys listed, the keys take 0, 1, 2 and so on, so they rise and the last case
        // fails only on its edge count.
        for (uint16_t k = 0; k < c.K; ++k)
            object->forms->key_slices[k] = c.keys.empty() ? k : c.keys[k];
        const std::string path = folder.path("forms.frm");
        // The writer accepts every case; only the reader refuses, so each bad file is caught on
        // load.
        EXPECT_EQ(save_object_file(path.c_str(), object, nullptr, 0), 1) << c.what;
        free_object(object, nullptr);
        MessageRecorder messages;
        ObjectList objects;
        EXPECT_EQ(load_object_file(path.c_str(), &objects.list, WINDOW, 0), c.readable ? 1 : 0)
            << c.what;
        if (!c.readable) {
            EXPECT_NE(messages.last_text().find("Bad File Format"), std::string::npos)
                << c.what << ": " << messages.last_text();
        }
    }
}

TEST(ObjectReader, ConvertsTheOlderChunks)
{
    MessageRecorder messages;
    ObjectList objects;
    ASSERT_EQ(load_object_file(fixture_path("legacy.qob").c_str(), &objects.list, WINDOW, 0), 1)
        << messages.last_text();
    // legacy.qob holds three top-level objects: OLD ONE, OLDER and a forms object.
    ASSERT_EQ(objects.size(), 3u);
    const Object* old = objects.at(0);
    EXPECT_STREQ(old->name, "OLD ONE");
    // SHAP: old lamp bits 0x0a: bit 1 gives 1 | 0x20, bit 3 clears bit 0 and sets 0x06.
    EXPECT_EQ(old->lamp, 0x26);
    EXPECT_EQ(old->properties[0], 0); // the lamp word before had no bit 15
    // PRP1: the first byte is ignored.
    EXPECT_EQ(old->properties[5], 2);
    EXPECT_EQ(old->flags & 0x0040, 0x0040); // property byte 5 is 2 and the type is not 0
    // PTHD: an open path of two knots.
    EXPECT_EQ(old->type, SHAPE_PLAIN | TYPE_PATH);
    ASSERT_EQ(old->knot_count, 2);
    EXPECT_EQ(old->knots[0].prev, 0);
    EXPECT_EQ(old->knots[0].next, 1);
    EXPECT_EQ(old->knots[0].flags, 4);
    EXPECT_EQ(old->knots[1].prev, 0);
    EXPECT_EQ(old->knots[1].next, 0);
    EXPECT_EQ(old->knots[1].flags, 2);
    // FGRP and FGR2.
    const Subgroup* g1 = item<Subgroup>(&old->subgroups, 0);
    const Subgroup* g2 = item<Subgroup>(&old->subgroups, 1);
    ASSERT_TRUE(g1 && g2);
    EXPECT_STREQ(g1->name, "G1");
    EXPECT_STREQ(g2->name, "G2");
    EXPECT_EQ(g1->face_count, 1);
    EXPECT_EQ(g1->value, 10.0f);
    // An FGRP subgroup has no value or string in the file, so it gets the value 10 and no text.
    // FGR2 supplies a word, a value and a string.
    EXPECT_EQ(g1->text, nullptr);
    EXPECT_EQ(g2->words[0], 3);
    EXPECT_EQ(g2->value, 2.5f);
    EXPECT_STREQ(g2->text, "txt");
    // BRS1..BRS4.
    struct BrushCase {
        const char* name;
        uint16_t word, max_sequence;
        const char* subgroup;
        const char* tacking;
    };
    // Each newer brush chunk adds a field. BRS1 has none of them and gets word 255 and sequence 0,
    // BRS2 adds the word and maximum sequence, BRS3 the subgroup and BRS4 the tacking state.
    // Usage, label, mix and range take the same values on all four.
    const BrushCase brushes[] = {
        {"one.tga", 255, 0, "", ""},
        {"two.tga", 9, 4, "", ""},
        {"three.tga", 9, 4, "SUB", ""},
        {"four.tga", 9, 4, "SUB", "TACK"},
    };
    for (int i = 0; i < 4; ++i) {
        const MapEntry* map = item<MapEntry>(&old->maps, i);
        ASSERT_NE(map, nullptr);
        EXPECT_NE(map->kind, 0);
        EXPECT_STREQ(map->name, brushes[i].name);
        EXPECT_EQ(map->brush.usage, 7);
        EXPECT_EQ(map->brush.word, brushes[i].word) << i;
        EXPECT_EQ(map->brush.max_sequence, brushes[i].max_sequence) << i;
        EXPECT_STREQ(map->brush.subgroup, brushes[i].subgroup);
        EXPECT_STREQ(map->brush.tacking_state, brushes[i].tacking);
        EXPECT_STREQ(map->brush.label, "<brush>");
        EXPECT_EQ(map->brush.mix, 1.0f);
        EXPECT_EQ(map->brush.from, 0.0f);
        EXPECT_EQ(map->brush.to, 0.0f);
    }
    // TXT1..TXT3, with the module names of older files renamed.
    const char* const textures[] = {"wood.QTX", "a.qtx", "b.QTX"};
    // Later texture chunks add a subgroup and then a tacking state; earlier ones leave them empty,
    // and all take parameter 0 = 1 and mix 1.
    for (int i = 0; i < 3; ++i) {
        const MapEntry* map = item<MapEntry>(&old->maps, 4 + i);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->kind, 0);
        EXPECT_STREQ(map->name, textures[i]);
        EXPECT_EQ(map->texture.params[0], 1.0f);
        EXPECT_EQ(map->texture.mix, 1.0f);
        EXPECT_STREQ(map->texture.label, "<texture>");
        EXPECT_STREQ(map->texture.subgroup, i >= 1 ? "S1" : "");
        EXPECT_STREQ(map->texture.tacking_state, i >= 2 ? "S2" : "");
    }
    // PART, INTS, SPEC, MTTR, BLOB.
    EXPECT_EQ(old->particle_kind, 4);
    EXPECT_EQ(old->particle_size, 1.5f);
    EXPECT_TRUE(vec_eq(old->intensity, 100, 100, 100));
    EXPECT_EQ(old->specular[1], 200);
    EXPECT_EQ(old->specular[3], 200);
    EXPECT_EQ(old->properties[1], 77);
    ASSERT_NE(old->blob, nullptr);
    EXPECT_EQ(old->blob->strength, 2.0f);
    EXPECT_EQ(old->blob->factor, 0.5f);
    EXPECT_EQ(old->blob->density, 9);
    // STDT 110 and 111 become 112 and 113 with their later fields set.
    const State* state = item<State>(&old->states, 0);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->flags, 0x08); // a props block in a state without a mask
    const StateBlock* brush = find_state_block(state, KIND_BRUSH);
    ASSERT_NE(brush, nullptr);
    // The converted blocks grow to the current sizes, with their new fields set, and no block of
    // the old brush kind remains.
    EXPECT_EQ(brush->size, BRUSH_BLOCK_SIZE);
    EXPECT_EQ(block_float(brush, brush_block::MIX), 1.0f);
    EXPECT_EQ(block_float(brush, brush_block::FROM), 10.0f);
    EXPECT_EQ(block_float(brush, brush_block::TO), 300.0f);
    EXPECT_EQ(block_word(brush, brush_block::USAGE), 7);
    const StateBlock* texture = find_state_block(state, KIND_TEXTURE);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->size, TEXTURE_BLOCK_SIZE);
    EXPECT_EQ(block_float(texture, texture_block::MIX), 1.0f);
    EXPECT_EQ(block_float(texture, texture_block::PARAMS), 1.0f);
    EXPECT_EQ(find_state_block(state, KIND_OLD_BRUSH), nullptr);

    const Object* older = objects.at(1);
    EXPECT_STREQ(older->name, "OLDER");
    // PRP0 (9, 5, 1, 0, 1, 1): byte 2 = 5, byte 6 = 1, byte 3 = 0xff, byte 5 = 1, byte 0 = 0xff.
    EXPECT_EQ(older->properties[2], 5);
    EXPECT_EQ(older->properties[6], 1);
    EXPECT_EQ(older->properties[3], 0xff);
    EXPECT_EQ(older->properties[5], 1);
    EXPECT_EQ(older->properties[0], 0xff);
    EXPECT_EQ(older->flags & 0x0200, 0x0200);
    EXPECT_EQ(older->properties[4], 42); // MTTR with byte 0 = 4

    const Object* forms = objects.at(2);
    ASSERT_NE(forms->forms, nullptr);
    // The older forms block is converted to one key at slice 0.
    EXPECT_EQ(forms->forms->key_count, 1);
    EXPECT_EQ(forms->forms->key_slices[0], 0);
    EXPECT_EQ(forms->forms->flags, 1); // the type bits of an older block are cleared
    // The formers come first, the section after them.
    EXPECT_TRUE(vec_eq(forms->forms->points[0], -50, 0, 40));
    EXPECT_TRUE(vec_eq(forms->forms->points[12], 0, -10, 0));
    EXPECT_EQ(forms->point_count, 12);
}

TEST(ObjectReader, MaterialByteFromTheOlderChunk)
{
    // MTTR (3, 0): (3 * 100 + 1) / 3 = 100.
    ObjectList objects;
    ASSERT_EQ(load_object_file(fixture_path("legacy.qob").c_str(), &objects.list, nullptr, 0), 1);
    EXPECT_EQ(objects.at(0)->properties[4], 100);
}

TEST(ObjectReader, EveryErrorHasItsMessage)
{
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"not_iff.qob", "Not a TDDD file"},
        {"wrong_type.qob", "Not a TDDD file"},
        {"bad_size.qob", "Bad chunk size"},
        {"overrun.qob", "Bad chunk size"},
        {"state_mismatch.qob", "Bad chunk size"},
        {"subgroup_too_big.qob", "Bad chunk size"},
        {"tobj_first.qob", "Bad TDDD structure"},
        {"extr.qob", "\"External\" object files not supported"},
        {"bad_forms.qob", "Bad File Format"},
    };
    for (const Case& c : cases) {
        MessageRecorder messages;
        ObjectList objects;
        const std::string path = fixture_path(c.file);
        EXPECT_EQ(load_object_file(path.c_str(), &objects.list, WINDOW, 0), 0) << c.file;
        EXPECT_EQ(objects.size(), 0u) << c.file;
        ASSERT_EQ(messages.count(), 1u) << c.file;
        // Each bad fixture returns 0, appends nothing and raises exactly one message, in the form
        // "Error: <text>", a blank line, then "Reading file <path>", shown with the caller's
        // window.
        EXPECT_EQ(messages.last_text(),
                  std::string("Error: ") + c.error + "\n\nReading file " + path)
            << c.file;
        EXPECT_EQ(messages.messages()[0].window, WINDOW);
    }
}

TEST(ObjectReader, OpenFailuresAndQuietReads)
{
    MessageRecorder messages;
    ObjectList objects;
    const std::string missing = fixture_path("no-such-file.qob");
    EXPECT_EQ(load_object_file(missing.c_str(), &objects.list, WINDOW, 0), 0);
    EXPECT_EQ(messages.last_text(), "Can't open object file - " + missing);
    messages.clear();
    // Without a window nothing is shown.
    EXPECT_EQ(load_object_file(missing.c_str(), &objects.list, nullptr, 0), 0);
    EXPECT_EQ(load_object_file(fixture_path("extr.qob").c_str(), &objects.list, nullptr, 0), 0);
    EXPECT_EQ(messages.count(), 0u);
    // A folder opens but cannot be read.
    EXPECT_EQ(load_object_file(fixture_path("").c_str(), &objects.list, WINDOW, 0), 0);
    // fixture_path("") names the fixture folder itself; it opens but cannot be read, which is
    // reported as a read error.
    EXPECT_NE(messages.last_text().find("Read error"), std::string::npos) << messages.last_text();
    // A null path is reported with an empty name after the dash.
    EXPECT_EQ(load_object_file(nullptr, &objects.list, WINDOW, 0), 0);
    EXPECT_EQ(messages.last_text(), "Can't open object file - ");
    // A form with no object reads successfully.
    EXPECT_EQ(load_object_file(fixture_path("empty.qob").c_str(), &objects.list, WINDOW, 0), 1);
    EXPECT_EQ(objects.size(), 0u);
}

TEST(ObjectReader, ErrorTexts)
{
    const char* const texts[] = {
        "Read error",         "Premature EOF",   "Bad chunk size",
        "Bad TDDD structure", "Not a TDDD file", "No object in EXTR file",
        "Not enough RAM",     "Bad File Format", "\"External\" object files not supported"};
    // Codes 1 to 9 map to these texts in order; any other code, 0 included, gives "Unknown type".
    for (int code = 1; code <= 9; ++code)
        EXPECT_STREQ(object_read_error_text(code), texts[code - 1]);
    EXPECT_STREQ(object_read_error_text(10), "Unknown type");
    EXPECT_STREQ(object_read_error_text(0), "Unknown type");
}

TEST(ObjectReader, FilesCutAtEveryOffsetFailCleanly)
{
    ScratchFolder folder;
    const std::string cut = folder.path("cut.qob");
    for (const char* name : {"cube.qob", "legacy.qob", "forms.frm", "subgroups.qob"}) {
        const std::vector<uint8_t> whole = read_file(fixture_path(name));
        ASSERT_FALSE(whole.empty());
        // Every proper prefix of each fixture, from no bytes up to one byte short, must fail with
        // nothing appended and exactly one message, so a cut file is never partly loaded.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            write_file(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
            MessageRecorder messages;
            ObjectList objects;
            ASSERT_EQ(load_object_file(cut.c_str(), &objects.list, WINDOW, 0), 0)
                << name << " cut at " << length;
            EXPECT_EQ(objects.size(), 0u);
            ASSERT_EQ(messages.count(), 1u);
        }
    }
    // A cut inside a chunk is a premature end of the file.
    const std::vector<uint8_t> whole = read_file(fixture_path("cube.qob"));
    write_file(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + 100));
    MessageRecorder messages;
    ObjectList objects;
    EXPECT_EQ(load_object_file(cut.c_str(), &objects.list, WINDOW, 0), 0);
    EXPECT_NE(messages.last_text().find("Premature EOF"), std::string::npos);
}

TEST(ObjectReader, ExhaustedMemoryAtEveryAllocationLoadsNothing)
{
    for (const char* name : {"cube.qob", "legacy.qob", "forms.frm", "subgroups.qob"}) {
        const std::string path = fixture_path(name);
        for (int n = 1;; ++n) {
            MessageRecorder messages;
            ObjectList objects;
            // mem_fail_nth(n) makes the n-th allocation fail. If the read makes fewer than n
            // allocations the failure is still pending afterwards, the read must have succeeded,
            // and the loop ends.
            mem_fail_nth(n);
            const int result = load_object_file(path.c_str(), &objects.list, WINDOW, 0);
            const bool failed_inside = !mem_fail_pending();
            // Failures are turned off before any EXPECT output allocates memory.
            mem_fail_nth(0);
            if (!failed_inside) {
                EXPECT_EQ(result, 1) << name;
                // Reaching the end only after more than ten attempts shows the read made at least
                // ten allocations, each of which was refused once.
                EXPECT_GT(n, 10) << name; // every allocation of the read was refused once
                break;
            }
            // A refused allocation the reader can do without may still give 1. When the read
            // fails, though, it must append nothing and report Not enough RAM.
            if (result == 0) {
                EXPECT_EQ(objects.size(), 0u);
                EXPECT_NE(messages.last_text().find("Not enough RAM"), std::string::npos)
                    << name << " allocation " << n << ": " << messages.last_text();
            }
            // Stops the loop if the failure never stops being triggered.
            ASSERT_LT(n, 10000);
        }
    }
}

TEST(ObjectReader, ShapeOnlyModeReadsPlacementAndPath)
{
    ObjectList objects;
    // The last argument 1 reads only placement and paths: names, frames and the path's knots come
    // in, the mesh counts stay 0 and OBJ_FIXED_BOX is set.
    ASSERT_EQ(load_object_file(fixture_path("cube.qob").c_str(), &objects.list, nullptr, 1), 1);
    const Object* cube = objects.at(0);
    EXPECT_STREQ(cube->name, "CUBE");
    EXPECT_TRUE(vec_eq(cube->frame.origin, 10, 20, 30));
    EXPECT_EQ(cube->point_count, 0);
    EXPECT_EQ(cube->edge_count, 0);
    EXPECT_EQ(cube->face_count, 0);
    EXPECT_EQ(cube->flags & OBJ_FIXED_BOX, OBJ_FIXED_BOX);
    // The state is read with its frame block only; the props and maps are not.
    const State* state = item<State>(&cube->states, 0);
    ASSERT_NE(state, nullptr);
    EXPECT_NE(find_state_block(state, KIND_FRAME), nullptr);
    EXPECT_EQ(find_state_block(state, KIND_PROPS), nullptr);
    EXPECT_TRUE(list_is_empty(&cube->maps));
    EXPECT_EQ(cube->particle_kind, 0);
    const Object* path = child_at(cube, 0);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->knot_count, 2);
}

TEST(ObjectReader, AppendsToTheDestinationList)
{
    ObjectList objects;
    Object* first = new_object();
    ASSERT_NE(first, nullptr);
    list_add_tail(&objects.list, &first->node);
    // The reader appends, so an object already in the list stays first and legacy.qob's three
    // objects follow it.
    ASSERT_EQ(load_object_file(fixture_path("legacy.qob").c_str(), &objects.list, nullptr, 0), 1);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects.at(0), first);
    EXPECT_STREQ(objects.at(1)->name, "OLD ONE");
    EXPECT_STREQ(objects.at(3)->name, "FORMOLD");
}

namespace {

// A tree of every kind of data: the fixtures' objects under one root.
Object* every_kind_tree()
{
    ObjectList parts;
    for (const char* name : {"cube.qob", "forms.frm", "legacy.qob"})
        if (!load_object_file(fixture_path(name).c_str(), &parts.list, nullptr, 0))
            return nullptr;
    // The first object loaded, the cube, becomes the root. Every later one is moved under it with
    // its parent pointer set, so a save writes one tree holding every fixture.
    Object* root = node_object(list_rem_head(&parts.list));
    while (Node* node = list_rem_head(&parts.list)) {
        Object* child = node_object(node);
        child->parent = root;
        list_add_tail(&root->children, &child->node);
    }
    return root;
}

} // namespace

TEST(ObjectWriter, TreeWithEveryKindOfDataRoundTrips)
{
    ScratchFolder folder;
    Object* tree = every_kind_tree();
    ASSERT_NE(tree, nullptr);
    // A copy made before saving lets the test show that save_object_file leaves the tree unchanged
    // in memory, and then that loading the file rebuilds the same tree.
    Object* before = copy_object(tree);
    ASSERT_NE(before, nullptr);
    const std::string path = folder.path("tree.qob");
    ASSERT_EQ(save_object_file(path.c_str(), tree, nullptr, 0), 1);
    // The saved tree is bit for bit what it was.
    expect_same_object(tree, before, "memory");

    ObjectList loaded;
    ASSERT_EQ(load_object_file(path.c_str(), &loaded.list, nullptr, 0), 1);
    ASSERT_EQ(loaded.size(), 1u);
    expect_same_object(tree, loaded.at(0), "file");
    // The tree and its copy belong to the test rather than an ObjectList, so both are freed here.
    free_object(tree, nullptr);
    free_object(before, nullptr);
}

TEST(ObjectWriter, FlagsLeaveOutKeyCellsMeshesAndForms)
{
    ScratchFolder folder;
    ObjectList objects;
    ASSERT_EQ(load_object_file(fixture_path("cube.qob").c_str(), &objects.list, nullptr, 0), 1);
    ASSERT_EQ(load_object_file(fixture_path("forms.frm").c_str(), &objects.list, nullptr, 0), 1);
    Object* cube = objects.at(0);
    Object* forms = objects.at(1);
    const std::string path = folder.path("out.qob");
    // Reads the file again on each call and searches all its bytes for the four-character id, so
    // it only shows whether such an id appears anywhere.
    auto has = [&](const char* id) {
        const std::vector<uint8_t> bytes = read_file(path);
        return std::search(bytes.begin(), bytes.end(), id, id + 4) != bytes.end();
    };

    // OBJWRITE_NO_KEY_CELLS leaves out the ANID chunk while the mesh is still written.
    ASSERT_EQ(save_object_file(path.c_str(), cube, nullptr, OBJWRITE_NO_KEY_CELLS), 1);
    EXPECT_FALSE(has("ANID"));
    EXPECT_TRUE(has("PNTS"));

    // OBJWRITE_PATHS_ONLY drops every mesh chunk but keeps the child's path and the key cells.
    ASSERT_EQ(save_object_file(path.c_str(), cube, nullptr, OBJWRITE_PATHS_ONLY), 1);
    for (const char* id : {"PNTS", "EDGE", "EFLG", "FACE", "CLST", "RLST", "TLST"})
        EXPECT_FALSE(has(id)) << id;
    EXPECT_TRUE(has("PTH2")); // the child's path
    EXPECT_TRUE(has("ANID"));

    // A forms object is saved as FOR2 with no mesh chunks. OBJWRITE_FORMS_AS_MESH writes the built
    // mesh instead, so loading it back gives no forms data and the same points.
    ASSERT_EQ(save_object_file(path.c_str(), forms, nullptr, 0), 1);
    EXPECT_TRUE(has("FOR2"));
    EXPECT_FALSE(has("PNTS"));
    ASSERT_EQ(save_object_file(path.c_str(), forms, nullptr, OBJWRITE_FORMS_AS_MESH), 1);
    EXPECT_FALSE(has("FOR2"));
    EXPECT_TRUE(has("PNTS"));
    ObjectList mesh;
    ASSERT_EQ(load_object_file(path.c_str(), &mesh.list, nullptr, 0), 1);
    EXPECT_EQ(mesh.at(0)->forms, nullptr);
    EXPECT_EQ(mesh.at(0)->point_count, forms->point_count);
    // Twelve bytes per point, three floats; they match exactly because the built points survive
    // 16.16 storage.
    EXPECT_EQ(0, std::memcmp(mesh.at(0)->points, forms->points, 12u * forms->point_count));

    // A path whose first knot has flag bit 0 set is written only with flag bit 2.
    Object* path_object = child_at(cube, 0);
    path_object->knots[0].flags |= 1;
    ASSERT_EQ(save_object_file(path.c_str(), path_object, nullptr, 0), 1);
    EXPECT_FALSE(has("PTH2"));
    ASSERT_EQ(save_object_file(path.c_str(), path_object, nullptr, OBJWRITE_PATHS_ONLY), 1);
    EXPECT_TRUE(has("PTH2"));
}

TEST(ObjectWriter, TreeLayoutAndOutOfRangeValues)
{
    ScratchFolder folder;
    Object* root = new_object();
    ASSERT_NE(root, nullptr);
    for (int i = 0; i < 2; ++i) {
        Object* child = new_object();
        ASSERT_NE(child, nullptr);
        child->parent = root;
        list_add_tail(&root->children, &child->node);
    }
    // 40000 lies beyond the fixed-point range, and -1 lies within it.
    root->frame.origin.x = 40000.0f;
    root->frame.origin.y = -1.0f;
    const std::string path = folder.path("tree.qob");
    ASSERT_EQ(save_object_file(path.c_str(), root, nullptr, 0), 1);
    const std::vector<uint8_t> bytes = read_file(path);
    // DESC, DESC, TOBJ, DESC, TOBJ, TOBJ inside OBJ.
    std::vector<std::string> ids;
    // The walk starts at 20, after the 12-byte FORM header and the 8-byte OBJ chunk header. Each
    // step skips 8 plus the padded length, so it lists only the chunks directly inside OBJ. Each
    // child's DESC and TOBJ sit between the root's DESC and its closing TOBJ.
    std::size_t at = 20;
    while (at + 8 <= bytes.size()) {
        ids.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
        at += 8 + iff_padded(get_be32(bytes.data() + at + 4));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"DESC", "DESC", "TOBJ", "DESC", "TOBJ", "TOBJ"}));
    ObjectList loaded;
    ASSERT_EQ(load_object_file(path.c_str(), &loaded.list, nullptr, 0), 1);
    // 40000 is saved as the largest fract, 32767 + 65535/65536.
    EXPECT_FLOAT_EQ(loaded.at(0)->frame.origin.x, 32767.99998f);
    EXPECT_EQ(loaded.at(0)->frame.origin.y, -1.0f);
    free_object(root, nullptr);
}

TEST(ObjectWriter, FailuresKeepThePreviousFile)
{
    ScratchFolder folder;
    ObjectList objects;
    ASSERT_EQ(load_object_file(fixture_path("cube.qob").c_str(), &objects.list, nullptr, 0), 1);
    MessageRecorder messages;

    // The folder "missing" does not exist, so the output file cannot be created.
    const std::string nowhere = folder.path("missing/cube.qob");
    EXPECT_EQ(save_object_file(nowhere.c_str(), objects.at(0), WINDOW, 0), 0);
    EXPECT_EQ(messages.last_text(), "Can't create output file - " + nowhere);

    // A write that fails half-way (the file size limit) leaves the old file.
    const std::string target = folder.path("cube.qob");
    write_file(target, {'o', 'l', 'd'});
    // Lowering RLIMIT_FSIZE to 600 bytes makes the save fail part way. SIGXFSZ is ignored so the
    // write returns an error instead of ending the process, and both the limit and the handler are
    // restored before the checks.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    small.rlim_cur = 600;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = save_object_file(target.c_str(), objects.at(0), WINDOW, 0);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(messages.last_text(), "Error writing object file - " + target);
    EXPECT_EQ(read_file(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(folder.entries(), 1u); // no temporary file left

    // Without a window the failure is silent.
    messages.clear();
    EXPECT_EQ(save_object_file(nowhere.c_str(), objects.at(0), nullptr, 0), 0);
    EXPECT_EQ(messages.count(), 0u);
}

TEST(ObjectReader, AStateBlockReplacesOneOfItsKind)
{
    // Two size blocks in one state: the second one read is the one kept.
    std::vector<uint8_t> name(18, 0);
    // An 18-byte name field holding "S" followed by zeros.
    name[0] = 'S';
    // The STID body is the name followed by a 16-bit word, 2.
    std::vector<uint8_t> stid = name;
    stid.push_back(0);
    stid.push_back(0x02);
    // The two blocks differ only in the byte x, so size.x shows which one was kept.
    auto size_block = [](uint8_t x) {
        return std::vector<uint8_t>{0, 104, 0, 2, 0, x, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
    };
    const std::vector<uint8_t> state = chunk(
        "STND", chunk("STID", stid) + chunk("STDT", size_block(5)) + chunk("STDT", size_block(7)));
    const std::vector<uint8_t> body = std::vector<uint8_t>{'T', 'D', 'D', 'D'} +
                                      chunk("OBJ ", chunk("DESC", state) + chunk("TOBJ", {}));
    ScratchFolder folder;
    const std::string path = folder.path("two.qob");
    write_file(path, chunk("FORM", body));
    ObjectList objects;
    ASSERT_EQ(load_object_file(path.c_str(), &objects.list, nullptr, 0), 1);
    const State* read = item<State>(&objects.at(0)->states, 0);
    ASSERT_NE(read, nullptr);
    int blocks = 0;
    for (const Node* node = read->blocks.head; node->next; node = node->next)
        ++blocks;
    // One block remains: the second block of the same kind replaced the first instead of being
    // added beside it.
    EXPECT_EQ(blocks, 1);
    Vector size;
    std::memcpy(&size, state_block_data(find_state_block(read, KIND_SIZE)), sizeof size);
    EXPECT_EQ(size.x, 7.0f);
    EXPECT_EQ(size.y, 1.0f);
}

TEST(ObjectReader, TreesDeeperThanAnyEditorMakesAreRefused)
{
    // An object chain nested 300 deep: DESC, then the child's DESC, and so on.
    std::vector<uint8_t> name(18, 0);
    // Each DESC holds only a NAME chunk with the name "X".
    name[0] = 'X';
    const std::vector<uint8_t> desc = chunk("DESC", chunk("NAME", name));
    const std::vector<uint8_t> end = chunk("TOBJ", {});
    for (int depth : {200, 300}) {
        std::vector<uint8_t> tree;
        // All the DESC chunks come first and all the TOBJ chunks after them, so each object is the
        // only child of the one before it.
        for (int i = 0; i < depth; ++i)
            tree.insert(tree.end(), desc.begin(), desc.end());
        for (int i = 0; i < depth; ++i)
            tree.insert(tree.end(), end.begin(), end.end());
        std::vector<uint8_t> body = {'T', 'D', 'D', 'D'};
        const std::vector<uint8_t> obj = chunk("OBJ ", tree);
        body.insert(body.end(), obj.begin(), obj.end());
        ScratchFolder folder;
        const std::string path = folder.path("deep.qob");
        write_file(path, chunk("FORM", body));
        MessageRecorder messages;
        ObjectList objects;
        const int result = load_object_file(path.c_str(), &objects.list, WINDOW, 0);
        if (depth == 200) {
            EXPECT_EQ(result, 1);
            // Counts the chain by following each object's first child until there is none.
            int levels = 0;
            for (const Object* o = objects.at(0); o; o = child_at(o, 0))
                ++levels;
            EXPECT_EQ(levels, 200);
        } else {
            // The reader's depth limit lies between 200 and 300; the deeper file is refused with
            // Bad TDDD structure.
            EXPECT_EQ(result, 0);
            EXPECT_NE(messages.last_text().find("Bad TDDD structure"), std::string::npos);
        }
    }
}

// Edge, face, subgroup and knot references beyond the counts are what the
// integrity check reports; the reader keeps them, and no step that runs on a
// loaded object reads through them.
TEST(ObjectReader, ReferencesBeyondTheCountsLoadAndAreSafeToUse)
{
    const std::string file = fixture_path("bad_refs.qob");
    MessageRecorder messages;
    ObjectList objects;
    ASSERT_EQ(load_object_file(file.c_str(), &objects.list, WINDOW, 0), 1);
    ASSERT_EQ(messages.count(), 0u);
    Object* object = objects.at(0);
    ASSERT_EQ(object->point_count, 3);
    ASSERT_EQ(object->edge_count, 3);
    ASSERT_EQ(object->face_count, 2);
    // References past the counts, such as point 7 with three points or 65535, are kept exactly as
    // read.
    EXPECT_EQ(object->edges[1].p[1], 7);
    EXPECT_EQ(object->edges[2].p[0], 65535);
    EXPECT_EQ(object->faces[0].e[2], 9);
    EXPECT_EQ(object->faces[1].e[1], 65535);
    const Subgroup* group = item<Subgroup>(&object->subgroups, 0);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->face_count, 2);
    EXPECT_EQ(group->faces[1], 40000);
    ASSERT_EQ(object->knot_count, 1);
    EXPECT_EQ(object->knots[0].prev, 999);
    EXPECT_EQ(object->knots[0].next, 65535);

    // The copy, the cache, the range check, a state store and restore, and a save and reload all
    // run on this object. The test passes if none of them fails and no message appears.
    Object* copy = copy_object(object);
    ASSERT_NE(copy, nullptr);
    expect_same_object(object, copy, "copy");
    free_object(copy, nullptr);

    ASSERT_EQ(ensure_object_cache(object, nullptr), 1);
    update_object_cache(object, nullptr);
    EXPECT_EQ(check_tree_values(object, WINDOW), ANSWER_OK);
    EXPECT_EQ(messages.count(), 0u);

    // A new state T is stored; then S, from the fixture, is restored halfway and T fully.
    ASSERT_EQ(state_store(object, object, "T", STATE_ALL | STATE_NEW, false), 1);
    ASSERT_EQ(state_restore(object, "S", STATE_ALL, 0.5, false), 1);
    ASSERT_EQ(state_restore(object, "T", STATE_ALL, 1.0, false), 1);

    ScratchFolder folder;
    const std::string path = folder.path("again.qob");
    ASSERT_EQ(save_object_file(path.c_str(), object, WINDOW, 0), 1);
    ObjectList loaded;
    ASSERT_EQ(load_object_file(path.c_str(), &loaded.list, WINDOW, 0), 1);
    expect_same_object(object, loaded.at(0), "file");
    ObjectList shapes;
    // A shape-only read of the saved file must succeed as well.
    ASSERT_EQ(load_object_file(path.c_str(), &shapes.list, WINDOW, 1), 1);
    EXPECT_EQ(messages.count(), 0u);
}

// A map's file name longer than a counted string holds is cut in the map's
// chunk, but a state keeps the whole name in its name block, and the file
// still loads.
TEST(ObjectWriter, StateWithALongMapFileNameLoadsBack)
{
    ObjectList owner;
    Object* object = new_object();
    ASSERT_NE(object, nullptr);
    list_add_tail(&owner.list, &object->node);
    set_name_field(object->name, "LONG");
    MapEntry* map = new_map(1);
    ASSERT_NE(map, nullptr);
    // 1 + 300 + 9 = 310 characters, more than the 255 a counted string can hold.
    const std::string name = "/" + std::string(300, 'd') + "/wood.tga";
    map->name = str_dup(name.c_str());
    list_add_tail(&object->maps, &map->node);
    // The state stores the map's name whole in a KIND_MAP_NAME block.
    ASSERT_EQ(state_store(object, object, "S", STATE_MAPS | STATE_NEW, false), 1);

    ScratchFolder folder;
    const std::string path = folder.path("long.qob");
    ASSERT_EQ(save_object_file(path.c_str(), object, nullptr, 0), 1);
    MessageRecorder messages;
    ObjectList loaded;
    ASSERT_EQ(load_object_file(path.c_str(), &loaded.list, WINDOW, 0), 1) << messages.last_text();
    const State* state = item<State>(&loaded.at(0)->states, 0);
    ASSERT_NE(state, nullptr);
    const StateBlock* block = find_state_block(state, KIND_MAP_NAME);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(state_block_data(block))), name);
    const MapEntry* read = item<MapEntry>(&loaded.at(0)->maps, 0);
    ASSERT_NE(read, nullptr);
    // The map chunk keeps only the first 255 characters.
    EXPECT_EQ(std::string(read->name), name.substr(0, 255));
}

// The writer leaves out a path whose first knot is a curve knot (unless it
// writes paths only), and the mesh of a paths-only save, while the object's
// states still hold blocks for them. Such files load: the counts that only a
// state block brought are dropped with nothing behind them, and the blocks
// stay (they no longer fit the object, so they are not restored).
TEST(ObjectWriter, StatesOfDataTheFileLeavesOutLoadBack)
{
    struct Case {
        const char* what;
        uint16_t knot_flags;
        int flags;
    };
    // Knot flags 0x0007 include bit 0, so a normal save leaves the path out. 0x0006 has bit 0
    // clear, so the path is written, while OBJWRITE_PATHS_ONLY leaves out the mesh.
    const Case cases[] = {
        {"curve knot first", 0x0007, 0},
        {"paths only", 0x0006, OBJWRITE_PATHS_ONLY},
    };
    for (const Case& c : cases) {
        ObjectList objects;
        ASSERT_EQ(load_object_file(fixture_path("cube.qob").c_str(), &objects.list, nullptr, 0), 1);
        Object* cube = objects.at(0);
        Object* path = child_at(cube, 0);
        ASSERT_NE(path, nullptr);
        path->knots[0].flags = c.knot_flags;
        // The state is stored over the whole tree before saving, so the file holds blocks for the
        // data the save then leaves out.
        ASSERT_EQ(state_store_tree(cube, cube, "SHAPES", STATE_ALL | STATE_NEW), 1);

        ScratchFolder folder;
        const std::string file = folder.path("left_out.qob");
        ASSERT_EQ(save_object_file(file.c_str(), cube, nullptr, c.flags), 1);
        MessageRecorder messages;
        ObjectList loaded;
        ASSERT_EQ(load_object_file(file.c_str(), &loaded.list, WINDOW, 0), 1)
            << c.what << ": " << messages.last_text();
        const Object* read = loaded.at(0);
        const Object* read_path = child_at(read, 0);
        ASSERT_NE(read_path, nullptr);
        if (c.flags & OBJWRITE_PATHS_ONLY) {
            EXPECT_EQ(read->point_count, 0) << c.what;
            EXPECT_EQ(read->face_count, 0) << c.what;
            EXPECT_EQ(read->points, nullptr) << c.what;
            EXPECT_EQ(read->face_colors, nullptr) << c.what;
            EXPECT_EQ(read_path->knot_count, 2) << c.what;
        } else {
            EXPECT_EQ(read->point_count, cube->point_count) << c.what;
            EXPECT_EQ(read_path->knot_count, 0) << c.what;
            EXPECT_EQ(read_path->knots, nullptr) << c.what;
        }
        // The blocks are kept; restoring passes over those that do not fit.
        const State* state = find_state(read_path, "SHAPES");
        ASSERT_NE(state, nullptr) << c.what;
        EXPECT_NE(find_state_block(state, KIND_KNOTS), nullptr) << c.what;
        Object* copy = copy_object(loaded.at(0));
        ASSERT_NE(copy, nullptr);
        // Restoring the whole tree still succeeds although those blocks no longer fit their
        // objects.
        EXPECT_EQ(state_restore_tree(copy, "SHAPES", STATE_ALL, 1.0), 1) << c.what;
        free_object(copy, nullptr);
    }

    // A points block with no PNTS chunk at all gives no points either.
    ObjectList loaded;
    ASSERT_EQ(
        load_object_file(fixture_path("state_unbacked.qob").c_str(), &loaded.list, nullptr, 0), 1);
    // state_unbacked.qob has a points block in a state but no PNTS chunk.
    const Object* object = loaded.at(0);
    EXPECT_EQ(object->point_count, 0);
    EXPECT_EQ(object->points, nullptr);
    EXPECT_EQ(object->point_marks, nullptr);
    const State* state = item<State>(&object->states, 0);
    ASSERT_NE(state, nullptr);
    EXPECT_NE(find_state_block(state, KIND_POINTS), nullptr);
}

// A string that ends a chunk must take the rest of it: the chunk's length
// counts the length byte and the text, and may also count the pad byte.
TEST(ObjectReader, StringsFillTheRestOfTheirChunk)
{
    struct Case {
        const char* id;
        std::vector<uint8_t> string;
        const char* text; // null: the file is refused
    };
    // PTFN holds only the string. In {3,'a','b','c',0} length byte and text are already even, so
    // the extra byte is not a pad. {2,'a','b',0} counts the pad that three bytes require, and
    // {2,'a','b',0,0,0} runs past it. TXT4's "m.dll" loads renamed to "m.qtx", but with a byte
    // after it the file is refused.
    const Case cases[] = {
        {"PTFN", {2, 'a', 'b'}, "ab"},
        {"PTFN", {2, 'a', 'b', 0}, "ab"}, // the pad byte counted
        {"PTFN", {3, 'a', 'b', 'c'}, "abc"},
        {"PTFN", {3, 'a', 'b', 'c', 0}, nullptr}, // one byte too many
        {"PTFN", {3, 'a', 'b'}, nullptr},         // the text runs past the chunk
        {"PTFN", {2, 'a', 'b', 0, 0, 0}, nullptr},
        {"BRS5", {2, 'a', 'b', 0}, "ab"},
        {"TXT4", {5, 'm', '.', 'd', 'l', 'l'}, "m.qtx"},
        {"TXT4", {5, 'm', '.', 'd', 'l', 'l', 0}, nullptr},
    };
    ScratchFolder folder;
    const std::string path = folder.path("string.qob");
    for (const Case& c : cases) {
        const std::string id = c.id;
        // BRS5 and TXT4 put 134 and 200 zero bytes of fixed fields before the string.
        const std::size_t fixed = id == "BRS5" ? 134 : id == "TXT4" ? 200 : 0;
        std::vector<uint8_t> body(fixed, 0);
        body.insert(body.end(), c.string.begin(), c.string.end());
        const std::vector<uint8_t> form =
            std::vector<uint8_t>{'T', 'D', 'D', 'D'} +
            chunk("OBJ ", chunk("DESC", chunk(c.id, body)) + chunk("TOBJ", {}));
        write_file(path, chunk("FORM", form));
        MessageRecorder messages;
        ObjectList objects;
        const int result = load_object_file(path.c_str(), &objects.list, WINDOW, 0);
        const std::string what = id + " of " + std::to_string(c.string.size()) + " bytes";
        if (!c.text) {
            EXPECT_EQ(result, 0) << what;
            EXPECT_NE(messages.last_text().find("Bad chunk size"), std::string::npos) << what;
            continue;
        }
        ASSERT_EQ(result, 1) << what << ": " << messages.last_text();
        const Object* object = objects.at(0);
        const MapEntry* map = item<MapEntry>(&object->maps, 0);
        // PTFN fills the particle file name; the other chunks fill the first map's name.
        const char* read = id == "PTFN" ? object->particle_file : map ? map->name : nullptr;
        ASSERT_NE(read, nullptr) << what;
        EXPECT_STREQ(read, c.text) << what;
    }
}

// Subgroups of each version, built from their layout: the face count, the
// 18-byte name, the face numbers, the version's words and value, and a string
// whose length counts its pad byte or not. The older versions load as the
// current one and are saved as FGR3 with the count first.
TEST(ObjectReader, SubgroupsOfEveryVersionPutTheCountFirst)
{
    // The 18-byte name field, "SIDE" padded with zeros.
    const std::vector<uint8_t> name = {'S', 'I', 'D', 'E', 0, 0, 0, 0, 0,
                                       0,   0,   0,   0,   0, 0, 0, 0, 0};
    // Three 16-bit face numbers: 2, 0 and 1.
    const std::vector<uint8_t> faces = {0, 2, 0, 0, 0, 1};
    const std::vector<uint8_t> fgr3_tail = {0, 7, 0, 8, 0, 3, 0x80, 0}; // words 7, 8; 3.5
    const std::vector<uint8_t> fgr2_tail = {0, 7, 0, 3, 0x80, 0};       // word 7; 3.5
    struct Case {
        const char* id;
        std::vector<uint8_t> tail;
        std::vector<uint8_t> string; // the chunk's rest after the tail
        uint16_t word0, word1;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {"FGRP", {}, {}, 0, 0, 10.0f, nullptr},
        {"FGRP", {}, {2, 'a', 'b'}, 0, 0, 10.0f, "ab"},
        {"FGR2", fgr2_tail, {}, 7, 0, 3.5f, nullptr},
        {"FGR2", fgr2_tail, {2, 'a', 'b', 0}, 7, 0, 3.5f, "ab"}, // the pad byte counted
        {"FGR3", fgr3_tail, {}, 7, 8, 3.5f, nullptr},
        {"FGR3", fgr3_tail, {3, 'a', 'b', 'c'}, 7, 8, 3.5f, "abc"},
        {"FGR3", fgr3_tail, {2, 'a', 'b'}, 7, 8, 3.5f, "ab"},
    };
    ScratchFolder folder;
    const std::string path = folder.path("group.qob");
    const std::string saved = folder.path("saved.qob");
    for (const Case& c : cases) {
        const std::string what = std::string(c.id) + " with " + std::to_string(c.string.size());
        const std::vector<uint8_t> body =
            std::vector<uint8_t>{0, 3} + name + faces + c.tail + c.string;
        // A FACE chunk with count 3 and three faces of edges 0, 1 and 2, so the subgroup's face
        // numbers 0 to 2 are in range.
        const std::vector<uint8_t> face = {0, 3, 0, 0, 0, 1, 0, 2, 0, 0,
                                           0, 1, 0, 2, 0, 0, 0, 1, 0, 2};
        write_file(path, chunk("FORM", std::vector<uint8_t>{'T', 'D', 'D', 'D'} +
                                           chunk("OBJ ", chunk("DESC", chunk("FACE", face) +
                                                                           chunk(c.id, body)) +
                                                             chunk("TOBJ", {}))));
        MessageRecorder messages;
        ObjectList objects;
        ASSERT_EQ(load_object_file(path.c_str(), &objects.list, WINDOW, 0), 1)
            << what << ": " << messages.last_text();
        const Subgroup* group = item<Subgroup>(&objects.at(0)->subgroups, 0);
        ASSERT_NE(group, nullptr) << what;
        EXPECT_STREQ(group->name, "SIDE") << what;
        ASSERT_EQ(group->face_count, 3) << what;
        EXPECT_EQ(group->faces[0], 2) << what;
        EXPECT_EQ(group->faces[2], 1) << what;
        EXPECT_EQ(group->words[0], c.word0) << what;
        EXPECT_EQ(group->words[1], c.word1) << what;
        EXPECT_EQ(group->value, c.value) << what;
        EXPECT_STREQ(group->text, c.text) << what;

        // Saved as FGR3: count, name, faces, words, value, then the string
        // with a length that counts its length byte and text.
        ASSERT_EQ(save_object_file(saved.c_str(), objects.at(0), nullptr, 0), 1);
        // The writer's FGR3 chunk is found by searching for its id, then compared byte for byte
        // with the layout built below.
        const std::vector<uint8_t> written = read_file(saved);
        const std::vector<uint8_t> id = {'F', 'G', 'R', '3'};
        const auto at = std::search(written.begin(), written.end(), id.begin(), id.end());
        ASSERT_NE(at, written.end()) << what;
        const std::size_t text = c.text ? std::strlen(c.text) : 0;
        std::vector<uint8_t> expected =
            id + std::vector<uint8_t>{0, 0, 0, 0} + std::vector<uint8_t>{0, 3} + name + faces;
        expected = expected + std::vector<uint8_t>{uint8_t(c.word0 >> 8), uint8_t(c.word0),
                                                   uint8_t(c.word1 >> 8), uint8_t(c.word1)};
        // In 16.16 form, 10 is 00 0a 00 00 and 3.5 is 00 03 80 00.
        expected = expected + (c.value == 10.0f ? std::vector<uint8_t>{0, 10, 0, 0}
                                                : std::vector<uint8_t>{0, 3, 0x80, 0});
        if (c.text) {
            expected.push_back(uint8_t(text));
            expected.insert(expected.end(), c.text, c.text + text);
            if ((text & 1) == 0)
                expected.push_back(0);
        }
        // The length is 2 count + 18 name + 6 faces + 4 words + 4 value = 34, plus the string's
        // length byte and text; the pad byte is not counted.
        put_be32(expected.data() + 4, uint32_t(28 + 6 + (c.text ? text + 1 : 0)));
        ASSERT_GE(std::size_t(written.end() - at), expected.size()) << what;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), at)) << what;
    }

    // A subgroup written name first is refused: its count cannot fit.
    const std::vector<uint8_t> name_first = name + std::vector<uint8_t>{0, 0};
    // Read count first, the name's 'S' and 'I' become a count of 0x5349 faces, which cannot fit in
    // a 20-byte chunk, so the file is refused as Bad chunk size.
    write_file(path, chunk("FORM", std::vector<uint8_t>{'T', 'D', 'D', 'D'} +
                                       chunk("OBJ ", chunk("DESC", chunk("FGRP", name_first)) +
                                                         chunk("TOBJ", {}))));
    MessageRecorder messages;
    ObjectList objects;
    EXPECT_EQ(load_object_file(path.c_str(), &objects.list, WINDOW, 0), 0);
    EXPECT_NE(messages.last_text().find("Bad chunk size"), std::string::npos);
}
