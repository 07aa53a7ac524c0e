/*
 * Builds the reader's meshes. add_point, add_edge and add_face append to the public vectors and
 * record each element in a hash index keyed by its content, so a repeated edge or face, or a point
 * added with search, returns its earlier number instead of a new one; add_triangle and join build
 * on these three. copy_dxf_mesh and transform_dxf_mesh copy or move whole mesh trees and close
 * them, and transform_dxf_mesh also empties the indices. dxf_ocs_axes and dxf_ocs_to_world map an
 * entity's extrusion system to world coordinates.
 */
#include "core/files/dxf_mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>

DxfMesh::PointKey DxfMesh::key_of(const Vector& p)
{
    // The bits of each float are compared exactly, so two coordinates that differ only in the last
    // bit stay apart.
    auto bits = [](float v) { return std::bit_cast<uint32_t>(v == 0 ? 0.0f : v); };
    return PointKey{{bits(p.x), bits(p.y), bits(p.z)}};
}

std::size_t DxfMesh::PointKeyHash::operator()(const PointKey& key) const
{
    uint64_t h = key.bits[0];
    h = h * 0x9e3779b97f4a7c15ull ^ key.bits[1];
    h = h * 0x9e3779b97f4a7c15ull ^ key.bits[2];
    return std::size_t(h ^ (h >> 29));
}

int DxfMesh::add_point(const Vector& point, bool search)
{
    const PointKey key = key_of(point);
    // With search off, an equal point is still appended, and emplace then leaves the index
    // pointing at the earlier copy.
    if (search) {
        auto found = point_index_.find(key);
        if (found != point_index_.end())
            return found->second;
    }
    if (points.size() >= std::size_t(MAX_ELEMENTS)) {
        failure = DXF_TOO_MANY_POINTS;
        return -1;
    }
    points.push_back(point);
    point_index_.emplace(key, int(points.size() - 1));
    return int(points.size() - 1);
}

int DxfMesh::add_edge(int a, int b)
{
    // Orders the ends so that a-b and b-a share a key: add_edge(5, 2) and add_edge(2, 5) both give
    // 2 << 16 | 5 = 131077, and so one edge.
    const uint32_t key = uint32_t(std::min(a, b)) << 16 | uint32_t(std::max(a, b));
    auto found = edge_index_.find(key);
    if (found != edge_index_.end())
        return found->second;
    if (edges.size() >= std::size_t(MAX_ELEMENTS)) {
        failure = DXF_TOO_MANY_EDGES;
        return -1;
    }
    edges.push_back(Edge{{uint16_t(a), uint16_t(b)}});
    edge_index_.emplace(key, int(edges.size() - 1));
    return int(edges.size() - 1);
}

int DxfMesh::add_face(int e1, int e2, int e3)
{
    uint64_t v[3] = {uint64_t(e1), uint64_t(e2), uint64_t(e3)};
    // Sorting makes the key independent of the order of the edges, while the stored face keeps the
    // order it was given.
    std::sort(v, v + 3);
    const uint64_t key = v[0] << 32 | v[1] << 16 | v[2];
    auto found = face_index_.find(key);
    if (found != face_index_.end())
        return found->second;
    if (faces.size() >= std::size_t(MAX_ELEMENTS)) {
        failure = DXF_TOO_MANY_FACES;
        return -1;
    }
    faces.push_back(Face{{uint16_t(e1), uint16_t(e2), uint16_t(e3)}});
    face_index_.emplace(key, int(faces.size() - 1));
    return int(faces.size() - 1);
}

bool DxfMesh::join(int a, int b)
{
    return a == b || add_edge(a, b) >= 0;
}

bool DxfMesh::add_triangle(int a, int b, int c)
{
    // For corners 3, 3, 7 this joins nothing for 3-3, adds edge 3-7, then finds that same edge for
    // 7-3, and adds no face.
    if (a == b || b == c || a == c)
        return join(a, b) && join(b, c) && join(c, a);
    int e1 = add_edge(a, b);
    int e2 = e1 < 0 ? -1 : add_edge(b, c);
    int e3 = e2 < 0 ? -1 : add_edge(c, a);
    return e3 >= 0 && add_face(e1, e2, e3) >= 0;
}

std::unique_ptr<DxfMesh> copy_dxf_mesh(const DxfMesh& mesh)
{
    auto copy = std::make_unique<DxfMesh>();
    copy->name = mesh.name;
    copy->layer = mesh.layer;
    copy->colour = mesh.colour;
    copy->tagged = mesh.tagged;
    copy->closed = mesh.closed;
    copy->frame = mesh.frame;
    copy->points = mesh.points;
    copy->edges = mesh.edges;
    copy->faces = mesh.faces;
    // Copies are placed by inserts once reading is done and take no more
    // elements, so they need no index of their elements.
    copy->closed = true;
    if (mesh.insert)
        copy->insert = std::make_unique<DxfInsert>(*mesh.insert);
    for (const auto& child : mesh.children)
        copy->children.push_back(copy_dxf_mesh(*child));
    return copy;
}

Vector DxfTransform::apply(const Vector& p) const
{
    double r[3];
    for (int i = 0; i < 3; i++)
        r[i] = m[i][0] * p.x + m[i][1] * p.y + m[i][2] * p.z + t[i];
    return Vector{float(r[0]), float(r[1]), float(r[2])};
}

Vector DxfTransform::direction(const Vector& v) const
{
    double r[3];
    for (int i = 0; i < 3; i++)
        r[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z;
    const double length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    // A zero or NaN length, as a zero scale gives, returns the direction unchanged instead of
    // dividing by it.
    if (!(length > 0))
        return v;
    return Vector{float(r[0] / length), float(r[1] / length), float(r[2] / length)};
}

void transform_dxf_mesh(DxfMesh& mesh, const DxfTransform& transform)
{
    for (Vector& p : mesh.points)
        p = transform.apply(p);
    // The frame's origin moves as a point, while its axes go through the linear part only.
    mesh.frame.origin = transform.apply(mesh.frame.origin);
    mesh.frame.axes.X = transform.direction(mesh.frame.axes.X);
    mesh.frame.axes.Y = transform.direction(mesh.frame.axes.Y);
    mesh.frame.axes.Z = transform.direction(mesh.frame.axes.Z);
    // Moved meshes take no more elements (the index is keyed by the old
    // coordinates).
    mesh.closed = true;
    mesh.point_index_.clear();
    mesh.edge_index_.clear();
    mesh.face_index_.clear();
    for (auto& child : mesh.children)
        transform_dxf_mesh(*child, transform);
}

Axes dxf_ocs_axes(const Vector& n)
{
    double nx = n.x, ny = n.y, nz = n.z;
    double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A zero, NaN or infinite normal falls back to the world Z axis.
    if (!(length > 0) || !std::isfinite(length)) {
        nx = 0, ny = 0, nz = 1;
        length = 1;
    }
    nx /= length, ny /= length, nz /= length;
    double ax, ay, az;
    // The 1/64 bound is the arbitrary axis algorithm's test for a normal close to world Z. For n =
    // (0, 0, 1) the first branch gives X = (1, 0, 0), and Y = N x X = (0, 1, 0).
    if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
        ax = nz, ay = 0, az = -nx; // (0, 1, 0) x N
    } else {
        ax = -ny, ay = nx, az = 0; // (0, 0, 1) x N
    }
    const double al = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= al, ay /= al, az /= al;
    // Y = N x X
    const double bx = ny * az - nz * ay, by = nz * ax - nx * az, bz = nx * ay - ny * ax;
    return Axes{Vector{float(ax), float(ay), float(az)}, Vector{float(bx), float(by), float(bz)},
                Vector{float(nx), float(ny), float(nz)}};
}

Vector dxf_ocs_to_world(const Axes& ocs, double x, double y, double z)
{
    // Sums x X + y Y + z Z with no origin added, so the two systems share the world origin.
    return Vector{float(x * ocs.X.x + y * ocs.Y.x + z * ocs.Z.x),
                  float(x * ocs.X.y + y * ocs.Y.y + z * ocs.Z.y),
                  float(x * ocs.X.z + y * ocs.Y.z + z * ocs.Z.z)};
}
