// QuickRender from the Detail editor on the real main window, offscreen: a
// primitive sphere renders into a picture viewer in every mode that has a
// renderer, and the finished picture saves as a PNG of the render's size.
#include "app/shell/app_render_output_host.h"
#include "app/shell/main_frame.h"
#include "app/shell/render_output_queue.h"
#include "app/shell/solvane_app.h"
#include "app/shell/splash_wnd.h"
#include "app/viewer/pic_frame.h"
#include "app/viewer/picture_io.h"
#include "core/model/actor.h"
#include "core/model/object.h"
#include "core/model/scene.h"
#include "display/offscreen_bitmap.h"
#include "editors/common/c3d_editor.h"
#include "editors/detail/detail_editor.h"
#include "editors/forms/forms_editor.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/stage_editor.h"
#include "render/driver/render_output.h"
#include "render/ui/quick_render_sheet.h"
#include "resources/menus/menu_tables.h"
#include "tests/support/dialog_play.h"
#include "tests/support/finished_viewer.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Presses OK on the QuickRender sheet once it shows.
void accept_sheet_soon()
{
    in_window<CQuickRenderSheet>([](CQuickRenderSheet* sheet) { sheet->accept(); });
}

// Presses OK on the QuickRender sheet once it shows, noting its tab titles.
void accept_sheet_soon(std::vector<std::string>* tabs)
{
    in_window<CQuickRenderSheet>([tabs](CQuickRenderSheet* sheet) {
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            tabs->push_back(sheet->GetPage(i)->title().toStdString());
        sheet->accept();
    });
}

// What the Stage editor stand-in answers: its project's scene and its two
// camera-view flags.
struct StageAnswers {
    CScene project;
    int cameraView = 1;
    int secondFlag = 0;
};
StageAnswers* stage_answers = nullptr;

// The Stage editor as QuickRender sees it.
class CStageStandIn : public CStageEditor {
public:
    static const EditorClass classCStageStandIn;
    const EditorClass* GetRuntimeClass() const override { return &classCStageStandIn; }
    const CScene* QuickRenderProject() const override { return &stage_answers->project; }
    int InCameraView() override { return stage_answers->cameraView; }
    int SecondCameraViewFlag() const override { return stage_answers->secondFlag; }
};

const EditorClass CStageStandIn::classCStageStandIn = {
    "CStageStandIn", []() -> CGenericEditor* { return new CStageStandIn; }};

CRenderOutput* only_output(CSolvaneApp& app)
{
    if (app.renderOutputs.Count() != 1)
        return nullptr;
    auto* task = dynamic_cast<CRenderOutputTask*>(app.renderOutputs.At(0));
    return task ? task->Output() : nullptr;
}

// Each test starts the program with the editors it needs; the fixture shuts
// it down and closes its picture viewers after the test, also when an
// assertion has ended the test early.
class QuickRenderAppTest : public ::testing::Test {
protected:
    void Start(const EditorClasses& editors = program_editors())
    {
        app = start_program_app(profile, editors);
    }
    void Stop()
    {
        if (!app)
            return;
        stop_program_app(*app, messages);
        close_picture_viewers();
        app.reset();
    }
    void TearDown() override { Stop(); }

    TempDir dir;
    std::string profile = dir / "solvane.ini";
    MessageRecorder messages;
    std::unique_ptr<CSolvaneApp> app;
};

} // namespace

TEST_F(QuickRenderAppTest, SphereRendersInEveryModeAndSavesAsPng)
{
    Start();
    auto* editor = dynamic_cast<C3DEditor*>(app->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    Object* sphere = new_object();
    ASSERT_NE(sphere, nullptr);
    sphere->type = 0;
    sphere->size = Vector{150.0f, 150.0f, 150.0f}; // the view stands 800 away
    sphere->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::strcpy(sphere->name, "SPHERE");
    list_add_tail(editor->ObjectList(), &sphere->node);

    app->quickRenderValues.valid = true;
    app->quickRenderValues.general.width = 160;
    app->quickRenderValues.general.height = 120;
    for (int mode = 0; mode <= 5; ++mode) {
        app->quickRenderValues.general.modeIndex = 5 - mode;
        accept_sheet_soon();
        app->OnQuickRender();
        ASSERT_TRUE(QTest::qWaitFor([] { return finished_viewer() != nullptr; }, 20000))
            << "mode " << mode;
        CPicFrame* viewer = finished_viewer();
        ASSERT_NE(viewer->bitmap, nullptr);
        const COffscreenBitmap& image = *viewer->bitmap;
        EXPECT_EQ(image.Width(), 160);
        EXPECT_EQ(image.Height(), 120);
        int lit = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width() * 3; ++x)
                lit += image.Row(y)[x] != 0;
        EXPECT_GT(lit, 0) << "mode " << mode;
        // The sphere fills the middle of the view and leaves the corners.
        EXPECT_GT(image.Row(60)[80 * 3 + 1], 0) << "mode " << mode;
        EXPECT_EQ(image.Row(0)[0], 0) << "mode " << mode;
        if (mode == 5) {
            const std::string file = dir / "quick.png";
            ASSERT_EQ(save_picture(&image, file.c_str(), nullptr, 75, 24, 2), 1);
            COffscreenBitmap back;
            ASSERT_EQ(load_picture(&back, file.c_str(), nullptr, 1), 1);
            EXPECT_EQ(back.Width(), 160);
            EXPECT_EQ(back.Height(), 120);
            std::FILE* pipe =
                ::popen(("identify -format '%m %wx%h' '" + file + "' 2>/dev/null").c_str(), "r");
            char text[64] = {};
            const std::size_t n = pipe ? std::fread(text, 1, sizeof text - 1, pipe) : 0;
            if (pipe)
                ::pclose(pipe);
            if (n > 0) {
                EXPECT_STREQ(text, "PNG 160x120");
            }
        }
        delete viewer;
    }
}

TEST_F(QuickRenderAppTest, OnePaneTopViewRequiresThePerspectiveView)
{
    Start();
    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->SetViewLayout(0, 3), 0); // the single top pane
    messages.clear();
    app->OnQuickRender();
    EXPECT_EQ(messages.last_text(), "Requires Perspective View Displayed");
    EXPECT_EQ(app->renderOutputs.Count(), 0);
}

// The Detail editor renders with the sheet's global settings: its sheet has
// the Globals and Stars/Fog pages.
TEST_F(QuickRenderAppTest, DetailSheetOffersTheGlobalSettings)
{
    Start();
    app->quickRenderValues.valid = true;
    app->quickRenderValues.general.width = 40;
    app->quickRenderValues.general.height = 30;
    app->quickRenderValues.general.modeIndex = 5; // B/W Wire
    std::vector<std::string> tabs;
    accept_sheet_soon(&tabs);
    app->OnQuickRender();
    EXPECT_EQ(tabs, (std::vector<std::string>{"General", "Lighting", "Globals", "Stars/Fog",
                                              "Anti-Alias", "Options"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return finished_viewer() != nullptr; }, 20000));
    delete finished_viewer();
}

// The Stage editor renders its project through the actors' "CAMERA": without
// one nothing starts; in its camera view the camera stays where the project
// put it and no perspective pane is needed; outside it the camera is placed
// from the perspective view.
TEST_F(QuickRenderAppTest, StageRendersThroughTheProjectsCamera)
{
    StageAnswers answers;
    answers.project.width = 640;
    answers.project.height = 480;
    stage_answers = &answers;
    Actor* actor = new_actor();
    ASSERT_NE(actor, nullptr);
    EditorClasses editors = program_editors();
    editors.stage = &CStageStandIn::classCStageStandIn;
    Start(editors);
    ASSERT_NE(app->SwitchEditor(&CStageStandIn::classCStageStandIn), 0);
    auto* stage = dynamic_cast<CStageStandIn*>(app->CurrentEditor());
    ASSERT_NE(stage, nullptr);
    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame->SetViewLayout(0, 3), 0); // the single top pane
    app->quickRenderValues.valid = true;
    app->quickRenderValues.general.width = 40;
    app->quickRenderValues.general.height = 30;
    app->quickRenderValues.general.modeIndex = 5; // B/W Wire

    Object* floor = new_object();
    std::strcpy(floor->name, "FLOOR");
    floor->actor = actor;
    list_add_tail(stage->ObjectList(), &floor->node);
    Object* stray = new_object(); // named so, but no actor's
    std::strcpy(stray->name, "CAMERA");
    list_add_tail(stage->ObjectList(), &stray->node);
    messages.clear();
    std::vector<std::string> tabs;
    accept_sheet_soon(&tabs);
    app->OnQuickRender();
    EXPECT_EQ(messages.last_text(), "Can't find camera object");
    EXPECT_EQ(app->renderOutputs.Count(), 0);
    // The project's own settings are rendered: no Globals or Stars/Fog pages.
    EXPECT_EQ(tabs, (std::vector<std::string>{"General", "Lighting", "Anti-Alias", "Options"}));

    Object* camera = new_object();
    std::strcpy(camera->name, "CAMERA");
    camera->actor = actor;
    camera->frame = AxisFrame{{10, -900, 20}, Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    camera->size = Vector{320, 400, 240};
    camera->lamp = 100;
    camera->intensity = Vector{1, 0, 0};
    list_add_tail(stage->ObjectList(), &camera->node);
    accept_sheet_soon(&tabs);
    app->OnQuickRender();
    CRenderOutput* output = only_output(*app);
    ASSERT_NE(output, nullptr);
    ASSERT_NE(output->scene.camera, nullptr);
    EXPECT_NE(output->scene.camera, camera);
    EXPECT_FLOAT_EQ(output->scene.camera->frame.origin.y, -900.0f);
    EXPECT_FLOAT_EQ(output->scene.camera->size.y, 400.0f);
    ASSERT_TRUE(QTest::qWaitFor([] { return finished_viewer() != nullptr; }, 20000));
    delete finished_viewer();

    // Outside the camera view the perspective pane is needed, and the camera
    // is placed where it looks from.
    answers.cameraView = 0;
    messages.clear();
    app->OnQuickRender();
    EXPECT_EQ(messages.last_text(), "Requires Perspective View Displayed");
    EXPECT_EQ(app->renderOutputs.Count(), 0);
    ASSERT_NE(frame->SetViewLayout(1, 0), 0);
    accept_sheet_soon(&tabs);
    app->OnQuickRender();
    output = only_output(*app);
    ASSERT_NE(output, nullptr);
    const AxisFrame& eye = frame->ViewSetup().camera;
    EXPECT_FLOAT_EQ(output->scene.camera->frame.origin.x, eye.origin.x);
    EXPECT_FLOAT_EQ(output->scene.camera->frame.origin.y, eye.origin.y);
    EXPECT_FLOAT_EQ(output->scene.camera->size.y, float(frame->ViewSetup().viewDistance));
    EXPECT_STREQ(output->scene.camera->name, "CAMERA");
    ASSERT_TRUE(QTest::qWaitFor([] { return finished_viewer() != nullptr; }, 20000));
    delete finished_viewer();
    Stop();
    free_actor(actor);
    stage_answers = nullptr;
}

// With SOLVANE_SCREENSHOT set, writes a picture of a ray-traced QuickRender
// in its viewer beside it, as quick-render-trace.png (a person looks at it;
// nothing is compared).
TEST_F(QuickRenderAppTest, Screenshot)
{
    const char* path = std::getenv("SOLVANE_SCREENSHOT");
    if (!path)
        GTEST_SKIP() << "SOLVANE_SCREENSHOT not set";
    Start();
    auto* editor = dynamic_cast<C3DEditor*>(app->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    const Vector centres[2] = {{-120, 0, 0}, {130, 60, 40}};
    for (const Vector& c : centres) {
        Object* sphere = new_object();
        sphere->type = 0;
        sphere->size = Vector{110.0f, 110.0f, 110.0f};
        sphere->frame.origin = c;
        sphere->frame.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        sphere->color[1] = 220;
        sphere->color[2] = 120;
        sphere->color[3] = 60;
        list_add_tail(editor->ObjectList(), &sphere->node);
    }
    app->quickRenderValues.valid = true;
    app->quickRenderValues.general.width = 320;
    app->quickRenderValues.general.height = 240;
    app->quickRenderValues.general.modeIndex = 0; // Trace
    app->quickRenderValues.lightHorizontal = 40;
    app->quickRenderValues.lightVertical = 30;
    accept_sheet_soon();
    app->OnQuickRender();
    ASSERT_TRUE(QTest::qWaitFor([] { return finished_viewer() != nullptr; }, 60000));
    CPicFrame* viewer = finished_viewer();
    QTest::qWait(200);
    std::string target = path;
    const std::size_t slash = target.find_last_of('/');
    target = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
             "quick-render-trace.png";
    EXPECT_TRUE(viewer->grab().save(QString::fromStdString(target)));
    delete viewer;
}
