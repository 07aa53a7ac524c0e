// Timing of the ray tracer on four smooth spheres of about 25,600 triangles
// each (each sphere two hemisphere objects, as an object holds at most 32767
// edges) over a ground, lit by two point lights that cast shadows, 640 x 480:
// one ray a pixel, and anti-aliasing at the defaults. Counters: the octree
// build, the trace loop, primary rays a second; and the octree walk against
// a brute-force test of every item on the same rays.
#include "core/kernel/list.h"
#include "core/model/object.h"
#include "core/model/scene.h"
#include "render/output/image_target.h"
#include "render/tracer/ray_tracer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int SEGMENTS = 160;
constexpr int RINGS = 40; // per hemisphere: 2 x 160 x 40 - 160 = 12,640 triangles

// A hemisphere of radius r around c: a pole and RINGS rings down to the
// equator (upper) or up to it (lower), faces sharing their edges.
Object* make_hemisphere(Vector c, float r, bool upper)
{
    const int points = 1 + SEGMENTS * RINGS;
    const int faces = SEGMENTS + 2 * SEGMENTS * (RINGS - 1);
    const int edges = SEGMENTS + SEGMENTS * RINGS + 2 * SEGMENTS * (RINGS - 1);
    Object* o = new_object_geometry(points, edges, faces);
    o->type = SHAPE_PLAIN;
    o->color[1] = 200;
    o->color[2] = 180;
    o->color[3] = 160;
    const double sign = upper ? 1.0 : -1.0;
    o->points[0] = Vector{c.x, c.y, static_cast<float>(c.z + sign * r)};
    for (int ring = 0; ring < RINGS; ++ring) {
        double polar = (ring + 1) * (M_PI / 2) / RINGS;
        for (int s = 0; s < SEGMENTS; ++s) {
            double az = s * 2 * M_PI / SEGMENTS;
            o->points[1 + ring * SEGMENTS + s] =
                Vector{static_cast<float>(c.x + r * std::sin(polar) * std::cos(az)),
                       static_cast<float>(c.y + r * std::sin(polar) * std::sin(az)),
                       static_cast<float>(c.z + sign * r * std::cos(polar))};
        }
    }
    auto pt = [](int ring, int s) { return 1 + ring * SEGMENTS + (s % SEGMENTS); };
    int e = 0;
    auto edge = [&](int a, int b) {
        o->edges[e].p[0] = static_cast<uint16_t>(a);
        o->edges[e].p[1] = static_cast<uint16_t>(b);
        return e++;
    };
    // Edge numbers: spokes, ring edges, meridians, diagonals.
    std::vector<int> spoke(SEGMENTS), ringEdge(SEGMENTS * RINGS), meridian(SEGMENTS * RINGS),
        diagonal(SEGMENTS * RINGS);
    for (int s = 0; s < SEGMENTS; ++s)
        spoke[s] = edge(0, pt(0, s));
    for (int ring = 0; ring < RINGS; ++ring)
        for (int s = 0; s < SEGMENTS; ++s)
            ringEdge[ring * SEGMENTS + s] = edge(pt(ring, s), pt(ring, s + 1));
    for (int ring = 0; ring + 1 < RINGS; ++ring)
        for (int s = 0; s < SEGMENTS; ++s) {
            meridian[ring * SEGMENTS + s] = edge(pt(ring, s), pt(ring + 1, s));
            diagonal[ring * SEGMENTS + s] = edge(pt(ring, s), pt(ring + 1, s + 1));
        }
    int f = 0;
    auto face = [&](int a, int b, int c2) {
        o->faces[f].e[0] = static_cast<uint16_t>(a);
        o->faces[f].e[1] = static_cast<uint16_t>(b);
        o->faces[f].e[2] = static_cast<uint16_t>(c2);
        ++f;
    };
    for (int s = 0; s < SEGMENTS; ++s)
        face(spoke[s], ringEdge[s], spoke[(s + 1) % SEGMENTS]);
    for (int ring = 0; ring + 1 < RINGS; ++ring)
        for (int s = 0; s < SEGMENTS; ++s) {
            int i = ring * SEGMENTS + s;
            // (ring, s) (ring, s+1) (ring+1, s+1) and (ring, s) (ring+1, s+1) (ring+1, s)
            face(ringEdge[i], meridian[ring * SEGMENTS + (s + 1) % SEGMENTS], diagonal[i]);
            face(diagonal[i], ringEdge[(ring + 1) * SEGMENTS + s], meridian[i]);
        }
    for (int k = 0; k < 3 * faces; ++k)
        o->face_colors[k] = o->color[1 + k % 3];
    return o;
}

Object* make_light(Vector p)
{
    Object* o = new_object();
    o->type = SHAPE_PLAIN;
    o->lamp = 1 | 0x80; // point source casting shadows
    o->frame.origin = p;
    o->size = Vector{1, 1, 1};
    o->intensity = Vector{180, 180, 180};
    return o;
}

void fill_scene(CScene* scene)
{
    const Vector centres[4] = {{-2.1f, 1, 0}, {2.1f, 1, 0}, {-1.2f, 5, 0.6f}, {1.6f, 6, 1.2f}};
    for (const Vector& c : centres) {
        list_add_tail(&scene->objects, &make_hemisphere(c, 2.0f, true)->node);
        list_add_tail(&scene->objects, &make_hemisphere(c, 2.0f, false)->node);
    }
    Object* ground = new_object();
    ground->type = SHAPE_GROUND;
    ground->frame.origin = Vector{0, 0, -2.0f};
    ground->color[1] = 90;
    ground->color[2] = 150;
    ground->color[3] = 90;
    list_add_tail(&scene->objects, &ground->node);
    list_add_tail(&scene->objects, &make_light({-8, -10, 12})->node);
    list_add_tail(&scene->objects, &make_light({9, -6, 8})->node);
    const float sky[3] = {0.5f, 0.6f, 0.9f};
    for (int i = 0; i < 3; ++i)
        scene->globals.horizon[i] = scene->globals.zenith[i] = scene->globals.nadir[i] = sky[i];
}

void set_camera(CImageTarget* image)
{
    image->width = 640;
    image->height = 480;
    image->zoneWidth = 640;
    image->zoneHeight = 480;
    image->camera.origin = Vector{0, -9, 1};
    image->camera.axes.X = Vector{1, 0, 0};
    image->camera.axes.Y = Vector{0, 1, 0};
    image->camera.axes.Z = Vector{0, 0, 1};
    image->cameraSize = Vector{1.0f, 1.0f, 0.75f};
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// One frame per iteration; range(0) 1: anti-aliasing at the defaults.
void BM_TraceFrame640x480(benchmark::State& state)
{
    CImageTarget image;
    set_camera(&image);
    if (!image.Open()) {
        state.SkipWithError("no image");
        return;
    }
    CRayTracer tracer;
    double build = 0, trace = 0, total = 0;
    long long rays = 0;
    for (auto _ : state) {
        // Rendering turns the objects' faces into point triples: every frame
        // takes a fresh scene, as the frame evaluator gives each frame.
        state.PauseTiming();
        CScene scene;
        fill_scene(&scene);
        if (state.range(0) == 0)
            scene.settings16[1] = 255; // threshold "Off": one ray a pixel
        state.ResumeTiming();
        image.Rewind();
        auto t0 = Clock::now();
        if (!tracer.Begin(&image, &scene)) {
            state.SkipWithError("Begin failed");
            return;
        }
        Clock::time_point buildStart{}, buildEnd{}, traceStart{};
        int r;
        do {
            int phase = tracer.tracePhase;
            r = tracer.Step();
            if (phase != 3 && tracer.tracePhase == 3)
                buildStart = Clock::now();
            if (phase == 3 && tracer.tracePhase == 4)
                buildEnd = Clock::now();
            if (phase != 5 && tracer.tracePhase == 5)
                traceStart = Clock::now();
        } while (r == STEP_MORE);
        auto t1 = Clock::now();
        rays += tracer.raysTraced;
        tracer.End(&scene);
        build += seconds(buildEnd - buildStart);
        trace += seconds(t1 - traceStart);
        total += seconds(t1 - t0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = total / n * 1e3;
    state.counters["octree_build_ms"] = build / n * 1e3;
    state.counters["trace_loop_ms"] = trace / n * 1e3;
    state.counters["primary_rays_per_s"] = rays / trace;
    state.counters["rays_per_pixel"] = rays / n / (640.0 * 480.0);
}
BENCHMARK(BM_TraceFrame640x480)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The walk against a test of every item, on the frame's primary rays.
void BM_WalkAgainstBruteForce(benchmark::State& state)
{
    CScene scene;
    fill_scene(&scene);
    CImageTarget image;
    set_camera(&image);
    image.Open();
    CRayTracer tracer;
    tracer.Begin(&image, &scene);
    while (tracer.tracePhase != 5 && tracer.Step() == STEP_MORE) {
    }
    std::vector<OctreeItem*> items;
    for (Object* o = first_object(&tracer.objects); o; o = next_object(o, &tracer.objects)) {
        RenderFace* faces = object_render_faces(o);
        for (int i = 0; faces && i < object_render_face_count(o); ++i)
            items.push_back(&faces[i]);
    }
    // Every 40th pixel's primary ray.
    std::vector<WalkRay> rays;
    for (int y = 0; y < 480; y += 8)
        for (int x = 0; x < 640; x += 5) {
            Vector at = tracer.screenOrigin;
            vaddscaled(&at, &at, x + 0.5, &tracer.pixelStepX);
            vaddscaled(&at, &at, y + 0.5, &tracer.pixelStepY);
            WalkRay r{};
            ray_from_points(&r, image.camera.origin, at);
            rays.push_back(r);
        }
    double walk = 0, brute = 0;
    long mismatches = 0;
    long hits = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::vector<WalkRay> found;
        for (WalkRay r : rays) {
            octree_walk(&tracer.octree, &r, nullptr, 0, nullptr, 0);
            found.push_back(r);
        }
        auto t1 = Clock::now();
        size_t k = 0;
        for (WalkRay r : rays) {
            r.item = nullptr;
            for (OctreeItem* item : items)
                ray_face(&r, item);
            // A ray through a shared edge may meet either face at one distance.
            const WalkRay& w = found[k++];
            hits += w.item != nullptr;
            mismatches += (r.item == nullptr) != (w.item == nullptr) ||
                          (r.item && std::fabs(r.t - w.t) > 1e-5f * r.t);
        }
        auto t2 = Clock::now();
        walk += seconds(t1 - t0);
        brute += seconds(t2 - t1);
    }
    state.counters["items"] = static_cast<double>(items.size());
    state.counters["octree_nodes"] = static_cast<double>(tracer.octree.nodeCount);
    state.counters["walk_us_per_ray"] = walk / state.iterations() / rays.size() * 1e6;
    state.counters["brute_us_per_ray"] = brute / state.iterations() / rays.size() * 1e6;
    state.counters["speedup"] = brute / walk;
    state.counters["mismatches"] = static_cast<double>(mismatches);
    state.counters["hit_share"] = static_cast<double>(hits) / state.iterations() / rays.size();
    tracer.End(&scene);
}
BENCHMARK(BM_WalkAgainstBruteForce)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
