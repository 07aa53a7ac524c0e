// The mesh editor, in which the program opens: objects are built from points,
// edges and faces here.
// Here: the editor's identity in the frame and the question before it is left.
#pragma once

#include "editors/common/shell_editor.h"

class CDetailEditor : public CShellEditor {
public:
    CDetailEditor();

    static const EditorClass classCDetailEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCDetailEditor; }

    // Asks "OK to quit Detail Editor ?"; No keeps the editor.
    int CanClose() override;
};
