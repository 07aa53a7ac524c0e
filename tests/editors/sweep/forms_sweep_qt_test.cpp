// Every command the main window offers in the Forms editor, run from each
// of its modes (Edit, Add, Delete, and a waiting CrossSection pick) in the
// quad layout and in the front pane alone; after each one every pane shows
// what View/Redraw shows. The scene is the default object with a second key
// section, two section points picked and a point highlighted (Edit mode).
// The file dialogs are answered with real files: Object/Load with a forms
// file the editor saved, Object/Save with a new file, and the picture
// dialogs (View/Backdrop/Load, View Image) with a small picture.
#include "tests/editors/sweep/forms_sweep_fixture.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Commands that cannot run in a sweep.
const SweepLeftOut kLeftOut = {
    {ID_FORMS_EDITOR, "switches to the editor already shown (greyed anyway)"},
    {ID_DETAIL_EDITOR, "leaves the Forms editor for another editor"},
    {ID_SPLINE_EDITOR, "leaves the Forms editor for another editor"},
    {ID_STAGE_EDITOR, "leaves the Forms editor for another editor"},
    {ID_APP_EXIT, "ends the program"},
};

class FormsSweep : public FormsSweepTest {
public:
    void SetUp() override
    {
        FormsSweepTest::SetUp();
        ASSERT_FALSE(HasFailure());
        // A forms object other than the scene's (the sections in the Right
        // view, one former view, 12 points, 6 slices, a sealed end), written
        // by the editor itself.
        FormsParams params;
        params.view = 1;
        params.type = 1;
        params.sealedEnd = 1;
        params.points = 12;
        params.slices = 6;
        ASSERT_EQ(forms->NewWithParams(params), 1);
        ASSERT_EQ(forms->SaveFormsFile(formsFile), 1);
        // A small picture with something in it to show.
        QImage picture(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 6, y * 8, 128));
        ASSERT_TRUE(picture.save(QString::fromStdString(pictureFile)));
    }

    // Open dialogs of object files get the forms file, those of pictures
    // the picture; a save dialog of object files gets a new file.
    QString Answer(QFileDialog* dialog)
    {
        const QString filters = dialog->nameFilters().join(' ');
        if (dialog->acceptMode() == QFileDialog::AcceptSave) {
            if (!filters.contains("*.frm"))
                return {};
            QFile::remove(QString::fromStdString(savedFile));
            answered = savedFile;
        } else if (filters.contains("*.frm")) {
            answered = formsFile;
        } else if (filters.contains("*.png")) {
            answered = pictureFile;
        }
        return QString::fromStdString(answered);
    }

    // After a command: what the file it was given made of the editor.
    void Finish()
    {
        if (answered == formsFile) {
            EXPECT_EQ(forms->forms.P, 12) << "Object/Load did not load the file";
            EXPECT_EQ(forms->forms.sectionsXY, 0);
            ++loads;
        } else if (answered == savedFile) {
            EXPECT_TRUE(QFile::exists(QString::fromStdString(savedFile)));
            EXPECT_EQ(forms->modified, 0);
            ++saves;
        } else if (answered == pictureFile) {
            // View/Backdrop/Load shows it in the active pane, View Image in a
            // window of its own.
            bool shown = false;
            for (int pane = 0; pane < 4; ++pane)
                shown = shown || backdrop_slot(forms->backdrops, pane) != nullptr;
            pictures += shown;
        }
        answered.clear();
        close_windows_beside(frame);
    }

    // Runs the commands one after another from the state in the quad
    // layout, each as the sweep runs it; then every pane must be as redrawn.
    void Series(const FormsSweepState& state, const std::vector<unsigned>& commands)
    {
        std::string name = state.name + ", quad";
        for (unsigned id : commands)
            name += ", " + command_label(frame, id);
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Prepare(state, 1));
        for (unsigned id : commands) {
            ASSERT_TRUE(command_enabled_now(frame, id)) << command_label(frame, id);
            {
                DefaultAnswers answers([this](QFileDialog* dialog) { return Answer(dialog); });
                frame->Commands()->action(id)->trigger();
                ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
            }
            Finish();
        }
        ASSERT_NO_FATAL_FAILURE(expect_panes_as_redrawn(
            frame, name, [this] { ASSERT_NO_FATAL_FAILURE(WakeAndSettle()); }));
    }

    std::string answered;
    int loads = 0;
    int saves = 0;
    int pictures = 0;
    const std::string formsFile = dir / "sections_right.frm";
    const std::string savedFile = dir / "saved.frm";
    const std::string pictureFile = dir / "backdrop.png";
};

TEST_F(FormsSweep, EveryCommandInEveryModeLeavesThePanesAsRedrawn)
{
    for (const SweepLayout& layout : kSweepLayouts)
        for (const FormsSweepState& state : States()) {
            SweepSteps steps = Steps(state, layout);
            steps.files = [this](QFileDialog* dialog) { return Answer(dialog); };
            steps.finish = [this] { Finish(); };
            sweep_state(frame, state.name + ", " + layout.name, steps, kLeftOut);
        }
    // Load, Save and the backdrop ran with their files in every state.
    const int runs = int(std::size(kSweepLayouts) * States().size());
    EXPECT_EQ(loads, runs);
    EXPECT_EQ(saves, runs);
    EXPECT_EQ(pictures, runs);
}

// The shaded views drawn anew after a load and a change of view: each
// must show what a redraw shows.
TEST_F(FormsSweep, ColorViewAfterLoadShowLinesAndZoom)
{
    const std::vector<FormsSweepState> states = States();
    auto select = std::find_if(states.begin(), states.end(), [](const FormsSweepState& s) {
        return s.name.find("CrossSection Select") == 0;
    });
    ASSERT_NE(select, states.end());
    ASSERT_NO_FATAL_FAILURE(Series(*select, {ID_PERSP_COLOR, ID_OBJECT_LOAD, ID_PERSP_SHOW_LINES,
                                             ID_VIEW_ZOOM_IN, ID_PERSP_COLOR}));
}

} // namespace
