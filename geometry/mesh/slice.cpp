/*
 * Drives a slice. slice_collect_objects gathers the objects, each once. slice_objects splits them
 * into groups of meeting objects, fills one workspace per group, runs the steps on each group in
 * turn, asks for undo and gathers every group's pieces under one PARTS object. Each workspace
 * lives in a WorkspaceGuard inside an array owned by a unique_ptr, so any early return frees all
 * of them.
 */
#include "geometry/mesh/slice.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "geometry/mesh/slice_parts.h"
#include "geometry/mesh/slice_steps.h"

#include <memory>
#include <new>

const char* const SLICE_MSG_STATUS = "Press ESC to cancel.";
const char* const SLICE_MSG_TOO_FAR =
    "An object to slice has points more than 32767 units from the origin.";
const char* const SLICE_MSG_TOO_SPREAD =
    "The objects to slice spread over more than 16383 units: too far apart to cut exactly.";

namespace {

// Frees the workspace on every way out.
struct WorkspaceGuard {
    SliceWorkspace workspace;
    WorkspaceGuard() { slice_workspace_init(&workspace); }
    ~WorkspaceGuard() { slice_workspace_free(&workspace); }
    // Copying is deleted so that each workspace is freed by exactly one destructor.
    WorkspaceGuard(const WorkspaceGuard&) = delete;
    WorkspaceGuard& operator=(const WorkspaceGuard&) = delete;
};

// Calls visit on every object the slice takes, in order, each once.
template <typename Visit> void walk_taken(const List* picked, bool with_descendants, Visit visit)
{
    for (Node* n = picked->head; n->next; n = n->next) {
        Object* object = pick_node_object(n);
        visit(object);
        if (with_descendants)
            for (Object* o = next_in_subtree(object, object); o; o = next_in_subtree(o, object))
                visit(o);
    }
}

} // namespace

Object** slice_collect_objects(const List* picked, bool with_descendants, int* count)
{
    // A first walk only counts, to size the block; duplicates are counted too, so the block can
    // hold more than is kept.
    int total = 0;
    walk_taken(picked, with_descendants, [&](Object*) { ++total; });
    *count = 0;
    if (total == 0)
        return nullptr;
    auto** objects = static_cast<Object**>(mem_alloc(sizeof(Object*) * std::size_t(total), 0));
    if (!objects) {
        error_no_memory();
        return nullptr;
    }
    int taken = 0;
    walk_taken(picked, with_descendants, [&](Object* object) {
        // An object reached twice, such as a picked object inside another picked object's subtree,
        // keeps only its first place; the linear search makes this quadratic in the count.
        for (int i = 0; i < taken; ++i)
            if (objects[i] == object)
                return;
        objects[taken++] = object;
    });
    *count = taken;
    return objects;
}

void slice_free_objects(Object** objects, int count)
{
    mem_free(objects, sizeof(Object*) * std::size_t(count));
}

namespace {

// Fills a workspace with the objects of one group; false with the message
// shown and *outcome set.
bool add_group(SliceWorkspace* ws, Object* const* members, int count, int* outcome)
{
    // The group's offset is chosen from all of its members before the first one is added.
    slice_choose_offset(ws, members, count);
    for (int i = 0; i < count; ++i) {
        SliceAddResult why;
        if (slice_add_object(ws, members[i], &why))
            continue;
        if (why == SLICE_ADD_NO_MEMORY) {
            error_no_memory();
            *outcome = SLICE_OUTCOME_NO_MEMORY;
        } else {
            error_message(why == SLICE_ADD_TOO_FAR ? SLICE_MSG_TOO_FAR : SLICE_MSG_TOO_SPREAD);
            *outcome = SLICE_OUTCOME_FAILED;
        }
        return false;
    }
    return true;
}

// The pieces of every workspace under one PARTS object, numbered on.
int build_all_parts(WorkspaceGuard* guards, int groups, Object** parts_out)
{
    *parts_out = nullptr;
    Object* parts = new_object();
    if (!parts)
        return SLICE_NO_MEMORY;
    // Numbers run on across groups, starting at 1. The first failing group stops the loop, and the
    // unfinished PARTS is freed, leaving *parts_out null.
    int number = 1;
    int result = SLICE_DONE;
    for (int g = 0; g < groups && result == SLICE_DONE; ++g)
        result = slice_add_parts(&guards[g].workspace, parts, &number);
    if (result == SLICE_DONE)
        result = slice_finish_parts(parts);
    if (result != SLICE_DONE)
        free_object(parts, nullptr);
    else
        *parts_out = parts;
    return result;
}

} // namespace

// Objects can only cut objects whose boxes meet, so each group of meeting
// objects is sliced in a workspace of its own, with its own offset: the
// exact arithmetic's range then bounds the size of a group, not the spread
// of everything picked.
Object* slice_objects(Object* const* objects, int count, const SliceHooks& hooks, int* outcome)
{
    // One extra entry keeps each allocation non-empty when count is 0.
    std::unique_ptr<int[]> group(new (std::nothrow) int[std::size_t(count) + 1]);
    std::unique_ptr<Object*[]> members(new (std::nothrow) Object*[std::size_t(count) + 1]);
    const int groups = group && members ? slice_group_objects(objects, count, group.get()) : 0;
    // With count 0, one guard is still made; otherwise zero groups, as after a failed allocation
    // above, is taken as out of memory.
    std::unique_ptr<WorkspaceGuard[]> guards(
        groups > 0 || count == 0 ? new (std::nothrow) WorkspaceGuard[std::size_t(groups) + 1]
                                 : nullptr);
    if (!guards) {
        error_no_memory();
        *outcome = SLICE_OUTCOME_NO_MEMORY;
        return nullptr;
    }
    for (int g = 0; g < groups; ++g) {
        int n = 0;
        for (int i = 0; i < count; ++i)
            if (group[i] == g)
                members[n++] = objects[i];
        // A failed add has shown its message and set *outcome; the guards free every workspace on
        // return.
        if (!add_group(&guards[g].workspace, members.get(), n, outcome))
            return nullptr;
    }

    if (hooks.show_status)
        hooks.show_status(hooks.context, SLICE_MSG_STATUS);
    int result = SLICE_DONE;
    // Groups run in order, and the first result other than SLICE_DONE stops the rest.
    for (int g = 0; g < groups && result == SLICE_DONE; ++g) {
        SliceWorkspace* ws = &guards[g].workspace;
        ws->check_interrupt = hooks.check_interrupt;
        ws->interrupt_context = hooks.context;
        result = slice_run(ws);
    }
    // The idle text comes back whether the run finished, failed or was stopped.
    if (hooks.show_status)
        hooks.show_status(hooks.context, nullptr);

    Object* parts = nullptr;
    if (result == SLICE_DONE) {
        // Undo is asked only after every group cut cleanly and before PARTS is built; a declined
        // question shows no message.
        if (hooks.ask_undo && !hooks.ask_undo(hooks.context)) {
            *outcome = SLICE_OUTCOME_DECLINED;
            return nullptr;
        }
        result = build_all_parts(guards.get(), groups, &parts);
    }
    // Only the no-memory message is shown here, since the steps show their own; the result code is
    // passed on as the outcome.
    if (result == SLICE_NO_MEMORY)
        error_no_memory();
    *outcome = result;
    return parts;
}
