// A backdrop loaded into the perspective pane shown alone (Persp chosen for
// the layout), in the Detail and Forms editors: the scene lies over the
// picture, in the pane's Edit and Wireframe modes, as View/Redraw draws it.
// A pane with a backdrop shows only what is composed over the picture, so
// the drawing the perspective view's idle pass leaves must be composed when
// the pass ends.
// The states are those of the editors' sweep fixtures; the Spline editor's
// case is in its series test.
#include "tests/editors/sweep/detail_sweep_scene.h"
#include "tests/editors/sweep/forms_sweep_fixture.h"

#include <QFileDialog>
#include <QImage>

#include <string>
#include <vector>

namespace {

// A picture for the backdrop, written into the file.
std::string write_picture(const std::string& file)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    EXPECT_TRUE(picture.save(QString::fromStdString(file)));
    return file;
}

// Runs each command as a user would, the file dialog answered with the
// picture, and compares the panes with a redraw after each.
void run_series(CMainFrame* frame, const std::string& state, const std::string& picture,
                const std::vector<unsigned>& ids, const std::function<void()>& settle)
{
    std::string name = state;
    for (unsigned id : ids) {
        name += ", " + command_label(frame, id);
        {
            DefaultAnswers answers([&picture](QFileDialog* dialog) {
                return dialog->acceptMode() == QFileDialog::AcceptOpen
                           ? QString::fromStdString(picture)
                           : QString();
            });
            ASSERT_TRUE(command_enabled_now(frame, id)) << name;
            frame->Commands()->action(id)->trigger();
            settle();
        }
        expect_panes_as_redrawn(frame, name, settle);
    }
}

class DetailBackdropSeries : public DetailSweepTest {};

TEST_F(DetailBackdropSeries, BackdropOfThePerspectivePaneAlone)
{
    const std::string picture = write_picture(dir / "backdrop.png");
    for (const DetailSweepMode& mode : detail_sweep_modes()) {
        if (mode.command != ID_ADD_FACES)
            continue;
        for (unsigned perspMode : {ID_PERSP_EDIT_MODE, ID_PERSP_WIREFRAME}) {
            ASSERT_NO_FATAL_FAILURE(Prepare(mode, 1));
            ASSERT_NO_FATAL_FAILURE(run_series(frame, mode.name + ", quad", picture,
                                               {perspMode, ID_VIEW_PERSP, ID_BACKDROP_LOAD},
                                               [this] { WakeAndSettle(); }));
        }
        return;
    }
    FAIL() << "no Add Faces mode";
}

class FormsBackdropSeries : public FormsSweepTest {};

TEST_F(FormsBackdropSeries, BackdropOfThePerspectivePaneAlone)
{
    const std::string picture = write_picture(dir / "backdrop.png");
    const std::vector<FormsSweepState> states = States();
    ASSERT_FALSE(states.empty());
    // The pane starts in Wireframe here (Edit Mode is not offered).
    for (const FormsSweepState& state : states) {
        ASSERT_NO_FATAL_FAILURE(Prepare(state, 1));
        ASSERT_NO_FATAL_FAILURE(run_series(frame, state.name + ", quad", picture,
                                           {ID_VIEW_PERSP, ID_BACKDROP_LOAD},
                                           [this] { WakeAndSettle(); }));
    }
}

} // namespace
