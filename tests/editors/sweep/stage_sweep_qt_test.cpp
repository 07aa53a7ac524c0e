// Every command the main window offers for the Stage editor, run from one
// small project in each pick mode (Pick Groups, Edit Path), in the quad
// layout and in the front pane alone; after each, every shown pane must be
// what View/Redraw paints. A dialog that opens a file is answered with a
// real one: a project for Project/Open, an object for Object/Load, a
// picture for View/Backdrop/Load and View Image.
#include "tests/editors/sweep/stage_sweep_project.h"

#include <QFileDialog>

#include <string>
#include <vector>

class StageSweep : public StageSweepTest {
public:
    void SetUp() override
    {
        StageSweepTest::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(WriteAnswerFiles());
    }

    void Sweep(const StageSweepState& state)
    {
        SweepSteps steps = Steps(state);
        steps.files = [this](QFileDialog* dialog) { return FileFor(dialog); };
        sweep_state(frame, state.Name(), steps, kStageSweepLeftOut);
    }

    // Runs the commands one after another from the prepared state, each as
    // the sweep runs it; then every pane must be as redrawn.
    void Series(const StageSweepState& state, const std::vector<unsigned>& commands)
    {
        std::string name = state.Name();
        for (unsigned id : commands)
            name += ", " + command_label(frame, id);
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Prepare(state));
        for (unsigned id : commands) {
            ASSERT_TRUE(command_enabled_now(frame, id)) << command_label(frame, id);
            DefaultAnswers answers([this](QFileDialog* dialog) { return FileFor(dialog); });
            frame->Commands()->action(id)->trigger();
            ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        }
        ASSERT_NO_FATAL_FAILURE(Finish());
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(name));
    }
};

TEST_F(StageSweep, EveryCommandInEveryModeAndLayout)
{
    const std::vector<StageSweepState> states = stage_sweep_states();
    ASSERT_EQ(states.size(), 4u);
    for (const StageSweepState& state : states)
        Sweep(state);
    // Project/Open and Object/Load in Pick Groups; View/Backdrop/Load and
    // View Image in every state.
    EXPECT_EQ(given[opened], 2);
    EXPECT_EQ(given[ball], 2);
    EXPECT_EQ(given[backdrop], 8);
}

// A file dialog answered with a file: an object loaded over the picked sphere
// leaves the panes as a redraw draws them (drawn alone, it covered the picked
// lines it crosses).
TEST_F(StageSweep, ObjectLoadedOverPickedObjects)
{
    const StageSweepState state = stage_sweep_states().front();
    ASSERT_EQ(state.mode.pickMode, PICK_GROUPS);
    ASSERT_NO_FATAL_FAILURE(Prepare(state));
    std::unique_ptr<StageCompanions> real = std::move(editor->companions);
    editor->companions = std::make_unique<NoBarDialogs>();
    editor->fileDialog = [this](FileDialogRequest& request) {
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

// Commands that change what the perspective pane shows, run while it shows
// one of its drawn views: each view must show the scene as it is then.
TEST_F(StageSweep, DrawnPerspectiveViewsFollowTheCommands)
{
    const std::vector<StageSweepState> states = stage_sweep_states();
    const StageSweepState& quad = states.front();
    ASSERT_EQ(quad.mode.pickMode, PICK_GROUPS);
    ASSERT_TRUE(quad.layout.quad);
    const unsigned views[] = {ID_PERSP_WIREFRAME, ID_PERSP_SOLID, ID_PERSP_SHADED, ID_PERSP_COLOR};
    for (unsigned view : views) {
        ASSERT_NO_FATAL_FAILURE(Series(quad, {view, ID_CLONE}));
        ASSERT_NO_FATAL_FAILURE(Series(quad, {view, ID_PERSP_SHOW_LINES}));
        ASSERT_NO_FATAL_FAILURE(Series(quad, {view, ID_PERSP_SHOW_LINES, ID_PERSP_SHOW_LINES}));
        ASSERT_NO_FATAL_FAILURE(
            Series(quad, {view, ID_VIEW_PERSP, ID_STAGE_CAMERA_VIEW, ID_PERSP_SHOW_LINES}));
    }
    // A new path and its file: the Save As dialog is answered with a new
    // file.
    savedPath = dir / "new_path.qob";
    savedProject = dir / "saved.qst";
    for (unsigned view : {ID_PERSP_EDIT_MODE, ID_PERSP_WIREFRAME, ID_PERSP_SOLID}) {
        ASSERT_NO_FATAL_FAILURE(Series(quad, {view, ID_NEW_OPEN_PATH}));
        ASSERT_NO_FATAL_FAILURE(Series(quad, {view, ID_NEW_OPEN_PATH, ID_PROJECT_SAVE_AS}));
        ASSERT_NO_FATAL_FAILURE(Series(quad, {view, ID_VIEW_PERSP, ID_NEW_OPEN_PATH}));
        ASSERT_NO_FATAL_FAILURE(Series(quad, {view, ID_STAGE_CAMERA_VIEW, ID_NEW_OPEN_PATH}));
        ASSERT_NO_FATAL_FAILURE(Series(quad, {view, ID_NEW_CLOSED_PATH}));
        ASSERT_NO_FATAL_FAILURE(Series(quad, {view, ID_NEW_AXIS}));
    }
    EXPECT_EQ(given[savedPath], 15);
    EXPECT_EQ(given[savedProject], 3);
}
