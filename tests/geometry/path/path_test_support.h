// Builders and a stand-in editor shared by the tests of the path routines.
#pragma once

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "geometry/path/knot.h"
#include "geometry/path/path_edit.h"
#include "geometry/path/segment.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

inline Vector vec(double x, double y, double z)
{
    Vector v;
    vset(&v, x, y, z);
    return v;
}

// An editor that records what the path routines asked of it.
class FakePathEditor : public CPathEditContext {
public:
    FakePathEditor() { pick_mode = PICK_MODE_EDIT_PATH; }
    ~FakePathEditor() override
    {
        path_edit_end(this);
        free_object(owned, nullptr);
    }

    int AskUndoMemory() override
    {
        undo_asked++;
        return undo_answer;
    }
    void ClearHighlights() override { highlights_cleared++; }
    void EraseDirtyRects() override { dirty_erased++; }
    void DrawPickedKnots() override { knots_drawn++; }
    void UpdatePicks() override { picks_updated++; }
    void RedrawAllObjects() override { redrawn++; }

    // Takes the object as the current one (owned by the fake) and starts
    // editing its knots.
    void edit(Object* object)
    {
        owned = object;
        current_object = object;
        ASSERT_EQ(path_edit_begin(this), 1);
    }

    // Marks the knots picked, as the editor's picking would.
    void pick_knots(std::initializer_list<int> knots)
    {
        for (int k : knots) {
            path.knot_marks[k] |= KNOT_MARK_PICKED;
            path.picked_knots[path.picked_knot_count++] = static_cast<uint16_t>(k);
        }
    }

    int undo_answer = 1;
    int undo_asked = 0;
    int highlights_cleared = 0;
    int dirty_erased = 0;
    int knots_drawn = 0;
    int picks_updated = 0;
    int redrawn = 0;
    Object* owned = nullptr;
};

// A path object with a knot at each position (path knots, or spline knots
// with spline set), linked in array order, closed when asked. Path knots take
// their tangents from the chord through their neighbours, their sides along
// X and Z; the segment lengths are solved. Spline knots get handles of a
// third of the chord along it.
inline Object* make_path(const std::vector<Vector>& at, bool closed, bool spline = false)
{
    Object* object = new_object();
    int n = static_cast<int>(at.size());
    object->type |= TYPE_PATH | (closed ? TYPE_CLOSED_PATH : 0);
    object->knots = static_cast<Knot*>(mem_alloc(sizeof(Knot) * n, MEMF_CLEAR));
    object->knot_count = static_cast<uint16_t>(n);
    for (int i = 0; i < n; i++) {
        Knot& k = object->knots[i];
        k.frame.origin = at[i];
        int before = i > 0 ? i - 1 : (closed ? n - 1 : i);
        int after = i < n - 1 ? i + 1 : (closed ? 0 : i);
        Vector dir;
        vsub(&dir, &at[after], &at[before]);
        if (vnormalize(&dir) == 0.0)
            dir = vec(0, 1, 0);
        if (spline) {
            k.flags |= KNOT_SPLINE;
            vneg(&k.frame.axes.X, &dir);
            k.frame.axes.Y = vec(0, 1, 0);
            k.frame.axes.Z = dir;
        } else {
            k.frame.axes.Y = dir;
            k.frame.axes.Z = vec(0, 0, 1);
            vcross(&k.frame.axes.X, &dir, &k.frame.axes.Z);
            vnormalize(&k.frame.axes.X);
            k.lengths[KNOT_SIDE_X] = 10.0f;
            k.lengths[KNOT_SIDE_Z] = 20.0f;
        }
        if (i < n - 1 || closed) {
            int next = (i + 1) % n;
            k.flags |= KNOT_HAS_NEXT;
            k.next = static_cast<uint16_t>(next);
            object->knots[next].flags |= KNOT_HAS_PREV;
            object->knots[next].prev = static_cast<uint16_t>(i);
        }
    }
    for (int i = 0; i < n; i++) {
        Knot& k = object->knots[i];
        if (!(k.flags & KNOT_HAS_NEXT))
            continue;
        Knot& next = object->knots[k.next];
        if (spline) {
            float third = static_cast<float>(vdist(&k.frame.origin, &next.frame.origin) / 3.0);
            k.lengths[KNOT_SIDE_Z] = third;
            next.lengths[KNOT_SIDE_X] = third;
        } else {
            solve_knot_segment(&k, &next);
        }
    }
    return object;
}

// A straight open path from (0,0,0) to (0,100,0) with both tangents along it.
inline Object* straight_path()
{
    return make_path({vec(0, 0, 0), vec(0, 100, 0)}, false);
}

// Expects the links of the object to form one chain (or loop) through all
// knots, each link answered by the other side.
inline void expect_links_agree(const Object* object)
{
    int n = object->knot_count;
    for (int i = 0; i < n; i++) {
        const Knot& k = object->knots[i];
        if (k.flags & KNOT_HAS_NEXT) {
            ASSERT_LT(k.next, n) << "knot " << i;
            EXPECT_TRUE(object->knots[k.next].flags & KNOT_HAS_PREV) << "knot " << i;
            EXPECT_EQ(object->knots[k.next].prev, i) << "knot " << i;
        }
        if (k.flags & KNOT_HAS_PREV) {
            ASSERT_LT(k.prev, n) << "knot " << i;
            EXPECT_TRUE(object->knots[k.prev].flags & KNOT_HAS_NEXT) << "knot " << i;
            EXPECT_EQ(object->knots[k.prev].next, i) << "knot " << i;
        }
    }
}

inline double knot_length_sum(const Object* object)
{
    double sum = 0.0;
    for (int i = 0; i < object->knot_count; i++)
        sum += object->knots[i].lengths[KNOT_SEGMENT];
    return sum;
}
