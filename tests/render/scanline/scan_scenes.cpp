#include "tests/render/scanline/scan_scenes.h"

#include "core/model/object.h"
#include "core/model/object_geometry.h"
#include "render/shading/light_fields.h"
#include "render/shading/shade_sample.h"
#include "tests/render/renderer/renderer_fixtures.h"
#include "tests/render/scanline/scanline_test_support.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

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
    std::map<std::pair<int, int>, int> index;
    std::vector<std::pair<int, int>> edges;
    std::vector<std::array<int, 3>> faces;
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

// A UV sphere of `segments` x segments / 2 quads (two triangles each).
Object* mesh_sphere(Vector centre, double radius, int segments)
{
    const int rings = segments / 2;
    std::vector<Vector> p;
    for (int r = 0; r <= rings; ++r) {
        const double theta = M_PI * r / rings;
        for (int s = 0; s < segments; ++s) {
            const double phi = 2 * M_PI * s / segments;
            p.push_back(Vector{float(centre.x + radius * std::sin(theta) * std::cos(phi)),
                               float(centre.y + radius * std::sin(theta) * std::sin(phi)),
                               float(centre.z + radius * std::cos(theta))});
        }
    }
    auto at = [&](int r, int s) { return r * segments + (s % segments); };
    std::vector<Triangle> t;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            t.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            t.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    return fast_mesh(p, t);
}

Object* perfect_sphere(Vector centre, float radius)
{
    Object* o = new_object();
    o->type = SHAPE_SPHERE;
    o->frame = identity_frame();
    o->frame.origin = centre;
    o->size = {radius, radius, radius};
    return o;
}

void finish(Object* o)
{
    if (o->face_count)
        fill_face_colors(o, 0, o->face_count);
}

Object* point_light(Vector at, Vector intensity)
{
    Object* o = new_object();
    o->lamp = 1 | LAMP_SHADOWS;
    o->frame = identity_frame();
    o->frame.origin = at;
    o->intensity = intensity;
    return o;
}

} // namespace

void build_two_sphere_scene(CScene* scene, int mode, int meshSegments, int sphereCount)
{
    scene->mode = uint32_t(mode);
    SceneGlobals& g = scene->globals;
    for (int c = 0; c < 3; ++c)
        g.ambient[c] = 0.12f;
    const float horizon[3] = {0.55f, 0.65f, 0.8f};
    const float zenith[3] = {0.2f, 0.35f, 0.7f};
    for (int c = 0; c < 3; ++c) {
        g.horizon[c] = horizon[c];
        g.zenith[c] = zenith[c];
        g.nadir[c] = horizon[c];
    }

    Object* ground = new_object();
    ground->type = SHAPE_GROUND;
    ground->frame = identity_frame();
    set_bytes(ground->color, 170, 170, 160);
    adopt(&scene->objects, ground);

    // The spheres: two perfect ones, or rows of mesh spheres.
    const Vector centres[2] = {{-1.6f, 0.0f, 1.0f}, {1.6f, 1.5f, 1.0f}};
    const int colours[2][3] = {{220, 40, 40}, {40, 80, 220}};
    for (int i = 0; i < sphereCount; ++i) {
        Vector c = centres[i % 2];
        c.y += float(3 * (i / 2));
        c.x += float((i / 2) % 2 ? 0.8 : 0.0);
        Object* s = meshSegments > 0 ? mesh_sphere(c, 1.0, meshSegments) : perfect_sphere(c, 1.0f);
        set_bytes(s->color, colours[i % 2][0], colours[i % 2][1], colours[i % 2][2]);
        set_bytes(s->specular, 255, 255, 255);
        s->properties[PROP_HARDNESS] = 60;
        finish(s);
        adopt(&scene->objects, s);
    }

    // The mirror wall behind, the glass box in front.
    Object* mirror =
        make_mesh({{-4, 4, 0}, {4, 4, 0}, {4, 4, 3.5f}, {-4, 4, 3.5f}}, {{0, 1, 2}, {0, 2, 3}});
    set_bytes(mirror->color, 30, 30, 30);
    set_bytes(mirror->reflect, 230, 230, 230);
    finish(mirror);
    adopt(&scene->objects, mirror);

    Object* glass = make_cube();
    for (int i = 0; i < glass->point_count; ++i) {
        Vector& p = glass->points[i];
        p = {p.x * 0.6f + 0.2f, p.y * 0.6f - 3.0f, p.z * 0.6f + 0.6f};
    }
    set_bytes(glass->color, 255, 255, 255);
    set_bytes(glass->filter, 210, 230, 210);
    glass->properties[PROP_REFRACTION] = 50;
    finish(glass);
    adopt(&scene->objects, glass);

    adopt(&scene->objects, point_light({-6, -8, 9}, {220, 220, 220}));
    adopt(&scene->objects, point_light({7, -4, 6}, {110, 110, 150}));
}

std::unique_ptr<CPackedTarget> two_sphere_target(int width, int height)
{
    auto target = std::make_unique<CPackedTarget>(width, height, 0.75);
    target->camera.origin = {0.0f, -12.0f, 2.5f};
    return target;
}
