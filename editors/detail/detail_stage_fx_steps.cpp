// The windowless steps of Functions/Apply Stage F/X (detail_stage_fx.h).
#include "core/kernel/memory.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "core/model/object_cache.h"
#include "core/model/object_copy.h"
#include "core/model/pick_modes.h"
#include "editors/common/transform_objects.h"
#include "editors/detail/detail_stage_fx.h"
#include "render/modules/fx_host.h"

#include <cstring>
#include <string>
#include <vector>

// Both bars must exist and carry a name; a null bar or a missing name on either side gives false,
// and the module's defaults are offered instead.
bool fx_settings_reusable(const Bar* remembered, const Bar* fresh)
{
    return remembered && fresh && remembered->size == fresh->size && remembered->name &&
           fresh->name && std::strcmp(remembered->name, fresh->name) == 0;
}

Bar* fx_offered_settings(const FxModule& module, const char* path, const Bar* remembered,
                         int lastFrame, int* frame)
{
    // The fresh entry always offers the range 1 to 100 and frame FX_DEFAULT_FRAME; only a reusable
    // remembered bar replaces these with its own values.
    Bar* fresh = fx_new_data_block(module, path);
    if (!fresh)
        return nullptr;
    fresh->start = 1;
    fresh->end = 100;
    *frame = FX_DEFAULT_FRAME;
    if (fx_settings_reusable(remembered, fresh)) {
        // Copies field_count 32-bit fields, so a module with 6 fields copies 24 bytes over the
        // fresh defaults.
        std::memcpy(fx_fields(fresh), fx_fields(const_cast<Bar*>(remembered)),
                    4u * module.field_count);
        fresh->type = remembered->type;
        fresh->start = remembered->start;
        fresh->end = remembered->end;
        *frame = lastFrame;
    }
    return fresh;
}

int fx_edit_entry(Bar* entry, const FxModule& module,
                  const std::function<int(FxEditRequest&)>& edit)
{
    FxEditRequest request;
    request.fields = fx_fields(entry);
    request.count = module.field_count;
    // The flags byte is the high byte of the type word, and the low byte is kept untouched: type
    // 0x0312 offers flags 0x03, and flags 0x05 on OK store 0x0512.
    request.flags = uint32_t(entry->type >> 8);
    request.start = entry->start;
    request.end = entry->end;
    // The same swap runs again right after the dialog, before the OK check, so the entry is back
    // in its stored order whether the dialog was accepted or cancelled.
    fx_swap_data_block(request.fields, module.codes, module.field_count);
    // With no edit function the entry counts as accepted with its values unchanged.
    const int accepted = edit ? edit(request) : 1;
    fx_swap_data_block(request.fields, module.codes, module.field_count);
    if (!accepted)
        return 0;
    entry->type = uint16_t((entry->type & 0xff) | ((request.flags & 0xff) << 8));
    // Start and end are stored in 16 bits, so larger values from the dialog are cut.
    entry->start = uint16_t(request.start);
    entry->end = uint16_t(request.end);
    return 1;
}

int fx_clamp_frame(int frame, int start, int end)
{
    // Start is checked first, so when start exceeds end a frame below start still returns start;
    // frame 120 with 1 .. 100 gives 100.
    if (frame < start)
        return start;
    if (frame > end)
        return end;
    return frame;
}

Object* fx_target_copy(Object* target, int pickMode)
{
    List held;
    list_new(&held);
    // Moving the children into `held` makes copy_object see a childless target; they are given
    // back before the null check, so even a failed copy leaves the target whole.
    if (pickMode == PICK_OBJECT)
        list_append_all(&held, &target->children);
    Object* copy = copy_object(target);
    if (pickMode == PICK_OBJECT)
        list_append_all(&target->children, &held);
    if (!copy)
        return nullptr;
    // Spheres and grounds get display meshes of the current preferences
    // once the effect has run.
    for (Object* o = copy; o; o = next_in_subtree(o, copy)) {
        const uint16_t shape = object_shape(o);
        // Only spheres and grounds that have points lose them; fx_build_display_meshes later
        // rebuilds meshes for objects left without points.
        if ((shape == SHAPE_SPHERE || shape == SHAPE_GROUND) && o->point_count)
            free_object_geometry(o, nullptr);
    }
    return copy;
}

namespace {

bool starts_with(const std::string& text, const char* prefix)
{
    // rfind at position 0 can only match at the very start of the text.
    return text.rfind(prefix, 0) == 0;
}

// The copy's own frame blocks, set aside while the temporary ones are in place.
struct KeptBlocks {
    FrameSize* target;
    AxisFrame* frame;
};

void give_back(Object* object, const KeptBlocks& kept)
{
    // Frees the temporary blocks now on the object and puts the copy's own blocks back.
    mem_free(object->frame_size_copy, sizeof(FrameSize));
    mem_free(object->frame_copy, sizeof(AxisFrame));
    object->frame_size_copy = kept.target;
    object->frame_copy = kept.frame;
}

void free_kept(const KeptBlocks& kept)
{
    // Used when the effect freed the object together with its temporary blocks, so only the
    // set-aside originals are left to free.
    mem_free(kept.target, sizeof(FrameSize));
    mem_free(kept.frame, sizeof(AxisFrame));
}

} // namespace

Object* fx_run_effect(void* window, Object* copy, Bar* entry, int frame, FxRunFailure* failure)
{
    // The copy's own blocks are saved first, since the temporary ones take their fields until
    // give_back.
    const KeptBlocks kept{copy->frame_size_copy, copy->frame_copy};
    auto* target = static_cast<FrameSize*>(mem_alloc(sizeof(FrameSize), MEMF_CLEAR));
    auto* axes = static_cast<AxisFrame*>(mem_alloc(sizeof(AxisFrame), MEMF_CLEAR));
    copy->frame_size_copy = target;
    copy->frame_copy = axes;
    // If either allocation fails, the copy gets its own blocks back and is freed; the caller
    // receives null with FX_RUN_NO_MEMORY.
    if (!target || !axes) {
        give_back(copy, kept);
        free_object(copy, nullptr);
        *failure = FX_RUN_NO_MEMORY;
        return nullptr;
    }
    // The effect may move the object by changing the target frame and size;
    // of the transform block only the axes are given.
    target->frame = copy->frame;
    target->size = copy->size;
    axes->axes = copy->frame.axes;

    std::vector<std::string> warnings;
    // No result means failure; a result that comes with warnings is treated below as a module that
    // was not loaded.
    Object* result = fx_apply_object(window, copy, entry, frame, 0, &warnings, nullptr);
    if (!result) {
        // A refused entry size leaves the object to the caller; a failed
        // effect has freed it with its temporary blocks.
        if (!warnings.empty() && starts_with(warnings.back(), "Error: Incorrect data block size")) {
            give_back(copy, kept);
            free_object(copy, nullptr);
        } else {
            free_kept(kept);
        }
        *failure = FX_RUN_FAILED;
        return nullptr;
    }
    if (!warnings.empty()) {
        // The module could not be loaded again for the apply call (or is no
        // object effect): nothing was changed, which is no success.
        give_back(result, kept);
        free_object(result, nullptr);
        *failure = FX_RUN_NOT_LOADED;
        return nullptr;
    }
    // The transform is derived from the axes while the temporary blocks are still attached; only
    // then does the result get its own blocks back.
    axes_to_transform(result, 1, nullptr);
    give_back(result, kept);
    *failure = FX_RUN_OK;
    return result;
}

int fx_build_display_meshes(Object* result, const DisplayMeshSettings& settings, int* blobsCurrent)
{
    // Walks the result and all its descendants; on the first memory failure it returns 0 and
    // leaves the meshes already built in place.
    for (Object* o = result; o; o = next_in_subtree(o, result)) {
        if (o->point_count)
            continue;
        const DisplayMeshResult made = build_display_mesh(o, settings, true);
        if (made == DISPLAY_MESH_NO_MEMORY)
            return 0;
        // `blobsCurrent` may be null, in which case a pending blob mesh is only marked.
        if (made == DISPLAY_MESH_BLOB_PENDING && blobsCurrent)
            *blobsCurrent = 0;
    }
    return 1;
}

namespace {

bool is_below(const Object* object, const Object* ancestor)
{
    // Starts at the parent, so an object does not count as below itself.
    for (const Object* p = object->parent; p; p = p->parent)
        if (p == ancestor)
            return true;
    return false;
}

void take_parent_axis(Object* child, const Object* parent)
{
    // Copies the parent's origin cache entry into the child's parent-origin slot; nothing happens
    // when either object has no cache.
    if (child->cache && parent->cache)
        child->cache->entries[CACHE_PARENT_ORIGIN] = parent->cache->entries[CACHE_ORIGIN];
}

} // namespace

void fx_splice_result(List* objects, Object* old, Object* result, List* picked, int* pickedCount,
                      int pickMode, const ObjectEditorHooks* hooks)
{
    // Outside Object mode the old object's descendants go with it, so no
    // pick link may stay on them.
    if (pickMode != PICK_OBJECT) {
        // The list ends at a node whose next is null; the next node is saved before removal so the
        // walk goes on.
        for (Node* n = picked->head; n->next;) {
            Node* next = n->next;
            if (is_below(pick_node_object(n), old)) {
                list_remove(n);
                if (pickedCount)
                    --*pickedCount;
            }
            n = next;
        }
    }
    // Each link is inserted after the old object's link before that link is removed, so the result
    // takes exactly its place in the pick list and in the home list.
    list_insert(picked, &result->pick_node, &old->pick_node);
    list_remove(&old->pick_node);
    List* home = old->parent ? &old->parent->children : objects;
    list_insert(home, &result->node, &old->node);
    list_remove(&old->node);
    result->parent = old->parent;
    if (result->parent)
        take_parent_axis(result, result->parent);
    if (pickMode == PICK_OBJECT) {
        // Each child is moved to the end of the result's children in its old order, re-parented
        // and given the result's origin as its parent axis.
        while (Node* n = list_rem_head(&old->children)) {
            Object* child = node_object(n);
            list_add_tail(&result->children, n);
            child->parent = result;
            take_parent_axis(child, result);
        }
    }
    // In Object mode the children have already moved off, so only the old object itself is freed
    // here.
    free_object(old, hooks);
    result->flags |= OBJ_PICKED;
    // Only in Groups mode are the descendants picked too; the walk starts after the result, which
    // was picked just above.
    if (pickMode == PICK_GROUPS)
        for (Object* o = next_in_subtree(result, result); o; o = next_in_subtree(o, result))
            o->flags |= OBJ_PICKED;
}
