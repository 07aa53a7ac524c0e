// Object/Slice in the Detail editor: the order of the command (state
// question, the slice with its status text, undo, then the originals
// replaced by PARTS), and a refusal that leaves the scene as it was.
#include "core/model/object_cache.h"
#include "core/model/state.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/slice_steps.h"
#include "platform/ui/command_ids.h"
#include "tests/editors/common/fake_editor_host.h"
#include "tests/geometry/mesh/slice_fixtures.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class DetailSlice : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.SetEditor(&editor);
        ASSERT_EQ(editor.Activate(host), 1);
    }
    void TearDown() override { editor.Deactivate(); }

    // Adds a box to the editor and picks it.
    Object* add_box(Vector lo, Vector hi)
    {
        Object* box = make_box(lo, hi).release();
        update_object_cache(box, nullptr);
        list_add_tail(&editor.objectList, &box->node);
        PickObject(&editor, box, false);
        return box;
    }

    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (Node* n = editor.objectList.head; n->next; n = n->next)
            out.push_back(node_object(n)->name);
        return out;
    }

    void slice() { editor.OnCmdMsg(ID_OBJECT_SLICE, CN_COMMAND, nullptr, nullptr); }

    MessageRecorder messages;
    FakeEditorHost host;
    CDetailEditor editor;
};

TEST_F(DetailSlice, PiecesReplaceThePickedObjectsAndUndoBringsThemBack)
{
    Object* a = add_box({0, 0, 0}, {2, 2, 2});
    Object* b = add_box({1.25f, 0.75f, 0.5f}, {3.25f, 2.75f, 2.5f});
    set_name_field(a->name, "A");
    set_name_field(b->name, "B");
    ASSERT_EQ(editor.IsCommandEnabled(ID_OBJECT_SLICE), 1);
    host.log.clear();
    slice();
    EXPECT_EQ(messages.count(), 0u);
    ASSERT_EQ(names(), (std::vector<std::string>{"PARTS"}));
    Object* parts = node_object(editor.objectList.head);
    int pieces = 0;
    for (Node* n = parts->children.head; n->next; n = n->next, ++pieces)
        EXPECT_TRUE(part_is_valid(node_object(n)));
    EXPECT_EQ(pieces, 4);
    // The status text while the slice ran, then the idle text again.
    auto at = std::find(host.log.begin(), host.log.end(), "Message=Press ESC to cancel.");
    ASSERT_NE(at, host.log.end());
    EXPECT_NE(std::find(at, host.log.end(), "Message=null"), host.log.end());

    ASSERT_EQ(editor.IsCommandEnabled(ID_EDIT_UNDO), 1);
    editor.OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DetailSlice, ObjectsFarApartAreEachMadeIntoTheirParts)
{
    add_box({-9000, 0, 0}, {-8998, 2, 2});
    add_box({9000, 0, 0}, {9002, 2, 2});
    host.log.clear();
    slice();
    EXPECT_EQ(messages.count(), 0u);
    ASSERT_EQ(names(), (std::vector<std::string>{"PARTS"}));
    Object* parts = node_object(editor.objectList.head);
    std::vector<std::string> pieces;
    for (Node* n = parts->children.head; n->next; n = n->next) {
        EXPECT_TRUE(part_is_valid(node_object(n)));
        pieces.push_back(node_object(n)->name);
    }
    EXPECT_EQ(pieces, (std::vector<std::string>{"PART.1", "PART.2"}));
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "Message=Press ESC to cancel."), 1);
}

TEST_F(DetailSlice, RefusedSliceLeavesTheObjectsAsTheyWere)
{
    add_box({0, 0, 0}, {2, 2, 2});
    add_box({1, 0.5f, 0.5f}, {3, 2.5f, 2.5f});
    slice();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), SLICE_MSG_TOO_CLOSE);
    EXPECT_EQ(names().size(), 2u);
    EXPECT_EQ(editor.picked_count, 2);
    // No undo copy was taken for a slice that changed nothing.
    EXPECT_EQ(editor.IsCommandEnabled(ID_EDIT_UNDO), 0);
}

// A state of any picked object that holds shape or face colours is lost with
// it: the question comes first, and Cancel ends the command.
TEST_F(DetailSlice, StateDataQuestionComesFirst)
{
    add_box({0, 0, 0}, {2, 2, 2});
    Object* b = add_box({1.25f, 0.75f, 0.5f}, {3.25f, 2.75f, 2.5f});
    State* state = new_state("BENT", STATE_FACE_COLORS);
    ASSERT_NE(state, nullptr);
    list_add_tail(&b->states, &state->node);
    messages.answer(ANSWER_CANCEL);
    slice();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "State data will be lost.");
    EXPECT_EQ(names().size(), 2u);
    messages.answer(ANSWER_OK);
    slice();
    EXPECT_EQ(names(), (std::vector<std::string>{"PARTS"}));
}

TEST_F(DetailSlice, NamesOfPartsAreMadeUnique)
{
    Object* existing = new_object();
    set_name_field(existing->name, "PARTS");
    list_add_tail(&editor.objectList, &existing->node);
    add_box({0, 0, 0}, {2, 2, 2});
    add_box({1.25f, 0.75f, 0.5f}, {3.25f, 2.75f, 2.5f});
    slice();
    std::vector<std::string> now = names();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], "PARTS");
    EXPECT_NE(now[1], "PARTS");
    EXPECT_EQ(now[1].rfind("PARTS", 0), 0u);
}

TEST_F(DetailSlice, OnlyPlainMeshesCanBeSliced)
{
    EXPECT_EQ(editor.IsCommandEnabled(ID_OBJECT_SLICE), 0); // nothing picked
    Object* box = add_box({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(editor.IsCommandEnabled(ID_OBJECT_SLICE), 1);
    box->type = SHAPE_SPHERE;
    EXPECT_EQ(editor.IsCommandEnabled(ID_OBJECT_SLICE), 0);
}

} // namespace

namespace {

// An editor whose interrupt test reports a key press from its second call
// on (the first only drops a press that waited before the command).
class PressedEditor : public CDetailEditor {
public:
    int CheckInterrupt() override { return ++calls >= 2 ? 1 : 0; }
    int calls = 0;
};

TEST(DetailSliceEsc, PressDuringTheSliceLeavesTheScene)
{
    MessageRecorder messages;
    PressedEditor editor;
    for (Vector lo : {Vector{0, 0, 0}, Vector{1.25f, 0.75f, 0.5f}}) {
        Object* box = make_box(lo, Vector{lo.x + 2, lo.y + 2, lo.z + 2}).release();
        update_object_cache(box, nullptr);
        list_add_tail(&editor.objectList, &box->node);
        PickObject(&editor, box, false);
    }
    editor.OnCmdMsg(ID_OBJECT_SLICE, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(editor.calls, 2);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(editor.picked_count, 2);
    EXPECT_EQ(editor.IsCommandEnabled(ID_EDIT_UNDO), 0);
    int objects = 0;
    for (Node* n = editor.objectList.head; n->next; n = n->next)
        ++objects;
    EXPECT_EQ(objects, 2);
}

} // namespace
