// The stage editor: a project of actors with their action bars over numbered
// frames, shown one frame at a time.
// Here: the editor's identity in the frame and the question before it is left.
#pragma once

#include "editors/common/c3d_editor.h"

class CStageEditor : public C3DEditor {
public:
    CStageEditor();

    static const EditorClass classCStageEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCStageEditor; }

    // Nothing unsaved can exist before a project is open: the editor may
    // always be left.
    int CanClose() override;
};
