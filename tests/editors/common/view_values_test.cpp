// The values the view commands ask for, the zoom steps, quickdraw over the
// object list and the marking of blobs for the perspective view.
#include "editors/common/blob_display.h"
#include "editors/common/quickdraw.h"
#include "editors/common/view_values.h"

#include "core/kernel/memory.h"
#include "core/model/actor.h"
#include "core/model/display_meshes.h"
#include "core/model/object.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"

#include <gtest/gtest.h>

namespace {

// Each answer of zero or below is refused and the same prompt is put again, so the three scripted
// answers give three prompts and only the third, 25, is stored; a return of 1 means a value was
// accepted.
TEST(ViewValues, AskPositiveValueAsksAgainUntilAboveZero)
{
    PromptScript prompts;
    prompts.answer("0");
    prompts.answer("-4");
    prompts.answer("25");
    double size = 20;
    EXPECT_EQ(ask_positive_value("Grid Size", &size), 1);
    EXPECT_DOUBLE_EQ(size, 25);
    ASSERT_EQ(prompts.asked().size(), 3u);
    for (const auto& asked : prompts.asked())
        EXPECT_EQ(asked.prompt, "Grid Size");
    // The first prompt starts from the old value as std::to_string formats a float, so 20 shows as
    // "20.000000".
    EXPECT_EQ(prompts.asked()[0].start, std::to_string(20.0f));
}

// A refused 0 followed by a cancel returns 0 and leaves the stored size at 20, not at the refused
// entry.
TEST(ViewValues, CancelKeepsTheOldValueAlsoAfterABadEntry)
{
    PromptScript prompts;
    prompts.answer("0");
    prompts.cancel();
    double size = 20;
    EXPECT_EQ(ask_positive_value("Grid Size", &size), 0);
    EXPECT_DOUBLE_EQ(size, 20);
}

// The accepted range is 1 through 32767; ask_persp_blob_density loops past 0 and 32768 just as
// ask_positive_value does and stores 12.
TEST(ViewValues, BlobDensityRefusesZeroAnd32768)
{
    EXPECT_FALSE(persp_blob_density_accepted(0));
    EXPECT_TRUE(persp_blob_density_accepted(1));
    EXPECT_TRUE(persp_blob_density_accepted(32767));
    EXPECT_FALSE(persp_blob_density_accepted(32768));

    PromptScript prompts;
    prompts.answer("0");
    prompts.answer("32768");
    prompts.answer("12");
    int density = 5;
    EXPECT_EQ(ask_persp_blob_density(&density), 1);
    EXPECT_EQ(density, 12);
    ASSERT_EQ(prompts.asked().size(), 3u);
    EXPECT_EQ(prompts.asked()[0].prompt, "Persp. View Mesh Density");
}

// Outside the camera view a step in doubles the zoom (1.5 to 3.0) and a step out halves it,
// leaving the ratio alone.
TEST(ViewValues, ZoomInThenOutReturnsToTheSameZoom)
{
    double zoom = 1.5, ratio = 1.25;
    zoom_step(&zoom, &ratio, false, true);
    EXPECT_DOUBLE_EQ(zoom, 3.0);
    zoom_step(&zoom, &ratio, false, false);
    EXPECT_DOUBLE_EQ(zoom, 1.5);
    EXPECT_DOUBLE_EQ(ratio, 1.25);

    // In the camera view only the perspective zoom moves, the other way.
    zoom_step(&zoom, &ratio, true, true);
    EXPECT_DOUBLE_EQ(zoom, 1.5);
    EXPECT_DOUBLE_EQ(ratio, 0.625);
    zoom_step(&zoom, &ratio, true, false);
    EXPECT_DOUBLE_EQ(ratio, 1.25);
}

// In the camera view the zoom stays put and the ratio shrinks by zoom over the new value: setting
// 8 against a zoom of 4 takes the ratio from 1.0 to 0.5. A value of 0 leaves the zoom unchanged.
TEST(ViewValues, SetZoomInTheCameraViewScalesThePerspectiveZoom)
{
    double zoom = 2.0, ratio = 1.0;
    zoom_set(&zoom, &ratio, false, 4.0);
    EXPECT_DOUBLE_EQ(zoom, 4.0);
    zoom_set(&zoom, &ratio, true, 8.0);
    EXPECT_DOUBLE_EQ(zoom, 4.0);
    EXPECT_DOUBLE_EQ(ratio, 0.5);
    zoom_set(&zoom, &ratio, false, 0.0);
    EXPECT_DOUBLE_EQ(zoom, 4.0);
}

// Owns a list of new objects that the destructor frees in one call; Add appends each object at the
// tail with the given type.
class ObjectListTest : public ::testing::Test {
protected:
    ObjectListTest() { list_new(&objects); }
    ~ObjectListTest() override { free_object_list(&objects, nullptr); }
    Object* Add(uint16_t type)
    {
        Object* o = new_object();
        o->type = type;
        list_add_tail(&objects, &o->node);
        return o;
    }
    static BlobAttributes* NewBlob()
    {
        // The block comes from mem_alloc, not new, and is cleared before the three fields are set.
        auto* blob = static_cast<BlobAttributes*>(mem_alloc(sizeof(BlobAttributes), MEMF_CLEAR));
        *blob = BlobAttributes{1.0f, 0.6f, 8};
        return blob;
    }
    List objects;
};

using Quickdraw = ObjectListTest;

// A box pass sets the flag, the property byte and the actor's flags on the plain object but leaves
// the 0x0800-typed object without the box flag; an edges pass swaps the box flag for quick edges;
// NONE clears all three.
TEST_F(Quickdraw, AllSetsTheKindInFlagsByteAndActor)
{
    Object* plain = Add(2);
    Object* glyph = Add(0x0800);
    Actor actor{};
    plain->actor = &actor;
    EXPECT_EQ(apply_quickdraw(&objects, QUICKDRAW_OP_ALL, QUICKDRAW_BOX), 1);
    EXPECT_TRUE(plain->flags & OBJ_BOX_DISPLAY);
    EXPECT_EQ(plain->properties[QUICKDRAW_PROPERTY], QUICKDRAW_BOX);
    EXPECT_EQ(actor.flags, 0x0100);
    EXPECT_FALSE(glyph->flags & OBJ_BOX_DISPLAY);

    EXPECT_EQ(apply_quickdraw(&objects, QUICKDRAW_OP_ALL, QUICKDRAW_EDGES), 1);
    EXPECT_FALSE(plain->flags & OBJ_BOX_DISPLAY);
    EXPECT_TRUE(plain->flags & OBJ_QUICK_EDGES);
    EXPECT_EQ(actor.flags, 0x0200);

    EXPECT_EQ(apply_quickdraw(&objects, QUICKDRAW_OP_NONE, 0), 1);
    EXPECT_EQ(plain->flags & (OBJ_BOX_DISPLAY | OBJ_QUICK_EDGES), 0);
    EXPECT_EQ(plain->properties[QUICKDRAW_PROPERTY], 0);
    EXPECT_EQ(actor.flags, 0);
    // The Actor lives on the stack, so the object's pointer to it is cleared before the fixture
    // frees the list.
    plain->actor = nullptr;
}

// A ground's own quick edges survive NONE, and a sphere gets none even from an edges pass.
TEST_F(Quickdraw, GroundsKeepTheirQuickEdgesAndSpheresNeverHaveThem)
{
    Object* ground = Add(SHAPE_GROUND);
    Object* sphere = Add(SHAPE_SPHERE);
    ground->flags |= OBJ_QUICK_EDGES;
    apply_quickdraw(&objects, QUICKDRAW_OP_ALL, QUICKDRAW_EDGES);
    EXPECT_FALSE(sphere->flags & OBJ_QUICK_EDGES);
    apply_quickdraw(&objects, QUICKDRAW_OP_NONE, 0);
    EXPECT_TRUE(ground->flags & OBJ_QUICK_EDGES);
}

// Only objects carrying OBJ_PICKED are changed by a toggle.
TEST_F(Quickdraw, ToggleChangesOnlyPickedObjects)
{
    Object* picked = Add(2);
    Object* other = Add(2);
    picked->flags |= OBJ_PICKED;
    EXPECT_EQ(apply_quickdraw(&objects, QUICKDRAW_OP_TOGGLE, QUICKDRAW_BOX), 1);
    EXPECT_TRUE(picked->flags & OBJ_BOX_DISPLAY);
    EXPECT_FALSE(other->flags & OBJ_BOX_DISPLAY);
    // The same kind again turns it off; another kind replaces it.
    apply_quickdraw(&objects, QUICKDRAW_OP_TOGGLE, QUICKDRAW_BOX);
    EXPECT_EQ(picked->properties[QUICKDRAW_PROPERTY], 0);
    // The box is turned back on first, so the edges toggle that follows replaces a kind that is
    // already set.
    apply_quickdraw(&objects, QUICKDRAW_OP_TOGGLE, QUICKDRAW_BOX);
    apply_quickdraw(&objects, QUICKDRAW_OP_TOGGLE, QUICKDRAW_EDGES);
    EXPECT_EQ(picked->properties[QUICKDRAW_PROPERTY], QUICKDRAW_EDGES);
    EXPECT_TRUE(picked->flags & OBJ_QUICK_EDGES);
}

using BlobDisplay = ObjectListTest;

// Only the sphere that has blob attributes and no TYPE_PATH is marked pending.
TEST_F(BlobDisplay, MarksBlobSpheresAndGivesThemTheirSpheresBack)
{
    Object* blob = Add(SHAPE_SPHERE);
    blob->blob = NewBlob();
    blob->size = Vector{10, 10, 10};
    Object* plain = Add(SHAPE_SPHERE);
    Object* pathBlob = Add(SHAPE_SPHERE | TYPE_PATH);
    pathBlob->blob = NewBlob();
    EXPECT_EQ(mark_blobs_for_meshing(&objects), 1);
    EXPECT_TRUE(blob->state_flags & STATE_FLAG_BLOB_PENDING);
    EXPECT_FALSE(plain->state_flags & STATE_FLAG_BLOB_PENDING);
    EXPECT_FALSE(pathBlob->state_flags & STATE_FLAG_BLOB_PENDING);

    // The recorder is made just before free_blob_meshes, so only messages from that call are
    // counted.
    MessageRecorder messages;
    EXPECT_EQ(free_blob_meshes(&objects, 8, nullptr), 1);
    MeshCounts counts;
    // The marked blob's point count must equal a sphere mesh at density 8, while the unmarked
    // plain sphere keeps 0 points.
    ASSERT_TRUE(sphere_mesh_counts(8, &counts));
    EXPECT_EQ(blob->point_count, counts.points);
    EXPECT_EQ(plain->point_count, 0);
    EXPECT_EQ(messages.count(), 0u);
}

} // namespace
