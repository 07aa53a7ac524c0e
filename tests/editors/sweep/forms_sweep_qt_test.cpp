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

#include <iterator>
#include <string>

namespace {

class FormsSweep : public FormsSweepTest {
public:
    void SetUp() override
    {
        FormsSweepTest::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(MakeAnswerFiles());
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

    int loads = 0;
    int saves = 0;
    int pictures = 0;
};

TEST_F(FormsSweep, EveryCommandInEveryModeLeavesThePanesAsRedrawn)
{
    for (const SweepLayout& layout : kSweepLayouts)
        for (const FormsSweepState& state : States()) {
            SweepSteps steps = Steps(state, layout);
            steps.files = [this](QFileDialog* dialog) { return Answer(dialog); };
            steps.finish = [this] { Finish(); };
            sweep_state(frame, state.name + ", " + layout.name, steps, forms_sweep_left_out());
        }
    // Load, Save and the backdrop ran with their files in every state.
    const int runs = int(std::size(kSweepLayouts) * States().size());
    EXPECT_EQ(loads, runs);
    EXPECT_EQ(saves, runs);
    EXPECT_EQ(pictures, runs);
}

} // namespace
