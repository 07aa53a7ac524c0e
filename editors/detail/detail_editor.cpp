#include "editors/detail/detail_editor.h"

#include "editors/common/editor_activation.h"
#include "editors/common/editor_ids.h"
#include "platform/ui/command_ids.h"

#include <iterator>
#include <new>

namespace {

CGenericEditor* create_editor()
{
    return new (std::nothrow) CDetailEditor;
}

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

const EditorIdentity kIdentity = {EDITOR_DETAIL,    IDR_DETAIL_MENU,
                                  IDS_DETAIL_TITLE, ID_DETAIL_EDITOR,
                                  kIndicators,      static_cast<int>(std::size(kIndicators)),
                                  kTextPanes,       static_cast<int>(std::size(kTextPanes))};

} // namespace

const EditorClass CDetailEditor::classCDetailEditor = {"CDetailEditor", create_editor};

CDetailEditor::CDetailEditor() : C3DEditor(kIdentity)
{
    on_command(ID_OBJECT_LOAD, [this] { OnObjectLoad(); });
}

int CDetailEditor::CanClose()
{
    return ask_quit_editor("Detail Editor");
}
