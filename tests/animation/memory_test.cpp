// A long project evaluated frame after frame holds its memory flat: every
// frame's objects are freed by the next, the object files are read once, and
// nothing grows per frame. The sanitizer build's leak checker sees the rest.
#include "tests/animation/stage_project.h"

#include "core/model/object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of the bytes in use (its runtime provides it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
static std::size_t allocated_bytes()
{
    return __sanitizer_get_current_allocated_bytes();
}
#else
#include <malloc.h>
static std::size_t allocated_bytes()
{
    return mallinfo2().uordblks;
}
#endif

TEST(Memory, AThousandFramesOfTwentyActorsKeepAFlatPeak)
{
    constexpr int FRAMES = 1000;
    StageProject project{FRAMES, true};
    project.AddFile("cube.qob", [] { return cube_object("CUBE"); });
    project.AddFile("road.qob", [] {
        return path_object("ROAD", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    });
    Actor* road = project.AddActor("ROAD");
    project.ObjectFile(road, 1, FRAMES, "road.qob");
    for (int i = 0; i < 20; ++i) {
        const std::string name = "CUBE" + std::to_string(i);
        Actor* actor = project.AddActor(name.c_str());
        project.ObjectFile(actor, 1, FRAMES, "cube.qob");
        if (i % 4 == 0) {
            project.AddBar(actor, BARS_POSITION, BAR_FOLLOW_PATH, 1, FRAMES, "ROAD");
            project.AddBar(actor, BARS_ALIGNMENT, BAR_ALIGN_TO_PATH, 1, FRAMES);
            continue;
        }
        for (int start = 1; start < FRAMES; start += 50) {
            const float f = float(start);
            project.Position(actor, start, start + 49, {f, float(i), 0}, 0x0100);
            project.Alignment(actor, start, start + 49, {0, 0, f}, 0x0100);
            project.Size(actor, start, start + 49, {1 + f / 100, 1, 1}, 0x0100);
        }
        if (i % 4 == 1)
            project.AddBar(actor, BARS_ALIGNMENT, BAR_TRACK, 1, FRAMES, "CUBE0");
    }

    // A first frame and its release, before counting: the C library keeps
    // some freed blocks in per-thread caches that its count reports as in
    // use, and the evaluator keeps its per-actor records.
    ASSERT_EQ(project.Evaluate(1, 0), 1);
    project.evaluator.FreeOutput();
    project.evaluator.ClearObjectCache();

    const std::size_t before = allocated_bytes();
    std::size_t warm = 0, peak = 0;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        ASSERT_EQ(project.Evaluate(frame, frame % 3 == 0 ? 128 : 0), 1) << frame;
        const std::size_t now = allocated_bytes();
        if (frame == 10)
            warm = now;
        if (frame >= 10)
            peak = std::max(peak, now);
    }
    EXPECT_EQ(project.Reads("cube.qob"), 2); // once more after the release above
    EXPECT_TRUE(project.evaluator.warnings.empty());
    // The frames after the first few need no more than they did: a little
    // slack for allocator rounding, far below one frame's worth of objects.
    EXPECT_LT(peak - warm, std::size_t(16 * 1024)) << "warm " << warm << ", peak " << peak;
    // What the frames hold goes when the output and the files are let go.
    project.evaluator.FreeOutput();
    project.evaluator.ClearObjectCache();
    EXPECT_LE(allocated_bytes(), before + 1024);
}
