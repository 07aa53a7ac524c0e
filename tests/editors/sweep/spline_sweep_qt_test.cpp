// Every command the main window offers in the Spline editor, run from each
// of its modes (those of its Mode menu) in the quad layout and in the front
// pane alone; after each one every pane shows what View/Redraw shows. The
// states are those of spline_sweep_fixture.h. The commands that open a file
// (Object/Load, Backdrop/Load, View Image) are answered with a real file: a
// spline file holding one outline, written by the program's own writer, and
// a small picture.
#include "tests/editors/sweep/spline_sweep_fixture.h"

#include <QFileDialog>

namespace {

class SplineSweep : public SplineSweepTest {
public:
    void SetUp() override
    {
        SplineSweepTest::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(files.Write(spline));
    }
    QString FileFor(QFileDialog* dialog) { return files.For(dialog); }

    SplineSweepFiles files{dir};
};

TEST_F(SplineSweep, EveryCommandInEveryModeLeavesThePanesAsRedrawn)
{
    for (const SweepLayout& layout : kSweepLayouts)
        for (const SplineModeCommand& mode : spline_mode_commands()) {
            SweepSteps steps = Steps(mode, layout.quad);
            steps.files = [this](QFileDialog* dialog) { return FileFor(dialog); };
            sweep_state(frame, ModeName(mode) + ", " + layout.name, steps, kSplineSweepLeftOut);
        }
    // Object/Load in every state; Backdrop/Load and View Image in every
    // state.
    EXPECT_EQ(files.splineFilesGiven, 10);
    EXPECT_EQ(files.picturesGiven, 20);
}

// The files the sweep answers with are read: the outline joins the scene,
// the picture becomes the front pane's backdrop.
TEST_F(SplineSweep, TheFilesItAnswersWithAreLoaded)
{
    const SplineModeCommand mode = spline_mode_commands().front();
    ASSERT_NO_FATAL_FAILURE(Prepare(mode, 1));
    {
        DefaultAnswers answers([this](QFileDialog* dialog) { return FileFor(dialog); });
        ASSERT_NO_FATAL_FAILURE(Command(ID_OBJECT_LOAD));
        ASSERT_NO_FATAL_FAILURE(Command(ID_BACKDROP_LOAD));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    EXPECT_NE(find_object("LOADED", &spline->objectList, false), nullptr);
    EXPECT_NE(backdrop_slot(spline->backdrops, PANE_FRONT), nullptr);
}

} // namespace
