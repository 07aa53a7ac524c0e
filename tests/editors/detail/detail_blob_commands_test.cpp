// Object/Mesh Blobs and Functions/Blob Attributes on a Detail editor without
// a window: the picked blob hierarchy is replaced, in its place and picked,
// by one triangle object, with state data that no longer fits removed; the
// attribute prompts store the density (asked again until it is in range)
// and the strength, and a changed strength marks the blob for meshing.
#include "core/model/display_meshes.h"
#include "core/model/object_cache.h"
#include "core/model/state.h"
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/blob_field.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"

#include <gtest/gtest.h>

namespace {

Object* blob_sphere(float x)
{
    Object* o = new_object();
    o->type = SHAPE_SPHERE;
    o->frame.origin = Vector{x, 0, 0};
    o->size = Vector{1, 1, 1};
    o->blob = new_blob_attributes();
    EXPECT_EQ(build_sphere_mesh(o, 12), 1);
    return o;
}

void pick(CDetailEditor& editor, Object* o)
{
    list_add_tail(&editor.picked_objects, &o->pick_node);
    o->flags |= OBJ_PICKED;
    ++editor.picked_count;
}

struct DetailBlobCommands : ::testing::Test {
    MessageRecorder messages;
    CDetailEditor editor;
    Object* root = nullptr;
    void SetUp() override
    {
        editor.pick_mode = 0; // Groups
        root = blob_sphere(-0.6f);
        Object* child = blob_sphere(0.6f);
        child->parent = root;
        list_add_tail(&root->children, &child->node);
        list_add_tail(&editor.objectList, &root->node);
        ensure_object_cache(root, nullptr);
        ensure_object_cache(child, nullptr);
    }
};

TEST_F(DetailBlobCommands, MeshBlobsReplacesThePickedHierarchy)
{
    // A shape state of the sphere's display mesh no longer fits the mesh.
    State* s = new_state("S", STATE_SHAPE);
    insert_state_block(s, new_state_block(KIND_POINTS, 12u * root->point_count, 0));
    list_add_tail(&root->states, &s->node);
    pick(editor, root);
    editor.OnMeshBlobs();
    Object* result = node_object(editor.objectList.head);
    ASSERT_NE(result->node.next, nullptr);
    EXPECT_EQ(result->node.next->next, nullptr); // one object in the list
    EXPECT_NE(result, root);
    EXPECT_EQ(object_shape(result), SHAPE_PLAIN);
    EXPECT_GT(result->face_count, 50);
    EXPECT_TRUE(result->flags & OBJ_PICKED);
    EXPECT_EQ(pick_node_object(editor.picked_objects.head), result);
    EXPECT_EQ(editor.picked_count, 1);
    EXPECT_EQ(result->blob, nullptr);
    EXPECT_EQ(messages.last_text(),
              "The F/X changed point or axis counts - all Shape states deleted");
    const State* kept = find_state(result, "S");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(find_state_block(kept, KIND_POINTS), nullptr);
}

TEST_F(DetailBlobCommands, BlobAttributesAsksUntilTheDensityFits)
{
    PromptScript prompts;
    prompts.answer("40000"); // out of range: asked again
    prompts.answer("12");
    prompts.answer("2.5");
    pick(editor, root);
    editor.blobsDirty = 1;
    editor.OnBlobAttributes();
    ASSERT_EQ(prompts.asked().size(), 3u);
    EXPECT_EQ(prompts.asked()[0].prompt, "Mesh Density");
    EXPECT_EQ(prompts.asked()[2].prompt, "Strength");
    EXPECT_EQ(root->blob->density, 12);
    EXPECT_FLOAT_EQ(root->blob->strength, 2.5f);
    // The child takes the root's density; the changed strength waits for
    // the display meshing.
    Object* child = node_object(root->children.head);
    EXPECT_EQ(child->blob->density, 12);
    EXPECT_TRUE(root->state_flags & STATE_FLAG_BLOB_PENDING);
    EXPECT_EQ(editor.blobsDirty, 0);
}

TEST_F(DetailBlobCommands, ChildElementsAreNotAskedForADensity)
{
    PromptScript prompts;
    prompts.answer("1.0"); // the same strength: nothing to mesh again
    Object* child = node_object(root->children.head);
    pick(editor, child);
    editor.blobsDirty = 1;
    editor.OnBlobAttributes();
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].prompt, "Strength");
    EXPECT_FALSE(child->state_flags & STATE_FLAG_BLOB_PENDING);
    EXPECT_EQ(editor.blobsDirty, 1);
}

} // namespace
