/*
 * Builds the objects, camera target and scenes the tracer tests render, and drives one render from
 * Begin to End. Spheres, grounds and lights are bare objects with a type, frame origin, size and
 * colour. Squares, grids and boxes go through make_mesh, which gives every triangle its own three
 * edges. They then go through set_face_lists, which copies the object's colour, reflection and
 * filter into the per-face lists. add_object appends to the scene's object list, so the scene
 * holds objects in the order the builders add them. render rewinds the TestFrame's target before
 * each run, so one frame can be rendered into more than once.
 */
#include "tracer_fixtures.h"

#include "core/kernel/list.h"
#include "tests/render/support/box_mesh.h"

#include <cstring>

namespace {

// Slot 0 is zeroed and red, green and blue go to slots 1 to 3, the same slots set_face_lists reads
// from.
void set_colour(uint8_t out[4], uint8_t r, uint8_t g, uint8_t b)
{
    out[0] = 0;
    out[1] = r;
    out[2] = g;
    out[3] = b;
}

// Edge k of face f runs from vertex k to vertex (k+1) mod 3 and sits at edge index 3f+k. For
// example, face 1 of make_square, {0, 2, 3}, owns edges 3 to 5: 0→2, 2→3 and 3→0. Vertex and edge
// indices are stored as 16-bit values.
Object* make_mesh(const std::vector<Vector>& points, const std::vector<std::array<int, 3>>& tris)
{
    // Every triangle gets its own three edges: simple, and enough for flat
    // shading (the edges are marked sharp).
    Object* o =
        new_object_geometry(static_cast<int>(points.size()), static_cast<int>(3 * tris.size()),
                            static_cast<int>(tris.size()));
    o->type = SHAPE_PLAIN;
    for (size_t i = 0; i < points.size(); ++i)
        o->points[i] = points[i];
    for (size_t f = 0; f < tris.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            Edge& e = o->edges[3 * f + k];
            e.p[0] = static_cast<uint16_t>(tris[f][k]);
            e.p[1] = static_cast<uint16_t>(tris[f][(k + 1) % 3]);
            // The OR sets bit 0x80 and leaves any other bits already in the mark as they were.
            o->edge_marks[3 * f + k] |= 0x80;
            o->faces[f].e[k] = static_cast<uint16_t>(3 * f + k);
        }
    }
    return o;
}

} // namespace

Object* make_sphere_object(Vector centre, float radius, uint8_t r, uint8_t g, uint8_t b)
{
    Object* o = new_object();
    o->type = SHAPE_SPHERE;
    o->frame.origin = centre;
    o->size = Vector{radius, radius, radius};
    set_colour(o->color, r, g, b);
    return o;
}

Object* make_ground(float height, uint8_t r, uint8_t g, uint8_t b)
{
    Object* o = new_object();
    o->type = SHAPE_GROUND;
    o->frame.origin = Vector{0, 0, height};
    set_colour(o->color, r, g, b);
    return o;
}

Object* make_point_light(Vector position, float intensity, bool shadows)
{
    Object* o = new_object();
    o->type = SHAPE_PLAIN;
    // The lamp word is 1, or 1 | 0x80 = 129 when shadows is true.
    o->lamp = static_cast<uint16_t>(1 | (shadows ? 0x80 : 0));
    o->frame.origin = position;
    o->size = Vector{1, 1, 1};
    o->intensity = Vector{intensity, intensity, intensity};
    return o;
}

Object* make_square(Vector c, float half, uint8_t r, uint8_t g, uint8_t b)
{
    Object* o = make_mesh({{c.x - half, c.y - half, c.z},
                           {c.x + half, c.y - half, c.z},
                           {c.x + half, c.y + half, c.z},
                           {c.x - half, c.y + half, c.z}},
                          {{0, 1, 2}, {0, 2, 3}});
    // The colour is set before set_face_lists so that the per-face lists copy these values.
    set_colour(o->color, r, g, b);
    set_face_lists(o);
    return o;
}

Object* make_grid(Vector c, float half, int cells, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<Vector> points;
    std::vector<std::array<int, 3>> tris;
    // This is the spacing between grid lines. With half = 3 and cells = 24 it is 0.25, giving 25 ×
    // 25 = 625 points and 2 × 24 × 24 = 1152 triangles.
    const float step = 2.0f * half / static_cast<float>(cells);
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            points.push_back({c.x - half + step * i, c.y - half + step * j, c.z});
    // Gives the row-major index of grid point (i, j), with cells+1 points per row.
    auto at = [cells](int i, int j) { return j * (cells + 1) + i; };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Each cell is split along its diagonal from (i, j) to (i+1, j+1), and both triangles
            // run counter-clockwise seen from +z.
            tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    Object* o = make_mesh(points, tris);
    set_colour(o->color, r, g, b);
    set_face_lists(o);
    return o;
}

Object* make_box(Vector lo, Vector hi, uint8_t r, uint8_t g, uint8_t b)
{
    Object* o = make_mesh(box_corners(lo, hi), box_triangles());
    set_colour(o->color, r, g, b);
    set_face_lists(o);
    return o;
}

// Only lists that exist are filled, with three entries per face, one per channel. The mesh
// builders fill them when the object is made, so call this again after changing color, reflect or
// filter.
void set_face_lists(Object* o)
{
    for (int f = 0; f < o->face_count; ++f)
        for (int k = 0; k < 3; ++k) {
            if (o->face_colors)
                o->face_colors[3 * f + k] = o->color[1 + k];
            if (o->face_reflects)
                o->face_reflects[3 * f + k] = o->reflect[1 + k];
            if (o->face_filters)
                o->face_filters[3 * f + k] = o->filter[1 + k];
        }
}

void add_object(CScene* scene, Object* object)
{
    list_add_tail(&scene->objects, &object->node);
}

TestFrame::TestFrame(int width, int height, Vector eye, float view)
{
    // The render zone covers the whole image.
    target.width = width;
    target.height = height;
    target.zoneX = 0;
    target.zoneY = 0;
    target.zoneWidth = width;
    target.zoneHeight = height;
    target.camera.origin = eye;
    target.camera.axes.X = Vector{1, 0, 0};
    target.camera.axes.Y = Vector{0, 1, 0};
    target.camera.axes.Z = Vector{0, 0, 1};
    // cameraSize holds the view width in x and z and the distance 1 in y, and every field is set
    // before Open.
    target.cameraSize = Vector{view, 1.0f, view};
    target.Open();
}

std::vector<uint8_t> TestFrame::Bytes() const
{
    std::vector<uint8_t> out;
    // Copies exactly 3 × width bytes from each row, so the result holds width × height × 3 bytes,
    // e.g. 240 bytes for a 10 × 8 frame.
    for (int y = 0; y < target.height; ++y)
        out.insert(out.end(), target.ImageRow(y),
                   target.ImageRow(y) + 3 * static_cast<size_t>(target.width));
    return out;
}

int render(CRayTracer* tracer, TestFrame* frame, CScene* scene, long* steps)
{
    // Rewinding first lets one frame be rendered again. If Begin fails, -1 is returned and End is
    // not called.
    frame->target.Rewind();
    if (!tracer->Begin(&frame->target, scene))
        return -1;
    int r;
    long n = 0;
    // Step runs at least once, and the loop stops on any result other than STEP_MORE. An error
    // result therefore also ends the loop, still gets End, and is returned.
    do {
        r = tracer->Step();
        ++n;
    } while (r == STEP_MORE);
    tracer->End(scene);
    if (steps)
        *steps = n;
    return r;
}

void set_anti_aliasing(CScene* scene, bool pixelCentre, int threshold, int rayLimit)
{
    // Slots 0 to 2 of settings16 take the method flag, threshold and ray limit, and both ints are
    // truncated to 16 bits.
    scene->settings16[0] = pixelCentre ? 1 : 0;
    scene->settings16[1] = static_cast<uint16_t>(threshold);
    scene->settings16[2] = static_cast<uint16_t>(rayLimit);
}

// Two spheres (one a mirror), a glass box, a ground and two lights that cast
// shadows.
void build_golden_scene(CScene* scene)
{
    Object* matte = make_sphere_object({-1.2f, 0.5f, 0.0f}, 1.0f, 220, 60, 50);
    matte->specular[1] = matte->specular[2] = matte->specular[3] = 200;
    matte->properties[1] = 40; // hardness
    add_object(scene, matte);
    Object* mirror = make_sphere_object({1.3f, 1.5f, 0.2f}, 1.2f, 40, 40, 40);
    mirror->reflect[1] = mirror->reflect[2] = mirror->reflect[3] = 200;
    add_object(scene, mirror);
    Object* glass = make_box({-0.4f, -2.0f, -0.98f}, {0.6f, -1.2f, 0.2f}, 230, 240, 255);
    glass->filter[1] = glass->filter[2] = glass->filter[3] = 220;
    glass->properties[4] = 50; // index 1.5
    // make_box filled the face lists before the filter was set, so they are filled again here to
    // carry the 220 filter.
    set_face_lists(glass);
    add_object(scene, glass);
    add_object(scene, make_ground(-1.0f, 90, 160, 90));
    add_object(scene, make_point_light({-4, -6, 6}, 200.0f, true));
    add_object(scene, make_point_light({5, -3, 4}, 120.0f, true));
    const float horizon[3] = {0.55f, 0.65f, 0.9f};
    const float zenith[3] = {0.1f, 0.2f, 0.6f};
    // Each copy is three floats, and the nadir reuses the horizon colour.
    std::memcpy(scene->globals.horizon, horizon, sizeof horizon);
    std::memcpy(scene->globals.zenith, zenith, sizeof zenith);
    std::memcpy(scene->globals.nadir, horizon, sizeof horizon);
    const float ambient[3] = {0.1f, 0.1f, 0.1f};
    std::memcpy(scene->globals.ambient, ambient, sizeof ambient);
}
