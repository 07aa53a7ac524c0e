// Timing of the ray tracer on four smooth spheres over a ground, lit by two
// point lights that cast shadows, 640 x 480, at four mesh sizes from about
// 25,000 to 1,600,000 triangles (each sphere meshed in latitude bands, as an
// object holds at most 32767 edges), at the scene's default settings and,
// for the two larger sizes, with a 256 MB octree budget. Counters: the
// frame, its preparation (objects and the faces' hit-test form), the octree
// build, the trace loop, primary rays a second and the tree's nodes; and the
// octree walk against a brute-force test of every item on the same rays.
// The 102,400-triangle frame also in a project's default world box.
#include "core/kernel/list.h"
#include "core/model/object.h"
#include "core/model/scene.h"
#include "render/output/image_target.h"
#include "render/tracer/ray_tracer.h"
#include "tests/render/tracer/reference_walk.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Segments round a sphere and rings from a pole to the equator, per size:
// a hemisphere has 2 x segments x rings - segments triangles.
struct MeshSize {
    int segments;
    int rings;
};
constexpr MeshSize MESH_SIZES[4] = {{80, 20}, {160, 40}, {320, 80}, {640, 160}};

constexpr int MAX_OBJECT_EDGES = 32767;

// The band of a hemisphere of radius r around c from ring `from` to ring `to`
// (ring 0 the pole, ring `rings` the equator): faces sharing their edges, a
// fan round the pole when the band starts there.
Object* make_band(Vector c, float r, bool upper, MeshSize mesh, int from, int to)
{
    const int S = mesh.segments;
    const bool pole = from == 0;
    const int firstRing = pole ? 1 : from;
    const int points = (pole ? 1 : 0) + S * (to - firstRing + 1);
    const int edges =
        S * (to - firstRing + 1) + (pole ? S + 2 * S * (to - 1) : 2 * S * (to - from));
    const int faces = pole ? S + 2 * S * (to - 1) : 2 * S * (to - from);
    Object* o = new_object_geometry(points, edges, faces);
    o->type = SHAPE_PLAIN;
    o->color[1] = 200;
    o->color[2] = 180;
    o->color[3] = 160;
    const double sign = upper ? 1.0 : -1.0;
    const int poleIndex = 0;
    if (pole)
        o->points[poleIndex] = Vector{c.x, c.y, static_cast<float>(c.z + sign * r)};
    auto pt = [&](int ring, int s) { return (pole ? 1 : 0) + (ring - firstRing) * S + (s % S); };
    for (int ring = firstRing; ring <= to; ++ring) {
        double polar = ring * (M_PI / 2) / mesh.rings;
        for (int s = 0; s < S; ++s) {
            double az = s * 2 * M_PI / S;
            o->points[pt(ring, s)] =
                Vector{static_cast<float>(c.x + r * std::sin(polar) * std::cos(az)),
                       static_cast<float>(c.y + r * std::sin(polar) * std::sin(az)),
                       static_cast<float>(c.z + sign * r * std::cos(polar))};
        }
    }
    int e = 0;
    auto edge = [&](int a, int b) {
        o->edges[e].p[0] = static_cast<uint16_t>(a);
        o->edges[e].p[1] = static_cast<uint16_t>(b);
        return e++;
    };
    int f = 0;
    auto face = [&](int a, int b, int c2) {
        o->faces[f].e[0] = static_cast<uint16_t>(a);
        o->faces[f].e[1] = static_cast<uint16_t>(b);
        o->faces[f].e[2] = static_cast<uint16_t>(c2);
        ++f;
    };
    // Ring edges first, then per row of faces its meridians and diagonals.
    std::vector<int> ringEdge(static_cast<size_t>(S) * (to + 1));
    for (int ring = firstRing; ring <= to; ++ring)
        for (int s = 0; s < S; ++s)
            ringEdge[ring * S + s] = edge(pt(ring, s), pt(ring, s + 1));
    if (pole) {
        std::vector<int> spoke(S);
        for (int s = 0; s < S; ++s)
            spoke[s] = edge(poleIndex, pt(1, s));
        for (int s = 0; s < S; ++s)
            face(spoke[s], ringEdge[S + s], spoke[(s + 1) % S]);
    }
    std::vector<int> meridian(S), diagonal(S);
    for (int ring = firstRing; ring < to; ++ring) {
        for (int s = 0; s < S; ++s) {
            meridian[s] = edge(pt(ring, s), pt(ring + 1, s));
            diagonal[s] = edge(pt(ring, s), pt(ring + 1, s + 1));
        }
        // (ring, s) (ring, s+1) (ring+1, s+1) and (ring, s) (ring+1, s+1) (ring+1, s)
        for (int s = 0; s < S; ++s) {
            face(ringEdge[ring * S + s], meridian[(s + 1) % S], diagonal[s]);
            face(diagonal[s], ringEdge[(ring + 1) * S + s], meridian[s]);
        }
    }
    for (int k = 0; k < 3 * faces; ++k)
        o->face_colors[k] = o->color[1 + k % 3];
    return o;
}

// A hemisphere in as few bands as the edge limit allows.
void add_hemisphere(List* objects, Vector c, float r, bool upper, MeshSize mesh)
{
    const int rows = std::max(1, (MAX_OBJECT_EDGES / mesh.segments - 1) / 3);
    for (int from = 0; from < mesh.rings; from += rows)
        list_add_tail(objects,
                      &make_band(c, r, upper, mesh, from, std::min(from + rows, mesh.rings))->node);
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

void fill_scene(CScene* scene, MeshSize mesh)
{
    const Vector centres[4] = {{-2.1f, 1, 0}, {2.1f, 1, 0}, {-1.2f, 5, 0.6f}, {1.6f, 6, 1.2f}};
    for (const Vector& c : centres) {
        add_hemisphere(&scene->objects, c, 2.0f, true, mesh);
        add_hemisphere(&scene->objects, c, 2.0f, false, mesh);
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

// The processor time of this thread in seconds: on a machine shared with
// other work, the frame's phases are timed by what they cost, not by how
// long they waited for a processor.
double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Pages the process has touched for the first time so far: fresh memory is
// a large part of preparing a frame of many triangles.
long minor_faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

long scene_triangles(const List* objects)
{
    long n = 0;
    for (Object* o = first_object(objects); o; o = next_object(o, objects))
        n += o->face_count;
    return n;
}

// One frame per iteration at the default settings: range(0) the mesh size
// (0..3), range(1) the octree budget in kilobytes (0: the scene's default).
// The counters are processor time of the frame and its phases.
void trace_scene(benchmark::State& state, bool defaultBox)
{
    const MeshSize mesh = MESH_SIZES[state.range(0)];
    CImageTarget image;
    set_camera(&image);
    if (!image.Open()) {
        state.SkipWithError("no image");
        return;
    }
    CRayTracer tracer;
    double prepare = 0, build = 0, trace = 0, total = 0;
    long long rays = 0;
    long triangles = 0, nodes = 0, treeKb = 0, prepareFaults = 0, frameFaults = 0;
    for (auto _ : state) {
        // Rendering turns the objects' faces into point triples: every frame
        // takes a fresh scene, as the frame evaluator gives each frame.
        state.PauseTiming();
        CScene scene;
        fill_scene(&scene, mesh);
        triangles = scene_triangles(&scene.objects);
        if (state.range(1) > 0)
            scene.settings32[0] = static_cast<uint32_t>(state.range(1));
        if (defaultBox) {
            // A project's GLOBALS actor without a size bar: centred on the
            // origin, 2048 across.
            const float box[6] = {0, 2048, 0, 2048, 0, 2048};
            std::copy(box, box + 6, scene.globals.trace_bounds);
        }
        state.ResumeTiming();
        image.Rewind();
        double phaseStart = thread_seconds();
        const double t0 = phaseStart;
        if (!tracer.Begin(&image, &scene)) {
            state.SkipWithError("Begin failed");
            return;
        }
        double phaseTime[7] = {};
        long phaseFaults[7] = {};
        long faultsBefore = minor_faults();
        int r;
        do {
            const int phase = tracer.tracePhase;
            r = tracer.Step();
            if (tracer.tracePhase != phase || r != STEP_MORE) {
                const double now = thread_seconds();
                const long faults = minor_faults();
                phaseTime[std::clamp(phase, 0, 6)] += now - phaseStart;
                phaseFaults[std::clamp(phase, 0, 6)] += faults - faultsBefore;
                phaseStart = now;
                faultsBefore = faults;
            }
        } while (r == STEP_MORE);
        const double t1 = thread_seconds();
        if (r != STEP_DONE) {
            state.SkipWithError("the frame failed");
            tracer.End(&scene);
            return;
        }
        rays += tracer.raysTraced;
        nodes = tracer.octree.nodeCount;
        treeKb = tracer.octree.used / 1024;
        tracer.End(&scene);
        prepare += phaseTime[1] + phaseTime[2] + phaseTime[4];
        prepareFaults += phaseFaults[1] + phaseFaults[2] + phaseFaults[4];
        for (long f : phaseFaults)
            frameFaults += f;
        build += phaseTime[3];
        trace += phaseTime[5];
        total += t1 - t0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["frame_ms"] = total / n * 1e3;
    state.counters["prepare_ms"] = prepare / n * 1e3;
    state.counters["octree_build_ms"] = build / n * 1e3;
    state.counters["trace_loop_ms"] = trace / n * 1e3;
    state.counters["primary_rays_per_s"] = rays / trace;
    state.counters["octree_nodes"] = static_cast<double>(nodes);
    state.counters["octree_kb"] = static_cast<double>(treeKb);
    state.counters["prepare_new_pages"] = static_cast<double>(prepareFaults) / n;
    state.counters["frame_new_pages"] = static_cast<double>(frameFaults) / n;
}
void BM_TraceScene(benchmark::State& state)
{
    trace_scene(state, false);
}

// The same scene in the default world box of a project.
void BM_TraceSceneInDefaultBox(benchmark::State& state)
{
    trace_scene(state, true);
}

// The four sizes at the defaults, and the two larger with a 256 MB budget.
BENCHMARK(BM_TraceScene)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({2, 256 * 1024})
    ->Args({3, 256 * 1024})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The 102,400-triangle frame in the default world box, to set beside its
// frame with the box taken from the objects (BM_TraceScene/1/0).
BENCHMARK(BM_TraceSceneInDefaultBox)->Args({1, 0})->Unit(benchmark::kMillisecond)->Iterations(1);
// Three frames of an animation on one tracer: the later frames find the
// memory of the first ready.
BENCHMARK(BM_TraceScene)
    ->Name("BM_TraceSceneAnimation")
    ->Args({1, 0})
    ->Args({3, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The octree build alone, on the items of the scene as the tracer prepared
// them: the tree made again each iteration, in the tracer's steps.
// range(0): the mesh size.
void BM_OctreeBuild(benchmark::State& state)
{
    CScene scene;
    fill_scene(&scene, MESH_SIZES[state.range(0)]);
    CImageTarget image;
    set_camera(&image);
    image.Open();
    CRayTracer tracer;
    tracer.Begin(&image, &scene);
    // Up to the octree: the faces hold their corners.
    while (tracer.tracePhase != 3 && tracer.Step() == STEP_MORE) {
    }
    tracer.Step(); // the tree's set-up
    const Octree first = tracer.octree;
    const long budgetKb = first.limit / 1024;
    const float centre[3] = {first.centre[0], first.centre[1], first.centre[2]};
    const float size[3] = {first.size[0], first.size[1], first.size[2]};
    long steps = 0;
    for (auto _ : state) {
        octree_init(&tracer.octree, tracer.sphereItems, tracer.sphereCount, &tracer.objects,
                    first.count, tracer.settings.octreeDepth, budgetKb, centre, size);
        steps = 0;
        while (octree_build_step(&tracer.octree) != 0)
            ++steps;
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["octree_nodes"] = static_cast<double>(tracer.octree.nodeCount);
    tracer.End(&scene);
}
BENCHMARK(BM_OctreeBuild)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20);

// Steps a tracer on the scene up to its trace loop: the octree is built and
// the faces are in their hit-test form.
void prepare_to_trace(CRayTracer* tracer, CImageTarget* image, CScene* scene)
{
    tracer->Begin(image, scene);
    while (tracer->tracePhase != 5 && tracer->Step() == STEP_MORE) {
    }
}

// The primary ray of pixel (x, y).
WalkRay primary_ray(const CRayTracer& tracer, const CImageTarget& image, int x, int y)
{
    Vector at = tracer.screenOrigin;
    vaddscaled(&at, &at, x + 0.5, &tracer.pixelStepX);
    vaddscaled(&at, &at, y + 0.5, &tracer.pixelStepY);
    WalkRay r{};
    ray_from_points(&r, image.camera.origin, at);
    return r;
}

// From a hit, a shadow ray toward the scene's first light, and the mark of
// the item it starts on.
WalkRay shadow_ray_from(const WalkRay& hit)
{
    Vector at = hit.origin;
    vaddscaled(&at, &at, hit.t, &hit.direction);
    WalkRay shadow{};
    shadow.shadow = 1;
    ray_from_points(&shadow, at, Vector{-8, -10, 12});
    return shadow;
}

WalkMark start_mark(const WalkRay& hit)
{
    return WalkMark{hit.item, static_cast<uint16_t>(hit.kind | ITEM_MARKED)};
}

// The walk alone, as the trace loop uses it: the primary rays of every
// second pixel in x and y and, from each hit, a shadow ray toward the first
// light that starts on the face it leaves. range(0): the mesh size.
void BM_Walk(benchmark::State& state)
{
    CScene scene;
    fill_scene(&scene, MESH_SIZES[state.range(0)]);
    CImageTarget image;
    set_camera(&image);
    image.Open();
    CRayTracer tracer;
    prepare_to_trace(&tracer, &image, &scene);
    std::vector<WalkRay> rays;
    for (int y = 0; y < 480; y += 2)
        for (int x = 0; x < 640; x += 2)
            rays.push_back(primary_ray(tracer, image, x, y));
    long walks = 0;
    for (auto _ : state) {
        walks = 0;
        for (WalkRay r : rays) {
            octree_walk(&tracer.octree, &r, nullptr, 0, nullptr, 0);
            ++walks;
            if (!r.item)
                continue;
            WalkRay shadow = shadow_ray_from(r);
            const WalkMark start = start_mark(r);
            octree_walk(&tracer.octree, &shadow, &start, 1, nullptr, 0);
            ++walks;
        }
        benchmark::DoNotOptimize(walks);
    }
    state.counters["walks"] = static_cast<double>(walks);
    state.counters["walk_ns"] = benchmark::Counter(static_cast<double>(walks),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    tracer.End(&scene);
}
BENCHMARK(BM_Walk)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(10);

// The walk against the tracer's earlier walk (tests/render/tracer), on the
// rays of BM_Walk: the same nearest item at the same distance for every ray,
// and the time of each. range(0): the mesh size.
void BM_WalkAgainstReference(benchmark::State& state)
{
    CScene scene;
    fill_scene(&scene, MESH_SIZES[state.range(0)]);
    CImageTarget image;
    set_camera(&image);
    image.Open();
    CRayTracer tracer;
    prepare_to_trace(&tracer, &image, &scene);
    double walk = 0, reference = 0;
    long rays = 0, mismatches = 0;
    // Both walks of one ray, timed; the reference's hit.
    auto compare = [&](const WalkRay& ray, const WalkMark* start) {
        WalkRay ref = ray, got = ray;
        const auto t0 = Clock::now();
        reference_walk(&tracer.octree, &ref, start, start ? 1 : 0, nullptr, 0);
        const auto t1 = Clock::now();
        octree_walk(&tracer.octree, &got, start, start ? 1 : 0, nullptr, 0);
        const auto t2 = Clock::now();
        reference += seconds(t1 - t0);
        walk += seconds(t2 - t1);
        ++rays;
        mismatches += !(ref.item == got.item && ref.kind == got.kind && ref.t == got.t &&
                        ref.a == got.a && ref.b == got.b);
        return ref;
    };
    for (auto _ : state) {
        for (int y = 0; y < 480; y += 2)
            for (int x = 0; x < 640; x += 2) {
                const WalkRay hit = compare(primary_ray(tracer, image, x, y), nullptr);
                if (!hit.item)
                    continue;
                const WalkMark start = start_mark(hit);
                compare(shadow_ray_from(hit), &start);
            }
    }
    state.counters["rays"] = static_cast<double>(rays);
    state.counters["mismatches"] = static_cast<double>(mismatches);
    state.counters["speedup"] = reference / walk;
    tracer.End(&scene);
}
BENCHMARK(BM_WalkAgainstReference)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The walk against a test of every item, on the frame's primary rays.
void BM_WalkAgainstBruteForce(benchmark::State& state)
{
    CScene scene;
    fill_scene(&scene, MESH_SIZES[1]);
    CImageTarget image;
    set_camera(&image);
    image.Open();
    CRayTracer tracer;
    prepare_to_trace(&tracer, &image, &scene);
    std::vector<OctreeItem*> items;
    for (Object* o = first_object(&tracer.objects); o; o = next_object(o, &tracer.objects)) {
        RenderFace* faces = object_render_faces(o);
        for (int i = 0; faces && i < object_render_face_count(o); ++i)
            items.push_back(&faces[i]);
    }
    // Every 40th pixel's primary ray.
    std::vector<WalkRay> rays;
    for (int y = 0; y < 480; y += 8)
        for (int x = 0; x < 640; x += 5)
            rays.push_back(primary_ray(tracer, image, x, y));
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
