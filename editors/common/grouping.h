// Building and breaking hierarchies from the picked objects: Group, Cascade
// Group, UnGroup, UnHook and Hook. Every object keeps its place in space and
// the Grouping blocks of its states are re-expressed against its new parent.
// Refusals and memory failures are told to the user here. Headless: the
// editor redraws after the call.
#pragma once

#include "core/kernel/list.h"
#include "core/model/object.h"
#include "geometry/path/path_edit.h"

// Group (cascade 0: every other picked object becomes a child of the first)
// and Cascade Group (cascade 1: each becomes the child of the one before).
// 1 when grouped; 0 when fewer than two are picked or one after the first
// already has a parent ("Object already grouped").
int group_picked(CPathEditContext* editor, List* top, int cascade, int* meshes_current,
                 const ObjectEditorHooks* hooks);

// The children of every picked object move to the top level, after the
// object that was last there when the command began (in reverse order), with
// their Grouping blocks reset; in Groups mode they join the picked set after
// their former parent. Returns the number of children freed.
int ungroup_picked(CPathEditContext* editor, List* top, int* meshes_current,
                   const ObjectEditorHooks* hooks);

// Each picked object is replaced in its hierarchy by a new plain axis that
// takes its frame, size and Grouping blocks; the object itself becomes free
// at the top level with its children. 0 with nothing changed when memory
// runs out.
int unhook_picked(CPathEditContext* editor, List* top, const ObjectEditorHooks* hooks);

// The first picked object (a hook axis without geometry and without other
// children) is replaced by the second (a free object), which moves onto the
// axis's frame keeping its size and takes over its Grouping blocks. 1 when
// hooked, 0 when refused (with the message).
int hook_picked(CPathEditContext* editor, List* top, int* meshes_current,
                const ObjectEditorHooks* hooks);
