// The Detail editor's object commands: Object/New, Join and Merge of picked
// objects, Delete, the freeze commands and Constrain.
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "display/pane_projection.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/detail_elements.h"
#include "editors/detail/detail_objects.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "editors/detail/mesh/join.h"
#include "editors/spline/path/path_commands.h"
#include "platform/ui/command_ids.h"

namespace {

bool object_mode(int mode)
{
    return mode == PICK_GROUPS || mode == PICK_OBJECT;
}

} // namespace

int CDetailEditor::CheckStateLoss(uint16_t groups, int descendants, int allPicked)
{
    if (!state_loss_ahead(this, groups, descendants != 0, allPicked != 0))
        return 1;
    return ask_ok_cancel("State data will be lost.");
}

Vector CDetailEditor::ViewsCentre()
{
    return Host() ? Host()->ViewSetup().centre : Vector{0, 0, 0};
}

void CDetailEditor::AddStandardObject(int kind)
{
    Object* object =
        make_standard_object(kind, ViewsCentre(), spherePoints, groundPoints, groundSize);
    if (!object)
        return;
    if (!AskUndoMemory()) {
        FreeObject(object);
        return;
    }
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
    DrawObjectTree(object);
    RedrawViews(1);
    RestartSolidView();
}

void CDetailEditor::AddNewObject(Object* object, bool primitive)
{
    if (primitive)
        place_at_centre(object, ViewsCentre());
    if (!EnsureObjectCache(object)) {
        FreeObject(object);
        error_no_memory();
        return;
    }
    UpdateObjectCache(object);
    make_unique_name(object, &objectList, false);
    ClearHighlights();
    object->flags |= OBJ_HIGHLIGHTED;
    picks.highlighted = object;
    list_add_tail(&objectList, &object->node);
    DrawObjectTree(object);
    RedrawViews(1);
    RestartSolidView();
}

void CDetailEditor::OnNewPrimitive()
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

void CDetailEditor::OnNewDeformTool()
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

void CDetailEditor::JoinPickedObjects(int merge)
{
    if (!object_mode(pick_mode))
        return;
    if (!CheckStateLoss(0x06, 1, 1))
        return;
    StopSolidView();
    if (join_objects(this, &objectList, merge, Hooks()))
        RedrawScene(1, 1);
    RestartSolidView();
}

void CDetailEditor::OnDelete()
{
    if (transformTool)
        return;
    const bool objects = object_mode(pick_mode);
    if (!objects && !CheckStateLoss(0x06, 0, 0))
        return;
    if (pick_mode == PICK_EDIT_PATH) {
        if (path_delete_points(this))
            RedrawScene(1, 1);
        return;
    }
    if (!AskUndoMemory())
        return;
    if (objects) {
        StopSolidView();
        DeletePickedObjects();
        RedrawScene(1, 1);
        RestartSolidView();
        return;
    }
    ClearHighlights();
    FlushWireViews();
    DeleteElements();
    RestartSolidView();
}

void CDetailEditor::OnRelease()
{
    for (Node* n = picked_objects.head; n->next; n = n->next)
        release_freeze(pick_node_object(n), pick_mode == PICK_GROUPS);
}

void CDetailEditor::OnReleaseAll()
{
    release_all_freeze(&objectList);
}

void CDetailEditor::OnConstrain()
{
    constrain = !constrain;
}

uint16_t CDetailEditor::FreezeWord(const Object* object) const
{
    return freeze_word(object);
}

void CDetailEditor::RegisterObjectCommands()
{
    on_command(ID_OBJECT_LOAD, [this] { LoadObjects(false); });
    on_command(ID_DXF_LOAD, [this] { LoadObjects(true); });
    on_command(ID_OBJECT_SAVE, [this] { SaveObjects(false); });
    on_command(ID_DXF_SAVE, [this] { SaveObjects(true); });
    on_command(ID_NEW_AXIS, [this] { AddStandardObject(STANDARD_AXIS); });
    on_command(ID_NEW_SPHERE, [this] { AddStandardObject(STANDARD_SPHERE); });
    on_command(ID_NEW_GROUND, [this] { AddStandardObject(STANDARD_GROUND); });
    on_command(ID_NEW_OPEN_PATH, [this] { AddStandardObject(STANDARD_OPEN_PATH); });
    on_command(ID_NEW_CLOSED_PATH, [this] { AddStandardObject(STANDARD_CLOSED_PATH); });
    on_command(ID_NEW_PRIMITIVE, [this] { OnNewPrimitive(); });
    on_command(ID_NEW_DEFORM_TOOL, [this] { OnNewDeformTool(); });
    on_command(ID_EDIT_DELETE, [this] { OnDelete(); });
    on_command(ID_OBJECT_JOIN, [this] { JoinPickedObjects(0); });
    on_command(ID_OBJECT_MERGE, [this] { JoinPickedObjects(1); });
    on_command(ID_RELEASE, [this] { OnRelease(); });
    on_command(ID_RELEASE_ALL, [this] { OnReleaseAll(); });
    on_command(ID_CONSTRAIN, [this] { OnConstrain(); });
    on_command(ID_PICK_SHARP_EDGES, [this] { OnPickSharpEdges(); });
    on_command(ID_RANDOMIZE_FACE_COLORS, [this] { OnRandomizeFaceColors(); });
    on_command(ID_SNAP_TO_GRID, [this] { OnSnapToGrid(); });
    for (const EdgeBitsRow& row : edge_bits_table) {
        const EdgeBitsRow* r = &row;
        on_command(row.command, [this, r] { SetEdgeBits(r->and_mask, r->bits); });
    }
}
