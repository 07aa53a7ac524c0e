#include "app/shell/shell_editor.h"

#include "app/shell/editor_activation.h"
#include "app/shell/main_frame.h"
#include "app/shell/solvane_app.h"
#include "platform/ui/command_ids.h"

CShellEditor::CShellEditor(const EditorIdentity& identity) : identity_(identity)
{
    // View/Toolbars: the Toolbars dialog over this editor's toolbars.
    on_command(ID_VIEW_TOOLBAR, [this] {
        if (ToolBarSet* set = editor_toolbar_set(editorKind))
            toolbars.RunToolbarsDialog(editorKind, *set);
    });
    on_update(ID_VIEW_TOOLBAR, [this](CCmdUI& ui) { ui.Enable(!toolbars.Empty()); });
    // The editor's own entry of the Editor menu is off while it is current.
    on_update(identity_.ownCommand, [](CCmdUI& ui) { ui.Enable(false); });
}

int CShellEditor::Activate()
{
    // The editor being left takes its toolbars down first. The editors' bars
    // share ids and window names, so while both sets are in the frame the
    // docking record of one would be restored onto, and saved from, the
    // other, hiding bars that should show. Should this activation fail, the
    // old editor's activation again brings its bars back.
    if (CMainFrame* frame = main_frame()) {
        auto* current = dynamic_cast<CShellEditor*>(frame->Editor());
        if (current && current != this)
            current->TakeDownToolBars();
    }
    editorKind = identity_.kind;
    const EditorActivation activation = {identity_.menuId,     identity_.titleId,
                                         identity_.indicators, identity_.indicatorCount,
                                         identity_.textPanes,  identity_.textPaneCount};
    return activate_editor_in_frame(main_frame(), this, activation, toolbars,
                                    editor_toolbar_set(editorKind));
}

void CShellEditor::Deactivate()
{
    TakeDownToolBars();
    CGenericEditor::Deactivate();
}

void CShellEditor::TakeDownToolBars()
{
    if (toolbars.Empty())
        return;
    if (ToolBarSet* set = editor_toolbar_set(editorKind))
        toolbars.Remove(*set);
}
