// Save and Load of the Detail editor without a frame: one save dialog per
// picked object, children written only in Groups, the range check that warns
// while the save goes on, and the loads that must load nothing.
#include "core/files/object_file.h"
#include "core/kernel/memory.h"
#include "core/model/object_names.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/detail_objects.h"
#include "geometry/mesh/primitives.h"
#include "geometry/path/knot.h"
#include "platform/ui/file_dialog.h"
#include "tests/geometry/mesh/mesh_builders.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class DetailFiles : public ::testing::Test {
protected:
    // Adds an object at the top level (or under parent) and picks it when asked.
    Object* Add(Object* o, Object* parent = nullptr, bool pick = true)
    {
        o->parent = parent;
        list_add_tail(parent ? &parent->children : &editor.objectList, &o->node);
        if (pick)
            PickObject(&editor, o, false);
        return o;
    }
    // The dialogs answer with the paths in turn; an empty path is Cancel.
    void Answer(std::vector<std::string> paths)
    {
        answers = std::move(paths);
        asked = 0;
        editor.fileDialog = [this](FileDialogRequest& request) {
            if (asked >= int(answers.size()) || answers[asked].empty()) {
                asked++;
                return false;
            }
            set_chosen_file(request, answers[asked++]);
            return true;
        };
    }
    // The objects of a file, depth-first.
    int CountInFile(const std::string& path)
    {
        List list;
        list_new(&list);
        if (!load_object_file(path.c_str(), &list, nullptr, 0))
            return -1;
        int n = 0;
        for (Object* o = first_object(&list); o; o = next_object(o, &list))
            n++;
        free_object_list(&list, nullptr);
        return n;
    }

    TempDir dir;
    MessageRecorder messages;
    CDetailEditor editor;
    std::vector<std::string> answers;
    int asked = 0;
};

TEST_F(DetailFiles, OneDialogPerPickedObjectAndCancelEndsTheCommand)
{
    editor.pick_mode = PICK_OBJECT;
    Add(make_disk(10, 5));
    Add(make_disk(20, 6));
    Add(make_disk(30, 7));
    const std::string first = dir / "first.qob", third = dir / "third.qob";
    Answer({first, "", third});
    editor.SaveObjects(false);
    EXPECT_EQ(asked, 2); // the third object is not offered
    EXPECT_EQ(CountInFile(first), 1);
    EXPECT_EQ(CountInFile(third), -1);
}

TEST_F(DetailFiles, ChildrenAreWrittenOnlyInGroups)
{
    Object* parent = Add(make_disk(10, 5));
    Add(make_disk(5, 4), parent, false);
    const std::string alone = dir / "alone.qob", group = dir / "group.qob";
    editor.pick_mode = PICK_OBJECT;
    Answer({alone});
    editor.SaveObjects(false);
    editor.pick_mode = PICK_GROUPS;
    Answer({group});
    editor.SaveObjects(false);
    EXPECT_EQ(CountInFile(alone), 1);
    EXPECT_EQ(CountInFile(group), 2);
    // The child is back under its parent.
    EXPECT_FALSE(list_is_empty(&parent->children));
}

TEST_F(DetailFiles, AValueOutOfRangeWarnsAndIsSavedAtTheLimit)
{
    editor.pick_mode = PICK_OBJECT;
    Object* disk = Add(make_disk(10, 5));
    disk->points[1].x = 40000.0f;
    const std::string path = dir / "far.qob";
    Answer({path});
    messages.answer(ANSWER_CANCEL);
    editor.SaveObjects(false);
    ASSERT_GE(messages.count(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, "Value Out of Range");
    List list;
    list_new(&list);
    ASSERT_EQ(load_object_file(path.c_str(), &list, nullptr, 0), 1);
    Object* back = node_object(list.head);
    EXPECT_FLOAT_EQ(back->points[1].x, float(2147483647.0 / 65536.0));
    EXPECT_NEAR(back->points[2].x, disk->points[2].x, 1e-4);
    free_object_list(&list, nullptr);
}

TEST_F(DetailFiles, SplineObjectsLoadNothingAndLoadedNamesAreUnique)
{
    Object* spline = new_object();
    set_name_field(spline->name, "OUTLINE");
    spline->type = SHAPE_PLAIN | TYPE_PATH;
    spline->knots = static_cast<Knot*>(mem_alloc(2 * sizeof(Knot), MEMF_CLEAR));
    spline->knot_count = 2;
    spline->knots[0].flags = KNOT_SPLINE;
    const std::string path = dir / "spline.qob";
    // The Spline editor writes its outlines as paths.
    ASSERT_EQ(save_object_file(path.c_str(), spline, nullptr, OBJWRITE_PATHS_ONLY), 1);
    free_object(spline, nullptr);
    EXPECT_EQ(editor.LoadObjectFile(path), 0);
    EXPECT_EQ(messages.last_text(), "File contains spline objects");
    EXPECT_TRUE(list_is_empty(&editor.objectList));

    // A sphere loads with its display mesh, twice with two names.
    Object* sphere = make_standard_object(STANDARD_SPHERE, Vector{0, 0, 0}, 8, 12, 1000);
    const std::string ball = dir / "ball.qob";
    ASSERT_EQ(save_object_file(ball.c_str(), sphere, nullptr, 0), 1);
    free_object(sphere, nullptr);
    ASSERT_EQ(editor.LoadObjectFile(ball), 1);
    ASSERT_EQ(editor.LoadObjectFile(ball), 1);
    Object* a = node_object(editor.objectList.head);
    Object* b = node_object(editor.objectList.head->next);
    EXPECT_GT(a->face_count, 0);
    EXPECT_STRNE(a->name, b->name);
}

TEST_F(DetailFiles, DxfSavesAndLoadsBack)
{
    editor.pick_mode = PICK_OBJECT;
    Add(make_plane(40, 40, 2, 2));
    const std::string path = dir / "plane.dxf";
    Answer({path});
    editor.SaveObjects(true);
    editor.fileDialog = nullptr;
    ASSERT_EQ(editor.LoadObjectFile(path, true), 1);
    Object* loaded = node_object(editor.objectList.head->next);
    EXPECT_EQ(loaded->face_count, 8);
}

} // namespace
