// What the Forms editor's sweeps share: the program in the Forms editor, the
// states a user sits in there (each edit mode of the Mode menu, and each
// CrossSection command waiting for the click on a key slice, as the editor's
// command table lists them, each entered through its command), and the scene
// every step starts from: the default object with a second key section, in
// the quad layout or the front pane alone, with two points picked and a point
// highlighted in Edit mode.
#pragma once

#include "editors/common/pick_ops.h"
#include "editors/common/view_commands.h"
#include "editors/forms/forms_command_table.h"
#include "editors/forms/forms_editor.h"
#include "tests/support/command_sweep.h"
#include "tests/support/program_window.h"
#include "tests/support/sweep_view_reset.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>

#include <string>
#include <vector>

// A state of the editor and the command that enters it.
struct FormsSweepState {
    std::string name;
    unsigned command;
};

// Commands that cannot run in a sweep or a walk, each with its reason.
inline SweepLeftOut forms_sweep_left_out()
{
    return {
        {ID_FORMS_EDITOR, "switches to the editor already shown (greyed anyway)"},
        {ID_DETAIL_EDITOR, "leaves the Forms editor for another editor"},
        {ID_SPLINE_EDITOR, "leaves the Forms editor for another editor"},
        {ID_STAGE_EDITOR, "leaves the Forms editor for another editor"},
        {ID_APP_EXIT, "ends the program"},
    };
}

class FormsSweepTest : public ProgramWindowTest {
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

    // The edit modes (the rows checked by the editor's edit mode), then the
    // CrossSection picks (the rows checked by the pending section pick).
    std::vector<FormsSweepState> States()
    {
        std::vector<FormsSweepState> states;
        for (const FormsCommand& row : forms_command_table())
            if (row.check == FORMS_CHECK_EDIT_MODE)
                states.push_back({"Mode " + command_label(frame, row.id), row.id});
        for (const FormsCommand& row : forms_command_table())
            if (row.check == FORMS_CHECK_SECTION_PICK)
                states.push_back(
                    {"CrossSection " + command_label(frame, row.id) + " waiting", row.id});
        return states;
    }

    // The scene, mode, picks, view settings and layout every step starts
    // from, drawn anew and settled.
    void Prepare(const FormsSweepState& state, int quad)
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
        // The mode, through its command.
        frame->Commands()->update_action(state.command);
        QAction* command = frame->Commands()->action(state.command);
        ASSERT_TRUE(command->isEnabled()) << state.name;
        command->trigger();
        if (forms->editMode == FORMS_EDIT && !forms->sectionPick) {
            for (int point : EditPicks())
                forms->PickPoint(point);
            pick_highlight(*forms, HIGHLIGHT_FIRST);
        }
        forms->DiscardUndo();
        forms->modified = 0;
        // Drawn anew, so that each step starts from what a redraw shows.
        view_redraw(*forms);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }

    // The sweep's steps for a state in a layout.
    SweepSteps Steps(const FormsSweepState& state, const SweepLayout& layout)
    {
        SweepSteps steps;
        steps.prepare = [this, state, layout] {
            ASSERT_NO_FATAL_FAILURE(Prepare(state, layout.quad));
        };
        steps.settle = [this] { ASSERT_NO_FATAL_FAILURE(WakeAndSettle()); };
        return steps;
    }

    // The points picked in Edit mode.
    virtual std::vector<int> EditPicks() { return {Section(2), Section(5)}; }

    // Point j of the current key section, and point `slice` of a former
    // line (lines 0 and 1 in the Front view, 2 and 3 in the Right view).
    int Section(int j) const { return forms_section_point(forms->forms, forms->currentKey) + j; }
    int Former(int line, int slice) const { return line * forms->forms.S + slice; }

    // Writes the files the dialogs are answered with: a forms object other
    // than the scene's (the sections in the Right view, one former view, 12
    // points, 6 slices, a sealed end), written by the editor itself, and a
    // small picture with something in it to show.
    void MakeAnswerFiles()
    {
        FormsParams params;
        params.view = 1;
        params.type = 1;
        params.sealedEnd = 1;
        params.points = 12;
        params.slices = 6;
        ASSERT_EQ(forms->NewWithParams(params), 1);
        ASSERT_EQ(forms->SaveFormsFile(formsFile), 1);
        QImage picture(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 6, y * 8, 128));
        ASSERT_TRUE(picture.save(QString::fromStdString(pictureFile)));
    }

    // Open dialogs of object files get the forms file of MakeAnswerFiles,
    // those of pictures the picture; a save dialog of object files gets a
    // new file. `answered` tells which.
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

    std::string answered;
    const std::string formsFile = dir / "sections_right.frm";
    const std::string savedFile = dir / "saved.frm";
    const std::string pictureFile = dir / "backdrop.png";

    CFormsEditor* forms = nullptr;
    int startPerspMode = 0;
    double startGridSize = 0;
};
