// A project render whose frame carries a sunglare effect: a stand-in for the
// stage's frame evaluator hands the render output the frame's camera, one
// light and the global-effect bar; the output renders the empty frame, runs
// the effect over it in its steps and saves the frame with the flare.
#include "core/model/bar.h"
#include "core/model/object.h"
#include "core/model/scene.h"
#include "display/offscreen_bitmap.h"
#include "render/driver/frame_evaluator.h"
#include "render/driver/render_output.h"
#include "render/driver/render_output_host.h"
#include "render/output/status_sink.h"
#include "tests/modules/lens_flare/flare_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// The frame of a project with a camera, a light and a global effect.
class FlareProject : public CFrameEvaluator {
public:
    explicit FlareProject(Bar* effect) : effect_(effect) {}
    int EvaluateFrame(int, int) override
    {
        scene->global_bars[2] = effect_;
        FlareScene frame;
        frame.AddLight({20.0f, 100.0f, 10.0f});
        list_append_all(outputList, &frame.objects);
        return 1;
    }

private:
    Bar* effect_; // the project's, never the output's
};

// The program around the output: one window that keeps the saved frames
// and the rows the effect refreshed.
class KeepingHost : public CRenderOutputHost, public CRenderOutputWindow, public CRenderStatusSink {
public:
    CRenderOutputWindow* CreateOutputWindow(CRenderOutput*, const char*,
                                            const COffscreenBitmap*) override
    {
        return this;
    }
    int AddOutput(CRenderOutput* output) override
    {
        running = output;
        return 1;
    }
    void EndOutput(CRenderOutput* output) override
    {
        if (output == running)
            running = nullptr;
        delete output;
    }
    void Beep() override {}
    int SavePicture(const COffscreenBitmap& image, const char*, void*, int, int, int) override
    {
        FlareFrame& frame = saved.emplace_back(image.Width(), image.Height());
        for (int y = 0; y < image.Height(); ++y)
            std::memcpy(frame.pixels.data() + std::size_t(frame.height - 1 - y) * frame.stride,
                        image.Row(y), std::size_t(frame.width) * 3);
        return 1;
    }
    CRenderStatusSink* StatusSink() override { return this; }
    void* MessageWindow() override { return this; }
    void MarkRenderStarted() override {}
    void KeepImage(const COffscreenBitmap&) override {}
    void OutputGone(const COffscreenBitmap&) override {}
    void RefreshRect(const Rect& rect) override
    {
        if (rect.bottom - rect.top == 1)
            ++rowRefreshes;
    }
    void SetStatusText(const char*) override {}

    CRenderOutput* running = nullptr;
    std::vector<FlareFrame> saved;
    int rowRefreshes = 0;
};

TEST(FlareRenderOutput, ProjectFrameWithASunglareBarIsSavedWithTheFlare)
{
    MessageRecorder messages;
    BarPtr effect = new_flare_entry("sunglare.qfx");
    ASSERT_TRUE(effect);
    const std::vector<uint8_t> held(reinterpret_cast<uint8_t*>(fx_fields(effect.get())),
                                    reinterpret_cast<uint8_t*>(fx_fields(effect.get())) + 36);
    const auto folder =
        std::filesystem::temp_directory_path() / ("flare_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    KeepingHost host;
    auto* output = new CRenderOutput(&host);
    output->scene.width = 64;
    output->scene.height = 48;
    output->scene.zone_width = 64;
    output->scene.zone_height = 48;
    output->scene.mode = 4;
    output->frameList = {7};
    output->outputName = (folder / "flare0000.bmp").string();
    output->evaluator = std::make_unique<FlareProject>(effect.get());
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    for (int steps = 0; host.running && steps < 100000; ++steps)
        host.running->Step();
    std::filesystem::remove_all(folder);

    EXPECT_EQ(host.running, nullptr);
    ASSERT_EQ(host.saved.size(), 1u);
    EXPECT_TRUE(matches_flare_golden(host.saved[0], "sunglare"));
    EXPECT_GT(host.rowRefreshes, 0); // the rows the effect drew were shown
    // The project's bar is untouched: still held big-endian.
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(fx_fields(effect.get())),
                                   reinterpret_cast<uint8_t*>(fx_fields(effect.get())) + 36),
              held);
    EXPECT_EQ(messages.count(), 0u);
}

} // namespace
