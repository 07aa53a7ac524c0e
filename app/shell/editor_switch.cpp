/*
 * Keeps the single current editor and carries out switching to another. A new editor is created
 * and activated before the old one is given up, so a failure can bring the old one back. A
 * deactivated editor that is still inside a nested loop is parked in left_, and DeleteLeftEditors
 * frees it once that loop has returned. app_idle_step fixes the order of idle work.
 */
#include "app/shell/editor_switch.h"

#include "app/shell/render_output_queue.h"
#include "editors/common/generic_editor.h"
#include "platform/ui/tracking.h"

#include <algorithm>

CEditorSwitch::~CEditorSwitch()
{
    // Every parked editor is deleted at destruction, whether or not its loop has returned.
    Discard();
    for (CGenericEditor* editor : left_)
        delete editor;
}

int CEditorSwitch::Switch(const EditorClass* editorClass, EditorHost* host,
                          const std::function<void()>& destroyPlainView)
{
    // Editors parked earlier are freed first, if their loops have returned.
    DeleteLeftEditors();
    CGenericEditor* old = current_;
    if (old && !CanLeave())
        return 0;
    if (!old && destroyPlainView)
        destroyPlainView();

    if (!editorClass) {
        if (old) {
            old->Deactivate();
            current_ = nullptr;
            Retire(old);
        }
        return 1;
    }

    // With no host, or a class without a create function, nothing is created and the old editor is
    // left untouched.
    CGenericEditor* editor = host && editorClass->create ? editorClass->create() : nullptr;
    if (!editor)
        return 0;
    editor->StartFrom(settings_);
    current_ = editor;
    if (!editor->Activate(*host)) {
        // Never deactivated: it never became live.
        current_ = old;
        delete editor;
        if (old)
            old->Activate(*host);
        return 0;
    }
    if (old) {
        // The frame now shows the new editor, so the old one's deactivation
        // leaves the frame's toolbars, panes and menu alone.
        old->Deactivate();
        Retire(old);
    }
    return 1;
}

int CEditorSwitch::CanLeave()
{
    // Leaving is refused only when an editor is current and either a mouse capture is active or
    // the editor refuses to close.
    return current_ && (capture_widget() || !current_->CanClose()) ? 0 : 1;
}

void CEditorSwitch::Leave()
{
    if (CGenericEditor* editor = current_) {
        editor->Deactivate();
        current_ = nullptr;
        Retire(editor);
    }
}

void CEditorSwitch::Retire(CGenericEditor* editor)
{
    if (editor->InNestedLoop())
        left_.push_back(editor);
    else
        delete editor;
}

void CEditorSwitch::DeleteLeftEditors()
{
    std::vector<CGenericEditor*> ready;
    // Ready editors are collected first and deleted only after erase_if has finished with the
    // vector.
    std::erase_if(left_, [&ready](CGenericEditor* editor) {
        if (editor->InNestedLoop())
            return false;
        ready.push_back(editor);
        return true;
    });
    for (CGenericEditor* editor : ready)
        delete editor;
}

void CEditorSwitch::Discard()
{
    CGenericEditor* editor = current_;
    current_ = nullptr;
    delete editor;
}

int app_idle_step(long count, const std::function<bool(long)>& framework_idle,
                  CGenericEditor* editor, CRenderOutputQueue& outputs)
{
    if (framework_idle && framework_idle(count))
        return 1;
    if (editor) {
        if (editor->OnIdle(count))
            return 1;
        if (editor->pendingFirstIdle) {
            // The flag is cleared before the call, so the first action runs once even if the call
            // re-enters idle.
            editor->pendingFirstIdle = 0;
            if (editor->OnFirstIdle())
                return 1;
        }
    }
    return outputs.StepRenderOutputs();
}
