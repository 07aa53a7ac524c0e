// Switching the one current editor, and the order of the application's
// idle work. Plain routines over the editor interface, so that they are
// tested with fake editors and no window.
#pragma once

#include <functional>

class CGenericEditor;
class CRenderOutputQueue;
struct EditorClass;

// Makes an editor of the class current (null: no editor). The current
// editor is asked first whether it may be left (0: nothing changes, returns
// 0). The new editor is created and activated before the old one is given
// up: when creation or activation fails, the old editor stays current (it
// is activated again, so that its menu and panes come back) and the result
// is 0. On success the old editor is deactivated and deleted; returns 1.
// Before the first editor of the program, destroy_plain_view removes the
// frame's plain view so that the editor's panes take its place.
int switch_editor(const EditorClass* editor_class, const std::function<void()>& destroy_plain_view);

// The application's idle pass with the idle count: the framework's own idle
// work, the current editor's idle step, once per editor its deferred first
// action, then one render-output step. The first that asks for more idle
// time ends the pass; returns nonzero while more idle time is wanted.
int app_idle_step(long count, const std::function<bool(long)>& framework_idle,
                  CGenericEditor* editor, CRenderOutputQueue& outputs);
