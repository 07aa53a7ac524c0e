// The Detail editor's object commands: Object/New, Join and Merge of picked
// objects, Delete in every pick mode, Release and Release All.
#include "core/kernel/messages.h"
#include "core/model/object_names.h"
#include "core/model/state.h"
#include "display/pane_projection.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/detail_objects.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "geometry/mesh/join.h"
#include "geometry/mesh/mesh_edit.h"
#include "geometry/mesh/type_check.h"
#include "geometry/path/path_commands.h"
#include "platform/ui/command_ids.h"

namespace {

bool object_mode(int mode)
{
    return mode == PICK_GROUPS || mode == PICK_OBJECT;
}

} // namespace

Vector CDetailEditor::ViewsCentre()
{
    // Without a host the world origin is used.
    return Host() ? Host()->ViewSetup().centre : Vector{0, 0, 0};
}

void CDetailEditor::AddStandardObject(int kind)
{
    Object* object =
        make_standard_object(kind, ViewsCentre(), spherePoints, groundPoints, groundSize);
    if (!object)
        return;
    // The undo copy is taken after the object is made, so the new object is freed when the copy
    // fails.
    if (!AskUndoMemory()) {
        FreeObject(object);
        return;
    }
    // The object needs a display cache before it joins the list and is drawn.
    if (!EnsureObjectCache(object)) {
        FreeObject(object);
        error_no_memory();
        return;
    }
    // Paths keep their name "PATH" as made; the others get one unique in the list.
    if (kind != STANDARD_OPEN_PATH && kind != STANDARD_CLOSED_PATH)
        make_unique_name(object, &objectList, false);
    list_add_tail(&objectList, &object->node);
    CenterViewsOnObject(this, object, true);
    // A redraw draws the new, unpicked object under the picked ones.
    RedrawPicks();
    RestartSolidView();
}

// The caller has already taken the undo copy. When the cache cannot be made the object is freed
// here, so the caller must not use it afterwards.
void CDetailEditor::AddNewObject(Object* object, bool primitive)
{
    // Only primitives move to the views' centre; deform tools keep the position they were made
    // with.
    if (primitive)
        place_at_centre(object, ViewsCentre());
    if (!EnsureObjectCache(object)) {
        FreeObject(object);
        error_no_memory();
        return;
    }
    UpdateObjectCache(object);
    make_unique_name(object, &objectList, false);
    // The object highlighted before loses its colours: the scene is drawn
    // again then.
    const bool unhighlights = picks.highlighted != nullptr;
    ClearHighlights();
    // The new object becomes the single highlighted object.
    object->flags |= OBJ_HIGHLIGHTED;
    picks.highlighted = object;
    list_add_tail(&objectList, &object->node);
    // With no earlier highlight, drawing the new object's tree is enough.
    if (unhighlights)
        RedrawScene(1, 0);
    else
        DrawObjectTree(object);
    RedrawViews(1);
    RestartSolidView();
}

void CDetailEditor::NewPrimitive()
{
    Object* object = make_primitive(Host() ? Host()->Window() : nullptr);
    if (!object)
        return;
    if (!AskUndoMemory()) {
        FreeObject(object);
        return;
    }
    AddNewObject(object, true);
}

void CDetailEditor::NewDeformTool()
{
    Object* object = make_deform_tool(Host() ? Host()->Window() : nullptr);
    if (!object)
        return;
    if (!AskUndoMemory()) {
        FreeObject(object);
        return;
    }
    AddNewObject(object, false);
}

// merge is nonzero for Merge and zero for Join; both act only in the Groups and Object pick modes.
void CDetailEditor::JoinPickedObjects(int merge)
{
    if (!object_mode(pick_mode))
        return;
    MeshEditor types;
    types.pick_mode = pick_mode;
    types.picked = &picked_objects;
    // The object types are checked first, then the loss of Shape and Face Colors state data is
    // confirmed, all before the solid view stops.
    if (!check_object_types(&types) || !CheckStateLoss(STATE_SHAPE | STATE_FACE_COLORS, 1, 1))
        return;
    StopSolidView();
    if (join_objects(this, &objectList, merge, Hooks()))
        RedrawScene(1, 1);
    // The solid view restarts even when the join fails.
    RestartSolidView();
}

void CDetailEditor::OnDelete()
{
    // Delete does nothing while the transform tool runs.
    if (transformTool)
        return;
    const bool objects = object_mode(pick_mode);
    // Deleting elements can drop Shape and Face Colors state data, so that loss is confirmed
    // first; deleting objects skips the question.
    if (!objects && !CheckStateLoss(STATE_SHAPE | STATE_FACE_COLORS, 0, 0))
        return;
    if (pick_mode == PICK_EDIT_PATH) {
        // The knot routine takes the undo copy itself.
        if (path_delete_points(this)) {
            UpdateObjectCache(current_object);
            RedrawScene(1, 1);
            RestartSolidView();
        }
        return;
    }
    if (!AskUndoMemory())
        return;
    DiscardEdgeLine();
    if (objects) {
        DeletePickedObjects();
        StopSolidView();
        RedrawScene(1, 1);
        RestartSolidView();
        return;
    }
    // Highlights are cleared and the wire views flushed before DeleteElements erases the elements
    // from the panes.
    ClearHighlights();
    FlushWireViews();
    DeleteElements();
    RestartSolidView();
}

void CDetailEditor::OnNewObject()
{
    switch (RunningCommand()) {
    case ID_NEW_AXIS:
        AddStandardObject(STANDARD_AXIS);
        break;
    case ID_NEW_SPHERE:
        AddStandardObject(STANDARD_SPHERE);
        break;
    case ID_NEW_GROUND:
        AddStandardObject(STANDARD_GROUND);
        break;
    case ID_NEW_OPEN_PATH:
        AddStandardObject(STANDARD_OPEN_PATH);
        break;
    case ID_NEW_CLOSED_PATH:
        AddStandardObject(STANDARD_CLOSED_PATH);
        break;
    case ID_NEW_PRIMITIVE:
        NewPrimitive();
        break;
    case ID_NEW_DEFORM_TOOL:
        NewDeformTool();
        break;
    default:
        break;
    }
}

void CDetailEditor::OnJoin()
{
    // In Points mode Join joins points; otherwise the running command tells Merge from Join.
    if (pick_mode == PICK_POINTS)
        OnJoinPoints();
    else
        JoinPickedObjects(RunningCommand() == ID_OBJECT_MERGE);
}

void CDetailEditor::OnRelease()
{
    // The node that has no next ends the loop; in Groups mode each picked object's descendants are
    // released too.
    for (Node* n = picked_objects.head; n->next; n = n->next)
        release_freeze(pick_node_object(n), pick_mode == PICK_GROUPS);
}

void CDetailEditor::OnReleaseAll()
{
    // Release All covers the whole object list, not only the picked objects.
    release_all_freeze(&objectList);
}

uint16_t CDetailEditor::FreezeWord(const Object* object) const
{
    // The freeze word is kept in the object's joint_count field.
    return freeze_word(object);
}
