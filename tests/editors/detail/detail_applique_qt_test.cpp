// Applique in the real main window on the offscreen platform: brush
// pictures written by the test through the pictures layer push the points
// of a picked 3 x 3 grid in or out along each wrap method's direction; Edit
// Axes moves the brush axes in the panes with the transform tool and shows
// the dialog again, Transform Axes moves them by typed values; and Strip
// Obj. of quick edges has the object's display made again.
#include "app/dialogs/transform_params_dlg.h"
#include "app/viewer/picture_io.h"
#include "core/files/object_file.h"
#include "core/model/object.h"
#include "display/offscreen_bitmap.h"
#include "editors/common/transform_tool.h"
#include "editors/detail/detail_applique.h"
#include "editors/detail/dialogs/applique_dlg.h"
#include "editors/detail/dialogs/strip_data_dlg.h"
#include "platform/imaging/picture_library.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/num_edit.h"
#include "tests/editors/detail/detail_grid_window_fixture.h"
#include "tests/support/drag_move.h"
#include "tests/support/toolbar_button.h"

#include <QCheckBox>
#include <QMouseEvent>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A 4 x 4 picture of one grey level, 24 bits.
bool write_grey_png(const std::string& path, uint8_t grey)
{
    COffscreenBitmap b;
    if (!b.Create(4, 4, 24))
        return false;
    for (int y = 0; y < 4; ++y)
        std::memset(b.Row(y), grey, 12);
    return save_picture(&b, path.c_str(), nullptr, PICTURE_FORMAT_PNG, 24, 2) == 1;
}

double distance(const Vector& a, const Vector& b)
{
    return std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) +
                     double(a.z - b.z) * (a.z - b.z));
}

class DetailAppliqueWindow : public DetailGridWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(write_grey_png(white, 255));
        ASSERT_TRUE(write_grey_png(black, 0));
        ASSERT_TRUE(write_grey_png(grey, 128));
        DetailGridWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        start.assign(Grid()->points, Grid()->points + Grid()->point_count);
    }
    void ResetPoints() { std::copy(start.begin(), start.end(), Grid()->points); }
    // A drag in the front pane from (x0, 100) to (x1, 100), then released.
    void Drag(int x0, int x1)
    {
        QTimer::singleShot(0, front, [this, x1] {
            drag_move(front, QPoint(x1, 100));
            QTest::mouseRelease(front, Qt::LeftButton, {}, QPoint(x1, 100));
        });
        editor->OnLButtonDown(front, 1, 0, x0, 100);
    }
    // The grid is itself picked again and has no temporary axes object.
    void ExpectPicksBack()
    {
        EXPECT_EQ(editor->applique, nullptr);
        EXPECT_EQ(editor->picked_count, 1);
        ASSERT_FALSE(list_is_empty(&editor->picked_objects));
        EXPECT_EQ(pick_node_object(editor->picked_objects.head), Grid());
        EXPECT_TRUE(Grid()->flags & OBJ_PICKED);
        EXPECT_TRUE(list_is_empty(&Grid()->children));
    }

    std::string white = dir / "white.png";
    std::string black = dir / "black.png";
    std::string grey = dir / "grey.png";
    std::vector<Vector> start;
};

TEST_F(DetailAppliqueWindow, AWhiteBrushPushesThePointsAwayFromItsCentreAndUndoBringsThemBack)
{
    EXPECT_EQ(frame->Commands()->action(ID_APPLIQUE)->statusTip(),
              "Deforms an object based on an \"brush\" image");
    in_dialog<CAppliqueDlg>([this](CAppliqueDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Applique Controls");
        type(d->fileEdit, QString::fromStdString(white));
        press_ok(d);
    });
    Menu({"&Functions"}, ID_APPLIQUE);
    EXPECT_EQ(messages.count(), 0u);
    // Around the grid's centre (10, 0, 10), by half the fitted size Y, 40/6.
    const Vector centre{10, 0, 10};
    for (int p = 0; p < Grid()->point_count; ++p) {
        const double before = distance(start[std::size_t(p)], centre);
        const double want = before > 0 ? before + 10.0 / 3 : 0; // the centre stays
        EXPECT_NEAR(distance(Grid()->points[p], centre), want, 1e-3) << p;
        EXPECT_NEAR(Grid()->points[p].y, 0, 1e-5) << p;
    }
    EXPECT_EQ(Grid()->points[4].x, 10.0f);
    // The display follows the points.
    EXPECT_NEAR(Grid()->cache->points[0].world.x, Grid()->points[0].x, 1e-5);

    Menu({"&Editor"}, ID_EDIT_UNDO);
    for (int p = 0; p < Grid()->point_count; ++p)
        EXPECT_EQ(Grid()->points[p].x, start[std::size_t(p)].x) << p;
}

// Each wrap method's direction with brush axes at the origin of size Y 4:
// white pushes by 2, black by -2, mid grey by less than a grey step, and
// Inverse Video turns it round.
TEST_F(DetailAppliqueWindow, EachWrapPushesAlongItsOwnDirection)
{
    struct Case {
        int wrap;
        int point; // of the grid
        Vector direction;
    } cases[] = {
        {APPLIQUE_FLAT, 8, {0, -1, 0}},      // against the brush Y axis
        {APPLIQUE_CYLINDER_X, 8, {0, 0, 1}}, // away from the X axis
        {APPLIQUE_CYLINDER_Z, 8, {1, 0, 0}}, // away from the Z axis
        {APPLIQUE_SPHERE_Z, 8, {0.70710678f, 0, 0.70710678f}},
        {APPLIQUE_CYLINDER_Z, 3, {0, 0, 0}}, // on the Z axis: stays
        {APPLIQUE_SPHERE_Z, 0, {0, 0, 0}},   // on the centre: stays
    };
    struct Level {
        const std::string* file;
        bool inverse;
        double amount;
    } levels[] = {
        {&white, false, 2}, {&black, false, -2}, {&white, true, -2},
        {&black, true, 2},  {&grey, false, 0},
    };
    for (const Case& c : cases)
        for (const Level& l : levels) {
            SCOPED_TRACE(testing::Message() << "wrap " << c.wrap << " point " << c.point << " "
                                            << *l.file << " inverse " << l.inverse);
            ResetPoints();
            AppliqueBrush brush = applique_default_brush();
            brush.fileName = *l.file;
            brush.axes.size.y = 4;
            brush.flags = applique_flags_with(brush.flags, {c.wrap, false, false, l.inverse});
            ASSERT_EQ(applique_deform(*editor, Grid(), brush), 1);
            const Vector& was = start[std::size_t(c.point)];
            const Vector& now = Grid()->points[c.point];
            const double tolerance = 2.0 / 255 + 1e-4; // mid grey is 128 of 255
            EXPECT_NEAR(now.x, was.x + l.amount * c.direction.x, tolerance);
            EXPECT_NEAR(now.y, was.y + l.amount * c.direction.y, tolerance);
            EXPECT_NEAR(now.z, was.z + l.amount * c.direction.z, tolerance);
        }
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(DetailAppliqueWindow, AMissingBrushSaysSoAndMovesNothing)
{
    in_dialog<CAppliqueDlg>([this](CAppliqueDlg* d) {
        type(d->fileEdit, QString::fromStdString(dir / "missing.png"));
        press_ok(d);
    });
    Menu({"&Functions"}, ID_APPLIQUE);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Error loading brush");
    for (int p = 0; p < Grid()->point_count; ++p)
        EXPECT_EQ(Grid()->points[p].x, start[std::size_t(p)].x) << p;
}

// Edit Axes: the dialog closes, the brush axes become a temporary child of
// the grid picked alone for the transform tool; when the tool ends (a click
// on the toolbar's Finish or Cancel) the dialog shows again with the axes
// the tool left (Finish), or as they were (Cancel), and the user's pick
// comes back.
TEST_F(DetailAppliqueWindow, EditAxesMovesTheBrushAxesWithTheTransformTool)
{
    for (bool finish : {true, false}) {
        SCOPED_TRACE(finish);
        ResetPoints();
        in_dialog<CAppliqueDlg>([this](CAppliqueDlg* d) {
            type(d->fileEdit, QString::fromStdString(white));
            d->editAxesButton->click();
        });
        Menu({"&Functions"}, ID_APPLIQUE);
        ASSERT_NE(editor->applique, nullptr);
        ASSERT_NE(editor->transformTool, nullptr);
        ASSERT_EQ(editor->picked_count, 1);
        Object* axes = pick_node_object(editor->picked_objects.head);
        EXPECT_STREQ(axes->name, "AXES");
        EXPECT_EQ(axes->parent, Grid());
        EXPECT_FALSE(Grid()->flags & OBJ_PICKED);
        // The fitted sphere axes, carried into the world.
        EXPECT_FLOAT_EQ(axes->frame.origin.x, 10);
        EXPECT_FLOAT_EQ(axes->size.y, 40.0f / 6);

        Drag(300, 340);
        // The Interactive toolbar's button ends the tool as Enter and Esc do.
        ASSERT_TRUE(
            click_toolbar_button(frame, finish ? ID_INTERACTIVE_FINISH : ID_INTERACTIVE_CANCEL));
        EXPECT_EQ(editor->transformTool, nullptr);
        bool shown = false;
        in_dialog<CAppliqueDlg>([&, finish](CAppliqueDlg* d) {
            shown = true;
            ExpectPicksBack();
            EXPECT_FALSE(d->editAxesRequest);
            EXPECT_EQ(d->busy, 0);
            EXPECT_EQ(d->fileEdit->text().toStdString(), white);
            if (finish) {
                EXPECT_GT(d->brush.axes.frame.origin.x, 10.5f);
                EXPECT_EQ(d->brush.flags & APPLIQUE_AUTO_AXES, 0);
            } else {
                EXPECT_FLOAT_EQ(d->brush.axes.frame.origin.x, 10);
                EXPECT_EQ(d->brush.flags & APPLIQUE_AUTO_AXES, APPLIQUE_AUTO_AXES);
            }
            press_ok(d);
        });
        QTest::qWait(10);
        EXPECT_TRUE(shown);
        ExpectPicksBack();
        // The centre point moved only when the brush centre did.
        if (finish)
            EXPECT_LT(Grid()->points[4].x, 10.0f);
        else
            EXPECT_EQ(Grid()->points[4].x, 10.0f);
        EXPECT_EQ(messages.count(), 0u);
    }
}

// Transform Axes takes no undo copy of the tree that holds the axes object:
// Undo after it still brings back the points an earlier Applique moved.
TEST_F(DetailAppliqueWindow, TransformAxesMovesTheBrushAxesByTypedValues)
{
    in_dialog<CAppliqueDlg>([this](CAppliqueDlg* d) {
        type(d->fileEdit, QString::fromStdString(white));
        press_ok(d);
    });
    Menu({"&Functions"}, ID_APPLIQUE);
    ASSERT_NE(Grid()->points[0].x, start[0].x);
    const std::vector<Vector> moved(Grid()->points, Grid()->points + Grid()->point_count);

    bool typed = false;
    in_dialog<CAppliqueDlg>([this, &typed](CAppliqueDlg* d) {
        QTimer::singleShot(0, [this, &typed] {
            auto* t = qobject_cast<CTransformParamsDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(t, nullptr);
            // The axes object alone is picked meanwhile.
            EXPECT_STREQ(pick_node_object(editor->picked_objects.head)->name, "AXES");
            t->operations[2]->click(); // Translate
            const char* values[3] = {"5", "0", "-3"};
            for (int i = 0; i < 3; ++i) {
                t->edits[i]->selectAll();
                QTest::keyClicks(t->edits[i], values[i]);
            }
            t->findChild<QPushButton*>("perform")->click();
            typed = true;
        });
        const float sizeY = d->brush.axes.size.y;
        d->transformButton->click();
        ExpectPicksBack();
        // The grid grew about its centre: the brush centre is still there.
        EXPECT_FLOAT_EQ(d->brush.axes.frame.origin.x, 15);
        EXPECT_FLOAT_EQ(d->brush.axes.frame.origin.z, 7);
        EXPECT_FLOAT_EQ(d->brush.axes.size.y, sizeY);
        EXPECT_EQ(d->brush.flags & APPLIQUE_AUTO_AXES, 0);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    Menu({"&Functions"}, ID_APPLIQUE);
    EXPECT_TRUE(typed);
    ExpectPicksBack();
    for (int p = 0; p < Grid()->point_count; ++p)
        EXPECT_EQ(Grid()->points[p].x, moved[std::size_t(p)].x) << p;

    Menu({"&Editor"}, ID_EDIT_UNDO);
    ASSERT_NE(Grid(), nullptr);
    EXPECT_TRUE(list_is_empty(&Grid()->children));
    for (int p = 0; p < Grid()->point_count; ++p)
        EXPECT_EQ(Grid()->points[p].x, start[std::size_t(p)].x) << p;
}

// Leaving the Detail editor while the axes are being edited ends the edit
// without the dialog showing again.
TEST_F(DetailAppliqueWindow, LeavingTheEditorDuringTheAxesEditShowsNoDialog)
{
    in_dialog<CAppliqueDlg>([this](CAppliqueDlg* d) {
        type(d->fileEdit, QString::fromStdString(white));
        d->editAxesButton->click();
    });
    Menu({"&Functions"}, ID_APPLIQUE);
    ASSERT_NE(editor->applique, nullptr);
    messages.answer(ANSWER_YES); // OK to quit Detail Editor ?
    frame->Commands()->execute(ID_FORMS_EDITOR);
    editor = nullptr;
    QTest::qWait(10);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(dynamic_cast<CDetailEditor*>(app->CurrentEditor()), nullptr);
}

// Strip Obj. of quick edges: an object drawn by its quick edges has its
// display made again; without that box it is left alone.
TEST_F(DetailAppliqueWindow, StrippingQuickEdgesRemakesTheDisplayOfAQuickEdgedObject)
{
    for (int box : {5, 0}) { // Quick Edges, Attributes
        SCOPED_TRACE(box);
        Grid()->flags = uint16_t((Grid()->flags | OBJ_QUICK_EDGES) & ~OBJ_CACHE_STALE);
        Grid()->edge_marks[0] |= 0x40;
        in_dialog<CStripDataDlg>([box](CStripDataDlg* d) {
            d->boxes[std::size_t(box)]->setChecked(true);
            press_ok(d);
        });
        Menu({"&States"}, ID_STRIP_OBJECT);
        EXPECT_EQ((Grid()->flags & OBJ_CACHE_STALE) != 0, box == 5);
        EXPECT_EQ((Grid()->edge_marks[0] & 0x40) == 0, box == 5);
    }
}

} // namespace
