// The forms editor: lofted shapes from key cross sections and former lines.
// Here: the editor's activation (kind, menu, accelerators, title, status
// indicators, panes), the question before it is left, and its deactivation.
#pragma once

#include "app/shell/editor_toolbars.h"
#include "editors/common/generic_editor.h"

class CFormsEditor : public CGenericEditor {
public:
    CFormsEditor();

    static const EditorClass classCFormsEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCFormsEditor; }

    int Activate() override;
    // Takes the editor's toolbars down (their docking state is kept for the
    // next activation), then leaves the frame.
    void Deactivate() override;
    // Asks "OK to quit Forms Editor ?"; No keeps the editor.
    int CanClose() override;
    // The forms mesh is shown only by the perspective view's own drawing:
    // the wireframe drawing leaves the perspective pane out.
    int ExcludesPerspective() const override { return 1; }

    // 1 Detail, 2 Spline, 3 Forms, 4 Stage; set by the activation.
    int editorKind = 0;
    // The toolbars the activation made.
    CEditorToolBars toolbars;
};
