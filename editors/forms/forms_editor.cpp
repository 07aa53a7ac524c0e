// The Forms editor's identity in the frame, its life there, its command
// routing, its modes, and the undo copy of its own state.
#include "editors/forms/forms_editor.h"

#include "core/kernel/prompts.h"
#include "editors/common/editor_activation.h"
#include "editors/common/editor_host.h"
#include "editors/common/editor_ids.h"
#include "platform/ui/command_ids.h"

#include <QAction>

#include <utility>

const char* const FORMS_SECTION_PICK_PROMPT =
    "Click on a point to select a cross section ... ESC to cancel";

namespace {

constexpr unsigned kIndicators[] = {0,
                                    ID_INDICATOR_TEXT_2,
                                    ID_INDICATOR_TEXT_3,
                                    ID_INDICATOR_TEXT_4,
                                    ID_INDICATOR_MULTI,
                                    ID_INDICATOR_NUM};
constexpr unsigned kTextPanes[] = {ID_INDICATOR_TEXT_2, ID_INDICATOR_TEXT_3, ID_INDICATOR_TEXT_4};

constexpr EditorIdentity kIdentity = editor_identity(EDITOR_FORMS, IDR_FORMS_MENU, IDS_FORMS_TITLE,
                                                     ID_FORMS_EDITOR, kIndicators, kTextPanes);

const char* const kUnsaved = "Last changes unsaved.  Proceed ?";

} // namespace

const EditorClass CFormsEditor::classCFormsEditor = {"CFormsEditor", create_editor<CFormsEditor>};

CFormsEditor::CFormsEditor() : C3DEditor(kIdentity)
{
    pick_mode = PICK_POINTS;
    TakeFormsViews();
}

void CFormsEditor::StartFrom(EditorSettings& settings)
{
    C3DEditor::StartFrom(settings);
    TakeFormsViews();
}

void CFormsEditor::TakeFormsViews()
{
    // The forms mesh shows in the perspective view by the view's own
    // drawing, which opens as a wireframe whatever mode the last editor
    // left; the wire drawing of the orthographic views leaves that pane alone.
    perspMode = PERSP_WIREFRAME;
    paneMasks[0] &= ~1;
    drawing.drawScheme = FORMS_SCHEME;
    apply_draw_scheme(&editorColors, FORMS_SCHEME);
}

CFormsEditor::~CFormsEditor() = default;

int CFormsEditor::CanClose()
{
    // The next editor starts from the handed view settings before this one
    // is left, and the editor before this one wrote its own over them when
    // it was left: the Wireframe this editor opened in is handed on here.
    HandOverViewSettings();
    if (modified && !ask_yes_no(kUnsaved))
        return 0;
    return C3DEditor::CanClose();
}

void CFormsEditor::Deactivate()
{
    C3DEditor::Deactivate();
    formsObject = editObject = nullptr;
}

// --- Commands ----------------------------------------------------------------------

FormsRuleState CFormsEditor::RuleState()
{
    FormsRuleState s;
    s.hasObject = formsObject != nullptr;
    s.formsType = forms.type;
    s.keyCount = forms.K;
    s.sliceCount = forms.S;
    s.editMode = editMode;
    s.sectionPick = sectionPick;
    s.symmetryMode = symmetryMode;
    s.pickedPoints = picks.points.count;
    s.basePending = C3DEditor::HasPendingMode();
    s.hasHighlight = editObject && picks.highlight_point < editObject->point_count;
    return s;
}

bool CFormsEditor::OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info)
{
    const FormsCommand* row = find_forms_command(id);
    if (!row)
        return C3DEditor::OnCmdMsg(id, code, extra, info);
    const bool taken = dispatch_command_row(
        *this, *row, code, extra, info, [&] { return forms_command_ui(*row, RuleState()); },
        [&] { run_table_row(*this, *row, runningCommand_); });
    // The second former view is the Top view while the sections lie in the
    // Right view: the item names it.
    if (id == ID_SYMMETRY_RIGHT && code == CN_UPDATE_COMMAND_UI && extra && !info) {
        auto* ui = static_cast<CCmdUI*>(extra);
        if (ui->action) {
            const std::string text = ui->action->text().toStdString();
            const std::string wanted =
                forms_second_view_item_text(text, formsObject ? forms.sectionsXY : 1);
            if (wanted != text)
                ui->SetText(wanted);
        }
    }
    return taken;
}

void CFormsEditor::SetEditMode(int mode)
{
    if (sectionPick)
        CancelSectionPick();
    if (mode != FORMS_EDIT) {
        UnpickAll();
        ClearHighlights();
        RefreshScene(0);
    }
    editMode = mode;
}

void CFormsEditor::OnEditModeCommand()
{
    const int mode = forms_edit_mode_of_command(RunningCommand());
    if (mode >= 0)
        SetEditMode(mode);
}

void CFormsEditor::SetSymmetryMode(int mode)
{
    if (mode < 0 || mode > 4)
        return;
    if (picks.points.count || picks.highlight_point != NO_HIGHLIGHT) {
        UnpickAll();
        ClearHighlights();
        RefreshScene(0);
    }
    symmetryMode = mode;
    symmetry = forms_symmetry_flags(mode);
}

void CFormsEditor::OnSymmetryCommand()
{
    SetSymmetryMode(forms_symmetry_of_command(RunningCommand()));
}

void CFormsEditor::OnSectionPickCommand()
{
    const int operation = forms_section_pick_of_command(RunningCommand());
    if (operation > 0)
        BeginSectionPick(operation);
}

void CFormsEditor::OnCancelSectionPick()
{
    if (sectionPick)
        CancelSectionPick();
}

// --- Pending modes -------------------------------------------------------------------

int CFormsEditor::HasPendingMode()
{
    return sectionPick ? 1 : C3DEditor::HasPendingMode();
}

void CFormsEditor::CancelPendingMode()
{
    if (sectionPick)
        CancelSectionPick();
    else
        C3DEditor::CancelPendingMode();
}

// --- Undo ----------------------------------------------------------------------------

int CFormsEditor::SaveUndo()
{
    if (!C3DEditor::SaveUndo())
        return 0;
    undoEditMode = editMode;
    undoSectionPick = sectionPick;
    undoSymmetryMode = symmetryMode;
    undoCurrentKey = currentKey;
    return 1;
}

void CFormsEditor::FreeUndo()
{
    undoEditMode = undoSectionPick = undoSymmetryMode = undoCurrentKey = 0;
    C3DEditor::FreeUndo();
}

int CFormsEditor::RestoreUndo()
{
    if (!C3DEditor::RestoreUndo())
        return 0;
    std::swap(editMode, undoEditMode);
    std::swap(sectionPick, undoSectionPick);
    std::swap(symmetryMode, undoSymmetryMode);
    std::swap(currentKey, undoCurrentKey);
    symmetry = forms_symmetry_flags(symmetryMode);
    if (EditorHost* host = Host())
        host->SetStatusMessage(sectionPick ? FORMS_SECTION_PICK_PROMPT : nullptr, false);
    return 1;
}

void CFormsEditor::OnUndo()
{
    ResetSolidView();
    if (!undo.available || !RestoreUndo()) {
        RestartSolidView();
        return;
    }
    AdoptObjects();
    SetDrawScheme(FORMS_SCHEME);
    RefreshScene(1);
}
