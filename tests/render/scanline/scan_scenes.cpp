/*
 * Builds the scanline and wire test scenes from objects made by small helpers, each of which
 * allocates an object, places it by moving an identity frame and writes its colour bytes before
 * adopt adds it to the scene's object list. The box mesh comes from the fixture's make_mesh, while
 * the large hemisphere meshes come from fast_mesh, which numbers shared edges through a map. The
 * two target functions set a view width and a camera origin of (0, -9, 1), and the hash test
 * repeats that camera by hand.
 */
#include "tests/render/scanline/scan_scenes.h"

#include "core/model/object.h"
#include "core/model/object_geometry.h"
#include "render/shading/light_fields.h"
#include "render/shading/shade_sample.h"
#include "tests/render/renderer/renderer_fixtures.h"
#include "tests/render/scanline/scanline_test_support.h"
#include "tests/render/support/box_mesh.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// Writes r, g, b into bytes 1 to 3 of a four-byte colour word and leaves byte 0 as it is.
void set_bytes(uint8_t* word, int r, int g, int b)
{
    word[1] = uint8_t(r);
    word[2] = uint8_t(g);
    word[3] = uint8_t(b);
}

// A mesh from triangles with shared edges found through a map (the fixture's
// linear search is too slow for the benchmark's meshes).
Object* fast_mesh(const std::vector<Vector>& points, const std::vector<Triangle>& triangles)
{
    // index maps an unordered vertex pair, smaller index first, to its edge number, so the
    // triangles on both sides of an edge share one edge, and edges keeps the direction seen first.
    std::map<std::pair<int, int>, int> index;
    std::vector<std::pair<int, int>> edges;
    std::vector<std::array<int, 3>> faces;
    // Example: triangles {0,1,2} then {2,1,3} make edges 0-1, 1-2 and 2-0 as 0, 1 and 2; the
    // second triangle finds (1,2) as edge 1 and adds 1-3 and 3-2 as 3 and 4, giving faces {0,1,2}
    // and {1,3,4}.
    auto edge = [&](int a, int b) {
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        auto it = index.find(key);
        if (it != index.end())
            return it->second;
        edges.push_back({a, b});
        index[key] = int(edges.size()) - 1;
        return int(edges.size()) - 1;
    };
    for (const Triangle& t : triangles)
        faces.push_back({edge(t[0], t[1]), edge(t[1], t[2]), edge(t[2], t[0])});
    // Indices are stored in 16 bits, and one benchmark hemisphere of 6,401 points and 19,040 edges
    // fits.
    Object* o = new_object_geometry(int(points.size()), int(edges.size()), int(faces.size()));
    o->type = SHAPE_PLAIN;
    for (size_t i = 0; i < points.size(); ++i)
        o->points[i] = points[i];
    for (size_t i = 0; i < edges.size(); ++i) {
        o->edges[i].p[0] = uint16_t(edges[i].first);
        o->edges[i].p[1] = uint16_t(edges[i].second);
    }
    for (size_t i = 0; i < faces.size(); ++i)
        for (int k = 0; k < 3; ++k)
            o->faces[i].e[k] = uint16_t(faces[i][k]);
    return o;
}

Object* perfect_sphere(Vector centre, float radius, int r, int g, int b)
{
    Object* o = new_object();
    // A sphere carries no mesh here: its size holds the radius on all three axes, and the frame's
    // origin holds its centre.
    o->type = SHAPE_SPHERE;
    o->frame = identity_frame();
    o->frame.origin = centre;
    o->size = {radius, radius, radius};
    set_bytes(o->color, r, g, b);
    return o;
}

Object* ground_at(float height, int r, int g, int b)
{
    Object* o = new_object();
    o->type = SHAPE_GROUND;
    o->frame = identity_frame();
    o->frame.origin = {0, 0, height};
    set_bytes(o->color, r, g, b);
    return o;
}

Object* point_light(Vector at, float intensity)
{
    Object* o = new_object();
    o->lamp = 1 | LAMP_SHADOWS;
    o->frame = identity_frame();
    o->frame.origin = at;
    o->size = {1, 1, 1};
    o->intensity = {intensity, intensity, intensity};
    return o;
}

// A closed box of 12 triangles between two corners.
Object* box(Vector lo, Vector hi, int r, int g, int b)
{
    Object* o = make_mesh(box_corners(lo, hi), box_triangles());
    set_bytes(o->color, r, g, b);
    return o;
}

// A hemisphere of radius r around c: a pole and `rings` rings of
// `segments` points down to the equator (upper) or up to it (lower).
Object* hemisphere(Vector c, float r, bool upper, int segments, int rings)
{
    const double sign = upper ? 1.0 : -1.0;
    std::vector<Vector> p;
    p.push_back(Vector{c.x, c.y, float(c.z + sign * r)});
    for (int ring = 0; ring < rings; ++ring) {
        // Ring i lies (i + 1) * 90 / rings degrees from the pole, which is point 0, so the last
        // ring is the equator.
        const double polar = (ring + 1) * (M_PI / 2) / rings;
        for (int s = 0; s < segments; ++s) {
            const double az = s * 2 * M_PI / segments;
            p.push_back(Vector{float(c.x + r * std::sin(polar) * std::cos(az)),
                               float(c.y + r * std::sin(polar) * std::sin(az)),
                               float(c.z + sign * r * std::cos(polar))});
        }
    }
    // The % wraps the segment, so the last segment's neighbour is the ring's first point: with 160
    // segments, at(1, 160) is 161, the same as at(1, 0).
    auto at = [&](int ring, int s) { return 1 + ring * segments + (s % segments); };
    std::vector<Triangle> t;
    // A fan joins the pole to ring 0, then two triangles per segment join each pair of rings: 160
    // + 39 * 320 = 12,640 triangles for 160 segments and 40 rings.
    for (int s = 0; s < segments; ++s)
        t.push_back({0, at(0, s), at(0, s + 1)});
    for (int ring = 0; ring + 1 < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            t.push_back({at(ring, s), at(ring, s + 1), at(ring + 1, s + 1)});
            t.push_back({at(ring, s), at(ring + 1, s + 1), at(ring + 1, s)});
        }
    return fast_mesh(p, t);
}

void set_sky(CScene* scene, const float horizon[3], const float zenith[3])
{
    for (int c = 0; c < 3; ++c) {
        scene->globals.horizon[c] = horizon[c];
        scene->globals.zenith[c] = zenith[c];
        // The nadir takes the horizon colour rather than one of its own.
        scene->globals.nadir[c] = horizon[c];
    }
}

} // namespace

void build_two_sphere_scene(CScene* scene, int mode)
{
    scene->mode = uint32_t(mode);
    // The hash table in scan_output_hash_test holds frames of exactly this scene, so any change to
    // a position, colour or property here changes those hashes.
    Object* matte = perfect_sphere({-1.2f, 0.5f, 0.0f}, 1.0f, 220, 60, 50);
    set_bytes(matte->specular, 200, 200, 200);
    matte->properties[PROPERTY_HARDNESS] = 40;
    adopt(&scene->objects, matte);
    Object* mirror = perfect_sphere({1.3f, 1.5f, 0.2f}, 1.2f, 40, 40, 40);
    set_bytes(mirror->reflect, 200, 200, 200);
    adopt(&scene->objects, mirror);
    Object* glass = box({-0.4f, -2.0f, -0.98f}, {0.6f, -1.2f, 0.2f}, 230, 240, 255);
    set_bytes(glass->filter, 220, 220, 220);
    glass->properties[PROPERTY_REFRACTION] = 50; // index 1.5
    fill_face_colors(glass, 0, glass->face_count);
    adopt(&scene->objects, glass);
    adopt(&scene->objects, ground_at(-1.0f, 90, 160, 90));
    adopt(&scene->objects, point_light({-4, -6, 6}, 200.0f));
    adopt(&scene->objects, point_light({5, -3, 4}, 120.0f));
    const float horizon[3] = {0.55f, 0.65f, 0.9f};
    const float zenith[3] = {0.1f, 0.2f, 0.6f};
    set_sky(scene, horizon, zenith);
    for (float& a : scene->globals.ambient)
        a = 0.1f;
}

std::unique_ptr<CPackedTarget> two_sphere_target(int width, int height)
{
    auto target = std::make_unique<CPackedTarget>(width, height, 0.9);
    target->camera.origin = {0.0f, -9.0f, 1.0f};
    return target;
}

void build_bench_scene(CScene* scene, int mode)
{
    scene->mode = uint32_t(mode);
    // Each centre gets an upper and a lower hemisphere of radius 2 that meet at the equator: eight
    // meshes of 12,640 triangles, 101,120 in all.
    const Vector centres[4] = {{-2.1f, 1, 0}, {2.1f, 1, 0}, {-1.2f, 5, 0.6f}, {1.6f, 6, 1.2f}};
    for (const Vector& c : centres)
        for (bool upper : {true, false}) {
            Object* h = hemisphere(c, 2.0f, upper, 160, 40);
            set_bytes(h->color, 200, 180, 160);
            fill_face_colors(h, 0, h->face_count);
            adopt(&scene->objects, h);
        }
    adopt(&scene->objects, ground_at(-2.0f, 90, 150, 90));
    adopt(&scene->objects, point_light({-8, -10, 12}, 180.0f));
    adopt(&scene->objects, point_light({9, -6, 8}, 180.0f));
    const float sky[3] = {0.5f, 0.6f, 0.9f};
    // Horizon and zenith share one colour, so this sky has no gradient.
    set_sky(scene, sky, sky);
}

std::unique_ptr<CPackedTarget> bench_target(int width, int height)
{
    auto target = std::make_unique<CPackedTarget>(width, height, 1.0);
    target->camera.origin = {0.0f, -9.0f, 1.0f};
    return target;
}
