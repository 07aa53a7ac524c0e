// Every command the Detail editor offers, in each of its pick modes and in
// the quad and the single front layout, leaves the panes as a full redraw
// draws them; the open dialogs of Object/Load and View/Backdrop/Load are
// answered with real files, and the commands that read the Shift key run
// with it held too.
#include "core/model/object.h"
#include "platform/ui/key_input.h"
#include "tests/editors/sweep/detail_sweep_scene.h"
#include "tests/support/prompt_script.h"

#include <array>
#include <string>

namespace {

class DetailCommandSweep : public DetailSweepTest {
protected:
    void SetUp() override
    {
        DetailSweepTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeAnswerFiles());
    }

    // The picks of the mode: objects, faces, edges, points or knots.
    int PickedItems() const
    {
        const CDetailEditor* e = Detail();
        return e->picked_count + e->picks.faces.count + e->picks.edges.count +
               e->picks.points.count + e->path.picked_knot_count;
    }
};

TEST_F(DetailCommandSweep, EveryOfferedCommandLeavesThePanesAsARedrawDrawsThem)
{
    const SweepLeftOut leftOut = detail_sweep_left_out();
    for (const SweepLayout& layout : kSweepLayouts)
        for (const DetailSweepMode& mode : detail_sweep_modes()) {
            SweepSteps steps;
            steps.prepare = [&] { Prepare(mode, layout.quad); };
            steps.settle = [&] { WakeAndSettle(); };
            steps.finish = [&] { Finish(); };
            steps.files = Files();
            const std::string state = std::string(layout.name) + ", " + mode.name;
            sweep_state(frame, state, steps, leftOut);
        }
    EXPECT_GT(objectAnswers_, 0) << "no object file was loaded";
    EXPECT_GT(pictureAnswers_, 0) << "no picture was loaded as a backdrop";
}

// The commands whose handlers read the Shift key when they run (adding to
// the picks instead of replacing them): Shift+F1 (Pick Highlighted), and
// Pick Range and Pick Sharp Edges run while Shift is held.
TEST_F(DetailCommandSweep, CommandsRunWithShiftHeldLeaveThePanesAsARedrawDrawsThem)
{
    struct ShiftCommand {
        unsigned id;
        bool byKey; // Shift+F1; else the menu command while Shift is held
    };
    const ShiftCommand commands[] = {
        {ID_PICK_HIGHLIGHTED, true},
        {ID_PICK_RANGE, false},
        {ID_PICK_SHARP_EDGES, false},
    };
    for (const SweepLayout& layout : kSweepLayouts)
        for (const DetailSweepMode& mode : detail_sweep_modes()) {
            const std::string state = std::string(layout.name) + ", " + mode.name;
            std::string run;
            for (const ShiftCommand& command : commands) {
                Prepare(mode, layout.quad);
                if (!command_enabled_now(frame, command.id))
                    continue;
                const std::string label = state + ", Shift+" + command_label(frame, command.id);
                SCOPED_TRACE(label);
                CQuadView* pane = layout.quad ? Pane(PANE_FRONT) : frame->SinglePane();
                const int pickedBefore = PickedItems();
                QApplication::setActiveWindow(frame);
                {
                    DefaultAnswers answers;
                    QTest::keyPress(pane, Qt::Key_Shift, Qt::ShiftModifier);
                    EXPECT_TRUE(is_shift_down()) << "Shift is not held";
                    if (command.byKey)
                        QTest::keyClick(pane, Qt::Key_F1, Qt::ShiftModifier);
                    else
                        frame->Commands()->action(command.id)->trigger();
                    // The handlers read the modifiers of the last input
                    // event: the release of Shift carries none.
                    QTest::keyRelease(pane, Qt::Key_Shift, Qt::NoModifier);
                    WakeAndSettle();
                }
                EXPECT_FALSE(is_shift_down()) << "Shift is still held";
                EXPECT_GE(PickedItems(), pickedBefore) << "with Shift the picks are kept";
                Finish();
                expect_panes_as_redrawn(frame, label, [this] { WakeAndSettle(); });
                run += (run.empty() ? "" : "; ") + label.substr(state.size() + 2);
            }
            std::printf("%s: with Shift: %s\n", state.c_str(),
                        run.empty() ? "(none enabled)" : run.c_str());
        }
}

} // namespace

namespace {

// The shown elements of an object: points, edges, faces.
std::array<int, 3> shown_elements(const Object* o)
{
    auto count = [](const uint8_t* marks, int n) {
        int shown = 0;
        for (int i = 0; marks && i < n; ++i)
            shown += (marks[i] & ELEMENT_VIEWS) != 0;
        return shown;
    };
    return {count(o->point_marks, o->point_count), count(o->edge_marks, o->edge_count),
            count(o->face_marks, o->face_count)};
}

// A primitive sphere as Object/New/Primitive makes it with its defaults,
// all picked, then in each element mode with nothing picked there: Hide
// Unpicked hides every point and so every edge and face; Unhide All shows
// them again, under the sphere's axes and centre marker as a redraw draws
// them.
TEST_F(DetailCommandSweep, HideUnpickedAndUnhideAllOfADefaultPrimitiveSphere)
{
    for (unsigned modeCommand : {ID_PICK_FACES, ID_PICK_EDGES, ID_PICK_POINTS}) {
        const std::string mode = command_label(frame, modeCommand);
        SCOPED_TRACE(mode);
        CDetailEditor* e = Detail();
        e->SetPickMode(PICK_GROUPS);
        ClearAllPicks(e);
        free_object_list(&e->objectList, e->Hooks());
        ResetView(1);
        {
            PromptScript prompts;
            prompts.answer("0"); // Primitive Type: Sphere
            DefaultAnswers answers;
            frame->Commands()->execute(ID_NEW_PRIMITIVE);
            WakeAndSettle();
        }
        ASSERT_FALSE(list_is_empty(&e->objectList));
        Object* sphere = first_object(&e->objectList);
        ASSERT_GT(sphere->face_count, 0);
        for (unsigned id : {unsigned(ID_PICK_ALL), modeCommand, unsigned(ID_HIGHLIGHT_FIRST),
                            unsigned(ID_HIDE_UNPICKED)}) {
            ASSERT_TRUE(command_enabled_now(frame, id)) << command_label(frame, id);
            frame->Commands()->execute(id);
        }
        expect_panes_as_redrawn(frame, mode + ", Hide Unpicked", [this] { WakeAndSettle(); });
        EXPECT_EQ(shown_elements(sphere), (std::array<int, 3>{0, 0, 0}))
            << "Hide Unpicked with nothing picked hides every point, edge and face";
        ASSERT_TRUE(command_enabled_now(frame, ID_UNHIDE_ALL));
        frame->Commands()->execute(ID_UNHIDE_ALL);
        expect_panes_as_redrawn(frame, mode + ", Unhide All", [this] { WakeAndSettle(); });
        EXPECT_EQ(
            shown_elements(sphere),
            (std::array<int, 3>{sphere->point_count, sphere->edge_count, sphere->face_count}));
    }
}

} // namespace
