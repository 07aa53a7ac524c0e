#include "editors/spline/spline_editor.h"

#include "editors/common/editor_activation.h"
#include "editors/common/editor_ids.h"
#include "platform/ui/command_ids.h"

namespace {

constexpr unsigned kIndicators[] = {0,
                                    ID_INDICATOR_TEXT_1,
                                    ID_INDICATOR_TEXT_2,
                                    ID_INDICATOR_TEXT_3,
                                    ID_INDICATOR_TEXT_4,
                                    ID_INDICATOR_PICK,
                                    ID_INDICATOR_MULTI,
                                    ID_INDICATOR_NUM};
constexpr unsigned kTextPanes[] = {ID_INDICATOR_TEXT_1, ID_INDICATOR_TEXT_2, ID_INDICATOR_TEXT_3,
                                   ID_INDICATOR_TEXT_4};

constexpr EditorIdentity kIdentity = editor_identity(
    EDITOR_SPLINE, IDR_SPLINE_MENU, IDS_SPLINE_TITLE, ID_SPLINE_EDITOR, kIndicators, kTextPanes);

} // namespace

const EditorClass CSplineEditor::classCSplineEditor = {"CSplineEditor",
                                                       create_editor<CSplineEditor>};

CSplineEditor::CSplineEditor() : C3DEditor(kIdentity) {}

int CSplineEditor::CanClose()
{
    return ask_quit_editor("Spline Editor");
}
