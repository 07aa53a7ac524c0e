// The Detail editor's life in a frame and its undo copy: the quit question,
// the activation in the host, and the click state and edge line that Undo
// exchanges with the objects.
#include "editors/detail/detail_editor.h"
#include "platform/ui/command_ids.h"
#include "tests/editors/common/fake_editor_host.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

namespace {

Object* add_object(CDetailEditor& editor)
{
    Object* o = new_object_geometry(3, 3, 1);
    EXPECT_NE(o, nullptr);
    o->type = SHAPE_PLAIN;
    list_add_tail(&editor.objectList, &o->node);
    return o;
}

// A line of the given edges over points 10, 11, ...
void set_line(DetailEdgeLine& line, std::initializer_list<uint16_t> edges)
{
    ASSERT_EQ(edge_line_alloc(&line, int(edges.size())), 1);
    int i = 0;
    for (uint16_t e : edges) {
        line.block[i] = e;
        line.points[i] = uint16_t(10 + i);
        ++i;
    }
    line.points[i] = uint16_t(10 + i);
}

TEST(DetailEditorLife, QuitAsksOnlyWithObjects)
{
    MessageRecorder messages;
    CDetailEditor editor;
    EXPECT_EQ(editor.CanClose(), 1);
    EXPECT_EQ(messages.count(), 0u);
    add_object(editor);
    messages.answer(ANSWER_NO);
    EXPECT_EQ(editor.CanClose(), 0);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "OK to quit Detail Editor ?");
    EXPECT_FALSE(list_is_empty(&editor.objectList));
    messages.answer(ANSWER_YES);
    EXPECT_EQ(editor.CanClose(), 1);
}

TEST(DetailEditorLife, ActivationAndDeactivation)
{
    FakeEditorHost host;
    CDetailEditor editor;
    host.SetEditor(&editor);
    ASSERT_EQ(editor.Activate(host), 1);
    EXPECT_EQ(editor.editorKind, 1);
    EXPECT_EQ(host.toolbarKind, 1);
    const std::vector<unsigned> panes = {0,
                                         ID_INDICATOR_TEXT_1,
                                         ID_INDICATOR_TEXT_2,
                                         ID_INDICATOR_TEXT_3,
                                         ID_INDICATOR_TEXT_4,
                                         ID_INDICATOR_PICK,
                                         ID_INDICATOR_MULTI,
                                         ID_INDICATOR_NUM};
    EXPECT_EQ(host.indicators, panes);
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "Menu131/1000"), host.log.end());
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "RecalcViews"), host.log.end());
    // Editor/Detail Editor is off while the Detail editor is current.
    EXPECT_EQ(editor.IsCommandEnabled(ID_DETAIL_EDITOR), 0);
    set_line(editor.edgeLine, {1, 2});
    editor.Deactivate();
    EXPECT_FALSE(edge_line_exists(editor.edgeLine));
    EXPECT_EQ(host.editor, nullptr);
}

TEST(DetailEditorLife, RefusedMenuFailsTheActivation)
{
    FakeEditorHost host;
    host.menuAnswer = 0;
    CDetailEditor editor;
    host.SetEditor(&editor);
    EXPECT_EQ(editor.Activate(host), 0);
}

class DetailUndo : public ::testing::Test {
protected:
    void SetUp() override { object = add_object(editor); }

    MessageRecorder messages;
    CDetailEditor editor;
    Object* object = nullptr;
};

// Undo gives back the edge line and the click state of the undo save; a
// second Undo swaps the later ones back.
TEST_F(DetailUndo, EdgeLineAndClickStateSwap)
{
    set_line(editor.edgeLine, {4, 5, 6});
    editor.click.clicksAwaited = 2;
    editor.click.points[2] = 7;
    ASSERT_EQ(editor.AskUndoMemory(), 1);
    editor.DiscardEdgeLine();
    set_line(editor.edgeLine, {9});
    editor.click = DetailClickState{};
    ASSERT_EQ(editor.RestoreUndo(), 1);
    ASSERT_EQ(editor.edgeLine.count, 3);
    EXPECT_EQ(editor.edgeLine.block[1], 5);
    EXPECT_EQ(editor.edgeLine.points[3], 13);
    EXPECT_EQ(editor.click.clicksAwaited, 2);
    EXPECT_EQ(editor.click.points[2], 7);
    ASSERT_EQ(editor.RestoreUndo(), 1);
    ASSERT_EQ(editor.edgeLine.count, 1);
    EXPECT_EQ(editor.edgeLine.block[0], 9);
    EXPECT_EQ(editor.click.clicksAwaited, 0);
    EXPECT_EQ(messages.count(), 0u);
}

// A line of no edges is saved like any other: no memory question.
TEST_F(DetailUndo, EmptyEdgeLineIsSaved)
{
    ASSERT_EQ(edge_line_alloc(&editor.edgeLine, 0), 1);
    editor.edgeLine.points[0] = 3;
    EXPECT_EQ(editor.SaveUndo(), 1);
    EXPECT_TRUE(edge_line_exists(editor.undoEdgeLine));
    EXPECT_EQ(editor.undoEdgeLine.count, 0);
    EXPECT_EQ(editor.undoEdgeLine.points[0], 3);
    EXPECT_EQ(editor.AskUndoMemory(), 1);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(editor.undo.available, 1);
}

TEST_F(DetailUndo, FreeForgetsTheCopies)
{
    set_line(editor.edgeLine, {1});
    editor.click.lastChainPoint = 2;
    ASSERT_EQ(editor.SaveUndo(), 1);
    EXPECT_EQ(editor.undoClick.lastChainPoint, 2);
    editor.FreeUndo();
    EXPECT_FALSE(edge_line_exists(editor.undoEdgeLine));
    EXPECT_EQ(editor.undoClick.lastChainPoint, -1);
    EXPECT_EQ(editor.undoClick.clicksAwaited, 0);
}

// The Undo command with the object list: the edit goes, a second Undo
// brings it back.
TEST_F(DetailUndo, UndoCommandRedoesOnTheSecondRun)
{
    ASSERT_EQ(editor.AskUndoMemory(), 1);
    Object* second = add_object(editor);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(editor.IsCommandEnabled(ID_EDIT_UNDO), 1);
    editor.OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(editor.objectList.head->next->next, nullptr); // one object
    editor.OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(editor.objectList.head->next, nullptr);
    EXPECT_NE(editor.objectList.head->next->next, nullptr); // two again
}

TEST(DetailEdgeLine, BlocksAndCopies)
{
    DetailEdgeLine a, b;
    EXPECT_EQ(edge_line_bytes(3), 14u);
    ASSERT_EQ(edge_line_alloc(&a, 2), 1);
    EXPECT_EQ(a.points, a.block + 2);
    a.block[0] = 1;
    a.points[2] = 8;
    ASSERT_EQ(edge_line_copy(&b, a), 1);
    EXPECT_NE(b.block, a.block);
    EXPECT_EQ(b.block[0], 1);
    EXPECT_EQ(b.points[2], 8);
    edge_line_free(&a);
    ASSERT_EQ(edge_line_copy(&b, a), 1); // copying no line empties the target
    EXPECT_FALSE(edge_line_exists(b));
    EXPECT_EQ(edge_line_alloc(&a, -1), 0);
    EXPECT_EQ(edge_line_alloc(&a, 40000), 0);
}

} // namespace
