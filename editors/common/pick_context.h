// The pick state of an editor and what the pick operations need of the
// editor that holds it. The editor picks whole objects (pick modes Groups and
// Object) or elements of its current object: faces, edges and points by index
// arrays in pick order, the knots and segments of the edited path through the
// path work arrays. A second, lighter mark, the highlight, is moved by the
// Pick menu and turned into picks by Pick Highlighted and by box and lasso
// drags.
//
// The picked objects, the current object, the pick mode and the path work
// arrays are the path editing context's (one list for both); this layer adds
// the element index arrays and the highlight cursor. The operations never
// draw themselves: they call the drawing operations below, which the editor
// overrides with its wireframe drawing. The defaults do nothing, so a test
// can hold the state without any pane.
#pragma once

#include "core/kernel/vector.h"
#include "core/model/object.h"
#include "core/model/pick_modes.h"
#include "editors/common/editor_ids.h"
#include "geometry/path/path_edit.h"

#include <cstdint>

// The kind of item a pick mode works on.
enum PickItems : int {
    ITEMS_NONE = 0, // the adding and hiding modes pick nothing
    ITEMS_OBJECTS,
    ITEMS_FACES,
    ITEMS_EDGES,
    ITEMS_POINTS,
    ITEMS_KNOTS,
};
int pick_mode_items(int pickMode);

// Element flag bits (per point, edge, face, knot and segment).
constexpr uint8_t ELEMENT_VIEWS = 0x0f;
constexpr uint8_t ELEMENT_PICKED = 0x10;
constexpr uint8_t ELEMENT_HIGHLIGHTED = 0x20;

// Object flag bit: hidden from picking (a child of an object being deleted).
constexpr uint16_t OBJ_HIDDEN_FROM_PICKING = OBJ_CHILD_OF_DELETED;

// The picked elements of one kind: indices in pick order, each once.
struct ElementPicks {
    uint16_t* items = nullptr;
    uint32_t size = 0; // entries allocated
    uint16_t count = 0;
};

struct PickState {
    ElementPicks points;
    ElementPicks edges;
    ElementPicks faces;
    Object* highlighted = nullptr; // the highlighted object
    uint16_t highlight_knot = NO_HIGHLIGHT;
    uint16_t highlight_edge = NO_HIGHLIGHT;
    uint16_t highlight_face = NO_HIGHLIGHT;
    uint16_t highlight_point = NO_HIGHLIGHT;
};

class CPickContext : public CPathEditContext {
public:
    CPickContext();
    // Frees the element arrays.
    ~CPickContext() override;

    PickState picks;

    // --- What the editor holds --------------------------------------------
    // The edited object list; null reads as empty.
    virtual List* ObjectList() { return nullptr; }
    // 1 Detail, 2 Spline, 3 Forms, 4 Stage.
    virtual int EditorKind() { return 0; }
    // 0 Edit: only then the perspective pane shows wireframes.
    virtual int PerspDisplayMode() { return 0; }

    // The actor list of the Stage editor; null elsewhere.
    virtual List* ActorList() { return nullptr; }
    // The grid spacing that Snap to Grid rounds to.
    virtual double GridSize() { return 0; }
    // The editor's hooks for the object routines (its solid view).
    virtual const ObjectEditorHooks* Hooks() const { return nullptr; }

    // --- Drawing: the editor's wireframe drawing --------------------------
    virtual void DrawObject(Object*) {}
    // The object and its subtree.
    virtual void DrawObjectTree(Object*) {}
    virtual void DrawObjectPoint(Object*, int) {}
    virtual void DrawObjectEdge(Object*, int) {}
    virtual void DrawObjectFace(Object*, int) {}
    virtual void ErasePoint(Object*, int) {}
    virtual void EraseObjectEdge(Object*, int) {}
    // A knot of the path work arrays, and the segment that leaves it.
    virtual void DrawKnot(int) {}
    virtual void DrawKnotSegment(int) {}
    // Clears the highlight marks in the panes (the pending screen areas).
    virtual void FlushWireViews() {}
    // Turns the highlight marks in the panes into pick marks.
    virtual void PromoteHighlights() {}
    virtual int DrawScheme() { return 0; }
    virtual void SetDrawScheme(int) {}
    virtual void RestartSolidView() {}
    // The wireframe panes drawn anew, every object in its present state:
    // objects drawn one by one overwrite what they cross, in an order of
    // their own, where a full redraw keeps its order of states.
    virtual void RedrawSceneObjects() {}

    // --- Views ------------------------------------------------------------
    // Nonzero when the point lies outside the single pane, or outside one of
    // the three orthographic panes of the quad layout.
    virtual int IsPointOutsideViews(const Vector&) { return 0; }
    // The Stage editor looks through its camera in the single perspective
    // pane: centring the views would move the camera.
    virtual int InCameraViewAlone() { return 0; }
    // Moves the centre of the views; OnPerspCameraMoved follows.
    virtual void SetViewCentre(const Vector&) {}
    virtual void OnPerspCameraMoved() {}

    // ClearHighlights of the pick rules (pick_clear_highlights); editors
    // that override it call it.
    void ClearHighlights() override;
};

// --- The element arrays --------------------------------------------------

// Allocates the three arrays zeroed for the current object's counts (all or
// none) and zeroes the counts; without a current object frees them. 0 after
// an allocation failure, with no arrays left and the user told.
int ClearPicks(CPickContext* ctx);
void FreePickArrays(PickState* state);

// Appends an index (the array grows when full); 0 when memory is short.
int element_picks_append(ElementPicks* picks, uint16_t index);
// Removes an index keeping the order of the rest; 0 when it was not there.
int element_picks_remove(ElementPicks* picks, uint16_t index);
