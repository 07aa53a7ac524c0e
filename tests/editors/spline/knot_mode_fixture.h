// A stand-in for the Spline editor under the knot modes: a pick context
// that records what the modes asked of it, with an outline of its own.
#pragma once

#include "core/kernel/memory.h"
#include "editors/spline/knot_modes.h"
#include "geometry/path/knot.h"
#include "geometry/path/path_edit.h"

#include <gtest/gtest.h>

#include <vector>

// FakeKnotHost is both the pick context that the path-edit calls receive and the host the knot
// modes call back. Its overrides only record into the public fields below, so a test can read back
// what a mode asked for.
class FakeKnotHost : public CPickContext, public CKnotModeHost {
public:
    FakeKnotHost()
    {
        // The new object becomes the context's current object before any edit is begun on it.
        object = new_object();
        current_object = object;
    }
    ~FakeKnotHost() override
    {
        // The edit is ended before the object it was begun on is freed.
        path_edit_end(this);
        free_object(object, nullptr);
    }

    // Knots at the points, unlinked spline knots, in a fresh edit.
    void Knots(const std::vector<std::pair<double, double>>& at, int mode = PICK_ADD_KNOT)
    {
        // Any earlier edit is ended before its knot array is replaced, which lets Knots be called
        // more than once on the same host.
        path_edit_end(this);
        mem_free(object->knots, sizeof(Knot) * object->knot_count);
        object->knot_count = uint16_t(at.size());
        // At least one cleared Knot is allocated, so an empty list still gets an array while
        // knot_count stays 0. The cleared memory also means no knot starts with links.
        object->knots =
            static_cast<Knot*>(mem_alloc(sizeof(Knot) * (at.size() ? at.size() : 1), MEMF_CLEAR));
        for (std::size_t i = 0; i < at.size(); ++i) {
            Knot& k = object->knots[i];
            k.flags = KNOT_SPLINE;
            // Each (x, z) pair lies on the ground plane at y = 0, and the knot's Y axis points
            // straight up.
            vset(&k.frame.origin, at[i].first, 0, at[i].second);
            vset(&k.frame.axes.Y, 0, 1, 0);
        }
        // TYPE_PATH is added only when there are knots, so an empty call leaves the type as
        // new_object made it.
        if (!at.empty())
            object->type |= TYPE_PATH;
        pick_mode = mode;
        // The pick mode is set before the edit begins. On failure, ASSERT returns from this void
        // method.
        ASSERT_EQ(path_edit_begin(this), 1);
    }
    // Links knot a to knot b with straight handles.
    void Link(int a, int b)
    {
        // Neither index is checked against knot_count.
        Knot& ka = object->knots[a];
        Knot& kb = object->knots[b];
        ka.next = uint16_t(b);
        ka.flags |= KNOT_HAS_NEXT;
        kb.prev = uint16_t(a);
        kb.flags |= KNOT_HAS_PREV;
        Vector d;
        vsub(&d, &kb.frame.origin, &ka.frame.origin);
        // d becomes the unit direction from a to b, and each handle is a third of the distance.
        // For a at (0,0) and b at (30,0), a leaves along +x and b arrives along -x, each with a
        // handle length of 10.
        const double third = vnormalize(&d) / 3;
        ka.frame.axes.Z = d;
        ka.lengths[KNOT_SIDE_Z] = float(third);
        vneg(&kb.frame.axes.X, &d);
        kb.lengths[KNOT_SIDE_X] = float(third);
        // The edit is refreshed so that its records take up the new links and handles.
        path_edit_refresh(this, 1);
    }

    CPickContext& KnotContext() override { return *this; }
    void ShowWorkingDrawing(bool on) override { working = on; }
    void WorkingDrawingMoved() override { ++moved; }
    void OutlineChanged() override { ++outlineChanges; }
    void ApplyPickMode(int mode) override { appliedMode = mode; }
    void PickReach(double* x, double* z) override { *x = *z = 1.0; }
    // Each request is counted. An undoAnswer of 0 refuses it.
    int AskUndoMemory() override
    {
        ++undoAsked;
        return undoAnswer;
    }
    void SetDrawScheme(int s) override { scheme = s; }
    int DrawScheme() override { return scheme; }

    const Knot& K(int i) const { return object->knots[i]; }
    // Next and Prev go through knot_next and knot_prev with the knot count. The tests read -1 as
    // no link.
    int Next(int i) const { return knot_next(&object->knots[i], object->knot_count); }
    int Prev(int i) const { return knot_prev(&object->knots[i], object->knot_count); }

    Object* object = nullptr;
    bool working = false;
    int moved = 0;
    int outlineChanges = 0;
    // appliedMode stays -1 until ApplyPickMode is called.
    int appliedMode = -1;
    int undoAsked = 0;
    int undoAnswer = 1;
    int scheme = 0;
};

inline Vector at(double x, double z)
{
    Vector v;
    vset(&v, x, 0, z);
    return v;
}
