// Every command the main window offers in the Forms editor, run from each
// of its modes (Edit, Add, Delete, and a waiting CrossSection pick) in the
// quad layout and in the front pane alone; after each one every pane shows
// what View/Redraw shows. The scene is the default object with a second key
// section, two section points picked and a point highlighted (Edit mode).
#include "editors/common/pick_ops.h"
#include "editors/common/view_commands.h"
#include "editors/forms/forms_editor.h"
#include "tests/support/command_sweep.h"
#include "tests/support/program_window.h"
#include "tests/support/sweep_view_reset.h"

#include <string>
#include <vector>

namespace {

struct FormsState {
    const char* name;
    int editMode;
    int sectionPick;
};

// The modes a user sits in: the edit modes, and the CrossSection commands
// waiting for the click on a key slice.
const FormsState kStates[] = {
    {"Edit", FORMS_EDIT, SECTION_PICK_NONE},
    {"Add", FORMS_ADD, SECTION_PICK_NONE},
    {"Delete", FORMS_DELETE, SECTION_PICK_NONE},
    {"CrossSection Select waiting", FORMS_EDIT, SECTION_PICK_SELECT},
    {"CrossSection Make Key waiting", FORMS_EDIT, SECTION_PICK_MAKE_KEY},
    {"CrossSection Unmake Key waiting", FORMS_EDIT, SECTION_PICK_UNMAKE_KEY},
    {"CrossSection Copy From waiting", FORMS_EDIT, SECTION_PICK_COPY_FROM},
};

// Commands that cannot run in a sweep.
const SweepLeftOut kLeftOut = {
    {ID_FORMS_EDITOR, "switches to the editor already shown (greyed anyway)"},
    {ID_DETAIL_EDITOR, "leaves the Forms editor for another editor"},
    {ID_SPLINE_EDITOR, "leaves the Forms editor for another editor"},
    {ID_STAGE_EDITOR, "leaves the Forms editor for another editor"},
    {ID_APP_EXIT, "ends the program"},
};

class FormsSweep : public ProgramWindowTest {
public:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        forms = SwitchTo<CFormsEditor>(ID_FORMS_EDITOR);
        ASSERT_NE(forms, nullptr);
        startPerspMode = forms->perspMode;
        startGridSize = forms->gridSize;
    }

    // The scene, mode, picks, view settings and layout every command starts
    // from.
    void Prepare(const FormsState& state, int quad)
    {
        if (forms->transformTool)
            forms->FinishTransformTool();
        if (forms->sectionPick)
            forms->CancelSectionPick();
        forms->CancelPendingMode();
        reset_sweep_view(*forms, frame, SweepView{quad, startPerspMode, startGridSize});
        // The scene: the default object with a second key section.
        forms->SetEditMode(FORMS_EDIT);
        forms->SetSymmetryMode(0);
        ASSERT_EQ(forms->NewWithParams(FormsParams{}), 1);
        forms->BeginSectionPick(SECTION_PICK_MAKE_KEY);
        forms->SectionPicked(Former(0, 4));
        ASSERT_EQ(forms->forms.K, 2);
        forms->SetEditMode(state.editMode);
        if (state.editMode == FORMS_EDIT && !state.sectionPick) {
            forms->PickPoint(Section(2));
            forms->PickPoint(Section(5));
            pick_highlight(*forms, HIGHLIGHT_FIRST);
        }
        if (state.sectionPick)
            forms->BeginSectionPick(state.sectionPick);
        forms->DiscardUndo();
        forms->modified = 0;
        // Drawn anew, so that each command starts from what a redraw shows.
        view_redraw(*forms);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }

    int Section(int j) const { return forms_section_point(forms->forms, forms->currentKey) + j; }
    int Former(int line, int slice) const { return line * forms->forms.S + slice; }

    CFormsEditor* forms = nullptr;
    int startPerspMode = 0;
    double startGridSize = 0;
};

TEST_F(FormsSweep, EveryCommandInEveryModeLeavesThePanesAsRedrawn)
{
    for (const SweepLayout& layout : kSweepLayouts)
        for (const FormsState& state : kStates) {
            const std::string name = std::string(state.name) + ", " + layout.name;
            SweepSteps steps;
            steps.prepare = [&] { ASSERT_NO_FATAL_FAILURE(Prepare(state, layout.quad)); };
            steps.settle = [&] { ASSERT_NO_FATAL_FAILURE(WakeAndSettle()); };
            sweep_state(frame, name, steps, kLeftOut);
        }
}

} // namespace
