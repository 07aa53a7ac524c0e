// The interactive axis tool of the attribute sheet's Edit Axes: a brush's or
// texture's axes become a temporary axis object, picked alone, that the user
// moves, turns and scales in the panes with the transform tool; when the tool
// ends, the object's frame and size go back into the axes and the object
// goes again.
#include "core/kernel/axis_frame.h"
#include "core/kernel/messages.h"
#include "core/model/object_cache.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/editor_host.h"
#include "platform/ui/idle.h"

#include <QEventLoop>

#include <cstring>
#include <vector>

namespace {

bool in_list(const List* list, const Object* object)
{
    for (Node* n = list->head; n->next; n = n->next)
        if (node_object(n) == object)
            return true;
    return false;
}

} // namespace

void C3DEditor::OnTransformToolFinished(int applied)
{
    if (!axisToolLoop_)
        return;
    axisToolApplied_ = applied != 0;
    axisToolLoop_->quit();
}

int C3DEditor::RunAxisTool(Object* owner, FrameSize& axes)
{
    if (!owner || transformTool || axisToolLoop_)
        return 0;
    Object* tool = new_object();
    if (!tool || !ensure_object_cache(tool, Hooks())) {
        free_object(tool, Hooks());
        error_no_memory();
        return 0;
    }
    std::strncpy(tool->name, "AXES", NAME_SIZE - 1);
    frame_to_world(&tool->frame, &axes.frame, &owner->frame);
    tool->size = axes.size;
    update_object_cache(tool, Hooks());

    // The tool object alone is picked while the tool runs.
    std::vector<Object*> picked;
    while (Node* n = list_rem_head(&picked_objects)) {
        Object* o = pick_node_object(n);
        o->flags &= ~OBJ_PICKED;
        picked.push_back(o);
    }
    list_add_tail(&objectList, &tool->node);
    list_add_tail(&picked_objects, &tool->pick_node);
    tool->flags |= OBJ_PICKED;
    picked_count = 1;
    drawing.editedAxes = tool;
    RedrawViews(1);

    // Move first, in the axes' own coordinates; the tool's keys turn and
    // scale them too, but an axis object has nothing to deform.
    TransformToolStart start;
    start.mode = 1;
    start.noDeformations = 1;
    start.axesOnly = 0;
    start.local = 1;
    start.groupMode = 0;
    start.askUndo = 0;
    bool applied = false;
    if (BeginTransformTool(start) && transformTool) {
        // The user may leave the editor while the tool runs: its
        // deactivation ends the tool unapplied, which ends the loop, and
        // frees the objects, the tool object and the owner among them.
        NestedLoop nested(*this);
        QEventLoop loop;
        axisToolLoop_ = &loop;
        axisToolApplied_ = false;
        // The program's idle rests in a nested loop, yet the user works in
        // the frame as with any tool: the loop brings the toolbars (Finish,
        // Cancel and the tool's switches) and the indicators up to date and
        // runs the editor's idle work itself.
        IdlePump idle([this](long count) {
            if (!axisToolLoop_ || WasLeft())
                return false;
            if (EditorHost* host = Host(); host && count == 0)
                host->OnIdleUpdateCmdUI();
            return OnIdle(count) != 0;
        });
        idle.start();
        loop.exec();
        idle.stop();
        axisToolLoop_ = nullptr;
        applied = axisToolApplied_;
        if (WasLeft()) {
            drawing.editedAxes = nullptr;
            return -1;
        }
    }
    // A tool still running (the loop ended for the program's end) stops.
    if (transformTool)
        FinishTransformTool();

    drawing.editedAxes = nullptr;
    if (in_list(&objectList, tool)) {
        if (applied) {
            frame_to_local(&axes.frame, &owner->frame, &tool->frame);
            axes.size = tool->size;
        }
        if (tool->pick_node.next) // still picked: unpicking clears the pick node
            list_remove(&tool->pick_node);
        list_remove(&tool->node);
        free_object(tool, Hooks());
    } else {
        applied = false;
    }
    while (Node* n = list_rem_head(&picked_objects))
        pick_node_object(n)->flags &= ~OBJ_PICKED;
    for (Object* o : picked) {
        list_add_tail(&picked_objects, &o->pick_node);
        o->flags |= OBJ_PICKED;
    }
    picked_count = int(picked.size());
    // The tool object is gone and the user's picks are back: the panes show
    // the objects as they now stand, and the solid view starts again.
    RedrawScene(1, 1);
    RedrawViews(1);
    // The sheet comes back in a modal loop of its own, where the program's
    // idle rests: the toolbars (Finish, Cancel and the tool's switches no
    // longer offered) and the indicators show now that the tool has ended.
    if (EditorHost* host = Host())
        host->OnIdleUpdateCmdUI();
    return applied ? 1 : 0;
}
