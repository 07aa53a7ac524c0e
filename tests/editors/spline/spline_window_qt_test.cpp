// The Spline editor in the real main window on the offscreen platform, used
// as a user would: switch to it, type a text in the Font Text dialog,
// extrude it with a bevel, save it as an object, load that in the Detail
// editor and QuickRender it.
#include "app/shell/main_frame.h"
#include "app/viewer/pic_frame.h"
#include "app/views/quad_view.h"
#include "core/files/object_file.h"
#include "display/offscreen_bitmap.h"
#include "display/pane_projection.h"
#include "editors/detail/detail_editor.h"
#include "editors/spline/dialogs/bevel_extrude_dlg.h"
#include "editors/spline/dialogs/font_text_dlg.h"
#include "editors/spline/spline_editor.h"
#include "platform/ui/file_dialog.h"
#include "render/ui/quick_render_sheet.h"
#include "tests/geometry/path/extrude_test_support.h"
#include "tests/support/dialog_play.h"
#include "tests/support/finished_viewer.h"
#include "tests/support/menu_item.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SplineWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = start_program_app(profile);
        ASSERT_FALSE(HasFailure());
        frame = app->MainFrame();
        ASSERT_NO_FATAL_FAILURE(show_main_frame(frame));
    }
    void TearDown() override
    {
        close_picture_viewers();
        if (app)
            stop_program_app(*app, messages);
    }
    void Menu(std::initializer_list<const char*> path, unsigned id)
    {
        QAction* item = menu_item(frame, path, id);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
        QTest::qWait(10);
    }
    template <class Editor> Editor* Switch(unsigned id)
    {
        Menu({"&Editor"}, id);
        Editor* editor = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (editor = dynamic_cast<Editor*>(app->CurrentEditor())) != nullptr; },
            5000));
        if (!editor)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !static_cast<C3DEditor*>(editor)->fullRedrawPending; }, 10000));
        return editor;
    }
    // The pixel of a world point in the front pane.
    QPoint FrontPixel(const Vector& world)
    {
        CQuadView* front = frame->QuadPane(PANE_FRONT);
        CachePoint rec{};
        rec.world = world;
        PanePoint pixel;
        EXPECT_EQ(ProjectPoint(front->canvas().proj, &rec, &pixel), 0);
        return QPoint(pixel.x, pixel.y);
    }
    // A press and release at a world point, the mouse moved there first.
    void ClickFront(const Vector& world)
    {
        CQuadView* front = frame->QuadPane(PANE_FRONT);
        QTest::mouseMove(front, FrontPixel(world));
        QTest::mouseClick(front, Qt::LeftButton, {}, FrontPixel(world));
        QTest::qWait(10);
    }
    // A press and release at a pixel of the front pane, the mouse moved
    // there first (no move reaches the editor when it is already there).
    void ClickFrontPixel(const QPoint& pixel)
    {
        CQuadView* front = frame->QuadPane(PANE_FRONT);
        QTest::mouseMove(front, pixel);
        QTest::mouseClick(front, Qt::LeftButton, {}, pixel);
        QTest::qWait(10);
    }
    void KeyFront(Qt::Key key)
    {
        QTest::keyClick(frame->QuadPane(PANE_FRONT), key);
        QTest::qWait(10);
    }
    // A new axis, picked, in Add Knots.
    Object* StartAddKnots(CSplineEditor* spline)
    {
        Menu({"&Object"}, ID_NEW_AXIS);
        Menu({"&Pick"}, ID_PICK_ALL);
        Menu({"&Mode"}, ID_ADD_KNOTS);
        EXPECT_EQ(spline->pick_mode, PICK_ADD_KNOT);
        return spline->current_object;
    }
    // A closed triangle drawn with Add Knots: each press places a knot, the
    // next press (after the mouse moved) pulls its handle the way the
    // outline goes on; the last press lands on the first knot.
    void DrawTriangle(const Vector (&corners)[3])
    {
        const Vector handles[] = {{-30, 0, -40}, {45, 0, -15}, {-15, 0, 30}};
        for (int i = 0; i < 3; ++i) {
            ClickFront(corners[i]);
            ClickFront(handles[i]);
        }
        ClickFront(corners[0]);
        QTest::qWait(50);
    }
    static bool has_faces(const List& objects)
    {
        int meshes = 0;
        for (Object* o = first_object(&objects); o; o = next_object(o, &objects))
            meshes += o->face_count > 0;
        return meshes == 2;
    }

    TempDir dir;
    std::string profile = dir / "solvane.ini";
    MessageRecorder messages;
    std::unique_ptr<CSolvaneApp> app;
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(SplineWindow, TextExtrudedSavedLoadedAndRendered)
{
    auto* spline = Switch<CSplineEditor>(ID_SPLINE_EDITOR);
    ASSERT_NE(spline, nullptr);

    // Object/Add Font String: "Ag" in DejaVu Sans.
    bool typed = false;
    in_dialog<CFontTextDlg>([&](CFontTextDlg* d) {
        const QList<QListWidgetItem*> found = d->fonts->findItems("DejaVu Sans", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        d->fonts->setCurrentItem(found.front());
        ASSERT_GT(d->styles->count(), 0);
        type(d->text, "Ag");
        typed = true;
        press(d, QDialogButtonBox::Ok);
    });
    Menu({"&Object"}, ID_ADD_FONT_STRING);
    ASSERT_TRUE(typed);
    ASSERT_EQ(list_count(&spline->objectList), 1);
    Object* axis = node_object(spline->objectList.head);
    ASSERT_EQ(list_count(&axis->children), 2);

    // Pick it and extrude it with a round bevel in front.
    Menu({"&Pick"}, ID_PICK_ALL);
    ASSERT_EQ(spline->picked_count, 1);
    bool extruded = false;
    in_dialog<CBevelExtrudeDlg>([&](CBevelExtrudeDlg* d) {
        EXPECT_TRUE(d->extrudeIt->isChecked());
        d->frontBevel[BEVEL_ROUND]->click();
        type(d->bevelWidth, "2");
        type(d->extraWidth, "1");
        extruded = true;
        press(d, QDialogButtonBox::Ok);
    });
    Menu({"&Object"}, ID_ADD_POINTS);
    ASSERT_TRUE(extruded);
    EXPECT_TRUE(has_faces(spline->objectList)) << messages.last_text();

    // Save Points: the group with its meshes, as an object file.
    const std::string path = dir / "ag.qob";
    spline->fileDialog = [&](FileDialogRequest& request) {
        EXPECT_EQ(request.default_ext, "qob");
        set_chosen_file(request, path);
        return true;
    };
    Menu({"&Object"}, ID_OBJECT_SAVE_POINTS);

    // The Detail editor loads it (after the question about leaving).
    messages.answer(ANSWER_YES);
    auto* detail = Switch<CDetailEditor>(ID_DETAIL_EDITOR);
    ASSERT_NE(detail, nullptr);
    detail->fileDialog = [&](FileDialogRequest& request) {
        set_chosen_file(request, path);
        return true;
    };
    Menu({"&Object"}, ID_OBJECT_LOAD);
    ASSERT_EQ(list_count(&detail->objectList), 1);
    EXPECT_TRUE(has_faces(detail->objectList));

    // QuickRender: the letters show in the middle of the picture.
    app->quickRenderValues.valid = true;
    app->quickRenderValues.general.width = 160;
    app->quickRenderValues.general.height = 120;
    app->quickRenderValues.general.modeIndex = 0; // Trace
    in_window<CQuickRenderSheet>([](CQuickRenderSheet* sheet) { sheet->accept(); });
    app->OnQuickRender();
    ASSERT_TRUE(QTest::qWaitFor([] { return finished_viewer() != nullptr; }, 60000));
    const COffscreenBitmap& image = *finished_viewer()->bitmap;
    ASSERT_EQ(image.Width(), 160);
    int lit = 0, litCentre = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const uint8_t* p = image.Row(y) + 3 * x;
            const bool on = p[0] || p[1] || p[2];
            lit += on;
            litCentre += on && x > 40 && x < 120 && y > 30 && y < 90;
        }
    EXPECT_GT(litCentre, 100);
    EXPECT_EQ(lit, litCentre) << "the letters stay in the middle";
}

TEST_F(SplineWindow, OutlineDrawnWithAddKnotsInTheFrontPane)
{
    auto* spline = Switch<CSplineEditor>(ID_SPLINE_EDITOR);
    ASSERT_NE(spline, nullptr);
    Object* outline = StartAddKnots(spline);
    ASSERT_EQ(list_count(&spline->objectList), 1);
    ASSERT_EQ(spline->pick_mode, PICK_ADD_KNOT);
    ASSERT_NE(outline, nullptr);
    const Vector corners[] = {{-60, 0, -40}, {60, 0, -40}, {0, 0, 50}};
    DrawTriangle(corners);
    ASSERT_EQ(outline->knot_count, 3);
    EXPECT_EQ(spline->addKnots.step, ADD_IDLE);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(outline->knots[k].flags & KNOT_LINKED, KNOT_LINKED) << k;
    // The closed outline extrudes into a solid.
    Menu({"&Mode"}, ID_PICK_OBJECT);
    ASSERT_EQ(spline->pick_mode, PICK_OBJECT);
    in_dialog<CBevelExtrudeDlg>([](CBevelExtrudeDlg* d) { press(d, QDialogButtonBox::Ok); });
    Menu({"&Object"}, ID_ADD_POINTS);
    EXPECT_GT(outline->face_count, 0) << messages.last_text();
    // Knot Control moves the first knot.
    Menu({"&Mode"}, ID_KNOT_CONTROL);
    ASSERT_EQ(spline->pick_mode, PICK_KNOT_CONTROL);
    CQuadView* front = frame->QuadPane(PANE_FRONT);
    ClickFront(corners[0]);
    ASSERT_TRUE(knot_control_active(spline->knotControl));
    QTest::mousePress(front, Qt::LeftButton, {}, FrontPixel(corners[0]));
    QTest::mouseMove(front, FrontPixel(Vector{-80, 0, -40}));
    QTest::mouseRelease(front, Qt::LeftButton, {}, FrontPixel(Vector{-80, 0, -40}));
    QTest::qWait(50);
    Menu({"&Mode"}, ID_PICK_OBJECT);
    EXPECT_LT(outline->knots[0].frame.origin.x, -70.0f);
}

// Enter, Space and Esc belong to Add Knots: under Knot Control a dragged
// knot stays where it was put, under control, until the mode is left.
TEST_F(SplineWindow, KnotControlKeepsTheDragThroughEnterSpaceAndEsc)
{
    auto* spline = Switch<CSplineEditor>(ID_SPLINE_EDITOR);
    ASSERT_NE(spline, nullptr);
    Object* outline = StartAddKnots(spline);
    ASSERT_NE(outline, nullptr);
    const Vector corners[] = {{-60, 0, -40}, {60, 0, -40}, {0, 0, 50}};
    DrawTriangle(corners);
    ASSERT_EQ(outline->knot_count, 3);
    Menu({"&Mode"}, ID_KNOT_CONTROL);
    ASSERT_EQ(spline->pick_mode, PICK_KNOT_CONTROL);
    CQuadView* front = frame->QuadPane(PANE_FRONT);
    ClickFront(corners[0]);
    ASSERT_TRUE(knot_control_active(spline->knotControl));
    const int knot = spline->knotControl.knots[CONTROL_KNOT];
    ASSERT_GE(knot, 0);
    const Vector to{-80, 0, -40};
    QTest::mousePress(front, Qt::LeftButton, {}, FrontPixel(corners[0]));
    QTest::mouseMove(front, FrontPixel(to));
    QTest::mouseRelease(front, Qt::LeftButton, {}, FrontPixel(to));
    QTest::qWait(50);
    const float dragged = spline->knotControl.copy[CONTROL_KNOT].frame.origin.x;
    ASSERT_LT(dragged, -70.0f);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
        KeyFront(key);
        EXPECT_TRUE(knot_control_active(spline->knotControl)) << key;
        EXPECT_EQ(spline->knotControl.knots[CONTROL_KNOT], knot) << key;
        EXPECT_EQ(spline->knotControl.copy[CONTROL_KNOT].frame.origin.x, dragged) << key;
        EXPECT_EQ(spline->pick_mode, PICK_KNOT_CONTROL) << key;
    }
    // The knot is written back when the mode is left.
    Menu({"&Mode"}, ID_PICK_OBJECT);
    EXPECT_EQ(outline->knots[knot].frame.origin.x, dragged);
}

// A second press on the knot being extended, a little off its centre and
// without a move, pulls no handle: Add Knots waits for the handle.
TEST_F(SplineWindow, AddKnotsSecondPressOnTheSameSpotDoesNotAdvance)
{
    auto* spline = Switch<CSplineEditor>(ID_SPLINE_EDITOR);
    ASSERT_NE(spline, nullptr);
    Object* outline = StartAddKnots(spline);
    ASSERT_NE(outline, nullptr);
    // A lone knot, then Esc: the drawing ends and the knot stays.
    const Vector corner{-60, 0, -40};
    ClickFront(corner);
    ASSERT_EQ(outline->knot_count, 1);
    KeyFront(Qt::Key_Escape);
    ASSERT_EQ(spline->addKnots.step, ADD_IDLE);
    // Two presses two pixels off its centre: the first takes the knot, the
    // second (a double click) does not go on to placing the next one.
    const QPoint off = FrontPixel(corner) + QPoint(2, 1);
    ClickFrontPixel(off);
    ASSERT_EQ(spline->addKnots.step, ADD_PULL_START);
    ASSERT_EQ(spline->addKnots.extending, 0);
    CQuadView* front = frame->QuadPane(PANE_FRONT);
    QTest::mouseDClick(front, Qt::LeftButton, {}, off);
    QTest::qWait(10);
    EXPECT_EQ(spline->addKnots.step, ADD_PULL_START);
    EXPECT_EQ(spline->addKnots.startLength, 0.0);
    EXPECT_EQ(outline->knot_count, 1);
    // A move pulls the handle; the next press goes on.
    ClickFront(Vector{-30, 0, -40});
    EXPECT_EQ(spline->addKnots.step, ADD_PLACE);
    EXPECT_GT(spline->addKnots.startLength, 20.0);
}

// Add Points on an outline that crosses itself says so and leaves the mesh
// the object had, also when the outline's area sums to none (a figure
// eight).
TEST_F(SplineWindow, AddPointsRefusesAFigureEightAndKeepsTheMesh)
{
    auto* spline = Switch<CSplineEditor>(ID_SPLINE_EDITOR);
    ASSERT_NE(spline, nullptr);
    // A square spline file, loaded and extruded without bevels.
    const std::string path = dir / "square.qsp";
    Object* square = square_outline(50);
    ASSERT_EQ(save_object_file(path.c_str(), square, nullptr,
                               OBJWRITE_NO_KEY_CELLS | OBJWRITE_PATHS_ONLY),
              1);
    free_object(square, nullptr);
    spline->fileDialog = [&](FileDialogRequest& request) {
        set_chosen_file(request, path);
        return true;
    };
    messages.answer(ANSWER_NO); // no centring of the views
    Menu({"&Object"}, ID_OBJECT_LOAD);
    ASSERT_EQ(list_count(&spline->objectList), 1);
    Object* outline = node_object(spline->objectList.head);
    Menu({"&Pick"}, ID_PICK_ALL);
    auto addPoints = [&] {
        in_dialog<CBevelExtrudeDlg>([](CBevelExtrudeDlg* d) {
            d->frontBevel[BEVEL_NONE]->click();
            d->backBevel[BEVEL_NONE]->click();
            press(d, QDialogButtonBox::Ok);
        });
        Menu({"&Object"}, ID_ADD_POINTS);
    };
    addPoints();
    ASSERT_EQ(outline->face_count, 12) << messages.last_text();
    const int points = outline->point_count, edges = outline->edge_count;
    const std::vector<Vector> before(outline->points, outline->points + points);

    // Its knots are edited into a figure eight.
    Object* eight = polygon_outline({{0, 0}, {100, 100}, {100, 50}, {100, 0}, {0, 100}, {0, 50}});
    std::swap(outline->knots, eight->knots);
    std::swap(outline->knot_count, eight->knot_count);
    free_object(eight, nullptr);
    messages.clear();
    addPoints();
    EXPECT_EQ(messages.last_text(), "Error adding faces: check for intersecting splines");
    ASSERT_EQ(outline->point_count, points);
    EXPECT_EQ(outline->edge_count, edges);
    EXPECT_EQ(outline->face_count, 12);
    for (int p = 0; p < points; ++p) {
        EXPECT_EQ(outline->points[p].x, before[p].x) << p;
        EXPECT_EQ(outline->points[p].z, before[p].z) << p;
    }
}
