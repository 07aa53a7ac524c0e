// The Stage editor in the real main window: a new project with a sphere
// loaded as an actor, moved at frame 10 and recorded into a position bar;
// saved and opened again with the same bars; QuickRender of the frame in
// between; a project render of every frame into pictures; and the
// perspective view recorded into an AVI file.
#include "app/shell/app_render_output_host.h"
#include "app/shell/render_output_queue.h"
#include "editors/common/dialogs/avi_options_dlg.h"
#include "editors/common/dialogs/frame_number_dlg.h"
#include "editors/stage/action/dialogs/actor_info_dlg.h"
#include "editors/stage/action/dialogs/obj_file_info_dlg.h"
#include "editors/stage/dialogs/persp_anim_dlg.h"
#include "platform/ui/controls/num_edit.h"
#include "platform/video/avi_reader.h"
#include "platform/video/avi_types.h"
#include "render/ui/quick_render_sheet.h"
#include "render/ui/render_sheet.h"
#include "tests/editors/stage/stage_window_fixture.h"
#include "tests/support/finished_viewer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// What a track holds: each bar's frames and its first three values (as
// exact as the staging file keeps them).
struct BarRecord {
    int type, start, end;
    float value[3];
    std::string name;
    bool operator==(const BarRecord& o) const
    {
        for (int i = 0; i < 3; ++i)
            if (std::fabs(value[i] - o.value[i]) > 1e-3f)
                return false;
        return type == o.type && start == o.start && end == o.end && name == o.name;
    }
};

void PrintTo(const BarRecord& r, std::ostream* os)
{
    *os << "{type " << r.type << ", " << r.start << ".." << r.end << ", (" << r.value[0] << ", "
        << r.value[1] << ", " << r.value[2] << ") " << r.name << "}";
}

std::vector<BarRecord> bars_of(const Actor* actor)
{
    std::vector<BarRecord> out;
    for (int track = 0; track < ACTOR_BAR_LISTS; ++track)
        for (Node* n = actor->bars[track].head; n->next; n = n->next) {
            const Bar* bar = reinterpret_cast<const Bar*>(n);
            BarRecord r{bar->type, bar->start, bar->end, {}, bar->name ? bar->name : ""};
            const Vector v = bar_vector(bar, 0);
            if (bar_type(bar) != BAR_GLOBALS && bar_type(bar) != BAR_OBJECT_FILE) {
                r.value[0] = v.x;
                r.value[1] = v.y;
                r.value[2] = v.z;
            }
            out.push_back(r);
        }
    return out;
}

} // namespace

using StageProjectWindow = StageWindowTest;

TEST_F(StageProjectWindow, ASphereMovedAtFrameTenIsRecordedSavedRenderedAndAnimated)
{
    // A new project of 10 frames holds its camera and globals.
    ASSERT_NO_FATAL_FAILURE(NewProject(10));
    ASSERT_NE(ActorNamed("CAMERA"), nullptr);
    ASSERT_NE(ActorNamed("GLOBALS"), nullptr);
    EXPECT_EQ(frame->windowTitle(), "Solvane - Stage Editor - Untitled");
    EXPECT_FALSE(MenuEnabled({"Pro&ject"}, ID_PROJECT_SAVE)); // no name yet

    // The sphere joins as an actor from frame 1 to the last.
    // Load asks for the actor's name and layer, then shows its object bar.
    nextFile = SphereFile("BALL", 40.0f);
    bool asked = false;
    in_dialog<CActorInfoDlg>([&asked](CActorInfoDlg* d) {
        EXPECT_EQ(d->nameEdit->text(), "BALL");
        in_dialog<CObjFileInfoDlg>([&asked](CObjFileInfoDlg* o) {
            asked = true;
            EXPECT_FALSE(o->fileEdit->isEnabled());
            press(o, QDialogButtonBox::Ok);
        });
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_OBJECT_LOAD));
    EXPECT_TRUE(asked);
    Actor* ball = ActorNamed("BALL");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->object, nullptr);
    const Bar* kind = reinterpret_cast<const Bar*>(ball->bars[BARS_KIND].head);
    EXPECT_EQ(kind->start, 1);
    EXPECT_EQ(kind->end, 10);

    // At frame 10 the sphere is picked, moved with the transform tool and
    // its place recorded as a position bar.
    ASSERT_NO_FATAL_FAILURE(Menu({"F&rame"}, ID_FRAME_LAST));
    ASSERT_EQ(editor->currentFrame, 10);
    ASSERT_NO_FATAL_FAILURE(Settle());
    ball = ActorNamed("BALL");
    ASSERT_NE(ball->object, nullptr);
    ClickAt(ball->object->frame.origin);
    ASSERT_EQ(editor->picked_count, 1);
    ASSERT_EQ(editor->StartTransformTool('M', 0), 1);
    const QPoint start = FrontPixel(ball->object->frame.origin);
    DragTool(start, start + QPoint(120, 0));
    EXPECT_EQ(editor->OnKeyDown(13, 1, 0), 1);
    ASSERT_EQ(editor->transformTool, nullptr);
    const float moved = ball->object->frame.origin.x;
    ASSERT_GT(moved, 50.0f);
    ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_POSITION_BAR));
    const std::vector<std::pair<int, int>> expectedSpans{{1, 1}, {2, 10}};
    std::vector<std::pair<int, int>> spans;
    for (Node* n = ball->bars[BARS_POSITION].head; n->next; n = n->next)
        spans.emplace_back(reinterpret_cast<Bar*>(n)->start, reinterpret_cast<Bar*>(n)->end);
    ASSERT_EQ(spans, expectedSpans);
    EXPECT_FLOAT_EQ(bar_vector(reinterpret_cast<Bar*>(ball->bars[BARS_POSITION].tailpred), 0).x,
                    moved);
    EXPECT_EQ(editor->modified, 1);

    // Saved and opened again, the project holds the same bars.
    const std::string project = dir / "moving.qst";
    nextFile = project;
    ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_SAVE_AS));
    ASSERT_TRUE(std::filesystem::exists(project));
    EXPECT_EQ(editor->modified, 0);
    EXPECT_EQ(frame->windowTitle(), QString::fromStdString("Solvane - Stage Editor - " + project));
    std::vector<std::vector<BarRecord>> before;
    for (Node* n = editor->actors.head; n->next; n = n->next)
        before.push_back(bars_of(reinterpret_cast<Actor*>(n)));
    in_dialog<CFrameNumberDlg>([](CFrameNumberDlg* d) { press(d, QDialogButtonBox::Ok); });
    nextFile = project;
    ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_OPEN));
    ASSERT_EQ(editor->projectName, project);
    EXPECT_EQ(editor->currentFrame, 1);
    std::vector<std::vector<BarRecord>> after;
    for (Node* n = editor->actors.head; n->next; n = n->next)
        after.push_back(bars_of(reinterpret_cast<Actor*>(n)));
    EXPECT_EQ(after, before);
    ASSERT_NO_FATAL_FAILURE(Settle());

    // QuickRender at frame 5 shows the sphere between its places at frames
    // 1 and 10, near halfway.
    const double atStart = QuickRenderCentre();
    ASSERT_NO_FATAL_FAILURE(GotoFrame(10));
    const double atEnd = QuickRenderCentre();
    ASSERT_NO_FATAL_FAILURE(GotoFrame(5));
    const float halfway = ActorNamed("BALL")->object->frame.origin.x;
    EXPECT_GT(halfway, moved * 0.3f);
    EXPECT_LT(halfway, moved * 0.7f);
    const double atFive = QuickRenderCentre();
    ASSERT_GT(atEnd - atStart, 10.0);
    EXPECT_GT(atFive, atStart + (atEnd - atStart) * 0.3);
    EXPECT_LT(atFive, atStart + (atEnd - atStart) * 0.7);

    // Project/Render of the 10 frames writes 10 pictures.
    RenderSheetValues& values = app->renderSheetValues;
    values.valid = true;
    values.ranges = {FrameRange{1, 10, 1}};
    values.general.width = 64;
    values.general.height = 48;
    values.general.modeIndex = 1;
    values.saveImages = 1;
    values.imageName = dir / "shot0000.bmp";
    values.imageFormat = 6;
    in_window<CRenderSheet>([](CRenderSheet* sheet) { sheet->accept(); });
    ASSERT_NO_FATAL_FAILURE(Menu({"Pro&ject"}, ID_PROJECT_RENDER));
    ASSERT_EQ(app->renderOutputs.Count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return app->renderOutputs.Count() == 0; }, 60000));
    int pictures = 0;
    for (int f = 1; f <= 10; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "shot%04d.bmp", f);
        pictures += std::filesystem::exists(dir / name) ? 1 : 0;
    }
    EXPECT_EQ(pictures, 10);
    EXPECT_FALSE(std::filesystem::exists(dir / "shot0011.bmp"));

    // View/Perspective/Animate records frames 1 to 3 into an AVI file that
    // reads back with three frames.
    const std::string avi = dir / "persp.avi";
    bool recorded = false;
    in_dialog<CPerspAnimDlg>([&](CPerspAnimDlg* d) {
        type(d->fromEdit, "1");
        type(d->toEdit, "3");
        type(d->stepEdit, "1");
        d->addButton->click();
        in_dialog<CAviOptionsDlg>([avi](CAviOptionsDlg* o) {
            type(o->nameEdit, QString::fromStdString(avi));
            o->compressorList->setCurrentIndex(o->compressorList->count() - 1);
            o->OnCompressorChanged();
            press(o, QDialogButtonBox::Ok);
        });
        d->generateButton->click();
        EXPECT_EQ(d->Busy(), 1);
        auto* poll = new QTimer(d);
        QObject::connect(poll, &QTimer::timeout, d, [d, poll, &recorded] {
            if (d->Busy())
                return;
            poll->stop();
            recorded = d->Written() == 3;
            d->cancelButton->click();
        });
        poll->start(10);
    });
    ASSERT_NO_FATAL_FAILURE(Menu({"&View", "&Perspective"}, ID_PERSP_ANIMATE));
    EXPECT_TRUE(recorded);
    EXPECT_EQ(editor->currentFrame, 5); // the frame shown before comes back
    ASSERT_TRUE(std::filesystem::exists(avi));
    EXPECT_EQ(avi_frame_count(avi.c_str()), 3);
    CAviReader reader;
    ASSERT_EQ(reader.Open(avi.c_str()), 1);
    ASSERT_EQ(reader.ReadFormat(1), 1);
    ASSERT_EQ(reader.OpenDecompressor(nullptr, 0), 1);
    for (int f = 1; f <= 3; ++f)
        EXPECT_EQ(reader.GetFrame(f), 1) << f;
    reader.Close(0);
}
