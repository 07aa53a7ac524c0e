// Deleting the picked objects and moving objects through an editor's private
// clipboard (a list of detached objects). In pick mode Groups (0) a picked
// object takes its whole group; in the other modes only the object goes and
// its children take its place. Headless: the editor erases and redraws
// around these calls.
#pragma once

#include "core/kernel/list.h"
#include "core/model/object.h"
#include "geometry/path/path_edit.h"

// Marks the parent of a leaving or arriving blob member for its blob mesh
// rebuild, and clears the editor's blob-meshes-current flag then.
void mark_blob_parent(Object* parent, int* meshes_current);

// Takes object out of its parent's children (or the top list). Outside
// Groups mode its children first move into its place, in reverse order,
// with their Grouping blocks re-expressed against the new parent and the
// redraw mark OBJ_CHILD_OF_DELETED set.
void detach_object(Object* object, List* top, int pick_mode);

// Delete: every picked object leaves the scene and is freed. The objects
// left that need redrawing carry OBJ_CHILD_OF_DELETED (the caller redraws
// them and clears the mark). Returns the number deleted.
int delete_picked_objects(CPathEditContext* editor, List* top, int* meshes_current,
                          const ObjectEditorHooks* hooks);

// Cut: every picked object moves to the end of the clipboard, it and what it
// takes along without display caches and shade data, and with their pick
// and highlight flags cleared.
void cut_picked_objects(CPathEditContext* editor, List* top, List* clipboard, int* meshes_current,
                        const ObjectEditorHooks* hooks);

// Copy: deep copies of the picked objects (without children outside Groups
// mode) go to the end of the clipboard. 0 with nothing changed when memory
// runs out (the caller tells the user).
int copy_picked_objects(const CPathEditContext* editor, List* clipboard);

// Paste: deep copies of the clipboard, with display caches and without pick
// flags, go to the end of target. 0 with nothing changed when memory runs out.
int paste_objects(const List* clipboard, List* target, const ObjectEditorHooks* hooks);
