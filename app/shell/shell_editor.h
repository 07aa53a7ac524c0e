// What the four editors share as the shell sees them: an identity row (kind,
// menu and accelerators, title, own Editor-menu command, status indicators,
// text panes), the activation and deactivation in the main frame with the
// editor's toolbars, and View/Toolbars.
#pragma once

#include "app/shell/editor_toolbars.h"
#include "editors/common/generic_editor.h"

struct EditorIdentity {
    int kind;            // 1 Detail, 2 Spline, 3 Forms, 4 Stage
    unsigned menuId;     // menu and accelerator table
    unsigned titleId;    // title string
    unsigned ownCommand; // the editor's own entry of the Editor menu
    const unsigned* indicators;
    int indicatorCount;
    const unsigned* textPanes;
    int textPaneCount;
};

class CShellEditor : public CGenericEditor {
public:
    explicit CShellEditor(const EditorIdentity& identity);

    int Activate() override;
    // Takes the editor's toolbars down (their docking state is kept for the
    // next activation), then leaves the frame.
    void Deactivate() override;
    // Takes the toolbars down and keeps their docking state in the editor's
    // set; nothing when they are down already.
    void TakeDownToolBars();

    // 1 Detail, 2 Spline, 3 Forms, 4 Stage; set by the activation.
    int editorKind = 0;
    // The toolbars the activation made.
    CEditorToolBars toolbars;

private:
    const EditorIdentity& identity_;
};
