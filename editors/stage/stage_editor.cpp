#include "editors/stage/stage_editor.h"

#include "editors/common/editor_ids.h"
#include "platform/ui/command_ids.h"

namespace {

constexpr unsigned kIndicators[] = {0,
                                    ID_INDICATOR_TEXT_1,
                                    ID_INDICATOR_TEXT_2,
                                    ID_INDICATOR_TEXT_3,
                                    ID_INDICATOR_TEXT_4,
                                    ID_INDICATOR_FRAME,
                                    ID_INDICATOR_PICK,
                                    ID_INDICATOR_MULTI,
                                    ID_INDICATOR_NUM};
constexpr unsigned kTextPanes[] = {ID_INDICATOR_TEXT_1, ID_INDICATOR_TEXT_2, ID_INDICATOR_TEXT_3,
                                   ID_INDICATOR_TEXT_4};

constexpr EditorIdentity kIdentity = editor_identity(EDITOR_STAGE, IDR_STAGE_MENU, IDS_STAGE_TITLE,
                                                     ID_STAGE_EDITOR, kIndicators, kTextPanes);

} // namespace

const EditorClass CStageEditor::classCStageEditor = {"CStageEditor", create_editor<CStageEditor>};

CStageEditor::CStageEditor() : C3DEditor(kIdentity)
{
    // It offers to reopen the last project once the program is idle.
    pendingFirstIdle = 1;
}

int CStageEditor::CanClose()
{
    return 1;
}
