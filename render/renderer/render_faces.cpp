// Render faces: faces as point triples, the render primitives of an object,
// their hit-test form, bounding boxes and freeing the render data.
#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "render/renderer/face_particles.h"
#include "render/renderer/normalize_pair.h"
#include "render/renderer/render_arena.h"
#include "render/renderer/renderer.h"

#include <algorithm>
#include <cmath>

// The corner order comes from the point that a and b share: that point becomes second and a's
// other point first. b's other point is third, and c must join third back to first. Example: a =
// (4,7), b = (7,9), c = (9,4) gives first 4, second 7, third 9, and c closes it, so out is {4, 7,
// 9}.
bool edge_triangle_points(const Edge& a, const Edge& b, const Edge& c, uint16_t out[3])
{
    uint16_t first, second;
    // a.p[1] is tested first, so when b holds the same two points as a, a keeps its own order and
    // the check on third then rejects the face.
    if (b.p[0] == a.p[1] || b.p[1] == a.p[1]) {
        first = a.p[0];
        second = a.p[1];
    } else if (b.p[0] == a.p[0] || b.p[1] == a.p[0]) {
        first = a.p[1];
        second = a.p[0];
    } else {
        return false;
    }
    uint16_t third = b.p[0] == second ? b.p[1] : b.p[0];
    if (third == first || third == second)
        return false;
    bool closes = (c.p[0] == third && c.p[1] == first) || (c.p[0] == first && c.p[1] == third);
    if (!closes)
        return false;
    out[0] = first;
    out[1] = second;
    out[2] = third;
    return true;
}

bool face_corner_points(const Object* object, int f, uint16_t out[3])
{
    if (!object->faces || !object->edges || f < 0 || f >= object->face_count)
        return false;
    const Face& face = object->faces[f];
    for (uint16_t e : face.e)
        if (e >= object->edge_count)
            return false;
    const Edge& a = object->edges[face.e[0]];
    const Edge& b = object->edges[face.e[1]];
    const Edge& c = object->edges[face.e[2]];
    // edge_triangle_points assumes in-range edges with two different points each, so all of that
    // is checked here before it is called.
    for (const Edge* edge : {&a, &b, &c})
        if (edge->p[0] >= object->point_count || edge->p[1] >= object->point_count ||
            edge->p[0] == edge->p[1])
            return false;
    return edge_triangle_points(a, b, c, out);
}

// Only meaningful after ConvertFacesToPoints, when e holds point numbers rather than edge numbers;
// out may be partly written when false is returned.
bool face_points(const Object* object, int f, const Vector* out[3])
{
    if (!object->faces || !object->points || f < 0 || f >= object->face_count)
        return false;
    const Face& face = object->faces[f];
    for (int k = 0; k < 3; ++k) {
        if (face.e[k] >= object->point_count)
            return false;
        out[k] = &object->points[face.e[k]];
    }
    return true;
}

// Rewrites each face's e in place, from edge numbers to point numbers; each face's edges are read
// before that face is overwritten. A face that fails the checks gets NO_POINT in all three
// corners. Running this twice would read point numbers as edge numbers.
void CRenderer::ConvertFacesToPoints(Object* object)
{
    if (!object->faces)
        return;
    for (int f = 0; f < object->face_count; ++f) {
        uint16_t points[3];
        if (!face_corner_points(object, f, points))
            points[0] = points[1] = points[2] = NO_POINT;
        for (int k = 0; k < 3; ++k)
            object->faces[f].e[k] = points[k];
    }
}

void free_object_render_data(Object* object, const RenderArena* arena)
{
    // Buffers the arena owns are only dropped, and arena_reset reclaims their bytes; the records B
    // hold one CornerNormals per face, so they are sized by face_count.
    if (!arena || !arena_owns(arena, object->face_records_a))
        mem_free(object->face_records_a, sizeof(RenderFace) * object->face_record_a_count);
    object->face_records_a = nullptr;
    object->face_record_a_count = 0;
    if (!arena || !arena_owns(arena, object->face_records_b))
        mem_free(object->face_records_b, sizeof(CornerNormals) * object->face_count);
    object->face_records_b = nullptr;
    while (Node* n = list_rem_tail(object_render_maps(object))) {
        RenderMap* map = node_render_map(n);
        map->points = nullptr; // the state's, not the map's
        mem_free(map, sizeof(RenderMap));
    }
}

void CRenderer::FreeObjectRenderData(List* objectList, const RenderArena* arena)
{
    for (Object* o = first_object(objectList); o; o = next_object(o, objectList))
        free_object_render_data(o, arena);
}

// --- Bounding boxes -------------------------------------------------------------------

void BoundsPair::reset()
{
    outer = Bounds{};
    inner = Bounds{};
}

// --- Render faces ---------------------------------------------------------------------

int CRenderer::PrepareFaces(Object* object, int* faceCount, int withParticles, BoundsPair* box)
{
    // Returns 1 on success, including for shapes that add nothing, and 0 after a Report on memory
    // failure or corruption; faceCount is only ever added to.
    uint16_t shape = object_shape(object);
    if (shape == SHAPE_SPHERE) {
        *faceCount += 1;
        if (box) {
            // The sphere's radius is size.x, so its inner box is the cube of side 2r around its
            // frame's origin.
            float r = object->size.x;
            const Vector& c = object->frame.origin;
            box->add_inner(Vector{c.x - r, c.y - r, c.z - r});
            box->add_inner(Vector{c.x + r, c.y + r, c.z + r});
        }
        return 1;
    }
    if (shape == SHAPE_GROUND) {
        *faceCount += 1;
        return 1;
    }
    if ((shape != SHAPE_PLAIN && shape != 3) || object->face_count == 0 || !object->faces)
        return 1;

    FaceParticle* particles = nullptr;
    if (withParticles && object_has_particles(object)) {
        particles = assign_face_particles(object, particleVariant, &crtRand, &this->particles);
        if (!particles) {
            Report("Not enough memory");
            return 0;
        }
    }
    long count = count_face_primitives(object, particles);
    RenderFace* faces = object_render_faces(object);
    // Records kept from an earlier call must hold exactly the count this call needs; from here on
    // the particles are freed on every return.
    if (faces && count != object_render_face_count(object)) {
        free_face_particles(particles, object->face_count);
        Report("Object data has been corrupted.");
        return 0;
    }
    // Inside a frame the records come from the face arena, which arena_reset recycles; outside a
    // frame they come from the heap and free_object_render_data returns them.
    if (!faces) {
        // The count field is 16-bit: more primitives than that cannot be held.
        if (count > 0xffff)
            faces = nullptr;
        else if (inFrame)
            faces = static_cast<RenderFace*>(arena_alloc(&faceArena, sizeof(RenderFace) * count));
        else
            faces = static_cast<RenderFace*>(mem_alloc(sizeof(RenderFace) * count, 0));
        if (!faces) {
            free_face_particles(particles, object->face_count);
            Report("Not enough memory");
            return 0;
        }
        object->face_records_a = faces;
        object->face_record_a_count = static_cast<uint16_t>(count);
    }
    // The records are written whole; any the particles left unwritten are
    // cleared.
    RenderFace* end = expand_face_particles(object, particles, faces, &crtRand, &traceRand, box);
    // expand_face_particles returns the record after the last one it wrote, so the records from
    // end up to faces + count are the unwritten ones.
    for (RenderFace* f = end; f < faces + count; ++f)
        *f = RenderFace{};
    free_face_particles(particles, object->face_count);
    *faceCount += static_cast<int>(count);
    return 1;
}

void compute_face_edges(RenderFace* face)
{
    // With a = B − A and b = C − A, u = ub × (a × ub) is the part of a perpendicular to b, so lu
    // is B's distance from AC; v gives C's distance from AB in the same way. Example: A = (0,0,0),
    // B = (2,0,0), C = (0,1,0) give u = (2,0,0), v = (0,1,0), lu = 2 and lv = 1.
    Vector p0 = face->p[0];
    Vector a, b;
    vsub(&a, &face->p[1], &p0);
    vsub(&b, &face->p[2], &p0);
    Vector ua = a, ub = b;
    double la, lb;
    vnormalize_pair(&ua, &ub, &la, &lb);
    Vector axb, bxa, u, v;
    vcross(&axb, &a, &ub);
    vcross(&u, &ub, &axb); // the part of a across b
    vcross(&bxa, &b, &ua);
    vcross(&v, &ua, &bxa); // the part of b across a
    double lu, lv;
    vnormalize_pair(&u, &v, &lu, &lv);
    Vector normal;
    // Both choices point along a × b, one scaled by 1/lb and the other by 1/la, and vnormalize
    // makes the result unit length. In the example la = 2 > lb = 1, so normal = −(b × ua) =
    // (0,0,1).
    if (lb >= la)
        normal = axb;
    else
        vneg(&normal, &bxa);
    vnormalize(&normal);
    face->p[0] = p0;
    face->p[1] = u;
    face->p[2] = v;
    face->normal = normal;
    face->n = static_cast<float>(lu);
    face->m = static_cast<float>(lv);
    // In the example lu = 2 > lv = 1, so k = 0.5. A negative k marks n < m, and |k| never exceeds
    // 1.
    if (lu < lv)
        face->k = static_cast<float>(-(lu / lv));
    else if (lu > 0.0)
        face->k = static_cast<float>(lv / lu);
    else
        face->k = 0.0f;
}

// Must run only once per preparation: it replaces the corners with the hit-test form, and a second
// pass would treat u and v as corners.
void CRenderer::PrepareFaceEdges(Object* object, int callHook)
{
    RenderFace* faces = object_render_faces(object);
    for (int i = 0; faces && i < object_render_face_count(object); ++i) {
        RenderFace* face = &faces[i];
        if (face->kind != RFACE_TRIANGLE && face->kind != RFACE_PARTICLE)
            continue;
        // The hook gets the centroid of the corners, so it is called before compute_face_edges
        // overwrites p[1] and p[2].
        if (callHook) {
            float centroid[3];
            const float third = 1.0f / 3.0f;
            centroid[0] = face->p[0].x * third + face->p[1].x * third + face->p[2].x * third;
            centroid[1] = face->p[0].y * third + face->p[1].y * third + face->p[2].y * third;
            centroid[2] = face->p[0].z * third + face->p[1].z * third + face->p[2].z * third;
            FaceHook(face, centroid);
        }
        compute_face_edges(face);
    }
}
