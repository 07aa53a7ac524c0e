#include "editors/common/clipboard.h"

#include "core/model/object_cache.h"
#include "core/model/object_copy.h"
#include "core/model/pick_modes.h"
#include "editors/common/grouping_blocks.h"

namespace {

bool is_blob(const Object* o)
{
    return o && object_shape(o) == SHAPE_SPHERE && o->blob;
}

// The list that holds object: its parent's children or the top list.
List* home_list(Object* object, List* top)
{
    return object->parent ? &object->parent->children : top;
}

// Moves the children of object into its place (each directly after it, so
// they end in reverse order) under its parent.
void lift_children(Object* object, List* top, bool rebase_blocks)
{
    List* home = home_list(object, top);
    while (Node* n = list_rem_head(&object->children)) {
        Object* child = node_object(n);
        list_insert(home, &child->node, &object->node);
        if (rebase_blocks)
            lift_blocks_over_parent(child, object);
        child->parent = object->parent;
        if (child->cache)
            child->flags |= OBJ_CACHE_STALE;
        child->flags |= OBJ_CHILD_OF_DELETED;
    }
}

} // namespace

void mark_blob_parent(Object* parent, int* meshes_current)
{
    if (!is_blob(parent))
        return;
    parent->state_flags |= STATE_FLAG_BLOB_PENDING;
    if (meshes_current)
        *meshes_current = 0;
}

void detach_object(Object* object, List* top, int pick_mode)
{
    if (pick_mode != PICK_GROUPS)
        lift_children(object, top, true);
    list_remove(&object->node);
    object->parent = nullptr;
}

int delete_picked_objects(CPathEditContext* editor, List* top, int* meshes_current,
                          const ObjectEditorHooks* hooks)
{
    List gone;
    list_new(&gone);
    int count = 0;
    while (Node* n = list_rem_head(&editor->picked_objects)) {
        Object* object = pick_node_object(n);
        --editor->picked_count;
        mark_blob_parent(object->parent, meshes_current);
        detach_object(object, top, editor->pick_mode);
        list_add_tail(&gone, &object->node);
        ++count;
    }
    // Picked descendants of a deleted group left the pick list above, so
    // nothing freed here is still linked there.
    free_object_list(&gone, hooks);
    return count;
}

void cut_picked_objects(CPathEditContext* editor, List* top, List* clipboard, int* meshes_current,
                        const ObjectEditorHooks* hooks)
{
    while (Node* n = list_rem_head(&editor->picked_objects)) {
        Object* object = pick_node_object(n);
        --editor->picked_count;
        mark_blob_parent(object->parent, meshes_current);
        if (editor->pick_mode != PICK_GROUPS)
            lift_children(object, top, true);
        list_remove(&object->node);
        object->parent = nullptr;
        // What goes to the clipboard (in Groups mode the object's whole
        // subtree) leaves the views: its display caches and the solid
        // view's records of it go back now, while the view still holds
        // them.
        for (Object* o = object; o; o = next_in_subtree(o, object)) {
            free_object_cache(o);
            drop_shade_data(o, hooks);
        }
        list_add_tail(clipboard, &object->node);
    }
    for (Object* o = first_object(clipboard); o; o = next_object(o, clipboard))
        o->flags &= ~(OBJ_PICKED | OBJ_DRAG_OVERLAY);
}

int copy_picked_objects(const CPathEditContext* editor, List* clipboard)
{
    List copies;
    list_new(&copies);
    for (Node* n = editor->picked_objects.head; n && n->next; n = n->next) {
        Object* copy = copy_object(pick_node_object(n));
        if (!copy) {
            free_object_list(&copies, nullptr);
            return 0;
        }
        if (editor->pick_mode != PICK_GROUPS)
            free_object_list(&copy->children, nullptr);
        copy->parent = nullptr;
        list_add_tail(&copies, &copy->node);
    }
    list_append_all(clipboard, &copies);
    return 1;
}

int paste_objects(const List* clipboard, List* target, const ObjectEditorHooks* hooks)
{
    List copies;
    list_new(&copies);
    if (!copy_object_list(nullptr, &copies, clipboard, hooks))
        return 0;
    for (Object* o = first_object(&copies); o; o = next_object(o, &copies)) {
        if (!ensure_object_cache(o, hooks)) {
            free_object_list(&copies, hooks);
            return 0;
        }
    }
    clear_pick_flags(&copies);
    list_append_all(target, &copies);
    return 1;
}
