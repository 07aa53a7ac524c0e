// The editor's Undo, clipboard, delete and grouping commands: undo first,
// then the headless routine, then the redraw.
#include "core/kernel/messages.h"
#include "core/model/object_names.h"
#include "editors/common/c3d_editor.h"
#include "editors/common/clipboard.h"
#include "editors/common/grouping.h"
#include "editors/common/pick_ops.h"
#include "platform/ui/command_ids.h"

// Gathers the fields the edit commands depend on into one value; clipboardEmpty tests this
// editor's own clipboard list.
EditCommandState C3DEditor::EditState() const
{
    EditCommandState s;
    s.pickMode = pick_mode;
    s.pickedCount = picked_count;
    s.toolRunning = transformTool != nullptr;
    s.clipboardEmpty = list_is_empty(&clipboardList);
    s.undoAvailable = undo.available;
    return s;
}

void C3DEditor::DeletePickedObjects()
{
    // Highlights are cleared and the dirty rectangles erased before any object is detached or
    // freed, while the objects they refer to still exist.
    ClearHighlights();
    EraseDirtyRects();
    delete_picked_objects(this, &objectList, &blobsDirty, &hooks_);
    // delete_picked_objects marks each child it lifted into a deleted object's place with
    // OBJ_CHILD_OF_DELETED; this walk clears that mark and rebuilds the child's display cache.
    for (Object* o = first_object(&objectList); o; o = next_object(o, &objectList)) {
        if (o->flags & OBJ_CHILD_OF_DELETED) {
            o->flags &= ~OBJ_CHILD_OF_DELETED;
            UpdateObjectCache(o);
        }
    }
}

void C3DEditor::CutPickedObjects()
{
    ClearHighlights();
    EraseDirtyRects();
    cut_picked_objects(this, &objectList, &clipboardList, &blobsDirty, &hooks_);
    for (Object* o = first_object(&objectList); o; o = next_object(o, &objectList)) {
        if (o->flags & OBJ_CHILD_OF_DELETED) {
            o->flags &= ~OBJ_CHILD_OF_DELETED;
            UpdateObjectCache(o);
        }
    }
}

int C3DEditor::CopyPickedObjects()
{
    // OnEditCommand frees the clipboard before calling this, so a Copy that runs out of memory
    // leaves the clipboard empty.
    if (copy_picked_objects(this, &clipboardList))
        return 1;
    error_no_memory();
    return 0;
}

int C3DEditor::PasteObjects(List* target)
{
    if (paste_objects(&clipboardList, target, &hooks_))
        return 1;
    error_no_memory();
    return 0;
}

void C3DEditor::OnEditCommand(unsigned id)
{
    // While a transform tool runs, every command here is ignored, Undo included.
    if (transformTool)
        return;
    // The grouping commands move and free objects: no highlight may point
    // at one afterwards.
    if (id == ID_GROUP || id == ID_CASCADE_GROUP || id == ID_UNGROUP || id == ID_UNHOOK ||
        id == ID_HOOK)
        ClearHighlights();
    switch (id) {
    // Undo and Copy return before the closing redraw; Copy changes no scene object.
    case ID_EDIT_UNDO:
        Undo();
        return;
    case ID_EDIT_COPY:
        free_object_list(&clipboardList, &hooks_);
        CopyPickedObjects();
        return;
    case ID_EDIT_CUT:
        // Each command that changes the scene first calls AskUndoMemory; when it returns 0,
        // nothing changes and no redraw happens.
        if (!AskUndoMemory())
            return;
        free_object_list(&clipboardList, &hooks_);
        CutPickedObjects();
        break;
    case ID_EDIT_DELETE:
        if (!AskUndoMemory())
            return;
        DeletePickedObjects();
        break;
    case ID_EDIT_PASTE: {
        if (!AskUndoMemory())
            return;
        // Pasted copies land in a local list first, so the first of them can be taken before
        // merge_objects moves them into objectList.
        List pasted;
        list_new(&pasted);
        // On failure the memory error has already been shown, and the function returns without a
        // redraw.
        if (!PasteObjects(&pasted))
            return;
        Object* first = list_is_empty(&pasted) ? nullptr : node_object(pasted.head);
        merge_objects(&pasted, &objectList, &objectList, false);
        // The views may move to the first pasted object when they do not
        // show it.
        if (first)
            CenterViewsOnObject(this, first, true);
        break;
    }
    case ID_GROUP:
    case ID_CASCADE_GROUP:
        if (!AskUndoMemory())
            return;
        group_picked(this, &objectList, id == ID_CASCADE_GROUP, &blobsDirty, &hooks_);
        break;
    case ID_UNGROUP:
        if (!AskUndoMemory())
            return;
        ungroup_picked(this, &objectList, &blobsDirty, &hooks_);
        break;
    case ID_UNHOOK:
        if (!AskUndoMemory())
            return;
        unhook_picked(this, &objectList, &hooks_);
        break;
    case ID_HOOK:
        if (!AskUndoMemory())
            return;
        hook_picked(this, &objectList, &blobsDirty, &hooks_);
        break;
    default:
        return;
    }
    // The solid view is stopped around the full scene redraw and restarted after it.
    StopSolidView();
    RedrawScene(1, 1);
    RestartSolidView();
}
