#include "editors/detail/detail_editor.h"

#include "app/shell/editor_activation.h"
#include "app/shell/main_frame.h"
#include "app/shell/solvane_app.h"
#include "app/toolbars/toolbar_tables.h"
#include "platform/ui/command_ids.h"

#include <iterator>
#include <new>

namespace {

CGenericEditor* create_editor()
{
    return new (std::nothrow) CDetailEditor;
}

constexpr unsigned kIndicators[] = {0, 107, 104, 105, 106, 103, 101, ID_INDICATOR_NUM};
constexpr unsigned kTextPanes[] = {107, 104, 105, 106};

} // namespace

const EditorClass CDetailEditor::classCDetailEditor = {"CDetailEditor", create_editor};

CDetailEditor::CDetailEditor()
{
    // View/Toolbars: the Toolbars dialog over this editor's toolbars.
    on_command(ID_VIEW_TOOLBAR, [this] {
        if (ToolBarSet* set = editor_toolbar_set(editorKind))
            toolbars.RunToolbarsDialog(editorKind, *set);
    });
    on_update(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) { ui.Enable(!toolbars.Empty()); });
    // The editor's own entry of the Editor menu is off while it is current.
    on_update(ID_DETAIL_EDITOR, [](CCmdUI& ui) { ui.Enable(false); });
}

int CDetailEditor::Activate()
{
    editorKind = EDITOR_DETAIL;
    const EditorActivation activation = {IDR_DETAIL_MENU, IDS_DETAIL_TITLE,
                                         kIndicators,     static_cast<int>(std::size(kIndicators)),
                                         kTextPanes,      static_cast<int>(std::size(kTextPanes))};
    return activate_editor_in_frame(main_frame(), this, activation, toolbars,
                                    editor_toolbar_set(editorKind));
}

void CDetailEditor::Deactivate()
{
    if (ToolBarSet* set = editor_toolbar_set(editorKind))
        toolbars.Remove(*set);
    CGenericEditor::Deactivate();
}

int CDetailEditor::CanClose()
{
    return ask_quit_editor("Detail Editor");
}
