// The States, subgroup, Pick More and magnetism commands in the real main
// window on the offscreen platform, on a 3 x 3 grid of points 10 apart in
// the front plane.
#include "app/dialogs/state_dialogs.h"
#include "app/shell/main_frame.h"
#include "app/views/quad_view.h"
#include "core/files/object_file.h"
#include "core/kernel/memory.h"
#include "core/kernel/prompts.h"
#include "core/kernel/strings.h"
#include "core/model/object_attachments.h"
#include "core/model/object_cache.h"
#include "core/model/state.h"
#include "core/model/state_store.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/subgroup_dialogs.h"
#include "editors/detail/dialogs/subgroup_rules.h"
#include "geometry/mesh/particle_settings.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "tests/editors/common/drawing_test_support.h"
#include "tests/editors/detail/detail_grid_window_fixture.h"
#include "tests/support/drag_move.h"
#include "tests/support/menu_item.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/prompt_script.h"
#include "tests/support/temp_dir.h"

#include "tests/geometry/mesh/grid_object.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace {

class DetailSubgroupsWindow : public DetailGridWindowTest {
protected:
    // Plays a drag inside the modal loop that the press starts: moves to
    // each pixel, then releases, or presses Esc instead.
    void Drag(QPoint from, const std::vector<QPoint>& moves, bool escape)
    {
        // The press below runs its own modal loop and returns only once the drag ends, so the
        // moves and the release or Esc are queued first on a zero-delay timer that fires inside
        // that loop. They are captured by value because the vector outlives no call. With escape
        // false, moves must not be empty, since the release goes to moves.back().
        QTimer::singleShot(0, front, [this, moves, escape] {
            for (QPoint at : moves)
                drag_move(front, at);
            if (escape)
                QTest::keyClick(front, Qt::Key_Escape);
            else
                QTest::mouseRelease(front, Qt::LeftButton, {}, moves.back());
        });
        editor->OnLButtonDown(front, 1, 0, from.x(), from.y());
    }
};

// A DEFAULT state is created with Shape and Grouping, then used as the target for Tween To and Set
// To, and cloned twice.
TEST_F(DetailSubgroupsWindow, CreateAStateThenSetAndTweenTowardIt)
{
    Object* grid = Grid();
    // The handler is set up before the menu item that opens the dialog, and it answers the dialog
    // from inside it.
    in_dialog<CNewStateDlg>([](CNewStateDlg* d) {
        EXPECT_EQ(d->names->currentText(), "DEFAULT") << "offered on an object without states";
        EXPECT_TRUE(d->kinds.boxes[1]->isChecked()) << "Grouping starts checked";
        d->kinds.boxes[0]->setChecked(true); // Shape
        press_ok(d);
    });
    Menu({"&States", "&States"}, ID_STATE_CREATE);
    State* state = find_state(grid, "DEFAULT");
    ASSERT_NE(state, nullptr);
    // Shape was checked by the handler, and Grouping was checked from the start, so the state
    // holds both.
    EXPECT_EQ(state->flags & STATE_ALL, STATE_SHAPE | STATE_GROUPING);

    const float restX = grid->points[8].x;
    // Point 8 is moved 40 away from its stored shape, so Tween and Set have a distance to close.
    grid->points[8].x += 40;
    auto choose_shape = [](CStateDataDlg* d) {
        d->list->setCurrentRow(0);
        d->kinds.boxes[0]->setChecked(true);
        d->kinds.boxes[1]->setChecked(false);
        press_ok(d);
    };
    // The answers are given in order, one per Tween. 200.5 is refused with "Illegal value" and
    // leaves the point at restX + 40. With 50, the point goes half of the 40 back, to restX + 20.
    PromptScript prompts;
    prompts.answer("200.5");
    prompts.answer("50");
    in_dialog<CStateDataDlg>(choose_shape);
    Menu({"&States", "&States"}, ID_STATE_TWEEN_TO);
    EXPECT_EQ(messages.last_text(), "Illegal value");
    EXPECT_EQ(grid->points[8].x, restX + 40) << "refused: nothing changes";
    in_dialog<CStateDataDlg>(choose_shape);
    Menu({"&States", "&States"}, ID_STATE_TWEEN_TO);
    EXPECT_NEAR(grid->points[8].x, restX + 20, 1e-4) << "half way";
    // Each Tween asks once, the refused one included.
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].prompt, "Tween Percentage");
    in_dialog<CStateDataDlg>(choose_shape);
    // Set To puts the point back exactly on the stored value.
    Menu({"&States", "&States"}, ID_STATE_SET_TO);
    EXPECT_EQ(grid->points[8].x, restX);

    // Cloning DEFAULT twice gives two distinct names.
    for (int i = 0; i < 2; ++i) {
        // Row 0 is DEFAULT. The properties dialog of the clone is handled by a nested handler set
        // before OK. The clone is kept even though that dialog is rejected, as the count of three
        // below shows.
        in_dialog<CSelectStateDlg>([](CSelectStateDlg* d) {
            EXPECT_EQ(d->windowTitle(), "Select Source State");
            d->list->setCurrentRow(0);
            // The properties of the new state follow.
            in_dialog<CStatePropsDlg>([](CStatePropsDlg* p) { p->reject(); });
            press_ok(d);
        });
        Menu({"&States", "&States"}, ID_STATE_CLONE);
    }
    std::vector<std::string> names;
    // The walk stops at the node whose next is null, so it visits each state once.
    for (Node* n = grid->states.head; n->next; n = n->next)
        names.push_back(reinterpret_cast<State*>(n)->name);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_NE(names[1], names[2]);
    EXPECT_NE(names[1], "DEFAULT");
}

TEST_F(DetailSubgroupsWindow, PickMoreThenMakeASubgroupOfTheRing)
{
    editor->SetPickMode(PICK_FACES);
    Object* grid = Grid();
    ASSERT_EQ(editor->current_object, grid);
    // Point 4 is the centre of the grid. Pick More then gives the faces around it, six here.
    pick_point(editor, 4);
    Menu({"&Pick"}, ID_PICK_MORE);
    EXPECT_EQ(editor->picks.faces.count, 6);
    in_dialog<CSubgroupNameDlg>([](CSubgroupNameDlg* d) {
        // The grid has no subgroups yet, so the list of existing names is empty.
        EXPECT_EQ(d->names->count(), 0);
        d->names->lineEdit()->setText("ring");
        press_ok(d);
    });
    Menu({"&Functions", "Ma&ke"}, ID_MAKE_SUBGROUP);
    // The typed "ring" is looked up as "RING", the name the subgroup was stored under.
    Subgroup* ring = find_subgroup_named(grid, "RING");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->face_count, 6);
    EXPECT_EQ(reinterpret_cast<Subgroup*>(grid->subgroups.head), ring) << "added at the head";
}

// Making a subgroup again under a name it already has (chosen from the
// list, or typed and Yes to the replace question) gives the new faces and
// keeps the particle settings of the subgroup it replaces.
TEST_F(DetailSubgroupsWindow, RemadeSubgroupKeepsItsParticleSettings)
{
    editor->SetPickMode(PICK_FACES);
    Object* grid = Grid();
    ASSERT_EQ(editor->current_object, grid);
    // The first pass picks the existing name from the list. The second pass types it in lower
    // case, and the replace question is answered Yes.
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "chosen");
        Subgroup* old = new_subgroup("SPARKS");
        ASSERT_NE(old, nullptr);
        // These particle fields are given values so that the remade subgroup can be checked for
        // them afterwards.
        old->words[0] = uint16_t(PARTICLE_FILENAME | (1 << 4) | (2 << 8));
        old->words[1] = 1234;
        old->value = 3.5f;
        old->text = str_dup("SPARK.QOB");
        list_add_tail(&grid->subgroups, &old->node);
        pick_point(editor, 4);
        Menu({"&Pick"}, ID_PICK_MORE);
        ASSERT_EQ(editor->picks.faces.count, 6);
        if (typed)
            messages.answer(ANSWER_YES);
        in_dialog<CSubgroupNameDlg>([typed](CSubgroupNameDlg* d) {
            if (typed)
                d->names->lineEdit()->setText("sparks");
            else
                d->names->setCurrentIndex(d->names->findText("SPARKS"));
            press_ok(d);
        });
        Menu({"&Functions", "Ma&ke"}, ID_MAKE_SUBGROUP);
        int named = 0;
        for (Node* n = grid->subgroups.head; n->next; n = n->next)
            named += std::strcmp(reinterpret_cast<Subgroup*>(n)->name, "SPARKS") == 0;
        // The name appears exactly once, so the old subgroup was replaced rather than a second one
        // added.
        EXPECT_EQ(named, 1);
        Subgroup* made = find_subgroup_named(grid, "SPARKS");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->face_count, 6);
        EXPECT_EQ(made->words[0], uint16_t(PARTICLE_FILENAME | (1 << 4) | (2 << 8)));
        EXPECT_EQ(made->words[1], 1234);
        EXPECT_EQ(made->value, 3.5f);
        ASSERT_NE(made->text, nullptr);
        EXPECT_STREQ(made->text, "SPARK.QOB");
        // The subgroup is removed so the next pass starts without SPARKS. The switch to Object and
        // back to Faces gives that pass a fresh Faces mode.
        list_remove(&made->node);
        free_subgroup(made);
        editor->SetPickMode(PICK_OBJECT);
        editor->SetPickMode(PICK_FACES);
    }
}

// States/Bones Update with the skin picked bends it by its bones: the grid
// is a skin whose one bone moves the whole of it rigidly. With the bone
// axis picked instead the item is greyed.
TEST_F(DetailSubgroupsWindow, BonesUpdateBendsThePickedSkin)
{
    Object* grid = Grid();
    // ALL lists every face index of the grid, so both subgroups of the bone cover the whole skin.
    Subgroup* all = new_subgroup("ALL");
    ASSERT_NE(all, nullptr);
    all->face_count = grid->face_count;
    all->faces = static_cast<uint16_t*>(mem_alloc(grid->face_count * sizeof(uint16_t), MEMF_CLEAR));
    ASSERT_NE(all->faces, nullptr);
    for (int f = 0; f < grid->face_count; ++f)
        all->faces[f] = uint16_t(f);
    list_add_tail(&grid->subgroups, &all->node);
    // The rest shape of the skin is stored before the bone exists.
    ASSERT_EQ(state_store(grid, grid, "DEFAULT", STATE_NEW | STATE_SHAPE, false), 1);
    Object* bone = new_named_object("ELBOW");
    ASSERT_NE(bone, nullptr);
    bone->type = SHAPE_PLAIN;
    bone->frame = identity_frame();
    std::strcpy(bone->bone_subgroup1, "ALL");
    std::strcpy(bone->bone_subgroup2, "ALL");
    bone->parent = grid;
    list_add_tail(&grid->children, &bone->node);
    editor->EnsureObjectCache(bone);
    // The rest pose of the bone is stored as Grouping. Only after that does its origin move, which
    // is the displacement Bones Update applies.
    ASSERT_EQ(state_store(bone, bone, "DEFAULT", STATE_NEW | STATE_GROUPING, false), 1);
    bone->frame.origin.z = 10; // the bone has moved since the rest pose
    const std::vector<Vector> rest(grid->points, grid->points + grid->point_count);

    ClearAllPicks(editor);
    PickObject(editor, bone, true);
    // The item is read without being triggered. Its enabled state follows what is picked.
    QAction* item = menu_item(frame, {"&States"}, ID_BONES_UPDATE);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled()) << "a bone axis";
    EXPECT_TRUE(menu_item(frame, {"&States"}, ID_BONE_SUBGROUPS)->isEnabled());

    ClearAllPicks(editor);
    PickObject(editor, grid, true);
    item = menu_item(frame, {"&States"}, ID_BONES_UPDATE);
    ASSERT_TRUE(item->isEnabled()) << "the skin";
    item->trigger();
    // With one bone over all faces, every point moves 10 along z and none moves in x.
    for (int i = 0; i < grid->point_count; ++i) {
        EXPECT_NEAR(grid->points[i].x, rest[i].x, 1e-3) << i;
        EXPECT_NEAR(grid->points[i].z, rest[i].z + 10, 1e-3) << i;
    }
}

TEST_F(DetailSubgroupsWindow, MagnetDragPullsNeighboursByTheirWeightAndEscRestores)
{
    Object* grid = Grid();
    // A radius of 10 with 50 percent at the radius means the edge neighbours 1, 3, 5 and 7, which
    // lie 10 from point 4, follow by half. The corners, about 14.1 away, do not move.
    editor->magnet.radius = 10;
    editor->magnet.percentAtRadius = 50;
    Menu({"&Mode", "Mag&netism"}, ID_MAGNETISM_ON_OFF);
    ASSERT_EQ(editor->magnetismOn, 1);
    editor->SetPickMode(PICK_DRAG_POINTS);
    const std::vector<Vector> before(grid->points, grid->points + 9);

    const QPoint from = FrontPixel(grid->points[4]);
    // The drag is 40 pixels. Its world length dx is measured through the same pane mapping the
    // editor uses.
    const QPoint to = from + QPoint(40, 0);
    Vector a, b;
    editor->PaneWorldPoint(front, from.x(), from.y(), &a);
    editor->PaneWorldPoint(front, to.x(), to.y(), &b);
    const double dx = b.x - a.x;
    // Requiring more than 4 makes trunc(0.5 * dx) at least 2. For example, with dx 40 the
    // neighbours move 20.
    ASSERT_GT(dx, 4.0);

    // Esc during the drag must restore all nine points, the neighbours moved by magnetism
    // included.
    Drag(from, {from + QPoint(10, 0), to}, true);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(grid->points[i].x, before[i].x) << "Esc leaves point " << i;

    Drag(from, {from + QPoint(10, 0), to}, false);
    EXPECT_NEAR(grid->points[4].x, before[4].x + dx, 1e-3) << "the pick moves fully";
    // The four neighbours at the radius follow by half, cut to a whole number.
    for (int i : {1, 3, 5, 7})
        EXPECT_EQ(grid->points[i].x, before[i].x + std::trunc(0.5 * dx)) << i;
    // The corners lie beyond the radius.
    for (int i : {0, 2, 6, 8})
        EXPECT_EQ(grid->points[i].x, before[i].x) << i;
    // After the release, the count of points moved by magnetism is back to zero.
    EXPECT_EQ(editor->magnetCount, 0) << "the work is freed";
    EXPECT_EQ(messages.count(), 0u);
}

} // namespace
