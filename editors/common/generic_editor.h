// The editor interface: what the application, the frames, the quad splitter
// and each pane call on the current editor. An editor is a command target,
// not a window: panes hand it their mouse, key and cancel-mode messages, the
// frame its activation, and the application its idle time and commands.
// It sees the frame only through the EditorHost it is activated with.
// Every operation has a harmless default here; the editor base and the
// four editors override what they need.
#pragma once

#include "platform/ui/command.h"

class CDisplayBuffer;
class CGenericEditor;
class EditorHost;
class QWidget;
struct EditorSettings;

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

    // Called by the editor switch on a new editor before its activation:
    // what it starts from, and where it hands on the view settings that
    // outlive it (the switch outlives its editors). An editor never given
    // settings starts from the defaults and hands nothing on.
    virtual void StartFrom(EditorSettings&) {}
    // Makes the editor live in the host's frame; the host stays the
    // editor's until it is deactivated. Nonzero: the editor is ready; 0
    // makes the switch delete it again. Overrides call this first.
    virtual int Activate(EditorHost& host);
    // Nonzero: the editor may be left.
    virtual int CanClose() { return 1; }
    // Removes the editor's toolbars, panes, menu and accelerators from the
    // host's frame (only while the frame still shows this editor) and
    // forgets the host.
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

    // What the frame tells the editor while it lays out its panes. The 3D
    // editor base keeps the layout and its pane buffers; nothing here.
    // layout: 4 all four panes, 0-3 the single pane's kind. visibleMask: bit
    // 0 perspective, 1 front, 2 right, 3 top.
    virtual void SetPaneLayout(int layout, int visibleMask);
    // Nonzero when the perspective pane is never drawn by this editor.
    virtual int ExcludesPerspective() const { return 0; }
    // Where the first pane of a layout registers its display buffer (the
    // other panes share its drawing state); null when the editor keeps none.
    virtual CDisplayBuffer** DisplayBufferSlot() { return nullptr; }
    // Around every change of the panes' size or position.
    virtual void OnViewsResizing() {}
    virtual void OnViewsResized() {}
    // The panes get their colour tables; the solid view restarts.
    virtual void SetViewColorTables() {}
    // The frame's view scale changed: the perspective camera follows.
    virtual void SetupPerspCamera() {}
    // Called by the panes every 1024 drawing primitives; the result is not
    // used by them.
    virtual int DrawPoll() { return 0; }

    // Whether the command's update handler in this editor leaves it enabled
    // (enabled when it has none).
    int IsCommandEnabled(unsigned id);

    // The frame the editor was activated in; null before the activation
    // and after the deactivation.
    EditorHost* Host() const { return host_; }

    // Set by an editor that wants OnFirstIdle; cleared by the idle handler.
    int pendingFirstIdle = 0;

    // Held while the editor runs a nested event loop in which the user goes
    // on working in the frame (the axis tool of Edit Axes). The editor is on
    // the call stack below the loop, so an editor left meanwhile is kept
    // until every such loop has returned; its Deactivate ends the loop.
    class NestedLoop {
    public:
        explicit NestedLoop(CGenericEditor& editor) : editor_(editor) { ++editor_.nestedLoops_; }
        ~NestedLoop() { --editor_.nestedLoops_; }
        NestedLoop(const NestedLoop&) = delete;
        NestedLoop& operator=(const NestedLoop&) = delete;

    private:
        CGenericEditor& editor_;
    };
    // Nonzero while a nested loop of the editor runs.
    int InNestedLoop() const { return nestedLoops_ > 0 ? 1 : 0; }
    // Nonzero once the editor was deactivated: work that comes back from a
    // nested loop then stops without touching what the deactivation freed.
    int WasLeft() const { return left_; }

private:
    EditorHost* host_ = nullptr;
    int nestedLoops_ = 0;
    int left_ = 0;
};
