// The mesh editor, in which the program opens: objects are built from points,
// edges and faces here.
// Here: the editor's activation (kind, menu, accelerators, title, status
// indicators, panes), the question before it is left, and its deactivation.
#pragma once

#include "app/shell/editor_toolbars.h"
#include "editors/common/generic_editor.h"

class CDetailEditor : public CGenericEditor {
public:
    CDetailEditor();

    static const EditorClass classCDetailEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCDetailEditor; }

    int Activate() override;
    // Takes the editor's toolbars down (their docking state is kept for the
    // next activation), then leaves the frame.
    void Deactivate() override;
    // Asks "OK to quit Detail Editor ?"; No keeps the editor.
    int CanClose() override;

    // 1 Detail, 2 Spline, 3 Forms, 4 Stage; set by the activation.
    int editorKind = 0;
    // The toolbars the activation made.
    CEditorToolBars toolbars;
};
