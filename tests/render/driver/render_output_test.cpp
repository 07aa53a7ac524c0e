// The render output's state machine, driven headless: a fake window and
// host record what the output shows and writes, a fake evaluator records
// the sub-frames it is asked for, and a fake renderer paints every pixel a
// value scripted per sub-frame.
#include "render/driver/render_output.h"

#include "core/kernel/message_sink.h"
#include "core/kernel/strings.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "platform/video/avi_reader.h"
#include "render/driver/frame_evaluator.h"
#include "render/driver/frame_passes.h"
#include "render/driver/render_output_host.h"
#include "render/output/status_sink.h"
#include "render/renderer/renderer.h"
#include "tests/render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A log the fakes write into. The fixture holds it, so it outlives the output, which the host
// deletes when the render ends.
struct Record {
    std::vector<std::string> titles;
    std::vector<std::string> saved;
    std::vector<std::string> notices;
    std::vector<int> subFrames;
    int beeps = 0;
    int begins = 0;
    int maxStepsPerPass = 0;
    // FakeHost::Run clears stepsThisPass before each output step and the renderer counts it up, so
    // maxStepsPerPass is the largest number of renderer steps any one output step made.
    int stepsThisPass = 0;
    // Cleared if any renderer step runs while the floating-point rounding mode is not toward zero.
    bool roundingTowardZero = true;
    bool windowKeptImage = false;
    bool windowDestroyed = false;
    // The number of outputs the host held at the last AddOutput.
    int listed = 0;
};

// A window that is also its own status sink. Titles go to the record, KeepImage keeps the top-left
// byte of the final image, and OutputGone marks the window as destroyed with no image kept.
class FakeWindow : public CRenderOutputWindow, public CRenderStatusSink {
public:
    explicit FakeWindow(Record* r) : record(r) {}
    CRenderStatusSink* StatusSink() override { return this; }
    void* MessageWindow() override { return this; }
    void MarkRenderStarted() override { started = true; }
    void KeepImage(const COffscreenBitmap& image) override
    {
        record->windowKeptImage = true;
        // Bitmaps are bottom-up, so the top row is Height() - 1.
        topLeft = image.Row(image.Height() - 1)[0];
    }
    void OutputGone(const COffscreenBitmap&) override { record->windowDestroyed = true; }
    void RefreshRect(const Rect&) override {}
    void SetStatusText(const char* text) override { record->titles.push_back(text); }

    Record* record;
    bool started = false;
    int topLeft = -1;
};

class FakeHost : public CRenderOutputHost {
public:
    explicit FakeHost(Record* r) : record(r) {}
    CRenderOutputWindow* CreateOutputWindow(CRenderOutput*, const char*,
                                            const COffscreenBitmap*) override
    {
        // noWindow makes window creation fail, which Open must treat as a refusal.
        if (noWindow)
            return nullptr;
        windows.push_back(std::make_unique<FakeWindow>(record));
        return windows.back().get();
    }
    int AddOutput(CRenderOutput* output) override
    {
        outputs.push_back(output);
        record->listed = int(outputs.size());
        return 1;
    }
    void EndOutput(CRenderOutput* output) override
    {
        auto it = std::find(outputs.begin(), outputs.end(), output);
        if (it != outputs.end())
            outputs.erase(it);
        // Ending an output deletes it, so a test must not touch the output after Run has finished
        // or after EndOutput.
        delete output;
    }
    void Beep() override { ++record->beeps; }
    void EndNotice(const char* text) override { record->notices.push_back(text); }
    int SavePicture(const COffscreenBitmap& image, const char* fileName, void*, int, int,
                    int) override
    {
        // Records the name and each row's first byte from top to bottom, then creates an empty
        // file so that existence checks see it. It returns 0 when the file cannot be created.
        record->saved.push_back(fileName);
        lastSavedTopLeft = image.Row(image.Height() - 1)[0];
        lastSavedRows.clear();
        for (int y = 0; y < image.Height(); ++y)
            lastSavedRows.push_back(image.Row(image.Height() - 1 - y)[0]);
        std::FILE* file = std::fopen(fileName, "wb");
        if (!file)
            return 0;
        std::fclose(file);
        return 1;
    }
    // Steps until the output ends; the number of steps taken.
    int Run(int limit = 100000)
    {
        int steps = 0;
        // Steps the first listed output each time; the limit stops a render that would never end.
        while (!outputs.empty() && steps < limit) {
            record->stepsThisPass = 0;
            outputs.front()->Step();
            ++steps;
        }
        return steps;
    }

    Record* record;
    std::vector<std::unique_ptr<FakeWindow>> windows;
    std::vector<CRenderOutput*> outputs;
    int lastSavedTopLeft = -1;
    std::vector<int> lastSavedRows;
    bool noWindow = false;
};

// Paints every pixel with the value `paint` (as a byte) over `steps` steps.
class FakeRenderer : public CRenderer {
public:
    FakeRenderer(Record* r, const int* paint, int steps) : record(r), paint_(paint), steps_(steps)
    {
    }
    // Counts the call, keeps the frame target, takes the scene's objects and starts the countdown
    // of steps_.
    int Begin(CFrameTarget* t, CScene* scene) override
    {
        ++record->begins;
        target = t;
        list_append_all(&objects, &scene->objects);
        left_ = steps_;
        return 1;
    }
    int Step() override
    {
        ++record->stepsThisPass;
        record->maxStepsPerPass = std::max(record->maxStepsPerPass, record->stepsThisPass);
        // Checks on every step that the output set round-toward-zero before stepping the renderer.
        if (std::fegetround() != FE_TOWARDZERO)
            record->roundingTowardZero = false;
        // With steps_ of 3, Step returns STEP_MORE twice and paints on the third call.
        if (--left_ > 0)
            return STEP_MORE;
        // The byte value over 256 is a colour that the tests expect to come back as the same byte,
        // for example 77 at the window's top-left.
        const float value = float(*paint_) / 256.0f;
        for (int i = 0; i < target->width * target->height; ++i) {
            target->ClearPixel();
            target->color[0] = target->color[1] = target->color[2] = value;
            target->PutPixel();
        }
        target->EndFrame(1);
        // The image is painted and ended before the result, so even a failing step leaves an image
        // for the window to keep.
        return failStep ? STEP_FAILED : STEP_DONE;
    }
    Record* record;
    bool failStep = false;

private:
    const int* paint_;
    int steps_;
    int left_ = 0;
};

// Gives a camera object per frame and sets the value the renderer paints
// from the sub-frame asked for.
class FakeEvaluator : public CFrameEvaluator {
public:
    FakeEvaluator(Record* r, int* paint) : record(r), paint_(paint) {}
    // Paints the value scripted for the sub-frame, or else the frame number. It stores effectBar
    // as the frame's global bar 1, and unless empty is set it adds a CAMERA to the frame's list.
    int EvaluateFrame(int frame, int subFrame) override
    {
        record->subFrames.push_back(subFrame);
        *paint_ = paintOf.count(subFrame) ? paintOf[subFrame] : frame;
        scene->global_bars[1] = effectBar;
        if (empty)
            return 1;
        Object* camera = new_object();
        if (!camera)
            return 0;
        std::strcpy(camera->name, "CAMERA");
        camera->size = Vector{1.0f, 1.0f, 0.75f};
        list_add_tail(outputList, &camera->node);
        return 1;
    }
    Record* record;
    std::map<int, int> paintOf;
    bool empty = false;
    Bar* effectBar = nullptr; // the frame's global effect, the evaluator's own

private:
    int* paint_;
};

class RenderOutputTest : public ::testing::Test {
protected:
    // Each test gets its own directory, named from the process id and the test name and wiped
    // before and after. Its message sink records every text and returns answer, which is No unless
    // a test sets it.
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("render_output_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        previousSink = set_message_sink([this](const MessageRequest& m) {
            messages.push_back(m.text);
            return answer;
        });
    }
    void TearDown() override
    {
        set_message_sink(previousSink);
        fs::remove_all(dir);
    }

    // A project render of `frames` of a 4 x 3 image with the fakes.
    CRenderOutput* MakeProject(std::vector<int> frames, int steps = 1)
    {
        // Allocated on the heap because the host deletes the output when it ends.
        auto* output = new CRenderOutput(&host);
        output->scene.width = 4;
        output->scene.height = 3;
        output->scene.zone_width = 4;
        output->scene.zone_height = 3;
        output->scene.mode = 4;
        output->frameList = std::move(frames);
        auto evaluator = std::make_unique<FakeEvaluator>(&record, &paint);
        // The raw pointer lets a test script the evaluator after Open, while the output owns it.
        fakeEvaluator = evaluator.get();
        output->evaluator = std::move(evaluator);
        // Each renderer made updates fakeRenderer and takes failRenderer as it stands at that
        // moment, so a test sets failRenderer before Run.
        output->makeRenderer = [this, steps](int, std::string*) {
            auto r = std::make_unique<FakeRenderer>(&record, &paint, steps);
            fakeRenderer = r.get();
            r->failStep = failRenderer;
            return r;
        };
        return output;
    }
    // A QuickRender still of a 4 x 3 image with the fake renderer, its scene
    // holding a camera.
    CRenderOutput* MakeStill()
    {
        // A still has no evaluator and no frame list; its scene already holds the camera, and its
        // renderer takes three steps.
        auto* output = new CRenderOutput(&host);
        output->scene.width = 4;
        output->scene.height = 3;
        output->scene.zone_width = 4;
        output->scene.zone_height = 3;
        Object* camera = new_object();
        list_add_tail(&output->scene.objects, &camera->node);
        output->scene.camera = camera;
        output->makeRenderer = [this](int, std::string*) {
            return std::make_unique<FakeRenderer>(&record, &paint, 3);
        };
        return output;
    }
    std::string Path(const char* name) const { return (dir / name).string(); }

    fs::path dir;
    Record record;
    FakeHost host{&record};
    int paint = 0;
    FakeEvaluator* fakeEvaluator = nullptr;
    FakeRenderer* fakeRenderer = nullptr;
    bool failRenderer = false;
    std::vector<std::string> messages;
    int answer = ANSWER_NO;
    MessageSink previousSink;
    // Only the address is used, as the caller's window.
    int windowToken = 0;
};

} // namespace

TEST_F(RenderOutputTest, ProjectRenderSavesEveryFrameAndFinishes)
{
    CRenderOutput* output = MakeProject({3, 4});
    output->outputName = Path("shot0000.bmp");
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    // A project render starts in OUTPUT_NEXT_FRAME, whereas a still starts in OUTPUT_BACKGROUND.
    EXPECT_EQ(output->State(), OUTPUT_NEXT_FRAME);
    host.Run();
    // Frames 3 and 4 fill the name's 0000 field. Open with no window makes the render quiet, so it
    // also ends with the Finished notice.
    EXPECT_EQ(record.saved, (std::vector<std::string>{Path("shot0003.bmp"), Path("shot0004.bmp")}));
    EXPECT_EQ(host.lastSavedTopLeft, 4); // the fake paints the frame number
    EXPECT_EQ(record.beeps, 1);
    EXPECT_TRUE(record.windowKeptImage);
    ASSERT_FALSE(record.titles.empty());
    EXPECT_EQ(record.titles.back(), "Finished");
    // While frame 3 renders, one frame is left, and the title says so.
    EXPECT_NE(std::find(record.titles.begin(), record.titles.end(), "Frame 3, 1 to go."),
              record.titles.end());
    EXPECT_EQ(record.notices, std::vector<std::string>{"Finished"});
    EXPECT_TRUE(record.roundingTowardZero);
}

// A quiet render names what its evaluator met on the way, each once, in its
// end notice.
TEST_F(RenderOutputTest, QuietRenderEndsWithTheEvaluatorsWarnings)
{
    CRenderOutput* output = MakeProject({1, 2});
    fakeEvaluator->warnings = {"Can't open object file - lost.qob", "FX module failed: x.qfx"};
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    host.Run();
    EXPECT_EQ(record.notices, std::vector<std::string>{"Finished\nCan't open object file - "
                                                       "lost.qob\nFX module failed: x.qfx"});
}

// Every frame's file exists and no AVI has to be filled, so each step skips one frame. No renderer
// begins and nothing is evaluated or saved, yet the end still beeps once.
TEST_F(RenderOutputTest, SkipExistingWithoutAviRendersNothing)
{
    CRenderOutput* output = MakeProject({1, 2, 3});
    output->outputName = Path("pic0000.tga");
    output->skipExisting = 1;
    for (const char* name : {"pic0001.tga", "pic0002.tga", "pic0003.tga"})
        std::fclose(std::fopen(Path(name).c_str(), "wb"));
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    EXPECT_EQ(host.Run(), 3); // one frame per step
    EXPECT_EQ(record.begins, 0);
    EXPECT_TRUE(record.subFrames.empty());
    EXPECT_TRUE(record.saved.empty());
    EXPECT_EQ(record.beeps, 1);
}

namespace {

// Returns a pixel whose three bytes all hold the int that user points at.
TestPixel grey_pixel(int, int, void* user)
{
    const uint8_t v = uint8_t(*static_cast<int*>(user));
    return TestPixel{v, v, v};
}

} // namespace

TEST_F(RenderOutputTest, ExistingFileOfTheRightSizeIsAppendedToTheAvi)
{
    // Frame 1's file exists at the output size, frame 2's at another size:
    // frame 1 is taken from its file, frame 2 is rendered.
    int existing = 200;
    ASSERT_TRUE(write_bmp24(Path("pic0001.bmp"), 4, 3, grey_pixel, &existing));
    // Frame 2's file is 5 wide, not the output's 4, so it cannot go into the AVI and is rendered
    // again.
    ASSERT_TRUE(write_bmp24(Path("pic0002.bmp"), 5, 3, grey_pixel, &existing));
    CRenderOutput* output = MakeProject({1, 2});
    output->outputName = Path("pic0000.bmp");
    output->skipExisting = 1;
    output->aviName = Path("movie.avi");
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    host.Run();
    EXPECT_EQ(record.subFrames.size(), 1u); // only frame 2 was evaluated
    EXPECT_EQ(record.saved, std::vector<std::string>{Path("pic0002.bmp")});
    EXPECT_NE(
        std::find(record.titles.begin(), record.titles.end(), "Frame 1, 1 to go. (Existing file)"),
        record.titles.end());
    ASSERT_TRUE(fs::exists(Path("movie.avi")));
    EXPECT_EQ(avi_frame_count(Path("movie.avi").c_str()), 2);
    CAviReader reader;
    ASSERT_EQ(reader.Open(Path("movie.avi").c_str()), 1);
    ASSERT_EQ(reader.ReadFormat(1), 1);
    ASSERT_EQ(reader.OpenDecompressor(nullptr, 0), 1);
    ASSERT_EQ(reader.GetFrame(1), 1);
    BitmapInfoHeader header;
    std::memcpy(&header, reader.frame, sizeof header);
    // The first pixel byte follows the bitmap header: 200 from the existing file, then 2, the
    // fake's paint for frame 2.
    EXPECT_EQ(reader.frame[header.biSize], 200);
    ASSERT_EQ(reader.GetFrame(2), 1);
    EXPECT_EQ(reader.frame[header.biSize], 2);
    reader.Close(0);
}

TEST_F(RenderOutputTest, MotionBlurRendersFourSubFramesAndAveragesThem)
{
    CRenderOutput* output = MakeProject({1});
    output->outputName = Path("blur0000.bmp");
    output->settings.blurImages = 3;
    output->settings.blurLength = 1.0;
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    // Set after Open and before any step evaluates a frame.
    fakeEvaluator->paintOf = {{0, 10}, {64, 20}, {128, 30}, {192, 41}};
    host.Run();
    EXPECT_EQ(record.subFrames, (std::vector<int>{0, 64, 128, 192}));
    // blurImages 3 gives four sub-frames, and the saved pixel is their truncated mean: 101 / 4 =
    // 25.
    EXPECT_EQ(host.lastSavedTopLeft, (10 + 20 + 30 + 41) / 4);
    EXPECT_NE(
        std::find(record.titles.begin(), record.titles.end(), "Frame 1, 0 to go.  (Image 3 of 4)"),
        record.titles.end());
}

TEST_F(RenderOutputTest, FieldsShiftTheSecondByHalfAFrameAndInterleave)
{
    CRenderOutput* output = MakeProject({1});
    output->outputName = Path("field0000.bmp");
    output->settings.fields = 1;
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    fakeEvaluator->paintOf = {{0, 50}, {128, 90}};
    host.Run();
    EXPECT_EQ(record.subFrames, (std::vector<int>{0, 128}));
    // With three rows, rows 0 and 2 come from the first field's image (50) and row 1 from the
    // second (90).
    EXPECT_EQ(host.lastSavedRows, (std::vector<int>{50, 90, 50}));
    EXPECT_NE(
        std::find(record.titles.begin(), record.titles.end(), "Frame 1, 0 to go.  (2nd Field)"),
        record.titles.end());
}

TEST_F(RenderOutputTest, FieldsWithMotionBlurSplitTheImagesBetweenTheFields)
{
    CRenderOutput* output = MakeProject({1});
    output->settings.fields = 1;
    output->settings.blurImages = 3;
    output->settings.blurLength = 1.0;
    output->outputName = Path("fb0000.bmp");
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    host.Run();
    // With fields on, three extra images give the same four sub-frames as blur alone, two per
    // field, and one saved picture.
    EXPECT_EQ(record.subFrames, (std::vector<int>{0, 64, 128, 192}));
    EXPECT_EQ(record.saved.size(), 1u);
}

TEST_F(RenderOutputTest, NameWithoutDotStopsAtTheFirstFrameWithItsMessage)
{
    CRenderOutput* output = MakeProject({1, 2});
    // "render" has no field for a frame number, so the first frame stops the render before
    // anything is evaluated.
    output->outputName = Path("render");
    ASSERT_EQ(output->Open(&windowToken, 1), 1);
    host.Run();
    EXPECT_TRUE(record.subFrames.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("frame number"), std::string::npos);
    EXPECT_EQ(record.beeps, 1);
    EXPECT_TRUE(record.windowDestroyed);
    // The failure destroys the window without keeping an image, and the end still beeps once.
    EXPECT_FALSE(record.windowKeptImage);
}

TEST_F(RenderOutputTest, QuietFailureSaysWhyInTheTitleAndTheEndNotice)
{
    failRenderer = true;
    CRenderOutput* output = MakeProject({7});
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    host.Run();
    // A quiet render shows no message box: the reason goes into the last title and the end notice,
    // and the window keeps the image.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(record.beeps, 1);
    ASSERT_FALSE(record.titles.empty());
    EXPECT_EQ(record.titles.back(), "Render failed: The renderer failed on frame 7");
    EXPECT_TRUE(record.windowKeptImage);
    EXPECT_EQ(record.notices.back(), "Render failed: The renderer failed on frame 7");
}

TEST_F(RenderOutputTest, EmptyFrameStopsAtOnce)
{
    CRenderOutput* output = MakeProject({1, 2});
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    fakeEvaluator->empty = true;
    host.Run();
    // With no objects, frame 1 fails before any renderer begins, so frame 2 is never evaluated.
    EXPECT_EQ(record.subFrames.size(), 1u);
    EXPECT_EQ(record.begins, 0);
    EXPECT_EQ(record.notices.back(), "Render failed: Frame 1 has no objects");
}

TEST_F(RenderOutputTest, RendererIsSteppedAtMost256TimesAPass)
{
    CRenderOutput* output = MakeProject({1}, 1000);
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    host.Run();
    // A renderer that needs 1000 steps is stepped at most RENDER_STEPS_PER_PASS times per output
    // step, and exactly that many in the fullest pass.
    EXPECT_EQ(record.maxStepsPerPass, RENDER_STEPS_PER_PASS);
    EXPECT_EQ(record.beeps, 1);
}

TEST_F(RenderOutputTest, AnAviFileThatCannotBeFinishedFailsTheRender)
{
    CRenderOutput* output = MakeProject({1, 2});
    output->aviName = Path("movie.avi");
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    // Something else takes the file's name while the frames render.
    ASSERT_TRUE(fs::create_directories(Path("movie.avi") + "/inside"));
    host.Run();
    ASSERT_FALSE(record.notices.empty());
    EXPECT_EQ(record.notices.back(),
              "Render failed: The AVI file " + Path("movie.avi") + " could not be finished");
    EXPECT_TRUE(fs::is_directory(Path("movie.avi")));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "movie.avi") << "no temporary file stays behind";
}

TEST_F(RenderOutputTest, CancellingMidRenderFreesEverything)
{
    CRenderOutput* output = MakeProject({1, 2}, 1000);
    output->aviName = Path("cancel.avi");
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    // Four output steps leave a 1000-step renderer still in OUTPUT_RENDER.
    for (int i = 0; i < 4; ++i)
        output->Step();
    EXPECT_EQ(output->State(), OUTPUT_RENDER);
    host.EndOutput(output); // the window's Cancel with Yes
    EXPECT_TRUE(record.windowDestroyed);
    // Ending the output mid-render deletes it, destroys the window and removes the unfinished AVI.
    EXPECT_FALSE(fs::exists(Path("cancel.avi")));
}

TEST_F(RenderOutputTest, ModeSixOrHigherIsRefusedWithAMessage)
{
    for (int mode : {6, 9}) {
        messages.clear();
        // Open fails here and the host never lists the output, so the unique_ptr deletes it.
        auto output = std::make_unique<CRenderOutput>(&host);
        output->scene.mode = uint32_t(mode);
        EXPECT_EQ(output->Open(&windowToken, 1), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Render mode " + std::to_string(mode) + " does not exist");
    }
}

TEST_F(RenderOutputTest, QuickRenderStillStartsWithTheSceneObjects)
{
    CRenderOutput* output = MakeStill();
    // One renderer pass paints 77. Nothing is saved for a still, and the window keeps 77 at its
    // top-left.
    paint = 77;
    ASSERT_EQ(output->Open(&windowToken, 1), 1);
    EXPECT_EQ(output->State(), OUTPUT_BACKGROUND);
    host.Run();
    EXPECT_EQ(record.begins, 1);
    EXPECT_TRUE(record.saved.empty());
    EXPECT_EQ(host.windows[0]->topLeft, 77);
    EXPECT_EQ(record.titles.back(), "Finished");
    EXPECT_TRUE(record.notices.empty()); // a QuickRender is not quiet
    EXPECT_EQ(record.beeps, 1);
}

// The frame's global-effect bar stays the evaluator's: the output runs the
// effect from a copy per frame (here a module that does not load, which ends
// the frame's effects quietly) and frees its copies, never the evaluator's
// bar, also when the frame fails.
TEST_F(RenderOutputTest, GlobalEffectBarsAreCopiedPerFrameNeverTaken)
{
    // Runs once with ordinary frames and once with empty ones. The test frees own itself
    // afterwards, so the output must leave it alone in both runs.
    for (bool empty : {false, true}) {
        record = Record{};
        Bar* own = alloc_bar(20, BAR_EFFECT | BAR_NAMED);
        ASSERT_NE(own, nullptr);
        own->name = str_dup("nosuch.qfx");
        CRenderOutput* output = MakeProject({1, 2, 3});
        fakeEvaluator->effectBar = own;
        fakeEvaluator->empty = empty;
        output->outputName = Path("fx0000.bmp");
        ASSERT_EQ(output->Open(nullptr, 0), 1);
        host.Run();
        // Empty frames stop at frame 1 and save nothing.
        EXPECT_EQ(record.saved.size(), empty ? 0u : 3u);
        EXPECT_EQ(record.notices.back(),
                  empty ? "Render failed: Frame 1 has no objects" : "Finished");
        EXPECT_STREQ(own->name, "nosuch.qfx"); // still the evaluator's, unchanged
        free_bar(own);
    }
}

// More extra images than the settings offer are not taken: the output takes
// at most the cap, whose sums the accumulation holds (frame passes test).
TEST_F(RenderOutputTest, MotionBlurImagesAreBoundedByTheSettingsCap)
{
    for (int asked : {MAX_BLUR_IMAGES + 1, 100000, -5}) {
        CRenderOutput* output = MakeProject({1});
        output->settings.blurImages = asked;
        ASSERT_EQ(output->Open(nullptr, 0), 1);
        // Counts that are too large or negative are clamped into 0 to MAX_BLUR_IMAGES. The buffer
        // holds one sum per byte of the 4 x 3 x 3 image only when blur images are asked for.
        EXPECT_EQ(output->settings.blurImages, std::clamp(asked, 0, MAX_BLUR_IMAGES));
        EXPECT_EQ(output->accumBuffer.size(), asked > 0 ? std::size_t(4 * 3 * 3) : 0u);
        // The output never ran, so the test ends it through the host, which deletes it.
        host.EndOutput(output);
    }
}

// The evaluator learns the project's frame range from the creator, or else
// the range of the frames asked for; global effects of an interactive render
// tell their messages over the caller's window, a quiet render's over none,
// and so does the evaluator's object file loader.
TEST_F(RenderOutputTest, OpenHandsTheEvaluatorItsRangeAndEffectsTheirWindow)
{
    struct Case {
        // A first and last of 0 mean the creator gave no range. The evaluator then gets the lowest
        // and highest frames asked for, 3 and 12 from {12, 3, 7}.
        int16_t first, last; // as the creator set them
        int interactive;
        int16_t expectFirst, expectLast;
    } cases[] = {
        {0, 0, 0, 3, 12},
        {1, 100, 0, 1, 100},
        {0, 0, 1, 3, 12},
    };
    for (const Case& c : cases) {
        CRenderOutput* output = MakeProject({12, 3, 7});
        fakeEvaluator->firstFrame = c.first;
        fakeEvaluator->lastFrame = c.last;
        ASSERT_EQ(output->Open(c.interactive ? &windowToken : nullptr, c.interactive), 1);
        EXPECT_EQ(fakeEvaluator->firstFrame, c.expectFirst);
        EXPECT_EQ(fakeEvaluator->lastFrame, c.expectLast);
        EXPECT_EQ(fakeEvaluator->scene, &output->scene);
        EXPECT_EQ(fakeEvaluator->settings, &output->settings);
        // The effect host's window is the caller's token when interactive and null when quiet.
        EXPECT_EQ(output->fxHost.window, c.interactive ? &windowToken : nullptr);
        // Its object file loader tells of a failure only when interactive.
        ASSERT_TRUE(fakeEvaluator->loadObjectFile);
        messages.clear();
        List loaded;
        list_new(&loaded);
        // Loading a missing file fails and leaves the list empty; it shows a message only when the
        // render is interactive.
        EXPECT_EQ(fakeEvaluator->loadObjectFile(Path("missing.qob").c_str(), &loaded), 0);
        EXPECT_TRUE(list_is_empty(&loaded));
        EXPECT_EQ(messages.size(), c.interactive ? 1u : 0u);
        host.EndOutput(output);
    }
}

// A backdrop that does not load: an interactive render asks whether to cancel
// (Yes stops it, No paints the gradient and goes on); a quiet render asks
// nothing and paints the gradient.
TEST_F(RenderOutputTest, BackdropThatDoesNotLoadAsksOnlyWhenInteractive)
{
    struct Case {
        int interactive;
        int answer;
        bool finished;
    } cases[] = {
        {1, ANSWER_YES, false},
        {1, ANSWER_NO, true},
        {0, ANSWER_YES, true},
    };
    for (const Case& c : cases) {
        record = Record{};
        messages.clear();
        // The sink returns this answer to the Cancel question.
        answer = c.answer;
        CRenderOutput* output = MakeStill();
        output->settings.backdropName = Path("missing.bmp");
        ASSERT_EQ(output->Open(c.interactive ? &windowToken : nullptr, c.interactive), 1);
        host.Run();
        const bool asked = std::find(messages.begin(), messages.end(),
                                     "Error loading backdrop.\n\nCancel ?") != messages.end();
        // Only the interactive render asks. Yes stops it before any renderer begins, while No, or
        // a quiet render, paints the gradient and finishes; every run beeps once.
        EXPECT_EQ(asked, c.interactive == 1) << c.interactive << c.answer;
        EXPECT_EQ(record.begins, c.finished ? 1 : 0);
        EXPECT_EQ(!record.titles.empty() && record.titles.back() == "Finished", c.finished);
        EXPECT_EQ(record.beeps, 1);
    }
}

TEST_F(RenderOutputTest, NoOutputWindowMeansNoRender)
{
    for (int interactive : {1, 0}) {
        messages.clear();
        // With no window Open fails. Only the interactive call says why, and the output is never
        // listed.
        host.noWindow = true;
        CRenderOutput* output = MakeStill();
        EXPECT_EQ(output->Open(interactive ? &windowToken : nullptr, interactive), 0);
        EXPECT_EQ(messages, interactive ? std::vector<std::string>{"Failed to create output window"}
                                        : std::vector<std::string>{});
        EXPECT_TRUE(host.outputs.empty());
        delete output; // the creator deletes an output that did not open
    }
}
