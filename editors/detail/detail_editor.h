// The mesh editor, in which the program opens: objects are built from points,
// edges and faces here.
// Here: the editor's identity in the frame, the question before it is left,
// and Object/Load, which brings the objects of an object file into the
// editor.
#pragma once

#include "editors/common/c3d_editor.h"

#include <functional>
#include <string>

struct FileDialogRequest;

class CDetailEditor : public C3DEditor {
public:
    CDetailEditor();

    static const EditorClass classCDetailEditor;
    const EditorClass* GetRuntimeClass() const override { return &classCDetailEditor; }

    // Asks "OK to quit Detail Editor ?"; No keeps the editor.
    int CanClose() override;

    // Object/Load: the open dialog, then LoadObjectFile.
    void OnObjectLoad();
    // Reads the file's objects, builds the display meshes of spheres and
    // grounds and every display cache, and moves them into the editor's list
    // with names unique there; the panes show them. 0 when nothing was
    // loaded (the reader or this routine told the user why).
    int LoadObjectFile(const std::string& path);

    // The open dialog; tests put their own answer here.
    std::function<bool(FileDialogRequest&)> fileDialog;
};
