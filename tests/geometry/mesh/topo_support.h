// Shared helpers of the topology operation tests: the integrity check every
// result must pass, a mesh editor record around one object, and small
// meshes.
#pragma once

#include "core/model/object.h"
#include "geometry/mesh/mesh_edit.h"
#include "mesh_builders.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

// Everything here lives in its own namespace: the mesh tests share one
// binary, and other fixtures have helpers of the same names.
namespace topo_test {

// "" when every reference is valid, no edge joins a point to itself, and
// every face is made of three different edges that close into a triangle;
// otherwise the first problem.
inline std::string mesh_problem(const Object* o)
{
    const int np = o->point_count, ne = o->edge_count, nf = o->face_count;
    if ((np && (!o->points || !o->point_marks)) || (ne && (!o->edges || !o->edge_marks)) ||
        (nf && (!o->faces || !o->face_marks)))
        return "missing array";
    for (int e = 0; e < ne; e++) {
        const Edge& edge = o->edges[e];
        if (edge.p[0] >= np || edge.p[1] >= np)
            return "edge " + std::to_string(e) + " names a missing point";
        if (edge.p[0] == edge.p[1])
            return "edge " + std::to_string(e) + " is degenerate";
    }
    for (int f = 0; f < nf; f++) {
        const Face& face = o->faces[f];
        for (int k = 0; k < 3; k++) {
            if (face.e[k] >= ne)
                return "face " + std::to_string(f) + " names a missing edge";
        }
        if (face.e[0] == face.e[1] || face.e[1] == face.e[2] || face.e[0] == face.e[2])
            return "face " + std::to_string(f) + " repeats an edge";
        std::multiset<int> ends;
        for (int k = 0; k < 3; k++) {
            ends.insert(o->edges[face.e[k]].p[0]);
            ends.insert(o->edges[face.e[k]].p[1]);
        }
        std::set<int> corners(ends.begin(), ends.end());
        if (corners.size() != 3)
            return "face " + std::to_string(f) + " does not close";
        for (int c : corners) {
            if (ends.count(c) != 2)
                return "face " + std::to_string(f) + " does not close";
        }
    }
    for (Node* n = o->subgroups.head; n->next; n = n->next) {
        const Subgroup* s = reinterpret_cast<const Subgroup*>(n);
        for (int i = 0; i < s->face_count; i++) {
            if (s->faces[i] >= nf)
                return std::string("subgroup ") + s->name + " names a missing face";
        }
    }
    return "";
}

// The three corners of a face, ascending.
inline std::vector<int> face_corners(const Object* o, int f)
{
    std::set<int> corners;
    for (int k = 0; k < 3; k++) {
        corners.insert(o->edges[o->faces[f].e[k]].p[0]);
        corners.insert(o->edges[o->faces[f].e[k]].p[1]);
    }
    return {corners.begin(), corners.end()};
}

// A mesh editor in the given pick mode whose current object is the object,
// also the only picked object. The lists live in the record.
struct TestEditor {
    List objects;
    List picked;
    int picked_count = 0;
    MeshEditor ed;
    int undo_asked = 0;
    int undo_answer = 1;

    TestEditor()
    {
        list_new(&objects);
        list_new(&picked);
        ed.objects = &objects;
        ed.picked = &picked;
        ed.picked_count = &picked_count;
        ed.context = this;
        ed.ask_undo = [](void* context) {
            auto* self = static_cast<TestEditor*>(context);
            self->undo_asked++;
            return self->undo_answer;
        };
    }
    ~TestEditor() { free_object_list(&objects, nullptr); }
    TestEditor(const TestEditor&) = delete;
    TestEditor& operator=(const TestEditor&) = delete;

    // Adds the object at the end of the editor's list (owned from now on)
    // and picks it.
    Object* add(ObjectPtr object, bool pick = true)
    {
        Object* o = object.release();
        list_add_tail(&objects, &o->node);
        if (pick) {
            list_add_tail(&picked, &o->pick_node);
            o->flags |= OBJ_PICKED;
            picked_count++;
        }
        return o;
    }
    // The element modes: the object is the current one.
    Object* current(ObjectPtr object, int mode)
    {
        Object* o = add(std::move(object));
        ed.object = o;
        ed.pick_mode = mode;
        return o;
    }
    int count() const
    {
        int n = 0;
        for (Node* node = objects.head; node->next; node = node->next)
            n++;
        return n;
    }
};

// Appends a subgroup with these faces.
void add_subgroup(Object* object, const char* name, std::initializer_list<int> faces);
// The face numbers of the object's subgroup of that name (empty when none).
std::vector<int> subgroup_faces(const Object* object, const char* name);

// A fan of triangles: a centre point 0 and a ring of n points 1..n on the
// unit circle, edges centre-rim i (i = 0..n-1) then rim i to rim i+1, faces
// (spoke i, rim i, spoke i+1). With closed the rim closes into a loop.
ObjectPtr make_fan(int n, bool closed);

// A square grid of (n + 1)² points (x, y, 0), point y·(n + 1) + x; edges:
// n(n + 1) along x, n(n + 1) along y, n² diagonals; each cell two
// triangles.
ObjectPtr make_grid(int n);

} // namespace topo_test
