// A render output in the real program's surroundings, offscreen: the
// picture viewer is its window, the application's list steps it, and the
// viewer's Cancel and close end it. A fake renderer paints the frame.
#include "app/shell/app_render_output_host.h"

#include "app/preferences/preferences.h"

#include "app/shell/render_output_queue.h"
#include "app/viewer/pic_frame.h"
#include "app/viewer/picture_io.h"
#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "display/offscreen_bitmap.h"
#include "geometry/mesh/blob_field.h"
#include "platform/ui/file_dialog.h"
#include "render/driver/quick_render_scene.h"
#include "render/driver/render_output.h"
#include "render/output/frame_target.h"
#include "render/renderer/renderer.h"
#include "render/ui/output_file_dlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// Paints the frame with `value` after `steps` steps.
class PaintRenderer : public CRenderer {
public:
    PaintRenderer(int steps, int value) : steps_(steps), value_(value) {}
    int Begin(CFrameTarget* t, CScene* scene) override
    {
        target = t;
        list_append_all(&objects, &scene->objects);
        return 1;
    }
    int Step() override
    {
        if (--steps_ > 0)
            return STEP_MORE;
        for (int i = 0; i < target->width * target->height; ++i) {
            target->ClearPixel();
            target->color[0] = target->color[1] = target->color[2] = float(value_) / 256.0f;
            target->PutPixel();
        }
        target->EndFrame(1);
        return STEP_DONE;
    }

private:
    int steps_;
    int value_;
};

CPicFrame* viewer_titled(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CPicFrame*>(w); frame && frame->windowTitle() == title)
            return frame;
    return nullptr;
}

class RenderOutputHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = set_message_sink([this](const MessageRequest& m) {
            asked.push_back(m.text);
            return answer;
        });
    }
    void TearDown() override
    {
        queue.DeleteRenderOutputs();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CPicFrame*>(w))
                delete w;
        set_message_sink(previous);
    }
    // A QuickRender of an empty scene with the painting renderer.
    CRenderOutput* Start(int steps, int value)
    {
        auto* output = new CRenderOutput(&host);
        QuickRenderView view;
        view.perspectivePresent = true;
        view.viewFrame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        QuickRenderValues values;
        values.general.width = 40;
        values.general.height = 30;
        values.addLight = 0;
        EXPECT_EQ(build_quick_render(*output, view, values, nullptr), 1);
        output->makeRenderer = [steps, value](int, std::string*) {
            return std::make_unique<PaintRenderer>(steps, value);
        };
        if (!output->Open(nullptr, 1)) {
            delete output;
            return nullptr;
        }
        return output;
    }
    void RunAll()
    {
        for (int i = 0; i < 10000 && queue.StepRenderOutputs(); ++i) {
        }
        QCoreApplication::processEvents();
    }
    // QuickRenders the objects (then freed) in a render mode into a 40 x 30
    // viewer, seen from 5 units in front along +y across a view `width`
    // units wide, with the added light, to the end. The finished viewer, or
    // null.
    CPicFrame* RenderObjects(List* objects, int mode, double width)
    {
        auto* output = new CRenderOutput(&host);
        QuickRenderView view;
        view.objects = objects;
        view.perspectivePresent = true;
        view.viewFrame = AxisFrame{{0, -5, 0}, Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        view.distance = 5.0;
        view.visibleWidth = width;
        view.visibleHeight = width * 0.75;
        QuickRenderValues values;
        values.general.width = 40;
        values.general.height = 30;
        values.general.modeIndex = 5 - mode;
        values.addLight = 1;
        const int built = build_quick_render(*output, view, values, nullptr);
        free_object_list(objects, nullptr);
        EXPECT_EQ(built, 1) << "mode " << mode;
        if (built != 1 || output->Open(nullptr, 1) != 1) {
            ADD_FAILURE() << "mode " << mode << " did not start";
            delete output;
            return nullptr;
        }
        RunAll();
        return viewer_titled("Finished");
    }

    CRenderOutputQueue queue;
    CAppRenderOutputHost host{queue};
    MessageSink previous;
    std::vector<std::string> asked;
    int answer = ANSWER_NO;
};

} // namespace

TEST_F(RenderOutputHostTest, FinishedRenderStaysInTheViewerAndSavesAsPng)
{
    ASSERT_NE(Start(3, 200), nullptr);
    EXPECT_EQ(queue.Count(), 1);
    ASSERT_NE(viewer_titled("Render Output"), nullptr);
    RunAll();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(host.Beeps(), 1);
    CPicFrame* frame = viewer_titled("Finished");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->bitmap, nullptr);
    EXPECT_EQ(frame->ownsBitmap, 1);
    EXPECT_EQ(frame->renderOutput, nullptr);
    EXPECT_EQ(frame->bitmap->Row(0)[0], 200);

    const std::string file = (std::filesystem::temp_directory_path() /
                              ("render_host_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    ASSERT_EQ(save_picture(frame->bitmap, file.c_str(), nullptr, 75, 24, 2), 1);
    std::FILE* pipe =
        ::popen(("identify -format '%m %wx%h' '" + file + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char text[64] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, pipe);
    ::pclose(pipe);
    // Without ImageMagick's identify the picture library reads it back.
    if (n > 0) {
        EXPECT_STREQ(text, "PNG 40x30");
    }
    COffscreenBitmap back;
    ASSERT_EQ(load_picture(&back, file.c_str(), nullptr, 1), 1);
    EXPECT_EQ(back.Width(), 40);
    EXPECT_EQ(back.Height(), 30);
    std::remove(file.c_str());
}

TEST_F(RenderOutputHostTest, CancelCommandKeepsThePartialImageCloseRemovesTheWindow)
{
    ASSERT_NE(Start(100000, 9), nullptr);
    for (int i = 0; i < 5; ++i)
        queue.StepRenderOutputs();
    QPointer<CPicFrame> frame = viewer_titled("Render Output");
    ASSERT_NE(frame, nullptr);

    // No: the render goes on.
    answer = ANSWER_NO;
    frame->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, std::vector<std::string>{"Cancel rendering in progress ?"});
    EXPECT_EQ(queue.Count(), 1);
    ASSERT_FALSE(frame.isNull());

    // Yes on closing: the output goes and takes the window with it.
    answer = ANSWER_YES;
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());
    EXPECT_EQ(host.Beeps(), 0);
}

// The real renderers of the quick modes and the scanline mode draw a sphere
// in front of the camera into the viewer.
TEST_F(RenderOutputHostTest, SphereRendersInEveryMode)
{
    for (int mode = 0; mode <= 5; ++mode) {
        List objects;
        list_new(&objects);
        Object* sphere = new_object();
        sphere->type = 0;
        sphere->size = Vector{1.0f, 1.0f, 1.0f};
        sphere->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        std::strcpy(sphere->name, "SPHERE");
        list_add_tail(&objects, &sphere->node);
        CPicFrame* frame = RenderObjects(&objects, mode, 4.0);
        EXPECT_EQ(queue.Count(), 0);
        ASSERT_NE(frame, nullptr) << "mode " << mode;
        ASSERT_NE(frame->bitmap, nullptr);
        const COffscreenBitmap& image = *frame->bitmap;
        int lit = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width() * 3; ++x)
                lit += image.Row(y)[x] != 0;
        // The sphere covers the middle of the image and leaves the corners.
        EXPECT_GT(lit, 0) << "mode " << mode;
        EXPECT_LT(lit, image.Width() * image.Height() * 3) << "mode " << mode;
        EXPECT_GT(image.Row(15)[20 * 3 + 1], 0) << "mode " << mode;
        EXPECT_EQ(image.Row(0)[0], 0) << "mode " << mode;
        delete frame;
    }
}

// Save As's Browse starts in the remembered image folder, and a file chosen
// there makes its folder the remembered one (even when Save As is then
// cancelled); without the preferences nothing is remembered.
TEST(RunOutputFileDialog, BrowseUsesAndUpdatesTheRememberedImageFolder)
{
    Preferences prefs;
    prefs.directories[DIR_IMAGE] = "/pictures/old";
    struct Case {
        bool accept;
        const char* chosen;
        const char* remembered;
        bool result;
    };
    const Case cases[] = {
        {true, "/pictures/new/shot.png", "/pictures/new", true},
        {false, "/renders/frame.png", "/renders", false},
        {true, "/top.png", "/", true},
    };
    std::string startedIn = prefs.directories[DIR_IMAGE];
    for (const Case& c : cases) {
        OutputFileChoice choice;
        choice.fileName = "start.png";
        std::string initial;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<COutputFileDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            FileDialogRequest request = dlg->BrowseRequest();
            initial = request.initial_dir;
            set_chosen_file(request, c.chosen);
            dlg->TakeBrowseResult(request);
            if (c.accept)
                dlg->accept();
            else
                dlg->reject();
        });
        EXPECT_EQ(run_output_file_dialog(nullptr, choice, &prefs), c.result) << c.chosen;
        EXPECT_EQ(initial, startedIn) << c.chosen;
        EXPECT_EQ(prefs.directories[DIR_IMAGE], c.remembered) << c.chosen;
        if (c.accept) {
            EXPECT_EQ(choice.fileName, c.chosen);
        }
        startedIn = c.remembered;
    }

    OutputFileChoice choice;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<COutputFileDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->BrowseRequest().initial_dir.empty());
        dlg->reject();
    });
    EXPECT_FALSE(run_output_file_dialog(nullptr, choice));
}

// Every render the program starts meshes its blobs: two elements close
// enough to touch show the neck between them, where their spheres would
// leave a gap, in the shaded, scanline and ray-traced modes alike.
TEST_F(RenderOutputHostTest, BlobsOfEveryRenderAreMeshed)
{
    for (int mode : {3, 4, 5}) {
        List objects;
        list_new(&objects);
        Object* root = new_object();
        Object* child = new_object();
        for (Object* o : {root, child}) {
            o->type = SHAPE_SPHERE;
            o->size = Vector{1.0f, 1.0f, 1.0f};
            o->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            o->blob = new_blob_attributes();
        }
        // Spheres over -2.2..-0.2 and 0.2..2.2: the middle column is between them.
        root->frame.origin = Vector{-1.2f, 0, 0};
        child->frame.origin = Vector{1.2f, 0, 0};
        child->parent = root;
        list_add_tail(&root->children, &child->node);
        std::strcpy(root->name, "BLOB");
        list_add_tail(&objects, &root->node);
        CPicFrame* frame = RenderObjects(&objects, mode, 6.0);
        ASSERT_NE(frame, nullptr) << "mode " << mode;
        ASSERT_NE(frame->bitmap, nullptr);
        const COffscreenBitmap& image = *frame->bitmap;
        const uint8_t* neck = image.Row(15) + 20 * 3;
        EXPECT_GT(neck[0] + neck[1] + neck[2], 0) << "mode " << mode;
        EXPECT_TRUE(asked.empty()) << "mode " << mode;
        delete frame;
    }
}
