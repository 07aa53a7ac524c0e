#include "editors/forms/forms_editor.h"

#include "editors/common/editor_activation.h"
#include "editors/common/editor_ids.h"
#include "platform/ui/command_ids.h"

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

} // namespace

const EditorClass CFormsEditor::classCFormsEditor = {"CFormsEditor", create_editor<CFormsEditor>};

CFormsEditor::CFormsEditor() : C3DEditor(kIdentity) {}

int CFormsEditor::CanClose()
{
    return ask_quit_editor("Forms Editor");
}
