#include "app/shell/editor_switch.h"

#include "app/shell/render_output_queue.h"
#include "editors/common/generic_editor.h"

int switch_editor(const EditorClass* editor_class, const std::function<void()>& destroy_plain_view)
{
    CGenericEditor* old = current_editor();
    if (old && !old->CanClose())
        return 0;
    if (!old && destroy_plain_view)
        destroy_plain_view();

    if (!editor_class) {
        if (old) {
            old->Deactivate();
            set_current_editor(nullptr);
            delete old;
        }
        return 1;
    }

    CGenericEditor* editor = editor_class->create ? editor_class->create() : nullptr;
    if (!editor)
        return 0;
    set_current_editor(editor);
    if (!editor->Activate()) {
        // Never deactivated: it never became live.
        set_current_editor(old);
        delete editor;
        if (old)
            old->Activate();
        return 0;
    }
    if (old) {
        // The frame now shows the new editor, so the old one's deactivation
        // leaves the frame's panes and menu alone.
        old->Deactivate();
        delete old;
    }
    return 1;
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
            editor->pendingFirstIdle = 0;
            if (editor->OnFirstIdle())
                return 1;
        }
    }
    return outputs.StepRenderOutputs();
}
