// The attribute sheet's state without a window: from an object into the
// model and back, through an object file, the question about existing
// entries, the store of a single open entry and the Edit Axes round.
#include "render/ui/attrib_sheet_model.h"

#include "core/files/object_file.h"
#include "core/kernel/message_sink.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_attachments.h"
#include "tests/render/ui/attrib_test_objects.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Builds an object with every attribute field set away from its default, plus one brush
// (new_map(1)) and one texture (new_map(0)). A round trip that drops or mixes up any field then
// shows up in the comparison.
Object* surfaced_object()
{
    Object* o = make_triangle_object();
    set_name_field(o->name, "PLATE");
    o->color[1] = 200, o->color[2] = 100, o->color[3] = 50;
    o->reflect[1] = 10;
    o->filter[3] = 90;
    o->specular[2] = 77;
    o->properties[PROPERTY_BRIGHTNESS] = 12;
    o->properties[PROPERTY_HARDNESS] = 34;
    o->properties[PROPERTY_ROUGHNESS] = 56;
    o->properties[PROPERTY_SHININESS] = 78;
    o->properties[PROPERTY_REFRACTION] = 33;
    o->properties[PROPERTY_QUICKDRAW] = 1;
    o->properties[PROPERTY_PHONG] = 1;
    o->fog_length = 250.0f;
    o->lamp = 0x0185;
    o->intensity = Vector{255, 51, 0};

    // Kind 1 is a brush, as the kind test in expect_same_attributes treats it.
    MapEntry* brush = new_map(1);
    brush->name = str_dup("wood.png");
    brush->brush.usage = 3;
    brush->brush.flags = 0x0019;
    brush->brush.word = 255;
    brush->brush.max_sequence = 4;
    set_name_field(brush->brush.label, "WOOD");
    set_name_field(brush->brush.subgroup, "TOP");
    brush->brush.mix = 0.5f;
    brush->brush.from = 10;
    brush->brush.to = 300;
    brush->axes.frame = identity_frame();
    brush->axes.size = Vector{32, 1, 32};
    list_add_tail(&o->maps, &brush->node);
    MapEntry* texture = new_map(0);
    texture->name = str_dup("position.qtx");
    texture->texture.flags = 1;
    texture->texture.params[0] = 32;
    set_name_field(texture->texture.label, "POS");
    texture->texture.mix = 1.0f;
    texture->axes.frame = identity_frame();
    texture->axes.size = Vector{8, 8, 8};
    list_add_tail(&o->maps, &texture->node);
    return o;
}

// The attribute fields of two objects are equal.
void expect_same_attributes(const Object* a, const Object* b)
{
    // Compares only the attribute fields and leaves geometry out, so an object without points can
    // serve as one side.
    EXPECT_EQ(std::string(a->name), std::string(b->name));
    EXPECT_EQ(0, std::memcmp(a->color, b->color, 4));
    EXPECT_EQ(0, std::memcmp(a->reflect, b->reflect, 4));
    EXPECT_EQ(0, std::memcmp(a->filter, b->filter, 4));
    EXPECT_EQ(0, std::memcmp(a->specular, b->specular, 4));
    // Only the first seven property bytes are compared.
    EXPECT_EQ(0, std::memcmp(a->properties, b->properties, 7));
    EXPECT_FLOAT_EQ(a->fog_length, b->fog_length);
    EXPECT_EQ(a->lamp, b->lamp);
    EXPECT_NEAR(a->intensity.x, b->intensity.x, 0.01f);
    EXPECT_NEAR(a->intensity.y, b->intensity.y, 0.01f);
    EXPECT_NEAR(a->intensity.z, b->intensity.z, 0.01f);
    // Walks both map lists in step and reads each node as its MapEntry.
    Node* m = a->maps.head;
    Node* n = b->maps.head;
    for (; m->next && n->next; m = m->next, n = n->next) {
        auto* x = reinterpret_cast<const MapEntry*>(m);
        auto* y = reinterpret_cast<const MapEntry*>(n);
        EXPECT_EQ(x->kind, y->kind);
        EXPECT_EQ(std::string(x->name), std::string(y->name));
        EXPECT_EQ(0, std::memcmp(&x->axes, &y->axes, sizeof x->axes));
        // A nonzero kind compares the brush block; zero compares the texture block.
        if (x->kind)
            EXPECT_EQ(0, std::memcmp(&x->brush, &y->brush, sizeof x->brush));
        else
            EXPECT_EQ(0, std::memcmp(&x->texture, &y->texture, sizeof x->texture));
    }
    // Both walks must reach the tail node together, which means the two lists have the same
    // length.
    EXPECT_EQ(m->next, nullptr);
    EXPECT_EQ(n->next, nullptr);
}

TEST(AttribSheetModelTest, ObjectThroughTheSheetAndAFileIsUnchanged)
{
    Object* original = surfaced_object();
    AttribSheetModel model;
    ASSERT_EQ(attrib_load_from_object(model, original), 1);
    // Both of the object's entries are copied into the model.
    EXPECT_EQ(map_count(&model.maps), 2);

    // A fresh object gets the original's triangle geometry copied over, so only the model's store
    // can put the attributes there.
    Object* stored = new_object_geometry(3, 3, 1);
    std::memcpy(stored->points, original->points, 3 * sizeof(Vector));
    std::memcpy(stored->edges, original->edges, 3 * sizeof(Edge));
    std::memcpy(stored->faces, original->faces, sizeof(Face));
    // STORE_OWN writes the model's values and all its entries back.
    ASSERT_EQ(attrib_store_to_object(model, stored, STORE_OWN, false), 1);
    expect_same_attributes(original, stored);

    TempDir dir;
    const std::string path = dir / "attrib.qob";
    // The stored object goes out through a file and back in, then through a second model into a
    // bare object. Every attribute must survive both passes.
    ASSERT_EQ(save_object_file(path.c_str(), stored, nullptr, 0), 1);
    List loaded;
    list_new(&loaded);
    ASSERT_EQ(load_object_file(path.c_str(), &loaded, nullptr, 0), 1);
    Object* back = first_object(&loaded);
    ASSERT_NE(back, nullptr);
    AttribSheetModel again;
    ASSERT_EQ(attrib_load_from_object(again, back), 1);
    Object* restored = new_object();
    ASSERT_EQ(attrib_store_to_object(again, restored, STORE_OWN, false), 1);
    expect_same_attributes(original, restored);

    free_object_list(&loaded, nullptr);
    free_object(restored, nullptr);
    free_object(stored, nullptr);
    free_object(original, nullptr);
}

TEST(AttribSheetModelTest, LoadingIntoAFilledListAsksWhetherToKeep)
{
    Object* object = surfaced_object();
    // Answering Yes keeps the model's two entries and adds the object's two, giving 4. Answering
    // No replaces them, leaving 2.
    for (int answer : {ANSWER_YES, ANSWER_NO}) {
        SCOPED_TRACE(answer);
        AttribSheetModel model;
        ASSERT_EQ(attrib_load_from_object(model, object), 1);
        // The recorder catches the question and returns the scripted answer.
        MessageRecorder messages;
        messages.answer(answer);
        ASSERT_EQ(attrib_load_values(model, object, ATTRIB_LOAD_OTHER, nullptr), 1);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "Do you want keep the existing textures/brushes ?");
        EXPECT_EQ(messages.messages()[0].buttons, MESSAGE_YES_NO);
        EXPECT_EQ(map_count(&model.maps), answer == ANSWER_YES ? 4 : 2);
    }
    // An empty list asks nothing.
    AttribSheetModel empty;
    // A model with no entries that loads an object with none raises no message at all.
    MessageRecorder messages;
    Object* plain = new_object();
    ASSERT_EQ(attrib_load_values(empty, plain, ATTRIB_LOAD_OTHER, nullptr), 1);
    EXPECT_EQ(messages.count(), 0u);
    free_object(plain, nullptr);
    free_object(object, nullptr);
}

TEST(AttribSheetModelTest, CopyStoreWithAnOpenEntryTakesOnlyItsEditedCopy)
{
    Object* object = surfaced_object();
    AttribSheetModel model;
    ASSERT_EQ(attrib_load_from_object(model, object), 1);
    // Opening an entry loads its values into model.entry, where the label is then edited the way
    // the pages would edit it.
    model.openEntry = map_at(&model.maps, 0);
    load_entry_values(model.openEntry, model.entry);
    model.entry.label = "EDITED";
    int reads = 0;
    Object* sample = new_object();
    // With an entry open, a STORE_COPY puts only that entry's working copy into the sample. With
    // the true flag, the copy's subgroup is stripped. The callback reads module pages, and it is
    // not called for a brush.
    ASSERT_EQ(
        attrib_store_to_object(model, sample, STORE_COPY, true, [&reads](MapEntry*) { ++reads; }),
        1);
    ASSERT_EQ(map_count(&sample->maps), 1);
    const MapEntry* copy = map_at(&sample->maps, 0);
    EXPECT_EQ(std::string(copy->brush.label), "EDITED");
    EXPECT_EQ(copy->brush.subgroup[0], 0); // stripped
    EXPECT_EQ(reads, 0);                   // a brush has no module pages
    // The working entry itself is untouched until its pages close.
    EXPECT_EQ(std::string(model.openEntry->brush.label), "WOOD");
    // After this store the sample's Phong property is 0.
    EXPECT_EQ(sample->properties[PROPERTY_PHONG], 0);

    // Now the texture entry is open. The false flag and a callback that writes a module value show
    // that the store takes whatever the callback reads.
    model.openEntry = map_at(&model.maps, 1);
    load_entry_values(model.openEntry, model.entry);
    ASSERT_EQ(attrib_store_to_object(model, sample, STORE_COPY, false,
                                     [&reads](MapEntry* e) {
                                         ++reads;
                                         e->texture.params[0] = 99;
                                     }),
              1);
    EXPECT_EQ(reads, 1);
    // The sample's map list again holds one entry: the texture, now carrying the callback's value.
    EXPECT_FLOAT_EQ(map_at(&sample->maps, 0)->texture.params[0], 99.0f);
    free_object(sample, nullptr);
    free_object(object, nullptr);
}

TEST(AttribSheetModelTest, OwnStoreDropsTheAutomaticAxesMark)
{
    Object* object = surfaced_object();
    AttribSheetModel model;
    ASSERT_EQ(attrib_load_from_object(model, object), 1);
    // The automatic-axes mark is set only on the model's entry.
    map_at(&model.maps, 0)->brush.flags |= BRUSH_AUTO_AXES;
    // Storing over the object itself clears that mark in what is written. Unlike in the stripped
    // copy above, the subgroup stays.
    ASSERT_EQ(attrib_store_to_object(model, object, STORE_OWN, false), 1);
    EXPECT_EQ(map_at(&object->maps, 0)->brush.flags & BRUSH_AUTO_AXES, 0);
    EXPECT_EQ(std::string(map_at(&object->maps, 0)->brush.subgroup), "TOP");
    free_object(object, nullptr);
}

TEST(AttribSheetModelTest, EditAxesTargetsAndFinish)
{
    Object* object = surfaced_object();
    AttribSheetModel model;
    ASSERT_EQ(attrib_load_from_object(model, object), 1);
    // With no entry open, there is nothing to edit.
    EXPECT_EQ(attrib_edit_axes_target(model), nullptr);

    // From the Maps page: the entry's own axes, lent for the round.
    MapEntry* brush = map_at(&model.maps, 0);
    brush->brush.flags |= BRUSH_AUTO_AXES;
    model.openEntry = brush;
    // ENTRY_NONE combined with ENTRY_EDIT_AXES means the round started from the Maps page with no
    // entry pages open.
    model.entryMode = ENTRY_NONE | ENTRY_EDIT_AXES;
    EXPECT_EQ(attrib_edit_axes_target(model), &brush->axes);
    // Finishing with true closes the round: the mode bit goes, the entry is released, and its
    // automatic-axes mark is cleared.
    attrib_finish_edit_axes(model, true);
    EXPECT_EQ(model.entryMode, ENTRY_NONE);
    EXPECT_EQ(model.openEntry, nullptr);
    EXPECT_EQ(brush->brush.flags & BRUSH_AUTO_AXES, 0);

    // From the General page: the pages' copy; the entry stays open.
    model.openEntry = brush;
    // With ENTRY_BRUSH set the entry pages are open, so the round works on their copy in
    // model.entry.
    model.entryMode = ENTRY_BRUSH | ENTRY_EDIT_AXES;
    EXPECT_EQ(attrib_edit_axes_target(model), &model.entry.axes);
    // Finishing with false leaves the entry's pages as they were.
    attrib_finish_edit_axes(model, false);
    EXPECT_EQ(model.entryMode, ENTRY_BRUSH);
    EXPECT_EQ(model.openEntry, brush);
    free_object(object, nullptr);
}

} // namespace
