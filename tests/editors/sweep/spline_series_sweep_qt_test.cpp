// Series of steps in the Spline editor, each from a state of
// spline_sweep_fixture.h, run through the main window as a user runs them;
// after the last step every pane shows what View/Redraw shows, and the
// program lives on through the steps that come after.
#include "tests/editors/sweep/spline_sweep_fixture.h"

#include <QFileDialog>
#include <QImage>

#include <string>
#include <vector>

namespace {

class SplineSeries : public SplineSweepTest {
public:
    void SetUp() override
    {
        SplineSweepTest::SetUp();
        ASSERT_FALSE(HasFailure());
        QImage picture(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 5, 128));
        ASSERT_TRUE(picture.save(QString::fromStdString(pictureFile)));
    }

    // The state of the mode the command of the Mode menu enters.
    SplineModeCommand ModeOf(unsigned id) const
    {
        for (const SplineModeCommand& mode : spline_mode_commands())
            if (mode.id == id)
                return mode;
        ADD_FAILURE() << "no Mode menu command " << id;
        return spline_mode_commands().front();
    }

    // Runs the commands one after another, each answered as the sweeps
    // answer (Backdrop/Load with the picture), the idle work done after
    // each.
    void Run(const std::vector<unsigned>& ids)
    {
        DefaultAnswers answers([this](QFileDialog* dialog) {
            return dialog->acceptMode() == QFileDialog::AcceptOpen
                       ? QString::fromStdString(pictureFile)
                       : QString();
        });
        for (unsigned id : ids) {
            ASSERT_NO_FATAL_FAILURE(Command(id));
            ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        }
    }

    // The series' name for messages: its commands' menu texts.
    std::string Named(const std::string& state, const std::vector<unsigned>& ids) const
    {
        std::string name = state;
        for (unsigned id : ids)
            name += ", " + command_label(frame, id);
        return name;
    }

    std::string pictureFile = dir / "backdrop.png";
};

// The group bevelled into faces, shown shaded, cut: every object that went
// to the clipboard (the outlines below the group too) took nothing of the
// shaded view along, so the view may drop its records and the clipboard be
// emptied by the next Cut.
TEST_F(SplineSeries, CutOfABevelledGroupInTheShadedView)
{
    for (int perspMode : {int(PERSP_EDIT), int(PERSP_WIREFRAME)}) {
        const std::string state = "Pick Group, quad, perspective mode " + std::to_string(perspMode);
        SCOPED_TRACE(state);
        ASSERT_NO_FATAL_FAILURE(Prepare(ModeOf(ID_PICK_GROUPS), 1, perspMode));
        const std::vector<unsigned> series = {ID_ADD_POINTS, ID_PERSP_SHADED, ID_EDIT_CUT};
        ASSERT_NO_FATAL_FAILURE(Run(series));
        ASSERT_GT(square->face_count, 0) << "Add Points gave the outline faces";
        for (Object* o = first_object(&spline->clipboardList); o;
             o = next_object(o, &spline->clipboardList))
            EXPECT_EQ(o->shade, nullptr) << o->name << " went to the clipboard with shade data";
        expect_panes_as_redrawn(frame, Named(state, series), [this] { WakeAndSettle(); });
        // The clipboard goes with the next Cut, and its copies come back
        // with Undo.
        const std::vector<unsigned> more = {ID_EDIT_PASTE, ID_PICK_ALL, ID_EDIT_CUT, ID_EDIT_UNDO};
        ASSERT_NO_FATAL_FAILURE(Run(more));
        expect_panes_as_redrawn(frame, Named(state, more), [this] { WakeAndSettle(); });
    }
}

// A change of the highlight after Pick Group draws the group's outlines
// in their new colours, as a redraw draws them.
TEST_F(SplineSeries, HighlightMovedAfterPickGroup)
{
    struct Case {
        unsigned mode;
        int quad;
        std::vector<unsigned> series;
    };
    const Case cases[] = {
        {ID_PICK_OBJECT, 1, {ID_PICK_GROUPS, ID_HIGHLIGHT_PREV}},
        {ID_PICK_KNOTS, 0, {ID_PICK_GROUPS, ID_HIGHLIGHT_FIRST}},
    };
    for (const Case& c : cases) {
        const SplineModeCommand mode = ModeOf(c.mode);
        const std::string state = ModeName(mode) + (c.quad ? ", quad" : ", front alone");
        ASSERT_NO_FATAL_FAILURE(Prepare(mode, c.quad));
        ASSERT_NO_FATAL_FAILURE(Run(c.series));
        expect_panes_as_redrawn(frame, Named(state, c.series), [this] { WakeAndSettle(); });
    }
}

// A backdrop loaded into the perspective pane shown alone lies behind the
// scene, in Wireframe and in Color, over the bevelled faces too, as a redraw
// draws it.
TEST_F(SplineSeries, BackdropOfThePerspectivePaneAlone)
{
    const SplineModeCommand mode = ModeOf(ID_PICK_KNOTS);
    const std::string state = ModeName(mode) + ", quad, Wireframe";
    ASSERT_NO_FATAL_FAILURE(Prepare(mode, 1, PERSP_WIREFRAME));
    std::vector<unsigned> series;
    for (unsigned id :
         {ID_VIEW_PERSP, ID_BACKDROP_LOAD, ID_PERSP_COLOR, ID_PICK_GROUPS, ID_ADD_POINTS}) {
        series.push_back(id);
        ASSERT_NO_FATAL_FAILURE(Run({id}));
        expect_panes_as_redrawn(frame, Named(state, series), [this] { WakeAndSettle(); });
    }
}

} // namespace
