// Join and Merge of picked points (Pick Points mode): the picked points of
// the current object fold into one another, and the edges and faces that
// become degenerate or duplicate drop out.
//
// Join folds every picked point into the first one picked. Merge folds each
// picked point into the lowest-numbered point at exactly the same place,
// picked or not. Edges whose ends fold together go; an edge that now joins
// the same two points as an edge of lower number folds into it; a face that
// lost an edge survives only when its three edges are still there and no
// face of lower number is made of the same three.
#pragma once

#include <cstdint>
#include <vector>

struct MeshEditor;
struct Object;

// The renumbering of a point join: the new number of every point, edge and
// face (NO_ELEMENT when it goes), and the new counts.
struct PointJoinPlan {
    std::vector<uint16_t> point_map;
    std::vector<uint16_t> edge_map;
    std::vector<uint16_t> face_map;
    std::vector<uint16_t> point_source; // the old number of each new point
    std::vector<uint16_t> edge_source;  // the old number of each new edge
    int points = 0;
    int edges = 0;
    int faces = 0;
};

// Computes the renumbering for the picked points (at least two, valid point
// numbers). The searches for equal points, edges and faces are sorts, with
// the result of a scan over all elements of lower number. 1, or 0 when
// memory ran out (nothing shown).
int plan_point_join(const Object* object, const std::vector<uint16_t>& picked, bool merge,
                    PointJoinPlan* plan);

// The Join (merge false) and Merge (true) of the Pick Points mode. Does
// nothing outside that mode or with fewer than two picked points. On success
// the picked-point list holds the survivor (Join) or the distinct new
// numbers of the picked points in list order (Merge), no edge stays picked,
// the subgroups keep their surviving faces (a subgroup left empty goes), the
// Forms data and the states' shape data (and face colours when the face
// count changed) are dropped and the established edge line is freed. Failures
// ("Not enough memory") and a declined undo leave the object unchanged.
void join_picked_points(MeshEditor* editor, bool merge);
