// Functions/Apply Stage F/X on a Detail editor without a window, with the
// test effect modules: the settings offered to the effect's dialog (those of
// the last run of the same file, else the module's defaults and frame 50),
// the frame clamp, the copy the effect works on in each pick mode, the
// display meshes and the state data of the result, and the roads that end
// the command with the picked object in place and unchanged.
#include "core/kernel/memory.h"
#include "core/model/bar.h"
#include "core/model/display_meshes.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/state.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/detail_stage_fx.h"
#include "geometry/mesh/blob_field.h"
#include "modules/api/fx_module.h"
#include "platform/ui/file_dialog.h"
#include "render/modules/fx_host.h"
#include "tests/geometry/mesh/grid_object.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const COLORS = "The F/X changed face counts - all Color states deleted";

// Builds the path of a test effect module: the directory comes from SOLVANE_MODULE_PATH when it is
// set, else "modules". For example, qfx("move") gives "modules/testmod_move.qfx" when the variable
// is unset.
std::string qfx(const std::string& name)
{
    const char* directory = std::getenv("SOLVANE_MODULE_PATH");
    return std::string(directory ? directory : "modules") + "/testmod_" + name + ".qfx";
}

// What the effect dialog was offered.
struct Offer {
    // These are copies of the offered fields. They are taken before the answer function runs, so
    // later edits to the request never show here.
    std::vector<int32_t> fields;
    uint32_t flags, start, end;
};

Object* grid(const char* name)
{
    // The name is cut to NAME_SIZE - 1 characters so it fits the name field.
    Object* o = make_grid_object(false);
    std::strncpy(o->name, name, NAME_SIZE - 1);
    return o;
}

// A snapshot of the points, taken before the command, for comparing afterwards.
std::vector<Vector> points_of(const Object* o)
{
    return std::vector<Vector>(o->points, o->points + o->point_count);
}

// Each test starts with one grid object, TARGET, alone in the editor's list and picked. The file,
// edit and frame dialogs are replaced by lambdas: the file dialog returns whatever module holds
// when it is called, and the other two record what they were offered and then defer to answerEdit
// and answerFrame.
struct DetailStageFx : ::testing::Test {
    MessageRecorder messages;
    CDetailEditor editor;
    Object* target = nullptr;
    std::string module = qfx("move");
    std::vector<Offer> offers;
    std::vector<FxFrameRequest> frames;
    // What the effect dialog does with what it is offered; 1 is OK.
    std::function<int(FxEditRequest&)> answerEdit = [](FxEditRequest&) { return 1; };
    std::function<int(FxFrameRequest&)> answerFrame = [](FxFrameRequest&) { return 1; };

    void SetUp() override
    {
        // Pick mode 1 is the mode the object-mode test relies on; the groups-mode test sets 0
        // instead.
        editor.pick_mode = 1;
        target = grid("TARGET");
        Add(target, nullptr);
        Pick(target);
        // module is read when the dialog is called, so a test may switch files between runs.
        editor.fileDialog = [this](FileDialogRequest& r) {
            EXPECT_EQ(r.filter, "F/X Modules (*.qfx)|*.qfx|All Files (*.*)|*.*||");
            EXPECT_TRUE(r.open && r.must_exist);
            set_chosen_file(r, module);
            return true;
        };
        editor.fxEditDialog = [this](FxEditRequest& r) {
            offers.push_back(
                {std::vector<int32_t>(r.fields, r.fields + r.count), r.flags, r.start, r.end});
            return answerEdit(r);
        };
        // The request is copied before the answer can change it, so frames[i].frame is the frame
        // that was offered, not the one chosen.
        editor.fxFrameDialog = [this](FxFrameRequest& r) {
            frames.push_back(r);
            return answerFrame(r);
        };
    }
    // Links o under its parent, or at the top level when the parent is null, and builds its cache.
    // Because this is a void helper, a failed ASSERT only returns from the helper.
    void Add(Object* o, Object* parent)
    {
        o->parent = parent;
        list_add_tail(parent ? &parent->children : &editor.objectList, &o->node);
        ASSERT_EQ(ensure_object_cache(o, nullptr), 1);
    }
    // Keeps the pick link, the OBJ_PICKED flag and picked_count in step by hand. Tests that unpick
    // the target undo the link and the count themselves.
    void Pick(Object* o)
    {
        list_add_tail(&editor.picked_objects, &o->pick_node);
        o->flags |= OBJ_PICKED;
        ++editor.picked_count;
    }
    // The head of the editor's object list; Picked below is the head of the pick list.
    Object* First() const { return node_object(editor.objectList.head); }
    Object* Picked() const { return pick_node_object(editor.picked_objects.head); }
    // The texts of all recorded messages, in the order they were shown.
    std::vector<std::string> Told() const
    {
        std::vector<std::string> told;
        for (const MessageRequest& m : messages.messages())
            told.push_back(m.text);
        return told;
    }
};

TEST_F(DetailStageFx, MovesTheFirstPickedObjectAtTheChosenFrame)
{
    const std::vector<Vector> before = points_of(target);
    answerEdit = [](FxEditRequest& r) {
        // The field is read back in stored order at the end of the test as 0x05000000.
        r.fields[0] = 5; // x offset, whole number, seen in native order
        return 1;
    };
    editor.OnApplyStageFx();
    EXPECT_TRUE(Told().empty());
    Object* result = First();
    ASSERT_NE(result, target);
    EXPECT_EQ(Picked(), result);
    EXPECT_EQ(editor.picked_count, 1);
    EXPECT_TRUE(result->flags & OBJ_PICKED);
    EXPECT_STREQ(result->name, "TARGET");
    for (int i = 0; i < result->point_count; ++i) {
        // Only field 0 was edited; the y and z shifts come with the other fields left as offered.
        EXPECT_FLOAT_EQ(result->points[i].x, before[i].x + 5);
        EXPECT_FLOAT_EQ(result->points[i].y, before[i].y + 0.5f);
        EXPECT_FLOAT_EQ(result->points[i].z, before[i].z - 1);
    }
    ASSERT_NE(result->cache, nullptr);
    // Neither frame copy is left on the result.
    EXPECT_EQ(result->frame_size_copy, nullptr);
    EXPECT_EQ(result->frame_copy, nullptr);
    // The settings stay with the editor, in stored order.
    ASSERT_NE(editor.fxSettings, nullptr);
    // The block is sized for ten fields, the same length as the defaults vector in the next test.
    EXPECT_EQ(editor.fxSettings->size, fx_block_size(10));
    EXPECT_EQ(editor.fxSettings->type, 0x0325);
    EXPECT_STREQ(editor.fxSettings->name, module.c_str());
    EXPECT_EQ(fx_fields(editor.fxSettings)[0], int32_t(0x05000000));
    // The frame offered by default, 50, was accepted unchanged and is remembered.
    EXPECT_EQ(editor.fxFrame, 50);
}

// Three runs are made: two with the move module and then one with fx_drop_face. The first run's
// answers (field 7, flags 0x41, range 10..90, frame 15) must be offered again on the second run,
// while the third run starts from the defaults.
TEST_F(DetailStageFx, TheSameFileOffersItsLastSettingsAnotherFileTheDefaults)
{
    answerEdit = [](FxEditRequest& r) {
        r.fields[0] = 7;
        r.flags = 0x41;
        r.start = 10;
        r.end = 90;
        return 1;
    };
    answerFrame = [](FxFrameRequest& r) {
        r.frame = 15;
        return 1;
    };
    editor.OnApplyStageFx();
    answerEdit = [](FxEditRequest&) { return 1; };
    editor.OnApplyStageFx();
    module = qfx("fx_drop_face");
    editor.OnApplyStageFx();

    ASSERT_EQ(offers.size(), 3u);
    ASSERT_EQ(frames.size(), 3u);
    const std::vector<int32_t> defaults = {1, 0x8000, -0x10000, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(offers[0].fields, defaults);
    EXPECT_EQ(offers[0].flags, 0x03u);
    EXPECT_EQ(offers[0].start, 1u);
    EXPECT_EQ(offers[0].end, 100u);
    // The frame dialog follows the edit dialog and gets that run's edited range as its limits,
    // 10..90, even though the frame still defaults to 50.
    EXPECT_EQ(frames[0].frame, 50);
    EXPECT_EQ(frames[0].lowest, 10);
    EXPECT_EQ(frames[0].highest, 90);

    std::vector<int32_t> edited = defaults;
    edited[0] = 7;
    EXPECT_EQ(offers[1].fields[0], 7);
    // Only the first eight fields are compared.
    EXPECT_EQ(std::vector<int32_t>(offers[1].fields.begin(), offers[1].fields.begin() + 8),
              std::vector<int32_t>(edited.begin(), edited.begin() + 8));
    EXPECT_EQ(offers[1].flags, 0x41u);
    EXPECT_EQ(offers[1].start, 10u);
    EXPECT_EQ(offers[1].end, 90u);
    // The second run offers the frame chosen in the first run.
    EXPECT_EQ(frames[1].frame, 15);

    // Another file (of the same size) starts afresh.
    EXPECT_EQ(offers[2].fields, defaults);
    EXPECT_EQ(offers[2].flags, 0x03u);
    EXPECT_EQ(offers[2].start, 1u);
    EXPECT_EQ(offers[2].end, 100u);
    EXPECT_EQ(frames[2].frame, 50);
    EXPECT_STREQ(editor.fxSettings->name, module.c_str());
}

TEST_F(DetailStageFx, TheLastFrameIsClampedIntoTheEditedRange)
{
    int start = 1, end = 100;
    answerEdit = [&](FxEditRequest& r) {
        r.start = uint32_t(start);
        r.end = uint32_t(end);
        return 1;
    };
    answerFrame = [](FxFrameRequest& r) {
        r.frame = 60;
        return 1;
    };
    editor.OnApplyStageFx();
    // Start 70 and end 90 put the remembered 60 below the range, so 70, the lowest frame in range,
    // is offered. Then 20..40 puts it above, so 40 is offered.
    start = 70, end = 90; // 60 is below
    editor.OnApplyStageFx();
    start = 20, end = 40; // 70 is above
    editor.OnApplyStageFx();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].frame, 70);
    EXPECT_EQ(frames[2].frame, 40);
    EXPECT_EQ(frames[2].lowest, 20);
    EXPECT_EQ(frames[2].highest, 40);
}

// Frames below start become start and frames above end become end; both bounds are inclusive, and
// a range with start equal to end admits only that one frame.
TEST(FxClampFrame, KeepsTheFrameWithinStartAndEnd)
{
    struct Case {
        int frame, start, end, clamped;
    } const cases[] = {
        {50, 1, 100, 50},   {0, 1, 100, 1},  {101, 1, 100, 100}, {1, 1, 100, 1},
        {100, 1, 100, 100}, {5, 10, 10, 10}, {15, 10, 10, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fx_clamp_frame(c.frame, c.start, c.end), c.clamped)
            << c.frame << " in " << c.start << ".." << c.end;
}

TEST(FxSettingsReusable, NeedsTheSameSizeAndTheSamePathByteForByte)
{
    FxModule module;
    ASSERT_EQ(fx_load_module(module, qfx("move").c_str()), 1);
    const std::string path = qfx("move");
    std::string upper = path;
    // Only the last character changes, from 'x' to 'X', so a byte-wise comparison sees a different
    // path.
    upper.back() = 'X';
    Bar* remembered = fx_new_data_block(module, path.c_str());
    Bar* same = fx_new_data_block(module, path.c_str());
    Bar* other = fx_new_data_block(module, upper.c_str());
    // This block has the same path but room for nine fields, so its size differs.
    Bar* shorter = alloc_bar(uint16_t(fx_block_size(9)), FX_BLOCK_TYPE);
    shorter->name = str_dup(path.c_str());
    // The blocks outlive the module and are freed one by one below.
    fx_unload_module(module);
    EXPECT_TRUE(fx_settings_reusable(remembered, same));
    EXPECT_FALSE(fx_settings_reusable(remembered, other));
    // Blocks of different sizes are refused even when the path is the same.
    EXPECT_FALSE(fx_settings_reusable(shorter, same));
    EXPECT_FALSE(fx_settings_reusable(nullptr, same));
    for (Bar* b : {remembered, same, other, shorter})
        free_bar(b);
}

// fx_drop_face removes one face. The state keeps its point block but loses its face-colour block,
// and exactly one message (COLORS) is shown.
TEST_F(DetailStageFx, AFaceCountChangeDeletesOnlyTheFaceColorStates)
{
    module = qfx("fx_drop_face");
    State* s = new_state("S", STATE_SHAPE | STATE_FACE_COLORS);
    // Both blocks are sized from the target's own point and face counts, so they fit it before the
    // effect runs.
    insert_state_block(s, new_state_block(KIND_POINTS, 12u * target->point_count, 0));
    insert_state_block(s, new_state_block(KIND_FACE_COLORS, 3u * target->face_count, 0));
    list_add_tail(&target->states, &s->node);
    const int faces = target->face_count;
    editor.OnApplyStageFx();
    EXPECT_EQ(Told(), std::vector<std::string>{COLORS});
    Object* result = First();
    EXPECT_EQ(result->face_count, faces - 1);
    const State* kept = find_state(result, "S");
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(find_state_block(kept, KIND_POINTS), nullptr);
    EXPECT_EQ(find_state_block(kept, KIND_FACE_COLORS), nullptr);
}

// The move effect keeps the point and face counts, so the state, its face colours and the subgroup
// all carry over and no message is shown.
TEST_F(DetailStageFx, FittingStatesAndSubgroupsStayWithoutAMessage)
{
    State* s = new_state("S", STATE_SHAPE | STATE_FACE_COLORS);
    insert_state_block(s, new_state_block(KIND_POINTS, 12u * target->point_count, 0));
    insert_state_block(s, new_state_block(KIND_FACE_COLORS, 3u * target->face_count, 0));
    list_add_tail(&target->states, &s->node);
    Subgroup* sg = new_subgroup("WING");
    sg->face_count = 1;
    sg->faces = static_cast<uint16_t*>(mem_alloc(sizeof(uint16_t), MEMF_CLEAR));
    list_add_tail(&target->subgroups, &sg->node);
    editor.OnApplyStageFx();
    EXPECT_TRUE(Told().empty());
    Object* result = First();
    ASSERT_NE(result, target);
    EXPECT_FALSE(list_is_empty(&result->subgroups));
    const State* kept = find_state(result, "S");
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(find_state_block(kept, KIND_FACE_COLORS), nullptr);
}

// In object mode the children are moved, not copied: the same child pointer sits under the result,
// the grandchild stays under it, the child's points are left as they were, and its cached parent
// origin equals the result's origin.
TEST_F(DetailStageFx, ObjectModeKeepsTheChildrenUnderTheResult)
{
    Object* child = grid("CHILD");
    Add(child, target);
    Object* grandchild = grid("GRAND");
    Add(grandchild, child);
    const std::vector<Vector> childPoints = points_of(child);
    editor.OnApplyStageFx();
    Object* result = First();
    ASSERT_NE(result, target);
    ASSERT_FALSE(list_is_empty(&result->children));
    EXPECT_EQ(node_object(result->children.head), child);
    // The child is the only entry: the next node after it is the list's end marker, whose own next
    // is null.
    EXPECT_EQ(child->node.next->next, nullptr);
    EXPECT_EQ(child->parent, result);
    EXPECT_EQ(grandchild->parent, child);
    // The effect moved the object only.
    EXPECT_EQ(points_of(child).front().x, childPoints.front().x);
    EXPECT_EQ(std::memcmp(&child->cache->entries[CACHE_PARENT_ORIGIN],
                          &result->cache->entries[CACHE_ORIGIN], sizeof(Vector)),
              0);
    EXPECT_FALSE(child->flags & OBJ_PICKED);
}

// In groups mode the whole hierarchy is replaced. The child under the result is a new object named
// CHILD, both the result and that copy carry OBJ_PICKED, and the pick list holds only the result.
TEST_F(DetailStageFx, GroupsModeReplacesTheHierarchyAndPicksItWhole)
{
    editor.pick_mode = 0;
    Object* child = grid("CHILD");
    Add(child, target);
    // A pick link on the old child goes with the old hierarchy.
    Pick(child);
    editor.OnApplyStageFx();
    Object* result = First();
    ASSERT_NE(result, target);
    ASSERT_FALSE(list_is_empty(&result->children));
    Object* copied = node_object(result->children.head);
    EXPECT_STREQ(copied->name, "CHILD");
    EXPECT_EQ(copied->parent, result);
    EXPECT_TRUE(result->flags & OBJ_PICKED);
    EXPECT_TRUE(copied->flags & OBJ_PICKED);
    EXPECT_EQ(Picked(), result);
    EXPECT_EQ(editor.picked_count, 1);
}

TEST_F(DetailStageFx, TheResultTakesThePlaceUnderTheParent)
{
    // The target becomes the middle child of a parent.
    list_remove(&target->pick_node);
    editor.picked_count = 0;
    Object* parent = grid("PARENT");
    list_remove(&target->node);
    Add(parent, nullptr);
    Object* before = grid("BEFORE");
    Add(before, parent);
    target->parent = parent;
    list_add_tail(&parent->children, &target->node);
    Object* after = grid("AFTER");
    Add(after, parent);
    Pick(target);
    // Refreshes the parent's cache so its origin entry is current for the comparison at the end of
    // the test.
    update_axis_cache(parent);

    editor.OnApplyStageFx();
    Object* result = Picked();
    ASSERT_NE(result, target);
    EXPECT_EQ(result->parent, parent);
    EXPECT_EQ(node_object(before->node.next), result);
    EXPECT_EQ(node_object(result->node.next), after);
    EXPECT_EQ(std::memcmp(&result->cache->entries[CACHE_PARENT_ORIGIN],
                          &parent->cache->entries[CACHE_ORIGIN], sizeof(Vector)),
              0);
}

TEST_F(DetailStageFx, BlobSpheresWaitForTheBlobMesherWhileBlobsAreShown)
{
    // The loop runs twice, first with blobs shown and then without. Each round picks a fresh blob
    // sphere built with 12 points.
    for (int show : {1, 0}) {
        SCOPED_TRACE(show);
        list_remove(&target->pick_node);
        editor.picked_count = 0;
        Object* sphere = new_object();
        sphere->type = SHAPE_SPHERE;
        sphere->size = Vector{5, 5, 5};
        sphere->blob = new_blob_attributes();
        ASSERT_EQ(build_sphere_mesh(sphere, 12), 1);
        Add(sphere, nullptr);
        Pick(sphere);
        editor.showBlobs = show;
        editor.blobsDirty = 1;
        editor.spherePoints = 6;
        editor.OnApplyStageFx();
        Object* result = Picked();
        ASSERT_NE(result, sphere);
        EXPECT_NE(result->blob, nullptr);
        // While blobs are shown, the result is left without points and flagged as waiting for the
        // blob mesher, and blobsDirty is cleared. Otherwise it gets a mesh at once and blobsDirty
        // stays set.
        if (show) {
            EXPECT_EQ(result->point_count, 0);
            EXPECT_TRUE(result->state_flags & STATE_FLAG_BLOB_PENDING);
            EXPECT_EQ(editor.blobsDirty, 0);
        } else {
            EXPECT_GT(result->point_count, 0);
            EXPECT_EQ(editor.blobsDirty, 1);
        }
        target = result;
    }
}

// The ground starts with a mesh built from 4 and 100. The result is rebuilt from the editor's
// groundPoints and groundSize, so it ends up with more points.
TEST_F(DetailStageFx, GroundsGetTheirMeshFromThePreferences)
{
    list_remove(&target->pick_node);
    editor.picked_count = 0;
    Object* ground = new_object();
    ground->type = SHAPE_GROUND;
    ASSERT_EQ(build_ground_mesh(ground, 4, 100.0), 1);
    Add(ground, nullptr);
    Pick(ground);
    const int small = ground->point_count;
    editor.groundPoints = 10;
    editor.groundSize = 500.0f;
    editor.OnApplyStageFx();
    Object* result = Picked();
    ASSERT_NE(result, ground);
    EXPECT_GT(result->point_count, small);
}

// fx_move_target shifts the frame origin by (1, 0.5, -1), and point 4 moves by the same x and z
// amounts.
TEST_F(DetailStageFx, TheEffectMayMoveTheObjectThroughItsTargetFrame)
{
    module = qfx("fx_move_target");
    const Vector origin = target->frame.origin;
    const std::vector<Vector> before = points_of(target);
    editor.OnApplyStageFx();
    EXPECT_TRUE(Told().empty());
    Object* result = First();
    ASSERT_NE(result, target);
    EXPECT_FLOAT_EQ(result->frame.origin.x, origin.x + 1);
    EXPECT_FLOAT_EQ(result->frame.origin.y, origin.y + 0.5f);
    EXPECT_FLOAT_EQ(result->frame.origin.z, origin.z - 1);
    EXPECT_FLOAT_EQ(result->points[4].x, before[4].x + 1);
    EXPECT_FLOAT_EQ(result->points[4].z, before[4].z - 1);
    EXPECT_EQ(result->frame_size_copy, nullptr);
    EXPECT_EQ(result->frame_copy, nullptr);
}

// Each case must leave TARGET first in the list, picked, with a count of 1 and its points
// unchanged. The two cancels show no message; the other cases show exactly the one given.
TEST_F(DetailStageFx, FailuresLeaveThePickedObjectInPlaceAndUnchanged)
{
    TempDir dir;
    const std::string notModule = dir / "broken.qfx";
    // A file with the module extension whose contents are not a module.
    std::ofstream(notModule) << "not a module";
    const std::string copied = dir / "vanishing.qfx";
    std::filesystem::copy_file(qfx("move"), copied);

    struct Case {
        const char* what;
        std::string file;
        std::function<int(FxEditRequest&)> edit;
        std::function<int(FxFrameRequest&)> frame;
        std::vector<std::string> told;
    };
    const auto ok = [](FxEditRequest&) { return 1; };
    const auto frameOk = [](FxFrameRequest&) { return 1; };
    const Case cases[] = {
        {"not a module", notModule, ok, frameOk, {"Error loading F/X module"}},
        {"global effect", qfx("invert"), ok, frameOk, {"Improper F/X type (Globals F/X)"}},
        {"edit cancelled", qfx("move"), [](FxEditRequest&) { return 0; }, frameOk, {}},
        {"frame cancelled", qfx("move"), ok, [](FxFrameRequest&) { return 0; }, {}},
        {"effect failed",
         qfx("move"),
         [](FxEditRequest& r) {
             // Setting field 8 makes the move module fail, as the expected message shows.
             r.fields[8] = 1;
             return 1;
         },
         frameOk,
         {"The F/X failed"}},
        // The module file went away between the dialog and the apply call.
        {"module gone",
         copied,
         [&copied](FxEditRequest&) {
             // The module is loaded again after the edit dialog, so deleting the file here makes
             // that second load fail.
             std::filesystem::remove(copied);
             return 1;
         },
         frameOk,
         {"Error loading F/X module"}},
    };
    const std::vector<Vector> before = points_of(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The messages are cleared for each case, so Told holds only the current case's texts.
        messages.clear();
        module = c.file;
        answerEdit = c.edit;
        answerFrame = c.frame;
        editor.OnApplyStageFx();
        EXPECT_EQ(Told(), c.told);
        EXPECT_EQ(First(), target);
        EXPECT_EQ(Picked(), target);
        EXPECT_EQ(editor.picked_count, 1);
        EXPECT_EQ(points_of(target).front().x, before.front().x);
    }
}

// A cancelled edit keeps both the remembered block and its contents: the 3 from the first run,
// stored as 0x03000000, not the 9 typed before Cancel.
TEST_F(DetailStageFx, ACancelledEditKeepsTheRememberedSettings)
{
    answerEdit = [](FxEditRequest& r) {
        r.fields[0] = 3;
        return 1;
    };
    editor.OnApplyStageFx();
    Bar* remembered = editor.fxSettings;
    answerEdit = [](FxEditRequest& r) {
        r.fields[0] = 9;
        return 0;
    };
    editor.OnApplyStageFx();
    EXPECT_EQ(editor.fxSettings, remembered);
    EXPECT_EQ(fx_fields(editor.fxSettings)[0], int32_t(0x03000000));
}

// Undo puts back TARGET with its first point at the position it had before the command.
TEST_F(DetailStageFx, UndoBringsThePickedObjectBack)
{
    const std::vector<Vector> before = points_of(target);
    editor.OnApplyStageFx();
    ASSERT_NE(First(), target);
    editor.OnUndo();
    Object* restored = First();
    EXPECT_STREQ(restored->name, "TARGET");
    EXPECT_FLOAT_EQ(restored->points[0].x, before[0].x);
}

// Through its services, the module asks for a subgroup. The editor passes the picked object to
// subgroupChooser and returns the chosen subgroup's name, keeping that name in chosenSubgroup. A
// null choice gives a null name. answerEdit returns 0, so nothing is applied in either run.
TEST_F(DetailStageFx, TheModuleMayChooseASubgroupOfThePickedObject)
{
    Subgroup* wing = new_subgroup("WING");
    list_add_tail(&target->subgroups, &wing->node);
    Object* offered = nullptr;
    Subgroup* answer = wing;
    editor.subgroupChooser = [&](Object* o) {
        offered = o;
        return answer;
    };
    std::string chosen;
    answerEdit = [&](FxEditRequest& r) {
        const char* name = r.services->pick_subgroup(r.services);
        chosen = name ? name : "(none)";
        return 0;
    };
    editor.OnApplyStageFx();
    EXPECT_EQ(offered, target);
    EXPECT_EQ(chosen, "WING");
    EXPECT_STREQ(editor.chosenSubgroup, "WING");
    answer = nullptr;
    editor.OnApplyStageFx();
    EXPECT_EQ(chosen, "(none)");
    EXPECT_EQ(detail_fx_pick_subgroup(&editor), nullptr);
}

} // namespace
