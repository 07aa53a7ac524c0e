/*
 * Edits the object hierarchy for the picked objects. Grouping hangs the later picks under the
 * first pick, or chains them one under another; ungrouping lifts direct children to the top level.
 * Unhooking puts a plain axis object in each picked object's place, moves the object's Grouping
 * state blocks onto that axis and detaches the object. Hooking puts a free object in a bare axis's
 * place, takes over the axis's blocks and frame, then frees the axis. Each edit marks the blob
 * spheres it touches as pending and clears the caller's meshes-current flag.
 */
#include "editors/common/grouping.h"

#include "geometry/mesh/blob_field.h"

#include "core/kernel/messages.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "core/model/pick_modes.h"
#include "core/model/state.h"
#include "editors/common/clipboard.h"
#include "editors/common/grouping_blocks.h"
#include "editors/common/transform.h"
#include "editors/common/transform_objects.h"

#include <cstring>
#include <vector>

namespace {

bool is_blob(const Object* o)
{
    return o && object_shape(o) == SHAPE_SPHERE && o->blob;
}

// Non-blob objects are left untouched. A null meshes_current is allowed and simply not written.
void mark_blob(Object* o, int* meshes_current)
{
    if (!is_blob(o))
        return;
    o->state_flags |= STATE_FLAG_BLOB_PENDING;
    if (meshes_current)
        *meshes_current = 0;
}

std::vector<Object*> picked_list(const CPathEditContext* editor)
{
    std::vector<Object*> out;
    // The walk stops at the node whose next is null, so that node is never taken as an object; the
    // order is pick order.
    for (Node* n = editor->picked_objects.head; n && n->next; n = n->next)
        out.push_back(pick_node_object(n));
    return out;
}

// The parent-origin entry of the object's cache follows its parent.
void refresh_parent_entry(Object* o)
{
    if (!o->cache)
        return;
    // A parent's origin is copied in; a top-level object has its entry marked stale instead.
    if (o->parent)
        set_point(&o->cache->entries[CACHE_PARENT_ORIGIN], &o->parent->frame.origin);
    else
        cache_point_set_stale(&o->cache->entries[CACHE_PARENT_ORIGIN]);
}

State* state_at(Node* n)
{
    // Each node of a states list is taken to be the State itself.
    return reinterpret_cast<State*>(n);
}

} // namespace

int group_picked(CPathEditContext* editor, List* top, int cascade, int* meshes_current,
                 const ObjectEditorHooks* hooks)
{
    (void)top;
    const std::vector<Object*> picked = picked_list(editor);
    // Only the later picks must be top-level; the first may already have a parent. This check runs
    // before the count check, so a single pick with a parent passes silently to return 0.
    for (size_t i = 1; i < picked.size(); ++i) {
        if (picked[i]->parent) {
            error_message("Object already grouped");
            return 0;
        }
    }
    if (picked.size() < 2)
        return 0;
    Object* first = picked[0];
    Object* parent = first;
    for (size_t i = 1; i < picked.size(); ++i) {
        Object* o = picked[i];
        // Only the first pick stays in the pick list. In PICK_GROUPS mode the picked flag stays
        // set on the others.
        list_remove(&o->pick_node);
        --editor->picked_count;
        if (editor->pick_mode != PICK_GROUPS)
            o->flags &= ~OBJ_PICKED;
        list_remove(&o->node);
        list_add_tail(&parent->children, &o->node);
        o->parent = parent;
        refresh_parent_entry(o);
        // Runs after the parent link is set, so the rebase sees the new parent.
        rebase_blocks_to_parent(o, parent);
        mark_blob(o, meshes_current);
        if (o->cache)
            update_object_cache(o, hooks);
        // With picks A, B, C and cascade off, B and C both go under A; with cascade on, B goes
        // under A and C under B.
        if (cascade)
            parent = o;
    }
    mark_blob(first, meshes_current);
    // Every object of the new hierarchy takes part in a blob: those without
    // blob attributes get the defaults and the root's density. A failure has
    // told the user; the group stands.
    set_blob_defaults(first);
    return 1;
}

int ungroup_picked(CPathEditContext* editor, List* top, int* meshes_current,
                   const ObjectEditorHooks* hooks)
{
    // Taken before any child moves, so every freed child is inserted relative to the same node; an
    // empty top list gives null.
    Object* last = list_is_empty(top) ? nullptr : node_object(top->tailpred);
    int freed = 0;
    for (Object* p : picked_list(editor)) {
        mark_blob(p, meshes_current);
        // Only direct children are lifted; grandchildren stay under them.
        while (Node* n = list_rem_head(&p->children)) {
            Object* child = node_object(n);
            mark_blob(child, meshes_current);
            list_insert(top, &child->node, last ? &last->node : nullptr);
            child->parent = nullptr;
            reset_blocks(child, editor->pick_mode != PICK_GROUPS);
            // In group mode each freed child joins the pick list next to its former parent and
            // counts as picked.
            if (editor->pick_mode == PICK_GROUPS) {
                child->flags |= OBJ_PICKED;
                list_insert(&editor->picked_objects, &child->pick_node, &p->pick_node);
                ++editor->picked_count;
            }
            refresh_parent_entry(child);
            if (child->cache)
                update_object_cache(child, hooks);
            ++freed;
        }
    }
    // The number of children freed, 0 when no picked object had any.
    return freed;
}

int unhook_picked(CPathEditContext* editor, List* top, const ObjectEditorHooks* hooks)
{
    const std::vector<Object*> picked = picked_list(editor);
    // Everything is made first so that a shortage changes nothing.
    std::vector<Object*> axes;
    bool ok = true;
    for (Object* p : picked) {
        Object* a = new_object();
        if (!a) {
            ok = false;
            break;
        }
        // The axis is recorded before its cache is tried, so a cache failure still frees it below.
        axes.push_back(a);
        if (!ensure_object_cache(a, hooks)) {
            ok = false;
            break;
        }
        // One Grouping state of the same name is made on the axis for each of P's states that has
        // a Grouping block.
        for (Node* n = p->states.head; n && n->next; n = n->next) {
            State* s = state_at(n);
            if (!grouping_block(p, s->name))
                continue;
            State* made = new_state(s->name, STATE_GROUPING);
            if (!made) {
                ok = false;
                break;
            }
            list_add_tail(&a->states, &made->node);
        }
        if (!ok)
            break;
    }
    if (!ok) {
        for (Object* a : axes)
            free_object(a, hooks);
        error_no_memory();
        return 0;
    }
    for (size_t i = 0; i < picked.size(); ++i) {
        Object* p = picked[i];
        // Both lists are built in the same order, and ok means every axis exists, so index i pairs
        // them.
        Object* a = axes[i];
        // The children stay with P. P's blocks go to the axis below, so its
        // descendants' blocks are re-expressed into P's own frame: a state
        // still puts them where they were relative to P.
        for (Node* n = p->states.head; n && n->next; n = n->next) {
            State* s = state_at(n);
            if (StateBlock* b = grouping_block(p, s->name)) {
                AxisFrame identity{};
                identity.axes.X.x = identity.axes.Y.y = identity.axes.Z.z = 1.0f;
                rebase_descendant_blocks(p, s->name, grouping_frame(b), identity);
            }
        }
        // The axis keeps P's type bits except the shape, which becomes plain, and it copies P's
        // frame, size and name; the name is then made unique among the top-level objects.
        a->type = static_cast<uint16_t>((p->type & ~TYPE_SHAPE_MASK) | SHAPE_PLAIN);
        a->reserved_id = p->reserved_id;
        a->frame = p->frame;
        a->size = p->size;
        std::memcpy(a->name, p->name, NAME_SIZE);
        make_unique_name(a, top, false);
        // The axis sits next to P in P's old list under P's parent; a P that had a parent moves to
        // the top level, and its children stay with it.
        List* home = p->parent ? &p->parent->children : top;
        list_insert(home, &a->node, &p->node);
        a->parent = p->parent;
        if (p->parent) {
            list_remove(&p->node);
            p->parent = nullptr;
            list_add_tail(top, &p->node);
            refresh_parent_entry(p);
        }
        // P's Grouping blocks move to the axis's new states.
        for (Node* n = p->states.head; n && n->next; n = n->next) {
            State* s = state_at(n);
            StateBlock* b = grouping_block(p, s->name);
            State* target = find_state(a, s->name);
            if (!b || !target)
                continue;
            list_remove(&b->node);
            insert_state_block(target, b);
            // Once its block has moved, P's state is no longer marked as grouping.
            s->flags &= ~STATE_GROUPING;
        }
        update_object_cache(a, hooks);
    }
    return 1;
}

int hook_picked(CPathEditContext* editor, List* top, int* meshes_current,
                const ObjectEditorHooks* hooks)
{
    const std::vector<Object*> picked = picked_list(editor);
    // Exactly two picks: a plain first with no points, edges, faces or knots, and a distinct
    // top-level second.
    if (picked.size() != 2 || object_shape(picked[0]) != SHAPE_PLAIN || picked[0]->point_count ||
        picked[0]->edge_count || picked[0]->face_count || picked[0]->knot_count ||
        picked[1]->parent || picked[1] == picked[0]) {
        error_message("Pick a hook axis 1st, then a \"free\" object");
        return 0;
    }
    Object* h = picked[0];
    Object* f = picked[1];
    if (!list_is_empty(&f->children) && editor->pick_mode != PICK_GROUPS) {
        error_message("Use Pick Group mode when 2nd object has children");
        return 0;
    }
    // The axis is freed below: children of its own would go with it.
    if (!list_is_empty(&h->children)) {
        error_message("Hook axis has children");
        return 0;
    }
    // F takes over H's Grouping blocks (H's whole state when F has none of
    // that name); F's descendants move with the new block.
    for (Node* n = h->states.head; n && n->next;) {
        // Saved first because the state may move from H's list to F's below.
        Node* next = n->next;
        State* s = state_at(n);
        StateBlock* g = grouping_block(h, s->name);
        if (g) {
            // Without a block of F's own, the descendants are rebased from F's frame in its
            // parent. When F has its own block, that block's frame is used and the block is freed
            // before H's takes its place.
            AxisFrame old_frame = frame_in_parent(f);
            State* fs = find_state(f, s->name);
            if (fs) {
                if (StateBlock* fb = grouping_block(f, s->name)) {
                    old_frame = grouping_frame(fb);
                    list_remove(&fb->node);
                    free_state_block(fb);
                }
                list_remove(&g->node);
                insert_state_block(fs, g);
                fs->flags |= STATE_GROUPING;
            } else {
                list_remove(&s->node);
                list_add_tail(&f->states, &s->node);
            }
            rebase_descendant_blocks(f, s->name, old_frame, grouping_frame(g));
        }
        n = next;
    }
    // F onto H's frame keeping F's size.
    Transform tf;
    transform_from_frames(&tf, &f->frame, &h->frame);
    transform_object(&tf, f, hooks);
    // F is transformed above; this walk starts at F's first descendant and gives each the same
    // transform.
    for (Object* c = next_in_subtree(f, f); c; c = next_in_subtree(c, f))
        transform_object(&tf, c, hooks);
    // F takes H's place.
    list_remove(&f->node);
    List* home = h->parent ? &h->parent->children : top;
    // F goes next to H, under H's parent, before H leaves its list.
    list_insert(home, &f->node, &h->node);
    f->parent = h->parent;
    refresh_parent_entry(f);
    // The new parent may be a blob whose mesh now changes; a null parent is ignored.
    mark_blob(f->parent, meshes_current);
    list_remove(&h->node);
    list_remove(&h->pick_node);
    // H leaves the pick list and count before it is freed.
    --editor->picked_count;
    h->parent = nullptr;
    free_object(h, hooks);
    return 1;
}
