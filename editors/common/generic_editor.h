// The editor interface: what the application, the frames, the quad splitter
// and each pane call on the current editor. An editor is a command target,
// not a window: panes hand it their mouse, key and cancel-mode messages, the
// frame its activation, and the application its idle time and commands.
// Every operation has a harmless default here.
#pragma once

#include "platform/ui/command.h"

class CGenericEditor;
class QWidget;

// The runtime class of an editor: its name and its dynamic creation (null
// when the object cannot be made).
struct EditorClass {
    const char* name;
    CGenericEditor* (*create)();
};

class CGenericEditor : public CCmdTarget {
public:
    CGenericEditor() = default;
    ~CGenericEditor() override = default;
    CGenericEditor(const CGenericEditor&) = delete;
    CGenericEditor& operator=(const CGenericEditor&) = delete;

    static const EditorClass classCGenericEditor;
    virtual const EditorClass* GetRuntimeClass() const { return &classCGenericEditor; }

    // Nonzero: the editor is ready; 0 makes the switch delete it again.
    virtual int Activate() { return 1; }
    // Nonzero: the editor may be left.
    virtual int CanClose() { return 1; }
    // Removes the editor's panes, menu and accelerators from the main frame.
    virtual void Deactivate();
    // Once, on the first idle pass in which OnIdle wanted no more time.
    virtual int OnFirstIdle() { return 0; }
    virtual void OnFrameActivate(QWidget* frame, int state, QWidget* other, int minimized);
    // window is the pane or frame that lost the mouse.
    virtual void OnCancelMode(QWidget* window);
    virtual void InvalidateViews() {}
    // Nonzero: more idle time wanted.
    virtual int OnIdle(long count);

    // Keys: character or virtual key, repeat count, key flags.
    virtual int OnChar(int character, int repeat, int flags);
    virtual int OnKeyDown(int vk, int repeat, int flags);
    virtual int OnKeyUp(int vk, int repeat, int flags);

    // Mouse: the window whose client coordinates x, y are, whether it is a
    // pane (1) or the splitter (0), and the mouse flags (MK_*).
    virtual int OnLButtonDown(QWidget* window, int fromPane, int flags, int x, int y);
    virtual int OnLButtonDblClk(QWidget* window, int fromPane, int flags, int x, int y);
    virtual int OnLButtonUp(QWidget* window, int fromPane, int flags, int x, int y);
    virtual int OnRButtonDown(QWidget* window, int fromPane, int flags, int x, int y);
    virtual int OnRButtonDblClk(QWidget* window, int fromPane, int flags, int x, int y);
    virtual int OnRButtonUp(QWidget* window, int fromPane, int flags, int x, int y);
    virtual int OnMouseMove(QWidget* window, int fromPane, int flags, int x, int y);

    // Whether the command's update handler in this editor leaves it enabled
    // (enabled when it has none).
    int IsCommandEnabled(unsigned id);

    // Set by an editor that wants OnFirstIdle; cleared by the idle handler.
    int pendingFirstIdle = 0;
};

// The current editor, owned by the application; null when there is none.
CGenericEditor* current_editor();
void set_current_editor(CGenericEditor* editor);

// What the default Deactivate does: the main frame installs its routine
// that removes the editor's panes, menu and accelerators.
using RemoveEditorMenuFn = void (*)();
void set_remove_editor_menu(RemoveEditorMenuFn fn);
