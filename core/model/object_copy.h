// Deep copies of objects and object lists, for undo, the clipboard,
// duplication and the stage.
#pragma once

#include "core/model/object.h"

// A deep copy of the object and its subtree, or null (nothing left allocated).
// Not copied: the extra maps, the display cache, the shade data, the per-face
// records and the two path work blocks. The copy's actor is the source's, or
// the actor's copy while an actor list is copied with its copy links set.
Object* copy_object(const Object* object);

// Frees what target held (through the hooks of the editor that shows it, may
// be null), then appends a copy of every object of source with its parent set
// to parent. On failure target ends empty and 0 is returned.
int copy_object_list(Object* parent, List* target, const List* source,
                     const ObjectEditorHooks* hooks);

// Clears the pick bits of every object of the list and marks its cache stale.
void clear_pick_flags(List* list);
