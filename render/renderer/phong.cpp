// Corner normals: faces are chained per point and per edge, faces across an
// edge with exactly two faces and no sharp mark are linked, and the faces
// around each point are walked through those links into fans whose
// angle-weighted normal every corner of the fan takes.
#include "render/renderer/phong.h"

#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "render/renderer/render_arena.h"
#include "render/renderer/render_records.h"

#include <cmath>

// Working record of one face.
struct PhongFaceWork {
    uint16_t point[3];  // corner points, in corner order
    uint16_t edge[3];   // edge slot k joins corners k and k + 1
    int32_t link[3];    // face across edge slot k, -1 for none
    int32_t nextAt[3];  // next face in the edge chain of edge slot k
    Vector unitEdge[3]; // unit vector from corner k toward corner k + 1
    bool good;
};

// A corner of a fan: the face, which of its corners lies at the fan's point,
// and whether the face winds like the fan's first face (1) or not (-1).
struct PhongFanCorner {
    int32_t face;
    int16_t corner;
    int16_t sign;
};

namespace {

constexpr uint8_t EDGE_SHARP = 0x80;

using FaceWork = PhongFaceWork;
using FanCorner = PhongFanCorner;

// Grows the scratch to hold an object of faceCount faces and edgeCount
// edges; false on memory failure (the scratch keeps what it had).
bool reserve_scratch(PhongScratch* scratch, int faceCount, int edgeCount)
{
    if (faceCount > scratch->faceCapacity) {
        auto* faces = static_cast<FaceWork*>(mem_alloc(sizeof(FaceWork) * faceCount, 0));
        auto* done = static_cast<uint8_t*>(mem_alloc(3u * faceCount, 0));
        auto* fan = static_cast<FanCorner*>(mem_alloc(sizeof(FanCorner) * faceCount, 0));
        if (!faces || !done || !fan) {
            mem_free(faces, sizeof(FaceWork) * faceCount);
            mem_free(done, 3u * faceCount);
            mem_free(fan, sizeof(FanCorner) * faceCount);
            return false;
        }
        const int old = scratch->faceCapacity;
        mem_free(scratch->faces, sizeof(FaceWork) * old);
        mem_free(scratch->done, 3u * old);
        mem_free(scratch->fan, sizeof(FanCorner) * old);
        scratch->faces = faces;
        scratch->done = done;
        scratch->fan = fan;
        scratch->faceCapacity = faceCount;
    }
    if (edgeCount > scratch->edgeCapacity) {
        auto* heads = static_cast<int32_t*>(mem_alloc(sizeof(int32_t) * edgeCount, 0));
        if (!heads)
            return false;
        mem_free(scratch->edgeHead, sizeof(int32_t) * scratch->edgeCapacity);
        scratch->edgeHead = heads;
        scratch->edgeCapacity = edgeCount;
    }
    return true;
}

void tell(void* window, const char* text)
{
    if (window)
        error_box(window, text);
}

// Checks a face, telling the first fault; false when it is left out.
bool check_face(const Object* object, int f, FaceWork* work, void* window)
{
    const Face& face = object->faces[f];
    for (uint16_t e : face.e)
        if (e >= object->edge_count) {
            tell(window, "object error: Bad edge number");
            return false;
        }
    if (face.e[0] == face.e[1] || face.e[1] == face.e[2] || face.e[0] == face.e[2]) {
        tell(window, "object error: Face uses same edge twice");
        return false;
    }
    for (uint16_t e : face.e) {
        const Edge& edge = object->edges[e];
        if (edge.p[0] >= object->point_count || edge.p[1] >= object->point_count) {
            tell(window, "object error: Bad point number");
            return false;
        }
        if (edge.p[0] == edge.p[1]) {
            tell(window, "object error: Edge uses same point twice");
            return false;
        }
    }
    if (!edge_triangle_points(object->edges[face.e[0]], object->edges[face.e[1]],
                              object->edges[face.e[2]], work->point)) {
        tell(window, "object error: Face has inconsistent edges");
        return false;
    }
    // The first edge joins corners 0 and 1, the second corners 1 and 2, the
    // third closes the triangle.
    for (int k = 0; k < 3; ++k)
        work->edge[k] = face.e[k];
    return true;
}

int slot_of_edge(const FaceWork& face, uint16_t edge)
{
    for (int k = 0; k < 3; ++k)
        if (face.edge[k] == edge)
            return k;
    return -1;
}

int corner_of_point(const FaceWork& face, uint16_t point)
{
    for (int k = 0; k < 3; ++k)
        if (face.point[k] == point)
            return k;
    return -1;
}

// The unit edge vectors of a good face, each from corner k toward corner
// k + 1, computed as the corners' weighted normals compute them.
void set_unit_edges(const Object* object, FaceWork* face)
{
    for (int k = 0; k < 3; ++k) {
        Vector& u = face->unitEdge[k];
        vsub(&u, &object->points[face->point[(k + 1) % 3]], &object->points[face->point[k]]);
        vnormalize(&u);
    }
}

// The unit vector of the opposite direction. Rounding to nearest and toward
// zero are both symmetric, so negating a unit vector whose components are all
// finite and non-zero gives exactly what subtracting and normalising the
// other way round gives; false for any other vector, whose signs of zero and
// NaN bits the negation might not reproduce.
bool reverse_unit(const Vector& u, Vector* out)
{
    if (!(std::isfinite(u.x) && std::isfinite(u.y) && std::isfinite(u.z)) || u.x == 0.0f ||
        u.y == 0.0f || u.z == 0.0f)
        return false;
    vneg(out, &u);
    return true;
}

// Angle-weighted normal of face f at corner j, in the face's own winding,
// from the unit edges of the face.
void corner_weighted_normal(const Object* object, const FaceWork& face, int j, double out[3],
                            void* window)
{
    const Vector& a = face.unitEdge[j];
    Vector b, n;
    if (!reverse_unit(face.unitEdge[(j + 2) % 3], &b)) {
        const Vector& p = object->points[face.point[j]];
        const Vector& r = object->points[face.point[(j + 2) % 3]];
        vsub(&b, &r, &p);
        vnormalize(&b);
    }
    vcross(&n, &a, &b);
    double sine = vnormalize(&n);
    double weight = std::atan2(sine, vdot(&a, &b)) / (2.0 * M_PI);
    if (weight < 0.0) {
        tell(window, "setup_phongs: weight err");
        weight = 0.0;
    }
    out[0] = n.x * weight;
    out[1] = n.y * weight;
    out[2] = n.z * weight;
}

// Whether faces f and g wind the same way round: the edge they share runs in
// opposite directions through their corners.
bool same_winding(const FaceWork& f, int slotF, const FaceWork& g, int slotG)
{
    return f.point[slotF] != g.point[slotG];
}

} // namespace

void free_phong_scratch(PhongScratch* scratch)
{
    const int faces = scratch->faceCapacity;
    mem_free(scratch->faces, sizeof(FaceWork) * faces);
    mem_free(scratch->done, 3u * faces);
    mem_free(scratch->fan, sizeof(FanCorner) * faces);
    mem_free(scratch->edgeHead, sizeof(int32_t) * scratch->edgeCapacity);
    *scratch = PhongScratch{};
}

int setup_phongs(Object* object, void* messageWindow, PhongScratch* scratch, RenderArena* arena)
{
    if (!object || !object->properties[PROPERTY_PHONG] || object->face_count == 0 ||
        !object->faces || !object->edges || !object->points)
        return 1;
    PhongScratch own;
    struct FreeOwn {
        PhongScratch* scratch;
        ~FreeOwn() { free_phong_scratch(scratch); }
    } freeOwn{&own};
    PhongScratch& work = scratch ? *scratch : own;
    const int faceCount = object->face_count;
    const int edgeCount = object->edge_count ? object->edge_count : 1;
    // Every corner of a good face is written by its fan below; the records
    // of faces left out stay zero.
    const size_t normalBytes = sizeof(CornerNormals) * static_cast<size_t>(faceCount);
    auto* normals = static_cast<CornerNormals*>(arena ? arena_alloc(arena, normalBytes)
                                                      : mem_alloc(normalBytes, 0));
    if (!normals || !reserve_scratch(&work, faceCount, edgeCount)) {
        if (!arena)
            mem_free(normals, normalBytes);
        tell(messageWindow, "Not enough memory");
        return 0;
    }
    for (int e = 0; e < edgeCount; ++e)
        work.edgeHead[e] = -1;

    // Check the faces and chain the good ones per edge.
    for (int f = 0; f < faceCount; ++f) {
        FaceWork& face = work.faces[f];
        face.good = check_face(object, f, &face, messageWindow);
        for (int k = 0; k < 3; ++k) {
            face.link[k] = -1;
            face.nextAt[k] = -1;
        }
        if (!face.good) {
            normals[f] = CornerNormals{};
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            face.nextAt[k] = work.edgeHead[face.edge[k]];
            work.edgeHead[face.edge[k]] = f;
        }
        set_unit_edges(object, &face);
    }

    // Link the two faces of every smooth edge.
    for (int e = 0; e < object->edge_count; ++e) {
        int first = work.edgeHead[e];
        if (first < 0)
            continue;
        int slotFirst = slot_of_edge(work.faces[first], static_cast<uint16_t>(e));
        int second = work.faces[first].nextAt[slotFirst];
        if (second < 0)
            continue;
        int slotSecond = slot_of_edge(work.faces[second], static_cast<uint16_t>(e));
        bool two = work.faces[second].nextAt[slotSecond] < 0;
        bool sharp = object->edge_marks && (object->edge_marks[e] & EDGE_SHARP);
        if (!two || sharp)
            continue;
        work.faces[first].link[slotFirst] = second;
        work.faces[second].link[slotSecond] = first;
    }

    // Walk the fans around each corner not yet given a normal.
    uint8_t* done = work.done;
    FanCorner* fan = work.fan;
    mem_clear(done, 3u * faceCount);
    for (int f = 0; f < faceCount; ++f) {
        if (!work.faces[f].good)
            continue;
        for (int j = 0; j < 3; ++j) {
            if (done[3 * f + j])
                continue;
            uint16_t point = work.faces[f].point[j];
            int n = 0;
            fan[n++] = FanCorner{f, static_cast<int16_t>(j), 1};
            done[3 * f + j] = 1;
            // Leave the start face through each of its two edges at the point.
            for (int side = 0; side < 2; ++side) {
                int current = f;
                int16_t sign = 1;
                int exitSlot = side == 0 ? j : (j + 2) % 3;
                for (int guard = 0; guard < faceCount; ++guard) {
                    const FaceWork& cur = work.faces[current];
                    int next = cur.link[exitSlot];
                    if (next < 0)
                        break;
                    const FaceWork& nf = work.faces[next];
                    int corner = corner_of_point(nf, point);
                    if (corner < 0) {
                        tell(messageWindow, "setup_phongs: logic err #6");
                        break;
                    }
                    if (done[3 * next + corner])
                        break; // the fan closed round the point
                    int entrySlot = slot_of_edge(nf, cur.edge[exitSlot]);
                    if (entrySlot < 0) {
                        tell(messageWindow, "setup_phongs: logic err #7");
                        break;
                    }
                    if (!same_winding(cur, exitSlot, nf, entrySlot))
                        sign = static_cast<int16_t>(-sign);
                    done[3 * next + corner] = 1;
                    fan[n++] = FanCorner{next, static_cast<int16_t>(corner), sign};
                    // The other edge of the next face at the point.
                    exitSlot = entrySlot == corner ? (corner + 2) % 3 : corner;
                    current = next;
                }
            }
            double sum[3] = {0, 0, 0};
            for (int i = 0; i < n; ++i) {
                double w[3];
                corner_weighted_normal(object, work.faces[fan[i].face], fan[i].corner, w,
                                       messageWindow);
                for (int c = 0; c < 3; ++c)
                    sum[c] += fan[i].sign * w[c];
            }
            Vector normal;
            vset(&normal, sum[0], sum[1], sum[2]);
            vnormalize(&normal);
            for (int i = 0; i < n; ++i) {
                Vector corner = normal;
                if (fan[i].sign < 0)
                    vneg(&corner, &normal);
                normals[fan[i].face].n[fan[i].corner] = corner;
            }
        }
    }
    if (!arena || !arena_owns(arena, object->face_records_b))
        mem_free(object->face_records_b, normalBytes);
    object->face_records_b = normals;
    return 1;
}

void orient_corner_normals(Object* object)
{
    CornerNormals* normals = object_corner_normals(object);
    RenderFace* faces = object_render_faces(object);
    if (!normals || !faces)
        return;
    for (int i = 0; i < object_render_face_count(object); ++i) {
        const RenderFace& face = faces[i];
        if (face.kind != RFACE_TRIANGLE || face.face < 0 || face.face >= object->face_count)
            continue;
        for (Vector& n : normals[face.face].n) {
            if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f)
                n = face.normal;
            else if (vdot(&n, &face.normal) < 0.0)
                vneg(&n, &n);
        }
    }
}
