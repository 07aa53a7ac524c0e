// Every command the main window offers for the Stage editor, run from one
// small project in each pick mode (Pick Groups, Edit Path), in the quad
// layout and in the front pane alone; after each, every shown pane must be
// what View/Redraw paints. The project: a sphere with a part, a light, the
// camera and an open path over ten frames, seen at frame 2.
#include "core/files/object_file.h"
#include "core/files/staging_file.h"
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "editors/common/pick_ops.h"
#include "editors/common/view_commands.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/keys.h"
#include "tests/support/command_sweep.h"
#include "tests/support/program_window.h"
#include "tests/support/stage_no_bar_dialogs.h"
#include "tests/support/sweep_view_reset.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where the actors stand.
constexpr Vector kLightAt{120, 0, 80};
constexpr Vector kPathAt{-120, 0, -60};
constexpr int kFrames = 10;
constexpr int kShownFrame = 2;

// The commands the sweep does not run, with the reason.
const SweepLeftOut kLeftOut = {
    {ID_DETAIL_EDITOR, "switches to another editor: that editor's own sweep covers its panes"},
    {ID_FORMS_EDITOR, "switches to another editor: that editor's own sweep covers its panes"},
    {ID_SPLINE_EDITOR, "switches to another editor: that editor's own sweep covers its panes"},
    {ID_STAGE_EDITOR, "the editor shown already"},
    {ID_APP_EXIT, "ends the program"},
};

// One state of the sweep: the pick mode and the layout.
struct SweepState {
    const char* name;
    int pickMode;
    bool quad;
};

} // namespace

class StageSweep : public ProgramWindowTest {
public:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        editor = SwitchTo<CStageEditor>(ID_STAGE_EDITOR);
        ASSERT_NE(editor, nullptr);
        ASSERT_NO_FATAL_FAILURE(BuildProject());
    }
    // The last command's changes are dropped unasked.
    void TearDown() override
    {
        if (editor)
            editor->ResetProject();
        ProgramWindowTest::TearDown();
    }

    // The project made once and written to a staging file, which prepare
    // reads again before every command.
    void BuildProject()
    {
        std::unique_ptr<StageCompanions> real = std::move(editor->companions);
        editor->companions = std::make_unique<NoBarDialogs>();
        std::string nextFile = dir / "path.qob";
        editor->fileDialog = [&nextFile](FileDialogRequest& request) {
            set_chosen_file(request, nextFile);
            return true;
        };
        ASSERT_EQ(editor->BuildNewProject(kFrames, 0), 1);
        ASSERT_EQ(editor->LoadObjectActor(BallFile()), 1);
        editor->OnAddLight();
        editor->OnAddPath();
        editor->fileDialog = nullptr;
        editor->companions = std::move(real);
        Place("LIGHTSOURCE", kLightAt);
        Place("PATH", kPathAt);
        editor->projectName = project;
        ASSERT_EQ(editor->WriteProject(), STAGE_WRITTEN);
        messages.clear();
    }
    // The sphere BALL of radius 40 at the origin with its part KNOB above it.
    std::string BallFile()
    {
        Object* ball = new_named_object("BALL");
        ball->type = SHAPE_SPHERE;
        ball->size = Vector{40, 40, 40};
        Object* knob = new_named_object("KNOB");
        knob->type = SHAPE_SPHERE;
        knob->size = Vector{12, 12, 12};
        knob->frame.origin = Vector{0, 0, 60};
        knob->parent = ball;
        list_add_tail(&ball->children, &knob->node);
        const std::string file = dir / "ball.qob";
        EXPECT_EQ(save_object_file(file.c_str(), ball, nullptr, 0), 1);
        free_object(ball, nullptr);
        return file;
    }
    void Place(const char* name, const Vector& at)
    {
        Actor* actor = find_actor(name, &editor->actors);
        ASSERT_NE(actor, nullptr) << name;
        ASSERT_FALSE(list_is_empty(&actor->bars[BARS_POSITION])) << name;
        bar_set_vector(reinterpret_cast<Bar*>(actor->bars[BARS_POSITION].head), 0, &at);
    }
    Object* FrameObject(const char* name)
    {
        Actor* actor = find_actor(name, &editor->actors);
        return actor ? actor->object : nullptr;
    }

    // --- The state every command starts from ---------------------------------------------
    void Prepare(const SweepState& state)
    {
        CStageEditor& e = *editor;
        // The project, its picks, highlight, undo copy, path editing and
        // the camera view go with it.
        e.ResetProject();
        e.CancelPendingMode();
        if (e.cameraView)
            e.SetCameraView(0);
        if (e.quickStage)
            e.OnQuickStage();
        if (e.autoBackdrop)
            e.OnAutoBackdrop();
        e.bluing = 0;
        e.lineFlags = 3;
        // The view settings the view commands change, the layout of the
        // state.
        reset_sweep_view(e, frame, SweepView{state.quad ? 1 : 0, PERSP_EDIT, 20.0});
        // The project again, at the frame shown.
        uint16_t frames = 0;
        uint16_t loop = 0;
        ASSERT_EQ(read_staging_file(project.c_str(), &e.actors, &frames, &loop, 0), 1);
        e.projectName = project;
        e.frameCount = frames;
        e.looping = loop;
        e.SyncEvaluator();
        ASSERT_EQ(e.SetupFrame(kShownFrame, 0), 1);
        e.modified = 0;
        // The picks: the sphere's group and the light; or the path's first
        // knot.
        if (state.pickMode == PICK_EDIT_PATH) {
            PickObject(&e, FrameObject("PATH"), false);
            ASSERT_EQ(e.SetPickMode(PICK_EDIT_PATH), 1);
            ASSERT_EQ(e.pick_mode, PICK_EDIT_PATH);
            PickKnot(&e, 0);
        } else {
            PickObject(&e, FrameObject("BALL"), false);
            PickObject(&e, FrameObject("LIGHTSOURCE"), false);
        }
        // The second item highlighted, as Highlight First and Next leave it.
        pick_highlight(e, HIGHLIGHT_FIRST);
        pick_highlight(e, HIGHLIGHT_NEXT);
        e.RedrawScene(1, 1);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // What a command left running or open is ended as the user would.
    void Finish()
    {
        if (editor->transformTool)
            frame->Commands()->action(ID_INTERACTIVE_CANCEL)->trigger();
        // Recenter and Zone Set wait for a click or drag: Esc gives it up.
        if (editor->HasPendingMode())
            editor->OnKeyDown(VK_ESCAPE, 1, 0);
        close_picture_viewers();
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }

    void Sweep(const SweepState& state)
    {
        SweepSteps steps;
        steps.prepare = [&] { ASSERT_NO_FATAL_FAILURE(Prepare(state)); };
        steps.settle = [&] { ASSERT_NO_FATAL_FAILURE(WakeAndSettle()); };
        steps.finish = [&] { ASSERT_NO_FATAL_FAILURE(Finish()); };
        sweep_state(frame, state.name, steps, kLeftOut);
    }

    CStageEditor* editor = nullptr;
    std::string project = dir / "sweep.stg";
};

TEST_F(StageSweep, EveryCommandInEveryModeAndLayout)
{
    for (const SweepState& state : {
             SweepState{"Pick Groups, quad", PICK_GROUPS, true},
             SweepState{"Pick Groups, front pane", PICK_GROUPS, false},
             SweepState{"Edit Path, quad", PICK_EDIT_PATH, true},
             SweepState{"Edit Path, front pane", PICK_EDIT_PATH, false},
         })
        Sweep(state);
}

// A file dialog answered with a file: an object loaded over the picked sphere
// leaves the panes as a redraw draws them (drawn alone, it covered the picked
// lines it crosses).
TEST_F(StageSweep, ObjectLoadedOverPickedObjects)
{
    ASSERT_NO_FATAL_FAILURE(Prepare(SweepState{"Pick Groups, quad", PICK_GROUPS, true}));
    const std::string ball = BallFile();
    std::unique_ptr<StageCompanions> real = std::move(editor->companions);
    editor->companions = std::make_unique<NoBarDialogs>();
    editor->fileDialog = [&ball](FileDialogRequest& request) {
        set_chosen_file(request, ball);
        return true;
    };
    const std::size_t actorsBefore = list_count(&editor->actors);
    ASSERT_NO_FATAL_FAILURE(Menu({"Object"}, ID_OBJECT_LOAD));
    editor->fileDialog = nullptr;
    editor->companions = std::move(real);
    EXPECT_EQ(list_count(&editor->actors), actorsBefore + 1);
    ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn("Object/Load over the picked sphere"));
}
