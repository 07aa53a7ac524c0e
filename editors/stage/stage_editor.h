// The stage editor: a project of actors with their action bars over numbered
// frames, shown one frame at a time.
// Here: the editor's activation (kind, menu, accelerators, title, status
// indicators, panes), the question before it is left, and its deactivation.
#pragma once

#include "app/shell/editor_toolbars.h"
#include "editors/common/generic_editor.h"

class CStageEditor : public CGenericEditor {
public:
    CStageEditor();

    static const EditorClass classCStageEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCStageEditor; }

    int Activate() override;
    // Takes the editor's toolbars down (their docking state is kept for the
    // next activation), then leaves the frame.
    void Deactivate() override;
    // Nothing unsaved can exist before a project is open: the editor may
    // always be left.
    int CanClose() override;

    // 1 Detail, 2 Spline, 3 Forms, 4 Stage; set by the activation.
    int editorKind = 0;
    // The toolbars the activation made.
    CEditorToolBars toolbars;
};
