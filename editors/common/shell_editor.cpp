#include "editors/common/shell_editor.h"

#include "editors/common/editor_activation.h"
#include "editors/common/editor_host.h"
#include "platform/ui/command_ids.h"

CShellEditor::CShellEditor(const EditorIdentity& identity) : identity_(identity)
{
    // View/Toolbars: the Toolbars dialog over this editor's toolbars.
    on_command(ID_VIEW_TOOLBAR, [this] {
        if (EditorHost* host = Host())
            host->RunToolbarsDialog();
    });
    on_update(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) { ui.Enable(Host() && Host()->HasToolBars()); });
    // The editor's own entry of the Editor menu is off while it is current.
    on_update(identity_.ownCommand, [](CCmdUI& ui) { ui.Enable(false); });
}

int CShellEditor::Activate(EditorHost& host)
{
    CGenericEditor::Activate(host);
    editorKind = identity_.kind;
    const EditorActivation activation = {
        identity_.kind,           identity_.menuId,    identity_.titleId,      identity_.indicators,
        identity_.indicatorCount, identity_.textPanes, identity_.textPaneCount};
    return activate_editor_in_frame(host, *this, activation);
}
