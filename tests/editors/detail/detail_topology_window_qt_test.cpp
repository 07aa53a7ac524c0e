// The topology commands in the real main window on the offscreen platform:
// two edge rings are loaded, picked and skinned into a tube from the Object
// menu, the tube is fractured (Scaling Factor 0.5), and Undo from its menu
// item brings the whole tube back. In Pick Edges two rings of one object
// are filled into a band with Set Edge Line and Fill to Edge Line, Split
// parts an object with its edge line set, and in Pick Points Merge folds
// two rings in one place into one.
#include "app/shell/indicator_status_bar.h"
#include "app/shell/main_frame.h"
#include "core/files/object_file.h"
#include "core/model/object_geometry.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/prompt_script.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Closed rings of eight points of radius 50, one at each height, in one
// object: ring k holds points and edges 8k .. 8k + 7.
Object* make_rings(std::initializer_list<float> heights)
{
    const int n = int(heights.size());
    Object* o = new_object_geometry(8 * n, 8 * n, 0);
    int k = 0;
    for (float z : heights) {
        for (int i = 0; i < 8; i++) {
            vset(&o->points[8 * k + i], 50 * std::cos(M_PI * i / 4), z,
                 50 * std::sin(M_PI * i / 4));
            o->edges[8 * k + i] = Edge{{uint16_t(8 * k + i), uint16_t(8 * k + (i + 1) % 8)}};
        }
        k++;
    }
    return o;
}

class TopologyWindow : public DetailWindowTest {
protected:
    void SetUp() override
    {
        Object* files[4] = {make_rings({0}), make_rings({40}), make_rings({0, 40}),
                            make_rings({20, 20})};
        for (int k = 0; k < 4; k++) {
            ASSERT_EQ(save_object_file(ringPath[k].c_str(), files[k], nullptr, 0), 1);
            free_object(files[k], nullptr);
        }
        DetailWindowTest::SetUp();
    }
    int ObjectCount() const
    {
        int n = 0;
        for (Node* node = editor->objectList.head; node->next; node = node->next)
            n++;
        return n;
    }
    Object* First() const { return FirstObject(); }

    std::string ringPath[4] = {dir / "ring0.qob", dir / "ring1.qob", dir / "rings.qob",
                               dir / "twins.qob"};
    PromptScript prompts;
};

TEST_F(TopologyWindow, SkinTwoRingsIntoATubeFractureItAndUndo)
{
    ASSERT_EQ(editor->LoadObjectFile(ringPath[0]), 1);
    ASSERT_EQ(editor->LoadObjectFile(ringPath[1]), 1);
    ASSERT_EQ(ObjectCount(), 2);
    for (Node* node = editor->objectList.head; node->next; node = node->next)
        PickObject(editor, node_object(node), true);
    ASSERT_EQ(editor->picked_count, 2);

    Menu({"&Object"}, ID_OBJECT_SKIN);
    ASSERT_EQ(ObjectCount(), 1);
    Object* tube = First();
    EXPECT_EQ(tube->point_count, 16);
    EXPECT_EQ(tube->edge_count, 8 * 2 + (8 + 8));
    EXPECT_EQ(tube->face_count, 16);
    EXPECT_EQ(editor->picked_count, 1);

    prompts.answer("0.5");
    Menu({"&Object"}, ID_OBJECT_FRACTURE);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].prompt, "Scaling Factor");
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(First()->point_count, 48);
    EXPECT_EQ(First()->edge_count, 48);

    Menu({"&Editor"}, ID_EDIT_UNDO);
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(First()->point_count, 16);
    EXPECT_EQ(First()->face_count, 16);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(TopologyWindow, FillBetweenTwoRingsOfOneObject)
{
    ASSERT_EQ(editor->LoadObjectFile(ringPath[2]), 1);
    Object* rings = First();
    PickObject(editor, rings, true);
    Menu({"&Mode", "&Pick"}, ID_PICK_EDGES);
    ASSERT_EQ(editor->pick_mode, PICK_EDGES);
    ASSERT_EQ(editor->current_object, rings);

    for (int e = 0; e < 8; e++)
        pick_edge(editor, e);
    // Without an edge line Fill is greyed; run anyway, it does nothing and
    // says why in the status bar.
    QAction* fill = menu_item(frame, {"&Functions"}, ID_FILL_TO_EDGE_LINE);
    ASSERT_NE(fill, nullptr);
    EXPECT_FALSE(fill->isEnabled());
    editor->OnFillToEdgeLine();
    EXPECT_EQ(rings->edge_count, 16);
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0),
              "No edge line is set: pick edges and use Set Edge Line first");
    Menu({"&Functions"}, ID_SET_EDGE_LINE);
    EXPECT_EQ(editor->edgeLine.count, 8);
    for (int e = 0; e < 8; e++)
        UnpickEdge(editor, e);
    for (int e = 8; e < 16; e++)
        pick_edge(editor, e);
    Menu({"&Functions"}, ID_FILL_TO_EDGE_LINE);
    EXPECT_EQ(rings->edge_count, 16 + 16);
    EXPECT_EQ(rings->face_count, 16);
    EXPECT_EQ(editor->edgeLine.block, nullptr);

    Menu({"&Editor"}, ID_EDIT_UNDO);
    ASSERT_NE(editor->objectList.head->next, nullptr);
    EXPECT_EQ(First()->face_count, 0);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(TopologyWindow, SplitWithAnEdgeLineSetLeavesTwoObjectsInPickObject)
{
    ASSERT_EQ(editor->LoadObjectFile(ringPath[2]), 1);
    PickObject(editor, First(), true);
    Menu({"&Mode", "&Pick"}, ID_PICK_EDGES);
    for (int e = 0; e < 8; e++)
        pick_edge(editor, e);
    Menu({"&Functions"}, ID_SET_EDGE_LINE);
    ASSERT_EQ(editor->edgeLine.count, 8);
    Menu({"&Object"}, ID_OBJECT_SPLIT);
    EXPECT_EQ(ObjectCount(), 2);
    EXPECT_EQ(editor->pick_mode, PICK_OBJECT);
    EXPECT_EQ(editor->current_object, nullptr);
    EXPECT_EQ(editor->edgeLine.block, nullptr);
    EXPECT_EQ(First()->edge_count, 8);
    Menu({"&Editor"}, ID_EDIT_UNDO);
    EXPECT_EQ(ObjectCount(), 1);
}

TEST_F(TopologyWindow, MergeOfPickedPointsFoldsTwinRings)
{
    ASSERT_EQ(editor->LoadObjectFile(ringPath[3]), 1);
    Object* twins = First();
    PickObject(editor, twins, true);
    Menu({"&Mode", "&Pick"}, ID_PICK_POINTS);
    ASSERT_EQ(editor->pick_mode, PICK_POINTS);
    for (int p = 15; p >= 0; p--)
        pick_point(editor, p);
    Menu({"&Object"}, ID_OBJECT_MERGE);
    EXPECT_EQ(twins->point_count, 8);
    EXPECT_EQ(twins->edge_count, 8);
    // Points 15..8 fold into 7..0: the list keeps the new numbers in its order.
    ASSERT_EQ(editor->picks.points.count, 8);
    EXPECT_EQ(editor->picks.points.items[0], 7);
    Menu({"&Editor"}, ID_EDIT_UNDO);
    EXPECT_EQ(First()->point_count, 16);
    EXPECT_EQ(messages.count(), 0u);
}

} // namespace
