// The forms editor: lofted shapes from key cross sections and former lines.
// Here: the editor's identity in the frame and the question before it is left.
#pragma once

#include "editors/common/c3d_editor.h"

class CFormsEditor : public C3DEditor {
public:
    CFormsEditor();

    static const EditorClass classCFormsEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCFormsEditor; }

    // Asks "OK to quit Forms Editor ?"; No keeps the editor.
    int CanClose() override;
    // The forms mesh is shown only by the perspective view's own drawing:
    // the wireframe drawing leaves the perspective pane out.
    int ExcludesPerspective() const override { return 1; }
};
