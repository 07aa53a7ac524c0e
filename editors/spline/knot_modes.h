// The two interactive knot modes of the Spline editor, as state machines
// that the editor feeds with its mouse and key events: Add Knots draws new
// outlines knot by knot, Knot Control drags a knot, its neighbour and their
// handles. Both work on the editor's current object and its path work
// arrays, with world points of the front pane; knots move only in X and Z.
// No window is needed: the editor is reached through CKnotModeHost, and
// tests drive the machines with a host of their own.
#pragma once

#include "core/kernel/vector.h"
#include "editors/common/pick_context.h"

#include <cstdint>

// Events of the knot modes.
enum KnotModeEvent : int {
    KNOT_PRESS = 0,
    KNOT_RELEASE = 1,
    KNOT_MOVE = 2,
    KNOT_LEAVE = 3,  // mode change (Add Knots: the new mode in place of the knot)
    KNOT_CANCEL = 4, // Esc, Undo
    KNOT_FINISH = 5, // Enter, Space
    KNOT_MAKE_CONTINUOUS = 6,
    KNOT_MAKE_DISCONTINUOUS = 7,
};

// What the knot modes need of the editor.
class CKnotModeHost {
public:
    virtual ~CKnotModeHost() = default;
    // The pick state: current object, path work arrays, undo, knot drawing.
    virtual CPickContext& KnotContext() = 0;
    // The working drawing (rubber band, controlled knot) comes or goes.
    virtual void ShowWorkingDrawing(bool on) = 0;
    // The working drawing changed: it is drawn again at the next idle step.
    virtual void WorkingDrawingMoved() = 0;
    // The current object's knots changed (a knot added, a segment linked, a
    // chain turned round, the working copy written back): the object's box
    // and glyphs follow its knots, and what draws the object from its knots
    // rather than from the work arrays draws it anew.
    virtual void OutlineChanged() = 0;
    // Sets the pick mode once the mode's handler has let go.
    virtual void ApplyPickMode(int mode) = 0;
    // How far the pick tolerance reaches in world units in the front pane,
    // across (X) and up (Z).
    virtual void PickReach(double* x, double* z) = 0;
};

// --- Add Knots -------------------------------------------------------------------

enum AddKnotsStep : int {
    ADD_IDLE = 0,
    ADD_PULL_START = 1,  // pulling the handle of the knot being extended
    ADD_PLACE = 2,       // placing the next knot
    ADD_PULL_TARGET = 3, // pulling the handle of an existing knot being connected to
    ADD_PULL_NEW = 4,    // pulling the handle of a newly placed knot
};

// The segment being drawn runs from the knot being extended (start) to the
// knot being placed or connected to (end), in drawing order: on side 0 the
// chain grows forwards (start's next is end), on side 1 backwards.
struct AddKnotsState {
    int step = ADD_IDLE;
    int side = 0;
    uint16_t extending = NO_KNOT;       // the knot being extended
    uint16_t neighbour = NO_KNOT;       // its neighbour on the chain
    uint16_t target = NO_KNOT;          // the knot placed or connected to
    uint16_t targetNeighbour = NO_KNOT; // the target's further neighbour
    bool targetIsNew = false;
    Vector start{0, 0, 0};
    Vector end{0, 0, 0};
    Vector startDir{0, 0, 0}; // the inner handle at the start, from the start
    Vector endDir{0, 0, 0};   // the inner handle at the end, from the end
    double startLength = 0.0;
    double endLength = 0.0;
    Vector lastPoint{0, 0, 0};
    bool rubberBand = false;
};

// The state of a freshly entered Add Knots.
void add_knots_reset(AddKnotsState* s);
// One event; `knot` is the knot under the cursor (NO_KNOT for none), or the
// new mode for KNOT_LEAVE; `point` the world point of the front pane.
void add_knots_event(CKnotModeHost& host, AddKnotsState& s, int knot, int event,
                     const Vector& point);

// --- Knot Control ----------------------------------------------------------------

// Items of the working copy: the knots, then the handle ends.
enum KnotControlItem : int {
    CONTROL_PREVIOUS = 0,
    CONTROL_KNOT = 1,
    CONTROL_NEXT = 2,
    CONTROL_FOLLOWING = 3,
    CONTROL_PREVIOUS_OUT = 4,
    CONTROL_KNOT_IN = 5,
    CONTROL_KNOT_OUT = 6,
    CONTROL_NEXT_IN = 7,
    CONTROL_NEXT_OUT = 8,
    CONTROL_FOLLOWING_IN = 9,
    CONTROL_NONE = 32767,
};

// The working copy: the controlled knot with its previous knot, its next
// knot and that one's next, in chain order (NO_KNOT where absent).
struct KnotControlState {
    uint16_t knots[4] = {NO_KNOT, NO_KNOT, NO_KNOT, NO_KNOT};
    Knot copy[4] = {};
    uint16_t shown = 0; // bit n: item n shown
    int drag = CONTROL_NONE;
    Vector lastPoint{0, 0, 0};
};

bool knot_control_active(const KnotControlState& s);
void knot_control_reset(KnotControlState* s);
// One event; `knot` is the knot under the cursor (NO_KNOT for none).
void knot_control_event(CKnotModeHost& host, KnotControlState& s, int knot, int event,
                        const Vector& point);
// Where an item of the working copy lies (a knot, or a handle's end).
Vector knot_control_item_point(const KnotControlState& s, int item);

// --- Functions on the picked knots (Pick Knots) ------------------------------------

// Make Continuous: the handles of each picked knot line up along the
// bisector of the two, lengths kept. Make Discontinuous: each picked knot
// may bend. The caller takes the undo copy first.
void make_knots_continuous(CPickContext& ctx);
void make_knots_discontinuous(CPickContext& ctx);
// Make Line: every segment leaving a picked knot becomes straight, with
// handles a third of its length; a continuous unpicked next knot with a
// further link is picked first, so that its other handle follows.
void make_knots_line(CPickContext& ctx);
// Pick Backwards (1), Pick Forward (2), Pick More (3): from each picked knot
// along the links in that direction, picking until a picked knot is met.
void pick_knots_along(CPickContext& ctx, int directions);

// A knot made continuous: flag 0x80 cleared, the outgoing handle along the
// bisector of the two (when they have one), the incoming opposite it.
void make_knot_continuous(Knot* knot);
