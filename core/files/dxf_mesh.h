// The meshes the DXF reader builds before it makes objects of them: points,
// edges and faces with the merging of identical elements, the layer and
// colour that grouped them, and the INSERTs waiting for their blocks.
#pragma once

#include "core/kernel/axis_frame.h"
#include "core/model/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// An INSERT as read: the block it places and how.
struct DxfInsert {
    std::string block;
    Vector point{};      // insertion point in the entity's coordinate system
    Axes ocs{};          // the entity's coordinate system
    double rotation = 0; // degrees
    double scale[3] = {1, 1, 1};
    int columns = 1, rows = 1;
    double column_spacing = 0, row_spacing = 0;
};

enum DxfAddResult {
    DXF_ADDED = 0,
    DXF_TOO_MANY_POINTS = 1,
    DXF_TOO_MANY_EDGES = 2,
    DXF_TOO_MANY_FACES = 3,
};

struct DxfMesh {
    std::string name;  // the first entity's kind, the block name of an insert
    std::string layer; // the layer of the entity that started it
    int colour = 256;
    bool tagged = false; // named after its layer at the end
    bool closed = false; // takes no further entities (polyface meshes)
    AxisFrame frame = identity_frame();
    std::vector<Vector> points;
    std::vector<Edge> edges;
    std::vector<Face> faces;
    std::unique_ptr<DxfInsert> insert; // set on an insert waiting for its block
    std::vector<std::unique_ptr<DxfMesh>> children;

    // Each adder returns the element's number, or -1 with the reason in
    // `failure`. Points found equal in all three coordinates, edges joining
    // the same two points and faces of the same three edges are not added
    // again (points only when search is set).
    int add_point(const Vector& point, bool search);
    int add_edge(int a, int b);
    int add_face(int e1, int e2, int e3);
    // Edges a-b, b-c, c-a and the face over them; a triangle with two equal
    // corners gives only its edges. false on failure.
    bool add_triangle(int a, int b, int c);
    // Joins the points by an edge unless they are one; false on failure.
    bool join(int a, int b);

    DxfAddResult failure = DXF_ADDED;

private:
    friend std::unique_ptr<DxfMesh> copy_dxf_mesh(const DxfMesh& mesh);
    friend void transform_dxf_mesh(DxfMesh& mesh, const struct DxfTransform& transform);
    // Points by the bit patterns of their coordinates (-0 taken as 0), so
    // that equal points, and only they, share a key.
    struct PointKey {
        uint32_t bits[3];
        bool operator==(const PointKey&) const = default;
    };
    struct PointKeyHash {
        std::size_t operator()(const PointKey& key) const;
    };
    static PointKey key_of(const Vector& point);
    std::unordered_map<PointKey, int, PointKeyHash> point_index_;
    std::unordered_map<uint32_t, int> edge_index_;
    std::unordered_map<uint64_t, int> face_index_;
};

// A deep copy (inserts included), closed to further elements.
std::unique_ptr<DxfMesh> copy_dxf_mesh(const DxfMesh& mesh);

// An affine map of points: linear part by rows, then the translation.
struct DxfTransform {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double t[3] = {0, 0, 0};
    Vector apply(const Vector& p) const;
    Vector direction(const Vector& v) const; // linear part, normalised
};

// Applies the map to every point and frame of the mesh and its children,
// which are then closed to further elements.
void transform_dxf_mesh(DxfMesh& mesh, const DxfTransform& transform);

// The DXF arbitrary axis algorithm: the X, Y and Z axes of the coordinate
// system with extrusion direction n ((0, 0, 1) when n has no length).
Axes dxf_ocs_axes(const Vector& n);
// A point of that system in world coordinates.
Vector dxf_ocs_to_world(const Axes& ocs, double x, double y, double z);
