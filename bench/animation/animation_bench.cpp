// Times one frame of a project of 100 actors over 100 frames: 60 objects on
// spline position, alignment and size tracks (a third of them tracking
// another actor), 20 following a path with their shape conformed to it, and
// 20 morphing between two states of a 600-point mesh. Each iteration is one
// frame, cycling through the project with a sub-frame on every other one.
// And the project's 12 frames with 1,000 and 10,000 actors tracking one
// object.
#include "tests/animation/stage_project.h"

#include "core/model/object.h"
#include "core/model/object_copy.h"
#include "core/model/object_geometry.h"
#include "core/model/state.h"
#include "core/model/state_store.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr int FRAMES = 100;

// A grid of 20 x 30 points (no faces) with states "FLAT" and "WAVE".
Object* sheet()
{
    Object* o = new_object_geometry(600, 0, 0);
    o->size = Vector{10, 15, 1};
    for (int i = 0; i < 600; ++i)
        o->points[i] = Vector{float(i % 20) - 10, float(i / 20) - 15, 0};
    Object* wave = copy_object(o);
    for (int i = 0; i < 600; ++i)
        wave->points[i].z = float(std::sin(i * 0.3));
    state_store(o, o, "FLAT", STATE_NEW | STATE_SHAPE, false);
    state_store(o, wave, "WAVE", STATE_NEW | STATE_SHAPE, false);
    free_object(wave, nullptr);
    return o;
}

void build(StageProject& project)
{
    project.AddFile("cube.qob", [] { return cube_object("CUBE"); });
    project.AddFile("sheet.qob", sheet);
    project.AddFile("road.qob", [] {
        return path_object("ROAD", {{0, 0, 0}, {300, 0, 0}, {300, 300, 50}, {0, 300, 0}});
    });
    Actor* road = project.AddActor("ROAD");
    project.ObjectFile(road, 1, FRAMES, "road.qob");
    for (int i = 0; i < 100; ++i) {
        const std::string name = "ACTOR" + std::to_string(i);
        Actor* actor = project.AddActor(name.c_str());
        if (i < 60) {
            project.ObjectFile(actor, 1, FRAMES, "cube.qob");
            for (int start = 1; start < FRAMES; start += 10) {
                const float f = float(start + i);
                project.Position(actor, start, start + 9, {f, float(i), f / 2}, 0x0100);
                project.Size(actor, start, start + 9, {1 + f / 50, 1, 1}, 0x0100);
                if (i % 3 != 0)
                    project.Alignment(actor, start, start + 9, {f, 0, f * 2}, 0x0100);
            }
            if (i % 3 == 0)
                project.AddBar(actor, BARS_ALIGNMENT, BAR_TRACK, 1, FRAMES, "ACTOR1");
        } else if (i < 80) {
            project.ObjectFile(actor, 1, FRAMES, "cube.qob");
            project.AddBar(actor, BARS_POSITION, BAR_FOLLOW_PATH, 1, FRAMES, "ROAD");
            Bar* align = project.AddBar(actor, BARS_ALIGNMENT, BAR_ALIGN_TO_PATH, 1, FRAMES);
            align->type |= 0x0400;
        } else {
            for (int start = 1; start < FRAMES; start += 20) {
                project.ObjectFile(actor, start, start + 9, "sheet.qob", "FLAT", 0x0200);
                project.ObjectFile(actor, start + 10, start + 19, "sheet.qob", "WAVE", 0x0200);
            }
            project.Position(actor, 1, FRAMES, {float(i), 0, 0});
        }
    }
}

void BM_EvaluateFrame(benchmark::State& state)
{
    StageProject project{FRAMES};
    build(project);
    int frame = 0;
    for (auto _ : state) {
        frame = frame % FRAMES + 1;
        const int result = project.Evaluate(frame, frame % 2 ? 128 : 0);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel("one frame of 100 actors");
}
BENCHMARK(BM_EvaluateFrame)->Unit(benchmark::kMillisecond);

// A project of many actors that all track one moving object (track bars
// over the whole project), each on its own position track; each iteration
// evaluates the project's 12 frames.
constexpr int TRACKING_FRAMES = 12;

void build_tracking(StageProject& project, int trackers)
{
    project.AddFile("cube.qob", [] { return cube_object("CUBE"); });
    for (int i = 0; i < trackers; ++i) {
        const std::string name = "TRACKER" + std::to_string(i);
        Actor* actor = project.AddActor(name.c_str());
        project.ObjectFile(actor, 1, TRACKING_FRAMES, "cube.qob");
        project.Position(actor, 1, TRACKING_FRAMES,
                         {float(i % 100) * 10, float(i / 100) * 10, float(i % 7)});
        project.AddBar(actor, BARS_ALIGNMENT, BAR_TRACK, 1, TRACKING_FRAMES, "TARGET");
    }
    // Last in the list, where a search by name from the front finds it last.
    Actor* target = project.AddActor("TARGET");
    project.ObjectFile(target, 1, TRACKING_FRAMES, "cube.qob");
    project.Position(target, 1, 6, {0, 0, 0}, 0x0100);
    project.Position(target, 7, TRACKING_FRAMES, {50, 80, 20}, 0x0100);
}

void BM_TrackingActors(benchmark::State& state)
{
    StageProject project{TRACKING_FRAMES};
    build_tracking(project, int(state.range(0)));
    for (auto _ : state)
        for (int frame = 1; frame <= TRACKING_FRAMES; ++frame)
            benchmark::DoNotOptimize(project.Evaluate(frame, 0));
    state.SetLabel(std::to_string(state.range(0)) + " actors tracking one, 12 frames");
}
BENCHMARK(BM_TrackingActors)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
