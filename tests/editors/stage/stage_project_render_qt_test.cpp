// Project/Render in the real main window asks nothing on the way: a project
// without a light and one whose backdrop is missing render every frame
// without a question, and a project that cannot render a frame ends with its
// reason in the end notice rather than a bare beep. The Render Setup sheet
// stays open, saying so, while it lists no frames.
#include "animation/bar_lookup.h"
#include "animation/frame_globals.h"
#include "app/shell/app_render_output_host.h"
#include "core/kernel/strings.h"
#include "render/ui/render_sheet.h"
#include "tests/editors/stage/stage_window_fixture.h"

#include <QListWidget>

#include <filesystem>

namespace {

class StageProjectRender : public StageWindowTest {
protected:
    // Project/Render of frames 1 to `last` into shot####.bmp pictures, with
    // the sheet confirmed as it stands; waits until the output has ended.
    void Render(int last)
    {
        RenderSheetValues& values = app->renderSheetValues;
        values.valid = true;
        values.ranges = {FrameRange{1, last, 1}};
        values.general.width = 64;
        values.general.height = 48;
        values.general.modeIndex = 1; // Scanline
        values.saveImages = 1;
        values.imageName = dir / "shot0000.bmp";
        values.imageFormat = 6;
        in_window<CRenderSheet>([](CRenderSheet* sheet) { sheet->accept(); });
        ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_RENDER));
        ASSERT_TRUE(QTest::qWaitFor([this] { return app->renderOutputs.Count() == 0; }, 60000));
    }
    int Pictures(int last)
    {
        int pictures = 0;
        for (int f = 1; f <= last; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "shot%04d.bmp", f);
            pictures += std::filesystem::exists(dir / name) ? 1 : 0;
        }
        return pictures;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const MessageRequest& m : messages.messages())
            texts.push_back(m.text);
        return texts;
    }
    Bar* GlobalsBar()
    {
        Actor* globals = ActorNamed(GLOBALS_ACTOR_NAME);
        if (!globals || list_is_empty(&globals->bars[BARS_KIND]))
            return nullptr;
        return reinterpret_cast<Bar*>(globals->bars[BARS_KIND].head);
    }
};

TEST_F(StageProjectRender, NoLightIsNotAskedAboutOnAnyFrame)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(4));
    nextFile = SphereFile("BALL", 40.0f);
    ASSERT_NO_FATAL_FAILURE(LoadObject());
    messages.clear();
    ASSERT_NO_FATAL_FAILURE(Render(4));
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Pictures(4), 4);
    EXPECT_EQ(app->renderOutputHost.LastNotice().rfind("Finished", 0), 0u)
        << app->renderOutputHost.LastNotice();
}

TEST_F(StageProjectRender, MissingBackdropAndGlobalBrushAreNotAskedAbout)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(3));
    nextFile = SphereFile("BALL", 40.0f);
    ASSERT_NO_FATAL_FAILURE(LoadObject());
    Bar* globals = GlobalsBar();
    ASSERT_NE(globals, nullptr);
    const std::string sky = dir / "no_such_sky.bmp";
    write_bar_name(globals, GLOBALS_BACKDROP_OFFSET, GLOBALS_BACKDROP_SIZE, sky);
    str_free(globals->name); // the global brush
    globals->name = str_dup((dir / "no_such_brush.bmp").c_str());
    messages.clear();
    ASSERT_NO_FATAL_FAILURE(Render(3));
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Pictures(3), 3);
    EXPECT_EQ(app->renderOutputHost.LastNotice().rfind("Finished", 0), 0u)
        << app->renderOutputHost.LastNotice();
}

TEST_F(StageProjectRender, AProjectThatCannotRenderEndsWithItsReason)
{
    // A project without its camera cannot be evaluated at any frame.
    ASSERT_NO_FATAL_FAILURE(NewProject(3));
    nextFile = SphereFile("BALL", 40.0f);
    ASSERT_NO_FATAL_FAILURE(LoadObject());
    Actor* camera = ActorNamed(CAMERA_ACTOR_NAME);
    ASSERT_NE(camera, nullptr);
    list_remove(&camera->node);
    messages.clear();
    Render(3);
    list_add_head(&editor->actors, &camera->node);
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Pictures(3), 0);
    // The end notice gives the reason, then what the evaluator found.
    EXPECT_EQ(app->renderOutputHost.LastNotice(),
              "Render failed: Frame 1 could not be evaluated\nNo Camera");
}

TEST_F(StageProjectRender, NoFramesKeepsTheSheetOpenAndSaysSo)
{
    // A new project's Frames list is empty.
    ASSERT_NO_FATAL_FAILURE(NewProject(5));
    bool stayed = false;
    in_window<CRenderSheet>([&stayed](CRenderSheet* sheet) {
        ASSERT_EQ(sheet->frames->list->count(), 0);
        sheet->accept();
        stayed = sheet->isVisible();
        // Adding a range lets OK through; the question about the missing
        // output files follows, and its default No shows the sheet again,
        // which Cancel closes.
        sheet->frames->add->click();
        in_window<CRenderSheet>([](CRenderSheet* again) { again->reject(); });
        sheet->accept();
        EXPECT_FALSE(sheet->isVisible());
    });
    messages.clear();
    app->renderSheetValues.valid = false;
    ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_RENDER));
    EXPECT_TRUE(stayed);
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], kNoFramesToRender);
    EXPECT_EQ(texts[1], "You didn't specify any output file(s)\nIs that what you really want ?");
    EXPECT_EQ(app->renderOutputs.Count(), 0);
}

} // namespace
