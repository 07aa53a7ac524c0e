// A whole project rendered through the render output: a sphere that moves
// along x over three frames, written as three PNG files and an AVI of three
// frames, read back and measured.
#include "animation/project_evaluator.h"
#include "tests/animation/stage_project.h"
#include "tests/support/temp_dir.h"

#include "core/files/object_file.h"
#include "core/model/object.h"
#include "display/offscreen_bitmap.h"
#include "platform/imaging/picture_library.h"
#include "platform/video/avi_reader.h"
#include "render/driver/render_output.h"
#include "render/driver/render_output_host.h"
#include "render/modules/fx_host.h"
#include "render/output/status_sink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A window that is its own status sink and message window, with every display hook doing nothing,
// so a render can run with no screen.
class QuietWindow : public CRenderOutputWindow, public CRenderStatusSink {
public:
    CRenderStatusSink* StatusSink() override { return this; }
    void* MessageWindow() override { return this; }
    void MarkRenderStarted() override {}
    void KeepImage(const COffscreenBitmap&) override {}
    void OutputGone(const COffscreenBitmap&) override {}
    void RefreshRect(const Rect&) override {}
    void SetStatusText(const char*) override {}
};

// Row callback for picture_save_file: copies each image row's width × 3 bytes into the buffer at
// the library's padded stride, skipping any row past the image's height, so a last batch that
// reaches past the bottom is cut short.
int write_rows(PictureBitmap*, uint8_t* buffer, int firstRow, int lineCount, void* user)
{
    const auto* image = static_cast<const COffscreenBitmap*>(user);
    const int stride = picture_row_bytes(image->Width(), 24);
    for (int i = 0; i < lineCount && firstRow + i < image->Height(); ++i)
        std::memcpy(buffer + std::ptrdiff_t(i) * stride, image->Row(firstRow + i),
                    std::size_t(image->Width()) * 3);
    return 1;
}

// A host that writes real picture files and runs the output to its end.
class FileHost : public CRenderOutputHost {
public:
    // Every output gets the same quiet window, which the host owns.
    CRenderOutputWindow* CreateOutputWindow(CRenderOutput*, const char*,
                                            const COffscreenBitmap*) override
    {
        return &window;
    }
    // Only the latest output is kept; Run steps that one.
    int AddOutput(CRenderOutput* o) override
    {
        output = o;
        return 1;
    }
    // Deletes the output, so nothing may use it afterwards. The pointer is cleared only when it is
    // the current output, and that ends Run.
    void EndOutput(CRenderOutput* o) override
    {
        if (o == output)
            output = nullptr;
        delete o;
    }
    void Beep() override {}
    void EndNotice(const char* text) override { notice = text; }
    // Sets up a 24-bit record the size of the image and saves through write_rows with the image as
    // user data. The const_cast is there only because the callback takes a plain void pointer. The
    // result is true only on PICTURE_SUCCESS.
    int SavePicture(const COffscreenBitmap& image, const char* fileName, void*, int format,
                    int bits, int quality) override
    {
        PictureBitmap record;
        picture_bitmap_setup(&record, image.Width(), image.Height(), 24);
        const int result =
            picture_save_file(fileName, &record, format, bits, quality, PICTURE_PALETTE_NONE,
                              write_rows, const_cast<COffscreenBitmap*>(&image));
        picture_bitmap_free(&record);
        return result == PICTURE_SUCCESS;
    }
    void Run()
    {
        // Steps until the output ends itself through EndOutput. The million-step cap ends the loop
        // if it never does, and then output is still set, which the tests check.
        for (int steps = 0; output && steps < 1000000; ++steps)
            output->Step();
    }

    QuietWindow window;
    CRenderOutput* output = nullptr;
    std::string notice;
};

struct Picture {
    int width = 0, height = 0;
    // Packed at width × 3 bytes per row, with no padding.
    std::vector<uint8_t> pixels; // blue, green, red, rows from the top
};

// Load callback: appends each row without its stride padding, so the vector ends up packed.
int read_rows(PictureBitmap* bitmap, const uint8_t* rows, int lineCount, void* user)
{
    auto* picture = static_cast<Picture*>(user);
    const int stride = picture_row_bytes(bitmap->width, 24);
    for (int i = 0; i < lineCount; ++i)
        picture->pixels.insert(picture->pixels.end(), rows + std::ptrdiff_t(i) * stride,
                               rows + std::ptrdiff_t(i) * stride + bitmap->width * 3);
    return 1;
}

bool load_picture(const std::string& file, Picture* picture)
{
    PictureFileInfo info;
    // The size is read first, so the record can be set up at 24 bits for it.
    if (picture_file_info(file.c_str(), &info) != PICTURE_SUCCESS)
        return false;
    picture->width = info.width;
    picture->height = info.height;
    PictureBitmap record;
    picture_bitmap_setup(&record, info.width, info.height, 24);
    const int result = picture_load_file(file.c_str(), &record, 24, 1, 0, read_rows, picture);
    picture_bitmap_free(&record);
    return result == PICTURE_SUCCESS;
}

// The mean column of the lit pixels, weighted by their brightness, over
// every `rowStep`th row from `firstRow`; -1 without any.
double centroid_x(const uint8_t* pixels, int width, int height, int stride, int firstRow = 0,
                  int rowStep = 1)
{
    // Only pixels whose three channels sum to more than 60 count. For example, lit pixels at x 10
    // and 20 with brightness 100 and 300 give (1000 + 6000) / 400 = 17.5.
    double sum = 0, weight = 0;
    for (int y = firstRow; y < height; y += rowStep)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = pixels + std::ptrdiff_t(y) * stride + 3 * x;
            const int brightness = p[0] + p[1] + p[2];
            if (brightness > 60) {
                sum += double(x) * brightness;
                weight += brightness;
            }
        }
    return weight > 0 ? sum / weight : -1.0;
}

// The scene size, also used to check the pictures and to measure centres in pixels.
constexpr int WIDTH = 80;
constexpr int HEIGHT = 60;

std::vector<std::string>& module_events()
{
    // A function-local static, so the list exists whenever a module reports, whatever the order of
    // initialisation.
    static std::vector<std::string> events;
    return events;
}

std::string test_module(const std::string& name)
{
    // Looks in SOLVANE_MODULE_PATH when set, else in "modules", for testmod_<name>.qfx.
    const char* directory = std::getenv("SOLVANE_MODULE_PATH");
    return std::string(directory ? directory : "modules") + "/testmod_" + name + ".qfx";
}

} // namespace

// The test modules tell what happens to them through this, found by name.
extern "C" __attribute__((visibility("default"))) void solvane_test_module_event(const char* module,
                                                                                 const char* event)
{
    // Each event is stored as "module:event", for example "invert:init".
    module_events().push_back(std::string(module) + ":" + event);
}

// A sphere moving along x: the camera 10 back along -y looking along +y, a
// light beside it, the ball at x = -2, 0 and 2 in frames 1, 2 and 3.
class MovingBall : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        Object* sphere = sphere_object("BALL", 1.0f);
        sphere->color[1] = 240;
        sphere->color[2] = 200;
        sphere->color[3] = 160;
        const std::string ballFile = dir / "ball.qob";
        // Written to a real file in the temporary directory; the sphere is freed once saved.
        ASSERT_EQ(save_object_file(ballFile.c_str(), sphere, nullptr, 0), 1);
        free_object(sphere, nullptr);

        // Clearing the loader hook makes the evaluator read the saved file from disk.
        project.evaluator.loadObjectFile = nullptr; // real files
        project.Position(project.Camera(), 1, 3, {0, -10, 0});
        project.Size(project.Camera(), 1, 3, {1.0f, 1.0f, 0.75f});
        Actor* light = project.AddActor("LIGHT", ACTOR_LIGHT);
        project.AddBar(light, BARS_KIND, BAR_LIGHT, 1, 3);
        project.Position(light, 1, 3, {-4, -10, 6});
        Actor* ball = project.AddActor("BALL");
        project.ObjectFile(ball, 1, 3, ballFile.c_str());
        // Frame 1 places the ball at -2, and the linear bar over frames 2 and 3 reaches 2 in equal
        // steps, passing 0 at frame 2.
        project.Position(ball, 1, 1, {-2, 0, 0});
        project.Position(ball, 2, 3, {2, 0, 0});
    }
    // A quiet render of the frames to PNG files named after `pattern`.
    CRenderOutput* Output(std::vector<int> frames, const char* pattern)
    {
        // The output is not deleted here; the host deletes it in EndOutput when it ends.
        auto* output = new CRenderOutput(&host);
        output->scene.width = WIDTH;
        output->scene.height = HEIGHT;
        // The zone covers the whole picture.
        output->scene.zone_width = WIDTH;
        output->scene.zone_height = HEIGHT;
        output->scene.mode = 4;
        output->frameList = std::move(frames);
        // The digits in the pattern give way to the frame number, so ball0000.png yields
        // ball0001.png to ball0003.png.
        output->outputName = dir / pattern;
        output->imageFormat = PICTURE_FORMAT_PNG;
        output->evaluator = make_project_evaluator(&project.actors, 3, 0);
        return output;
    }
    Picture Load(const char* name)
    {
        Picture picture;
        // A failed load is reported with the file's name, and an empty picture is returned.
        EXPECT_TRUE(load_picture(dir / name, &picture)) << name;
        return picture;
    }

    // Members are destroyed in reverse order, so the host goes first and the temporary directory
    // last.
    TempDir dir;
    StageProject project{3};
    FileHost host;
};

TEST_F(MovingBall, RendersToPicturesAndAnAviWhereTheBallMovesAsTheBarsSay)
{
    CRenderOutput* output = Output({1, 2, 3}, "ball0000.png");
    output->aviName = dir / "ball.avi";
    ASSERT_TRUE(output->evaluator);
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    host.Run();
    // A null output means Run ended because the output ended itself, not because of the step cap.
    ASSERT_EQ(host.output, nullptr);
    EXPECT_EQ(host.notice, "Finished");

    // The pictures: the ball's centre moves by the same amount each frame
    // (x = -2, 0, 2 at 10 units: a fifth of the view width per frame).
    std::vector<double> centres;
    for (const char* name : {"ball0001.png", "ball0002.png", "ball0003.png"}) {
        const Picture picture = Load(name);
        ASSERT_EQ(picture.width, WIDTH);
        ASSERT_EQ(picture.height, HEIGHT);
        centres.push_back(centroid_x(picture.pixels.data(), WIDTH, HEIGHT, WIDTH * 3));
    }
    ASSERT_GT(centres[0], 0.0);
    // A move of 2 units at a distance of 10 is 2/10 of the 80-pixel width, that is 16 pixels.
    const double step = WIDTH * 2.0 / 10.0;
    EXPECT_NEAR(centres[1] - centres[0], step, 1.0);
    EXPECT_NEAR(centres[2] - centres[1], step, 1.0);

    // The AVI holds the same three frames.
    EXPECT_EQ(avi_frame_count((dir / "ball.avi").c_str()), 3);
    CAviReader reader;
    ASSERT_EQ(reader.Open((dir / "ball.avi").c_str()), 1);
    ASSERT_EQ(reader.ReadFormat(1), 1);
    ASSERT_EQ(reader.OpenDecompressor(nullptr, 0), 1);
    for (int f = 1; f <= 3; ++f) {
        ASSERT_EQ(reader.GetFrame(f), 1);
        BitmapInfoHeader header;
        // The frame starts with its bitmap header, and the pixel rows follow after biSize bytes.
        std::memcpy(&header, reader.frame, sizeof header);
        ASSERT_EQ(header.biWidth, WIDTH);
        const uint8_t* bits = reader.frame + header.biSize;
        const double x =
            centroid_x(bits, WIDTH, std::abs(header.biHeight), avi_row_bytes(WIDTH, 24));
        EXPECT_NEAR(x, centres[std::size_t(f - 1)], 0.5) << f;
    }
    reader.Close(0);
}

TEST_F(MovingBall, FieldsAndMotionBlurShowTheBallAtTheirSubFrames)
{
    const double step = WIDTH * 2.0 / 10.0; // a frame's motion in pixels
    // Each render ends inside Run before the next output is made, because the host keeps only one
    // output.
    CRenderOutput* plain = Output({2}, "plain0000.png");
    ASSERT_EQ(plain->Open(nullptr, 0), 1);
    host.Run();
    const Picture still = Load("plain0002.png");
    const double centre = centroid_x(still.pixels.data(), WIDTH, HEIGHT, WIDTH * 3);

    // Two fields: the field rows show the frame, the others half a frame on.
    CRenderOutput* fields = Output({2}, "field0000.png");
    fields->settings.fields = 1;
    ASSERT_EQ(fields->Open(nullptr, 0), 1);
    host.Run();
    const Picture interlaced = Load("field0002.png");
    EXPECT_NEAR(centroid_x(interlaced.pixels.data(), WIDTH, HEIGHT, WIDTH * 3, 0, 2), centre, 0.5);
    // The odd rows show the ball half a frame on, that is 8 pixels further.
    EXPECT_NEAR(centroid_x(interlaced.pixels.data(), WIDTH, HEIGHT, WIDTH * 3, 1, 2),
                centre + step / 2, 1.0);

    // Four motion-blur images over the frame: the ball at 0, 1/4, 1/2 and
    // 3/4 of the way, averaged.
    CRenderOutput* blur = Output({2}, "blur0000.png");
    blur->settings.blurImages = 3;
    blur->settings.blurLength = 1.0;
    ASSERT_EQ(blur->Open(nullptr, 0), 1);
    host.Run();
    const Picture blurred = Load("blur0002.png");
    // The mean of 0, 1/4, 1/2 and 3/4 of a frame is 3/8, so the centre moves 6 of the frame's 16
    // pixels.
    EXPECT_NEAR(centroid_x(blurred.pixels.data(), WIDTH, HEIGHT, WIDTH * 3), centre + step * 3 / 8,
                1.0);
}

TEST(ProjectRender, ARenderStoppedWhileAGlobalEffectRunsFreesIt)
{
    StageProject project{2};
    project.Size(project.Camera(), 1, 2, {1.0f, 1.0f, 0.75f});
    FxModule fx;
    ASSERT_TRUE(fx_load_module(fx, test_module("invert").c_str()));
    Bar* effect = fx_new_data_block(fx, test_module("invert").c_str());
    fx_unload_module(fx);
    effect->start = 1;
    effect->end = 2;
    // The effect goes on the globals' first effect track, over both frames.
    list_add_tail(&project.Globals()->bars[BARS_EFFECT], &effect->node);

    FileHost host;
    auto* output = new CRenderOutput(&host);
    output->scene.width = output->scene.zone_width = 32;
    output->scene.height = output->scene.zone_height = 24;
    output->frameList = {1, 2};
    output->evaluator = make_project_evaluator(&project.actors, 2, 0);
    ASSERT_EQ(output->Open(nullptr, 0), 1);
    // Cleared after Open, so only the events from stepping and from ending the output are seen.
    module_events().clear();
    // Steps until the output reaches its effect step, capped so a render that never gets there
    // ends the loop and fails the assertion below.
    for (int steps = 0; output->State() != OUTPUT_EFFECT_STEP && steps < 100000; ++steps)
        output->Step();
    ASSERT_EQ(output->State(), OUTPUT_EFFECT_STEP);
    host.EndOutput(output); // the user closes the window
    // The module must see exactly its init and then its free, and nothing else.
    EXPECT_EQ(module_events(), (std::vector<std::string>{"invert:init", "invert:free"}));
    // The project's own bar was never turned to native order.
    FxModule check;
    ASSERT_TRUE(fx_load_module(check, test_module("invert").c_str()));
    // A freshly made block from the same module gives the stored field bytes to compare against.
    Bar* fresh = fx_new_data_block(check, test_module("invert").c_str());
    fx_unload_module(check);
    EXPECT_EQ(std::memcmp(fx_fields(effect), fx_fields(fresh), 8), 0);
    free_bar(fresh);
}
