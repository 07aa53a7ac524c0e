// Functions/Wave and Functions/Apply Attributes in the real main window on
// the offscreen platform: the wave lifts the points on the object's Z axis
// by its size Z and leaves those at its size X from the axis; Apply
// Attributes in pick mode Groups gives the first picked object's colours to
// the other picked trees and to its own descendants, and marks blobs whose
// settings changed for meshing.
#include "core/files/object_file.h"
#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "editors/detail/detail_editor.h"
#include "platform/ui/command_ids.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/geometry/mesh/grid_object.h"

#include <cstring>
#include <vector>

namespace {

// A grid named `name` with a child grid named `child`, saved to the path.
bool save_tree(const std::string& path, const char* name, const char* child, uint8_t red)
{
    Object* root = make_grid_object(false);
    Object* kid = make_grid_object(false);
    if (!root || !kid)
        return false;
    std::strcpy(root->name, name);
    std::strcpy(kid->name, child);
    root->size = kid->size = Vector{10, 10, 10};
    root->color[1] = red;
    kid->frame.origin = Vector{40, 0, 0};
    for (int p = 0; p < kid->point_count; ++p)
        kid->points[p].x += 40;
    kid->parent = root;
    list_add_tail(&root->children, &kid->node);
    const bool saved = save_object_file(path.c_str(), root, nullptr, 0) == 1;
    free_object(root, nullptr);
    return saved;
}

Object* first_child(Object* o)
{
    return list_is_empty(&o->children) ? nullptr : node_object(o->children.head);
}

void give_blob(Object* o)
{
    o->blob = static_cast<BlobAttributes*>(mem_alloc(sizeof(BlobAttributes), MEMF_CLEAR));
    ASSERT_NE(o->blob, nullptr);
    o->blob->strength = 1.0f;
}

class DetailWaveAttributesWindow : public DetailWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(save_tree(sourcePath, "SOURCE", "SOURCEKID", 200));
        ASSERT_TRUE(save_tree(otherPath, "OTHER", "OTHERKID", 50));
        DetailWindowTest::SetUp();
        ASSERT_EQ(editor->LoadObjectFile(sourcePath), 1);
        ASSERT_EQ(editor->LoadObjectFile(otherPath), 1);
        QTest::qWait(50);
        source = FirstObject();
        ASSERT_STREQ(source->name, "SOURCE");
        other = node_object(source->node.next);
        ASSERT_STREQ(other->name, "OTHER");
    }
    std::string sourcePath = dir / "source.qob";
    std::string otherPath = dir / "other.qob";
    Object* source = nullptr;
    Object* other = nullptr;
};

TEST_F(DetailWaveAttributesWindow, WaveLiftsTheAxisByTheAmplitudeAndKeepsTheRim)
{
    Menu({"&Pick"}, ID_PICK_ALL);
    ASSERT_EQ(pick_node_object(editor->picked_objects.head), source);
    const std::vector<Vector> start(source->points, source->points + source->point_count);
    Menu({"&Functions"}, ID_WAVE);
    // Size X 10 (radius), Y 10 (wavelength), Z 10 (amplitude); the axis is
    // the line x = 0, y = 0.
    for (int p = 0; p < source->point_count; ++p) {
        const Vector& was = start[std::size_t(p)];
        const float lift = was.x == 0 ? 10.0f : 0.0f; // x 10 is on the rim, x 20 beyond
        EXPECT_NEAR(source->points[p].z, was.z + lift, 1e-4) << p;
        EXPECT_EQ(source->points[p].x, was.x) << p;
    }
    // Undo puts the copy taken before the wave back in the list.
    Menu({"&Editor"}, ID_EDIT_UNDO);
    Object* back = FirstObject();
    ASSERT_STREQ(back->name, "SOURCE");
    for (int p = 0; p < back->point_count; ++p)
        EXPECT_EQ(back->points[p].z, start[std::size_t(p)].z) << p;
}

TEST_F(DetailWaveAttributesWindow, ApplyAttributesInGroupsReachesEveryDescendant)
{
    give_blob(source);
    give_blob(other);
    other->state_flags &= ~STATE_FLAG_BLOB_PENDING;
    editor->SetPickMode(PICK_GROUPS);
    Menu({"&Pick"}, ID_PICK_ALL);
    ASSERT_EQ(editor->picked_count, 2);
    ASSERT_EQ(pick_node_object(editor->picked_objects.head), source);
    Menu({"&Functions"}, ID_APPLY_ATTRIBUTES);
    for (Object* o : {other, first_child(other), first_child(source)}) {
        ASSERT_NE(o, nullptr);
        SCOPED_TRACE(o->name);
        EXPECT_EQ(o->color[1], 200);
        for (int f = 0; f < o->face_count; ++f)
            ASSERT_EQ(o->face_colors[3 * f], 200) << f;
    }
    EXPECT_EQ(source->color[1], 200);
    // Both had blob settings: the other's are new and wait for meshing.
    EXPECT_TRUE(other->state_flags & STATE_FLAG_BLOB_PENDING);
    EXPECT_EQ(editor->blobsDirty, 0);
    EXPECT_EQ(messages.count(), 0u);
}

} // namespace
