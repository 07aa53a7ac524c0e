// Small scenes for the ray tracer's tests: spheres, grounds, lights and
// meshes built in code, a camera, an image target, and a render driven to
// its end.
#pragma once

#include "core/model/object.h"
#include "core/model/scene.h"
#include "render/output/image_target.h"
#include "render/tracer/ray_tracer.h"

#include <array>
#include <string>
#include <vector>

Object* make_sphere_object(Vector centre, float radius, uint8_t r, uint8_t g, uint8_t b);
Object* make_ground(float height, uint8_t r, uint8_t g, uint8_t b);
// A point light; shadows when asked.
Object* make_point_light(Vector position, float intensity, bool shadows);
// A flat square of two triangles in the plane z = height, centred at c.
Object* make_square(Vector c, float half, uint8_t r, uint8_t g, uint8_t b);
// A flat square sheet in the plane z = height, centred at c, of cells x cells
// squares of two triangles each.
Object* make_grid(Vector c, float half, int cells, uint8_t r, uint8_t g, uint8_t b);
// A closed box of 12 triangles, edges sharp.
Object* make_box(Vector low, Vector high, uint8_t r, uint8_t g, uint8_t b);

// The per-face colour, reflection and filter lists take the object's values.
void set_face_lists(Object* object);
void add_object(CScene* scene, Object* object);

// An image target of width x height with a camera at eye looking along +y,
// view width `view` at distance 1.
struct TestFrame {
    CImageTarget target;
    TestFrame(int width, int height, Vector eye = {0, -6, 0}, float view = 0.8f);
    // The colour bytes of pixel (x, y from the top): blue, green, red.
    const uint8_t* Pixel(int x, int y) const
    {
        return target.ImageRow(y) + 3 * static_cast<size_t>(x);
    }
    std::vector<uint8_t> Bytes() const;
};

// Begin, Step until it stops, End (objects back to the scene). The last
// Step result; `steps` counts the calls.
int render(CRayTracer* tracer, TestFrame* frame, CScene* scene, long* steps = nullptr);

// A scene with the settings a test wants: pixel-centre or corner method,
// threshold, ray limit.
void set_anti_aliasing(CScene* scene, bool pixelCentre, int threshold, int rayLimit);

// Two spheres (one a mirror), a glass box, a ground and two lights that cast
// shadows, under a sky gradient: the scene of the golden picture.
void build_golden_scene(CScene* scene);
