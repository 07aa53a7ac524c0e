// The one current editor and the switch between editors with the settings
// its editors share, and the order of the application's idle work. Plain
// code over the editor interface and EditorHost, so that it is tested with
// fake editors, a fake host and no window.
#pragma once

#include "editors/common/view_settings.h"

#include <functional>
#include <vector>

class CGenericEditor;
class CRenderOutputQueue;
class EditorHost;
struct EditorClass;

class CEditorSwitch {
public:
    CEditorSwitch() = default;
    // An editor still current is deleted without being deactivated: its
    // frame is gone or going.
    ~CEditorSwitch();
    CEditorSwitch(const CEditorSwitch&) = delete;
    CEditorSwitch& operator=(const CEditorSwitch&) = delete;

    // The current editor, or null.
    CGenericEditor* Current() const { return current_; }
    // What every new editor starts from and the view settings the last one
    // left; each new editor is given them before its activation.
    EditorSettings& Settings() { return settings_; }

    // Makes an editor of the class current in the host's frame (null class:
    // no editor). The current editor is asked first whether it may be left
    // (CanLeave; 0: nothing changes, returns 0). The new editor is created
    // and activated with the host before the old one is given up: when
    // creation or activation fails (or there is no host), the old editor
    // stays current (it is activated again, so that its menu and panes come
    // back) and the result is 0. On success the old editor is deactivated
    // and deleted, once its nested loops have returned; returns 1. Before
    // the first editor of the program, destroyPlainView removes the frame's
    // plain view so that the editor's panes take its place.
    int Switch(const EditorClass* editorClass, EditorHost* host,
               const std::function<void()>& destroyPlainView);

    // Whether the current editor may be left (1 without one). An editor
    // is never left while a mouse drag runs: the drag's loop holds it on
    // the call stack and ends by itself.
    int CanLeave();
    // The frame is closing: the current editor is deactivated and deleted
    // (once its nested loops have returned).
    void Leave();
    // Deletes the current editor without deactivating it.
    void Discard();

    // Deletes the editors that were left while one of their nested loops
    // ran, once those loops have returned. Called at idle.
    void DeleteLeftEditors();

private:
    // Deletes a deactivated editor now, or once its nested loops return.
    void Retire(CGenericEditor* editor);

    CGenericEditor* current_ = nullptr;
    EditorSettings settings_;
    std::vector<CGenericEditor*> left_;
};

// The application's idle pass with the idle count: the framework's own idle
// work, the current editor's idle step, once per editor its deferred first
// action, then one render-output step. The first that asks for more idle
// time ends the pass; returns nonzero while more idle time is wanted.
int app_idle_step(long count, const std::function<bool(long)>& framework_idle,
                  CGenericEditor* editor, CRenderOutputQueue& outputs);
