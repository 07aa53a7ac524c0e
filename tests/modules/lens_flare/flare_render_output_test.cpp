// A project whose GLOBALS actor carries a lens flare bar, rendered through
// the render output with the stage's frame evaluator: the frame's camera and
// light come from their actors, the effect bar from the globals' first effect
// track; the output renders the empty frame, runs the effect over it in its
// steps and saves the frame with the flare.
#include "animation/project_evaluator.h"
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "display/offscreen_bitmap.h"
#include "render/driver/render_output.h"
#include "render/driver/render_output_host.h"
#include "render/output/status_sink.h"
#include "tests/animation/stage_project.h"
#include "tests/modules/lens_flare/flare_support.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The program around the output: one window that keeps the saved frames
// and counts the rows the effect refreshed.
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
    void EndNotice(const char* text) override { notice = text; }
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
    std::string notice;
    int rowRefreshes = 0;
};

TEST(FlareProjectRender, ProjectWithAFlareBarRendersItsFramesWithTheFlare)
{
    struct Case {
        const char* module;
        uint8_t flags;
        const char* golden;
    };
    for (const Case& c :
         {Case{"sunglare.qfx", 0x01, "sunglare"}, Case{"starglare.qfx", 0x09, "starglare"}}) {
        SCOPED_TRACE(c.module);
        MessageRecorder messages;
        TempDir dir;
        ASSERT_FALSE(dir.path().empty());

        // The camera at the origin looking along +y with a view 1 wide and
        // 0.75 high at distance 1, a light up and to the right.
        StageProject project{2};
        project.Position(project.Camera(), 1, 2, {0.0f, 0.0f, 0.0f});
        project.Size(project.Camera(), 1, 2, {1.0f, 1.0f, 0.75f});
        Actor* light = project.AddActor("LIGHT", ACTOR_LIGHT);
        const Vector colour{255.0f, 230.0f, 200.0f};
        bar_set_vector(project.AddBar(light, BARS_KIND, BAR_LIGHT, 1, 2), 0, &colour);
        project.Position(light, 1, 2, {20.0f, 100.0f, 10.0f});
        project.Size(light, 1, 2, {10.0f, 10.0f, 10.0f});
        BarPtr effect = new_flare_entry(c.module);
        ASSERT_TRUE(effect);
        set_flare_flags(effect.get(), c.flags);
        effect->start = 1;
        effect->end = 2;
        Bar* held = effect.release();
        list_add_tail(&project.Globals()->bars[BARS_EFFECT], &held->node);

        KeepingHost host;
        auto* output = new CRenderOutput(&host);
        output->scene.width = 64;
        output->scene.height = 48;
        output->scene.zone_width = 64;
        output->scene.zone_height = 48;
        output->scene.mode = 4;
        output->frameList = {1, 2};
        output->outputName = dir / "flare0000.bmp";
        output->evaluator = make_project_evaluator(&project.actors, 2, 0);
        ASSERT_TRUE(output->evaluator);
        ASSERT_EQ(output->Open(nullptr, 0), 1);
        for (int steps = 0; host.running && steps < 100000; ++steps)
            host.running->Step();

        ASSERT_EQ(host.running, nullptr);
        EXPECT_EQ(host.notice, "Finished");
        ASSERT_EQ(host.saved.size(), 2u);
        for (const FlareFrame& frame : host.saved)
            EXPECT_TRUE(matches_flare_golden(frame, c.golden));
        EXPECT_GT(host.rowRefreshes, 0); // the rows the effect drew were shown
        EXPECT_EQ(messages.count(), 0u);
    }
}

} // namespace
