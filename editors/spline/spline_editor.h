// The spline editor: outlines of knots drawn in the front view, extruded and
// bevelled into objects, and outlines from font glyphs.
// Here: the editor's identity in the frame and the question before it is left.
#pragma once

#include "editors/common/c3d_editor.h"

class CSplineEditor : public C3DEditor {
public:
    CSplineEditor();

    static const EditorClass classCSplineEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCSplineEditor; }

    // Asks "OK to quit Spline Editor ?"; No keeps the editor.
    int CanClose() override;
};
