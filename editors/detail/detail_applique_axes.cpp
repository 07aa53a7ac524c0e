// The brush axes of Applique moved as an object: a temporary child of the
// applique object carries them, picked alone while the user's picks are set
// aside, for the interactive transform tool (Edit Axes) or the
// Transformation dialog (Transform Axes).
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "editors/common/editor_host.h"
#include "editors/common/transform_command.h"
#include "editors/common/transform_tool_editor.h"
#include "editors/detail/detail_applique.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/applique_dlg.h"

#include <QTimer>

#include <cstring>
#include <new>

namespace {

// The axes object, or null (nothing changed) when memory runs out.
Object* make_axes_object(CDetailEditor& editor, Object* object, const FrameSize& axes)
{
    Object* tool = new_object();
    if (!tool)
        return nullptr;
    std::strncpy(tool->name, "AXES", NAME_SIZE - 1);
    frame_to_world(&tool->frame, &axes.frame, &object->frame);
    tool->size = axes.size;
    if (!ensure_object_cache(tool, editor.Hooks())) {
        free_object(tool, editor.Hooks());
        return nullptr;
    }
    tool->parent = object;
    list_add_tail(&object->children, &tool->node);
    // The object's cache holds the origin its children's glyphs lead to.
    update_axis_cache(object);
    return tool;
}

// Sets the editor's picks aside and picks the axes object alone.
void pick_alone(CDetailEditor& editor, Object* tool, List* aside, int* count)
{
    *count = editor.picked_count;
    while (Node* n = list_rem_head(&editor.picked_objects)) {
        pick_node_object(n)->flags &= uint16_t(~OBJ_PICKED);
        list_add_tail(aside, n);
    }
    list_add_tail(&editor.picked_objects, &tool->pick_node);
    tool->flags |= OBJ_PICKED;
    editor.picked_count = 1;
}

// Takes the axes object out of the picks and out of the object's children,
// gives the picks back and frees it; with `axes`, its frame (in the
// object's coordinates) and size go there first.
void drop_axes_object(CDetailEditor& editor, Object* object, Object* tool, List* aside, int count,
                      FrameSize* axes)
{
    if (axes) {
        frame_to_local(&axes->frame, &object->frame, &tool->frame);
        axes->size = tool->size;
    }
    while (Node* n = list_rem_head(&editor.picked_objects))
        pick_node_object(n)->flags &= uint16_t(~OBJ_PICKED);
    while (Node* n = list_rem_head(aside)) {
        list_add_tail(&editor.picked_objects, n);
        pick_node_object(n)->flags |= OBJ_PICKED;
    }
    editor.picked_count = count;
    list_remove(&tool->node);
    tool->parent = nullptr;
    free_object(tool, editor.Hooks());
    update_axis_cache(object);
}

// Leaves the wait: the axes object goes (with `redraw`, the views show the
// picks again), the edit request and the busy count are released and, when
// accepted, the axes stop following the wrap method. The dialog, when it
// is still there.
CAppliqueDlg* end_wait(CDetailEditor& editor, int accepted, bool redraw)
{
    AppliqueSession* session = editor.applique;
    if (!session)
        return nullptr;
    editor.applique = nullptr;
    CAppliqueDlg* dialog = session->dialog;
    if (session->picksSetAside) {
        if (redraw)
            editor.EraseDirtyRects();
        drop_axes_object(editor, session->object, session->axesObject, &session->setAside,
                         session->setAsideCount,
                         accepted && dialog ? &dialog->brush.axes : nullptr);
        if (redraw) {
            editor.RedrawAllObjects();
            editor.RestartSolidView();
        }
    }
    delete session;
    if (!dialog)
        return nullptr;
    dialog->editAxesRequest = false;
    if (accepted)
        dialog->brush.flags &= uint16_t(~APPLIQUE_AUTO_AXES);
    if (dialog->busy > 0)
        --dialog->busy;
    return dialog;
}

} // namespace

bool applique_begin_axes_edit(CDetailEditor& editor, CAppliqueDlg* dialog)
{
    auto* session = new (std::nothrow) AppliqueSession;
    if (!session) {
        report_message("Not enough memory");
        dialog->editAxesRequest = false;
        return false;
    }
    session->dialog = dialog;
    session->object = dialog->object;
    editor.applique = session;
    ++dialog->busy;
    Object* tool =
        session->object ? make_axes_object(editor, session->object, dialog->brush.axes) : nullptr;
    if (!tool) {
        report_message("Not enough memory");
        end_wait(editor, 0, true);
        return false;
    }
    session->axesObject = tool;
    pick_alone(editor, tool, &session->setAside, &session->setAsideCount);
    session->picksSetAside = true;
    editor.RedrawAllObjects();
    editor.RedrawViews(1);

    // Move first; the tool's keys turn and scale the axes too.
    TransformToolStart start;
    start.mode = 1;
    start.noDeformations = 1;
    start.axesOnly = 0;
    start.local = 1;
    start.groupMode = 0;
    start.askUndo = 0;
    if (!editor.BeginTransformTool(start) || !editor.transformTool) {
        end_wait(editor, 0, true);
        return false;
    }
    return true;
}

void applique_step(CDetailEditor& editor, int accepted)
{
    if (CAppliqueDlg* dialog = end_wait(editor, accepted, true))
        applique_run(editor, dialog);
}

void applique_post_step(CDetailEditor& editor, int accepted)
{
    if (!editor.applique)
        return;
    // The tool calls back from inside its own finish, before it is gone from
    // the editor; the dialog shows once that is over.
    std::weak_ptr<int> alive = editor.applique->token;
    CDetailEditor* target = &editor;
    QTimer::singleShot(0, [target, alive, accepted] {
        if (!alive.expired())
            applique_step(*target, accepted);
    });
}

void applique_abandon(CDetailEditor& editor)
{
    delete end_wait(editor, 0, false);
}

bool applique_transform_axes(CDetailEditor& editor, Object* object, FrameSize& axes)
{
    if (!object)
        return false;
    Object* tool = make_axes_object(editor, object, axes);
    if (!tool) {
        report_message("Not enough memory");
        return false;
    }
    List aside;
    list_new(&aside);
    int count = 0;
    pick_alone(editor, tool, &aside, &count);
    // The axes object is given to the command, so that no undo copy is
    // taken of a tree that holds it.
    CEditorTransformHost host(editor);
    const int moved = transform_objects(host, tool, [&editor](TransformParams* params) {
        return editor.Host() ? editor.Host()->RunTransformParams(params) : 0;
    });
    editor.EraseDirtyRects();
    drop_axes_object(editor, object, tool, &aside, count, moved ? &axes : nullptr);
    editor.RedrawAllObjects();
    editor.RestartSolidView();
    return moved != 0;
}
