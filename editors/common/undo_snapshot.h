// One level of undo: a complete copy of an editor's editing state (the
// objects, the picked set, the current and path-edited objects, the pick mode,
// the path-editing arrays, the element picks and highlights and the
// modified flag) taken before a command
// changes anything. Restoring exchanges the copy with the live state, so a
// second restore redoes. Headless: the editor supplies its hooks.
#pragma once

#include "core/kernel/list.h"
#include "core/model/object.h"
#include "editors/common/pick_context.h"
#include "geometry/path/path_edit.h"

struct UndoSnapshot {
    int available = 0;
    List objects; // deep copy of the live object list
    List actors;  // copy of the live actor list (Stage editor), objects linked to the copies
    List picked;  // pick nodes of the copies of the picked objects, in pick order
    int picked_count = 0;
    Object* current = nullptr; // copy of the current object
    int pick_mode = 0;
    int modified = 0;
    PathEditArrays path;               // copy of the path-editing arrays
    ElementPicks points, edges, faces; // copies of the picked element indices
    // The copy of the highlighted object, whose copy keeps its highlight
    // flag, and the highlighted point, edge, face and knot (NO_HIGHLIGHT:
    // none): the highlight cursor comes back with the flags it names.
    Object* highlighted = nullptr;
    uint16_t highlight_point = NO_HIGHLIGHT;
    uint16_t highlight_edge = NO_HIGHLIGHT;
    uint16_t highlight_face = NO_HIGHLIGHT;
    uint16_t highlight_knot = NO_HIGHLIGHT;
    UndoSnapshot();
};

// The live state a snapshot mirrors.
struct UndoLive {
    CPathEditContext* context; // pick mode, picked list, current object, path arrays
    List* objects;
    int* modified;
    PickState* picks = nullptr; // the picked elements and the highlight, when kept
    List* actors = nullptr;     // the actor list, when the editor has one
};

// Takes the snapshot (anything held is freed first). 1; 0 when memory ran
// out, with nothing of the snapshot left.
int undo_save(UndoSnapshot* snap, const UndoLive& live, const ObjectEditorHooks* hooks);
// Frees everything the snapshot holds and clears its counters and pointers
// (not the available flag).
void undo_free(UndoSnapshot* snap, const ObjectEditorHooks* hooks);
// Exchanges the snapshot with the live state. The incoming objects get
// display caches first; 0 when that fails, with the live state untouched.
// The outgoing objects lose theirs.
int undo_restore(UndoSnapshot* snap, const UndoLive& live, const ObjectEditorHooks* hooks);
