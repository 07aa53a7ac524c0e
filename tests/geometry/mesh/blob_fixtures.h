// Blob hierarchies built in code for the blob meshing tests.
#pragma once

#include "core/kernel/list.h"
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "geometry/mesh/blob_field.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A sphere element at (x, y, z) with visible radius r and strength s.
inline Object* make_blob(double x, double y, double z, float r, float s = 1.0f)
{
    Object* o = new_object();
    o->type = SHAPE_SPHERE;
    o->frame.origin = Vector{float(x), float(y), float(z)};
    o->size = Vector{r, r, r};
    o->blob = new_blob_attributes();
    o->blob->strength = s;
    return o;
}

inline void add_child(Object* parent, Object* child)
{
    child->parent = parent;
    list_add_tail(&parent->children, &child->node);
}

// Records every message shown while it lives.
struct MessageLog {
    std::vector<std::string> texts;
    MessageSink previous;
    MessageLog()
    {
        previous = set_message_sink([this](const MessageRequest& r) {
            texts.push_back(r.text);
            return int(ANSWER_OK);
        });
    }
    ~MessageLog() { set_message_sink(previous); }
};

// Edge-use counts and connected components of a shared-point mesh.
struct MeshShape {
    bool closed = true; // every edge in exactly two faces
    int components = 0;
    int euler = 0;
};

inline MeshShape mesh_shape(const Object* o)
{
    MeshShape shape;
    std::vector<int> uses(o->edge_count, 0);
    for (int f = 0; f < o->face_count; f++)
        for (uint16_t e : o->faces[f].e)
            uses[e]++;
    for (int u : uses)
        shape.closed = shape.closed && u == 2;
    std::vector<int> parent(o->point_count);
    for (int p = 0; p < o->point_count; p++)
        parent[p] = p;
    auto find = [&](int p) {
        while (parent[p] != p)
            p = parent[p] = parent[parent[p]];
        return p;
    };
    for (int e = 0; e < o->edge_count; e++)
        parent[find(o->edges[e].p[0])] = find(o->edges[e].p[1]);
    std::set<int> roots;
    for (int p = 0; p < o->point_count; p++)
        roots.insert(find(p));
    shape.components = int(roots.size());
    shape.euler = o->point_count - o->edge_count + o->face_count;
    return shape;
}
