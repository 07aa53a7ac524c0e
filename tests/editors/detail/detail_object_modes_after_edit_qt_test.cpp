// What the Detail editor's panes show when the user comes back to the object
// modes after editing one object's points, in the real main window offscreen
// with three objects side by side: every object is on screen again, the
// picked one in the picked edge colour and the others in the plain one,
// whichever way the modes are changed and whether points were dragged.
#include "core/model/object_cache.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "platform/ui/command_ids.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/drag_move.h"
#include "tests/support/prompt_script.h"
#include "tests/support/toolbar_button.h"

#include <QImage>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::array<int, 4> kPanes = {PANE_PERSPECTIVE, PANE_FRONT, PANE_RIGHT, PANE_TOP};

// The default edge colours of an object in the object modes, by its state:
// plain, picked, highlighted, both.
const QRgb kEdgeColours[4] = {qRgb(0, 0, 153), qRgb(0, 0, 255), qRgb(102, 102, 204),
                              qRgb(153, 153, 255)};

QRgb edge_colour(const Object* o)
{
    return kEdgeColours[((o->flags & OBJ_PICKED) ? 1 : 0) | ((o->flags & OBJ_HIGHLIGHTED) ? 2 : 0)];
}

enum class Drag { None, Plain, Ctrl };
enum class Way { Menu, ThroughPickPoints, Toolbar, Keys, ObjectMode };

class DetailObjectModesAfterEdit : public DetailWindowTest {
protected:
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_EQ(editor->perspMode, PERSP_EDIT);
        // A torus to the left and a plane to the right, each put there with
        // the Move tool, then the sphere in the middle, picked.
        ASSERT_NO_FATAL_FAILURE(torus = NewPrimitive("3"));
        ASSERT_NO_FATAL_FAILURE(PickAndMove(torus, QPoint(-150, 0)));
        ASSERT_NO_FATAL_FAILURE(plane = NewPrimitive("5"));
        ASSERT_NO_FATAL_FAILURE(PickAndMove(plane, QPoint(150, 60)));
        ASSERT_NO_FATAL_FAILURE(sphere = NewPrimitive("0"));
        ASSERT_NO_FATAL_FAILURE(ClickAt(sphere->frame.origin));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        ASSERT_EQ(editor->picked_count, 1);
        ASSERT_TRUE(sphere->flags & OBJ_PICKED);
        for (int i = 0; i < sphere->point_count; ++i)
            radius = std::max(radius, sphere->points[i].x);
    }
    void MenuAndSettle(std::initializer_list<const char*> path, unsigned id)
    {
        ASSERT_NO_FATAL_FAILURE(Menu(path, id));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    Object* LastObject() const
    {
        Object* last = nullptr;
        for (Object* o = first_object(&editor->objectList); o;
             o = next_object(o, &editor->objectList))
            last = o;
        return last;
    }
    // Object/New/Primitive with the type's number and the form's defaults.
    void NewPrimitive(const char* type, Object** made)
    {
        prompts.answer(type);
        in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* dialog) { press_ok(dialog); });
        ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Object", "&New"}, ID_NEW_PRIMITIVE));
        *made = LastObject();
        ASSERT_NE(*made, nullptr);
    }
    Object* NewPrimitive(const char* type)
    {
        Object* made = nullptr;
        NewPrimitive(type, &made);
        return made;
    }
    void PickAndMove(Object* object, QPoint by)
    {
        ASSERT_NO_FATAL_FAILURE(ClickAt(object->frame.origin));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        ASSERT_TRUE(object->flags & OBJ_PICKED);
        ASSERT_NO_FATAL_FAILURE(Run(ID_INTERACTIVE_MOVE));
        CQuadView* top = frame->QuadPane(PANE_TOP);
        const QPoint from(top->width() / 2, top->height() / 2);
        const QPoint to = from + by;
        QTimer::singleShot(0, top, [top, from, to] {
            drag_move(top, from + (to - from) / 2);
            drag_move(top, to);
            QTest::mouseRelease(top, Qt::LeftButton, {}, to);
        });
        QTest::mousePress(top, Qt::LeftButton, {}, from);
        ASSERT_NO_FATAL_FAILURE(Run(ID_INTERACTIVE_FINISH));
        ASSERT_EQ(editor->transformTool, nullptr);
    }
    QPoint PanePixel(int kind, const Vector& world)
    {
        CachePoint rec{};
        cache_point_set(&rec, &world);
        PanePoint pixel;
        if (ProjectPoint(frame->QuadPane(kind)->canvas().proj, &rec, &pixel) != 0)
            return QPoint(-1, -1);
        return QPoint(pixel.x, pixel.y);
    }
    // A press at `from`, moves to `to` and the release, in the front pane.
    void DragInFront(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
    {
        QTimer::singleShot(0, front, [=, this] {
            drag_move(front, from + (to - from) / 2);
            drag_move(front, to);
            QTest::mouseRelease(front, Qt::LeftButton, modifiers, to);
        });
        QTest::mousePress(front, Qt::LeftButton, modifiers, from);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    int PointsBeyond(float x) const
    {
        int n = 0;
        for (int i = 0; i < sphere->point_count; ++i)
            n += sphere->points[i].x > x;
        return n;
    }
    // Of the sphere's points not moved yet, one farthest along +x, on its
    // equator, moved 40 pixels to the right in the front pane.
    void DragEquatorPoint(Drag how)
    {
        int p = -1;
        for (int i = 0; i < sphere->point_count; ++i)
            if (sphere->points[i].x <= radius &&
                (p < 0 || sphere->points[i].x > sphere->points[p].x))
                p = i;
        ASSERT_GE(p, 0);
        const int movedBefore = PointsBeyond(radius + 5.0f);
        const QPoint at = PanePixel(PANE_FRONT, sphere->points[p]);
        QPoint from = at;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (how == Drag::Ctrl) {
            // Shift picks the point; Ctrl and a press anywhere drag it.
            ASSERT_NO_FATAL_FAILURE(DragInFront(at, at, Qt::ShiftModifier));
            ASSERT_EQ(editor->picks.points.count, 1);
            from = at + QPoint(0, 60);
            modifiers = Qt::ControlModifier;
        }
        ASSERT_NO_FATAL_FAILURE(DragInFront(from, from + QPoint(40, 0), modifiers));
        ASSERT_EQ(PointsBeyond(radius + 5.0f), movedBefore + 1);
    }
    void ToolbarButton(unsigned id)
    {
        ASSERT_NO_FATAL_FAILURE(press_toolbar_button(frame, id));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // Alt and the first key open a menu of the menu bar; the others choose
    // in the menus that open.
    void MenuKeys(std::initializer_list<Qt::Key> keys)
    {
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QWidget* target = frame;
        Qt::KeyboardModifiers modifiers = Qt::AltModifier;
        for (Qt::Key key : keys) {
            QTest::keyClick(target, key, modifiers);
            modifiers = Qt::NoModifier;
            if (key == *(keys.end() - 1))
                break;
            // The next menu opens.
            QWidget* opened = target;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                opened = QApplication::activePopupWidget();
                return opened && opened != target;
            })) << key;
            target = opened;
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }
    // Of the object's edges that show in the pane, the share whose middle
    // has the colour on screen, within a pixel. Edges seen end-on and those
    // under the object's own axes leave it below 1.
    double ShareInColour(const QImage& shown, int kind, const Object* o, QRgb colour)
    {
        int seen = 0;
        int coloured = 0;
        for (int e = 0; e < o->edge_count; ++e) {
            const Vector& a = o->points[o->edges[e].p[0]];
            const Vector& b = o->points[o->edges[e].p[1]];
            const Vector mid = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
            const QPoint at = PanePixel(kind, mid);
            if (!QRect(1, 1, shown.width() - 2, shown.height() - 2).contains(at))
                continue;
            ++seen;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = (shown.pixel(at + QPoint(dx, dy)) & 0xffffff) == (colour & 0xffffff);
            coloured += found;
        }
        return seen ? double(coloured) / seen : 0.0;
    }
    // In every pane, each object's edges show in the colour of its state.
    void ExpectObjectColours(const std::string& after)
    {
        for (int kind : kPanes) {
            const QImage shown =
                frame->QuadPane(kind)->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (const Object* o : {torus, plane, sphere}) {
                EXPECT_GE(ShareInColour(shown, kind, o, edge_colour(o)), 0.7)
                    << o->name << " in pane " << kind << " after " << after;
            }
        }
    }

    PromptScript prompts;
    Object* torus = nullptr;
    Object* plane = nullptr;
    Object* sphere = nullptr;
    float radius = 0;
};

// Pick Points, Drag Points, a drag of an equator point or none, and back to
// an object mode: every object is drawn again, the sphere (still picked) in
// the picked colour and the others in the plain one, before any redraw.
TEST_F(DetailObjectModesAfterEdit, EveryObjectShowsInItsColourAfterDragPoints)
{
    struct Row {
        const char* name;
        bool pointsByToolbar;
        Drag drag;
        Way back;
    };
    const Row rows[] = {
        {"a drag, then Groups", false, Drag::Plain, Way::Menu},
        {"a Ctrl drag, then Groups", false, Drag::Ctrl, Way::Menu},
        {"a drag, then Pick Points and Groups", false, Drag::Plain, Way::ThroughPickPoints},
        {"a Ctrl drag, then Pick Points and Groups", false, Drag::Ctrl, Way::ThroughPickPoints},
        {"the toolbar's Points, a drag, its Groups", true, Drag::Plain, Way::Toolbar},
        {"a Ctrl drag, then Alt+M, P, G", false, Drag::Ctrl, Way::Keys},
        {"a drag, then Object", false, Drag::Plain, Way::ObjectMode},
        {"no drag, then Groups", false, Drag::None, Way::Menu},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the whole scene drawn afresh.
        ASSERT_NO_FATAL_FAILURE(Run(ID_VIEW_REDRAW));
        if (row.pointsByToolbar) {
            ASSERT_NO_FATAL_FAILURE(ToolbarButton(ID_PICK_POINTS));
        } else {
            ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Mode", "&Pick"}, ID_PICK_POINTS));
        }
        ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Mode"}, ID_DRAG_POINTS));
        ASSERT_EQ(editor->current_object, sphere);
        if (row.drag != Drag::None) {
            ASSERT_NO_FATAL_FAILURE(DragEquatorPoint(row.drag));
        }
        switch (row.back) {
        case Way::Menu:
            ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Mode", "&Pick"}, ID_PICK_GROUPS));
            break;
        case Way::ThroughPickPoints:
            ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Mode", "&Pick"}, ID_PICK_POINTS));
            ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Mode", "&Pick"}, ID_PICK_GROUPS));
            break;
        case Way::Toolbar:
            ASSERT_NO_FATAL_FAILURE(ToolbarButton(ID_PICK_GROUPS));
            break;
        case Way::Keys:
            ASSERT_NO_FATAL_FAILURE(MenuKeys({Qt::Key_M, Qt::Key_P, Qt::Key_G}));
            break;
        case Way::ObjectMode:
            ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Mode", "&Pick"}, ID_PICK_OBJECT));
            break;
        }
        ASSERT_EQ(editor->pick_mode, row.back == Way::ObjectMode ? PICK_OBJECT : PICK_GROUPS);
        ASSERT_EQ(editor->current_object, nullptr);
        ASSERT_TRUE(sphere->flags & OBJ_PICKED);
        ASSERT_FALSE((torus->flags | plane->flags) & OBJ_PICKED);
        ASSERT_NO_FATAL_FAILURE(ExpectObjectColours(row.name));
        ASSERT_NO_FATAL_FAILURE(Run(ID_VIEW_REDRAW));
        ASSERT_NO_FATAL_FAILURE(ExpectObjectColours(std::string(row.name) + " and Redraw"));
        if (row.back == Way::ObjectMode) {
            ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Mode", "&Pick"}, ID_PICK_GROUPS));
        }
    }
    // A click on empty space unpicks the sphere: every object is plain.
    ASSERT_NO_FATAL_FAILURE(ClickAt(Vector{0, 0, -120}));
    ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    ASSERT_EQ(editor->picked_count, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectObjectColours("unpicking"));
    ASSERT_NO_FATAL_FAILURE(Run(ID_VIEW_REDRAW));
    ASSERT_NO_FATAL_FAILURE(ExpectObjectColours("unpicking and Redraw"));
}

// Edit Path on a new open path, then Groups: the path, still picked, has its
// axes in the picked glyph colour of the object modes.
TEST_F(DetailObjectModesAfterEdit, LeavingEditPathShowsThePickedPathsAxesPicked)
{
    // The new path is highlighted; Pick Highlighted picks it alone.
    ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Object", "&New"}, ID_NEW_OPEN_PATH));
    Object* path = LastObject();
    ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Pick"}, ID_PICK_HIGHLIGHTED));
    ASSERT_EQ(editor->picked_count, 1);
    ASSERT_TRUE(path->flags & OBJ_PICKED);
    ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Mode"}, ID_EDIT_PATH));
    ASSERT_EQ(editor->pick_mode, PICK_EDIT_PATH);
    ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Mode", "&Pick"}, ID_PICK_GROUPS));
    ASSERT_EQ(editor->pick_mode, PICK_GROUPS);
    ASSERT_TRUE(path->flags & OBJ_PICKED);
    ASSERT_FALSE(path->flags & OBJ_HIGHLIGHTED);
    // The default glyph colour of a picked object.
    const QRgb pickedGlyph = qRgb(0, 255, 0);
    for (bool redrawn : {false, true}) {
        if (redrawn) {
            ASSERT_NO_FATAL_FAILURE(Run(ID_VIEW_REDRAW));
        }
        const QImage shown = front->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Along the dotted X axis, away from the origin's marker and the tip's.
        int seen = 0;
        int coloured = 0;
        for (float x = 6; x <= path->size.x - 6; x += 1) {
            const QPoint at =
                PanePixel(PANE_FRONT, Vector{path->frame.origin.x + x, path->frame.origin.y,
                                             path->frame.origin.z});
            ++seen;
            bool found = false;
            for (int dx = -1; dx <= 1 && !found; ++dx)
                found = (shown.pixel(at + QPoint(dx, 0)) & 0xffffff) == (pickedGlyph & 0xffffff);
            coloured += found;
        }
        ASSERT_GT(seen, 10);
        EXPECT_GE(double(coloured) / seen, 0.7) << (redrawn ? "after Redraw" : "at once");
    }
}

// Without any element mode: a click on empty space unpicks the sphere, a
// click on another object or a box round it picks that one instead.
TEST_F(DetailObjectModesAfterEdit, PickingAnotherObjectShowsTheFormerOnePlain)
{
    ASSERT_NO_FATAL_FAILURE(Run(ID_VIEW_REDRAW));
    ASSERT_NO_FATAL_FAILURE(ClickAt(Vector{0, 0, -120}));
    ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    ASSERT_EQ(editor->picked_count, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectObjectColours("unpicking"));
    // Picking another object leaves the one picked before plain.
    for (Object* o : {torus, plane}) {
        ASSERT_NO_FATAL_FAILURE(ClickAt(o->frame.origin));
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        ASSERT_EQ(editor->picked_count, 1);
        ASSERT_TRUE(o->flags & OBJ_PICKED) << o->name;
        ASSERT_NO_FATAL_FAILURE(ExpectObjectColours(std::string("picking ") + o->name));
    }
    // A box dragged round the sphere's origin picks it instead.
    ASSERT_NO_FATAL_FAILURE(MenuAndSettle({"&Mode", "Pick &Method"}, ID_PICK_DRAG_BOX));
    const QPoint centre = PanePixel(PANE_FRONT, sphere->frame.origin);
    ASSERT_NO_FATAL_FAILURE(DragInFront(centre - QPoint(20, 20), centre + QPoint(20, 20), {}));
    ASSERT_EQ(editor->picked_count, 1);
    ASSERT_TRUE(sphere->flags & OBJ_PICKED);
    ASSERT_NO_FATAL_FAILURE(ExpectObjectColours("a box round the sphere"));
}

} // namespace
