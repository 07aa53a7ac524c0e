// After every interactive operation of the Detail editor, each of the four
// panes shows what View/Redraw shows: in the real main window offscreen,
// with a small scene (a group of an axis and a meshed sphere, and an open
// path of three knots beside it), each operation of a table runs from the
// same state, the panes as painted are compared with the panes after a full
// redraw. Each case says whether Undo takes its operation back: then Undo
// must be offered, it runs, changes the panes, and they are compared again;
// else (picks, mode switches) Undo must stay greyed. While the transform
// tool runs its overlay is drawn on purpose; the comparison comes after
// Finish or Cancel.
#include "app/dialogs/transform_params_dlg.h"
#include "app/toolbars/custom_toolbar.h"
#include "core/kernel/memory.h"
#include "core/model/object_cache.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform_objects.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "render/ui/attrib_maps_page.h"
#include "render/ui/attrib_sheet.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/attrib_maps_play.h"
#include "tests/support/drag_move.h"
#include "tests/support/pane_pictures.h"
#include "tests/support/program_window.h"
#include "tests/support/prompt_script.h"

#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

class DetailPaneRedraw : public DetailWindowTest {
protected:
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_EQ(editor->perspMode, PERSP_EDIT);
        // A meshed sphere at the centre, an axis to its left made the
        // sphere's parent, and an open path to the right.
        prompts.answer("0"); // Sphere
        in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* dialog) { press_ok(dialog); });
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_NEW_PRIMITIVE));
        Object* sphere = LastObject();
        ASSERT_NE(sphere, nullptr);
        ASSERT_GT(sphere->face_count, 20);
        sphereName = sphere->name;
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_NEW_OPEN_PATH));
        Object* path = LastObject();
        ASSERT_NE(path, nullptr);
        ASSERT_GT(path->knot_count, 1);
        pathName = path->name;
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_NEW_AXIS));
        Object* axis = LastObject();
        ASSERT_NE(axis, nullptr);
        axisName = axis->name;
        ASSERT_NE(axisName, pathName);
        ASSERT_NE(axisName, sphereName);
        sphere = Sphere();
        for (int i = 0; i < sphere->point_count; ++i)
            radius = std::max(radius, sphere->points[i].x - sphere->frame.origin.x);
        ASSERT_GT(radius, 10.0f);
        Place(Axis(), Vector{-2.5f * radius, 0, 0});
        Place(Path(), Vector{2.0f * radius, 0, 0});
        // Twice the size, so that clicks tell the sphere's points apart.
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_VIEW_ZOOM_IN));
        ASSERT_NO_FATAL_FAILURE(Reset());
        ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, Axis()->frame.origin));
        ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, Sphere()->frame.origin, Qt::ShiftModifier));
        ASSERT_EQ(editor->picked_count, 2);
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_GROUP));
        ASSERT_EQ(Sphere()->parent, Axis());
        // The path's segment split at its middle: three knots, of which
        // one can go.
        ASSERT_NO_FATAL_FAILURE(EditPath());
        ASSERT_NO_FATAL_FAILURE(Click(PANE_TOP, Path()->knots[0].frame.origin));
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_OBJECT_FRACTURE));
        ASSERT_EQ(Path()->knot_count, 3);
        ASSERT_NO_FATAL_FAILURE(Reset());
        ASSERT_TRUE(QTest::qWaitFor([this] { return InteractiveButton(ID_INTERACTIVE_MOVE); }));
    }
    void TearDown() override
    {
        if (editor && editor->transformTool)
            frame->Commands()->execute(ID_INTERACTIVE_CANCEL);
        DetailWindowTest::TearDown();
    }

    // --- The scene --------------------------------------------------------------

    Object* LastObject() const
    {
        Object* last = nullptr;
        for (Node* n = editor->objectList.head; n->next; n = n->next)
            last = node_object(n);
        return last;
    }
    // Moves a top-level object by code so that its origin is at `at`.
    void Place(Object* o, const Vector& at)
    {
        Transform tf;
        tf.t[0] = double(at.x) - o->frame.origin.x;
        tf.t[1] = double(at.y) - o->frame.origin.y;
        tf.t[2] = double(at.z) - o->frame.origin.z;
        transform_object(&tf, o, editor->Hooks());
        update_object_cache(o, editor->Hooks());
    }
    // What the program does before the user sees the panes: the posted
    // events delivered, then the editor's idle steps (the full redraw a
    // command asked for) until it wants no more.
    void Idle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        for (long n = 0; n < 100 && editor->OnIdle(n); ++n) {
        }
    }
    // Back to the state every case starts from: no tool, Groups mode with
    // nothing picked or highlighted, picks by click, no undo copy, the
    // panes drawn anew. The scene itself is as made: every case that
    // changes it is undone.
    void Reset()
    {
        if (editor->transformTool)
            frame->Commands()->execute(ID_INTERACTIVE_CANCEL);
        editor->SetPickMode(PICK_GROUPS);
        ClearAllPicks(editor);
        editor->ClearHighlights();
        frame->Commands()->execute(ID_PICK_CLICK);
        editor->DiscardUndo();
        messages.clear();
        frame->Commands()->execute(ID_VIEW_REDRAW);
        Idle();
    }

    // --- Input as the user gives it ------------------------------------------------

    // The menu item of the command, found wherever it is in the menu bar,
    // with each menu on the way opened so that its update handlers run.
    QAction* FindMenuItem(QMenu* menu, unsigned id, std::vector<QMenu*>& way)
    {
        way.push_back(menu);
        emit menu->aboutToShow();
        QAction* item = frame->Commands()->action(id);
        for (QAction* a : menu->actions()) {
            if (a == item)
                return item;
            if (a->menu())
                if (QAction* found = FindMenuItem(a->menu(), id, way))
                    return found;
        }
        way.pop_back();
        return nullptr;
    }
    QAction* FindMenuItemInBar(unsigned id)
    {
        // The menus on the way to a command are remembered: only they open
        // again the next time.
        auto known = menuWays.find(id);
        if (known != menuWays.end()) {
            for (QMenu* menu : known->second)
                emit menu->aboutToShow();
            return frame->Commands()->action(id);
        }
        std::vector<QMenu*> way;
        for (QAction* a : frame->menuBar()->actions())
            if (a->menu())
                if (QAction* item = FindMenuItem(a->menu(), id, way)) {
                    menuWays[id] = way;
                    return item;
                }
        return nullptr;
    }
    // Chooses the command's menu item, which must be there and enabled;
    // `before` runs just before.
    void MenuCommand(unsigned id, const std::function<void()>& before = {})
    {
        QAction* item = FindMenuItemInBar(id);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        if (before)
            before();
        item->trigger();
        Idle();
    }
    // The button of the Interactive toolbar, once enabled; null when the
    // toolbar does not show it.
    QToolButton* InteractiveButton(unsigned id)
    {
        for (CCustomToolBar* bar : frame->findChildren<CCustomToolBar*>()) {
            const std::vector<uint16_t>& ids = bar->Buttons();
            for (size_t i = 0; bar->isVisible() && i < ids.size(); ++i)
                if (ids[i] == id)
                    return qobject_cast<QToolButton*>(
                        bar->widgetForAction(bar->ButtonAction(int(i))));
        }
        return nullptr;
    }
    void Toolbar(unsigned id)
    {
        QToolButton* button = InteractiveButton(id);
        ASSERT_NE(button, nullptr) << id;
        // The toolbars take their enabled state at idle.
        ASSERT_TRUE(QTest::qWaitFor([button] { return button->isEnabled(); }, 5000)) << id;
        QTest::mouseClick(button, Qt::LeftButton);
        Idle();
    }
    // A key in the front pane; the accelerators need the main window active.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(front, key, modifiers);
        Idle();
    }
    CQuadView* Pane(int kind) { return frame->QuadPane(kind); }
    QPoint Pixel(int kind, const Vector& world)
    {
        CachePoint rec{};
        cache_point_set(&rec, &world);
        PanePoint pixel;
        EXPECT_EQ(ProjectPoint(Pane(kind)->canvas().proj, &rec, &pixel), 0);
        return QPoint(pixel.x, pixel.y);
    }
    // A press, the moves through `through` one after another, and the release
    // at its last point, in the pane; the press may start a loop of its own
    // (a tracker, a drag), which the moves and the release then feed.
    void Gesture(int kind, QPoint from, std::vector<QPoint> through,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        CQuadView* pane = Pane(kind);
        if (through.empty())
            through.push_back(from);
        QTimer::singleShot(0, pane, [pane, through, modifiers] {
            for (QPoint p : through)
                drag_move(pane, p);
            QTest::mouseRelease(pane, Qt::LeftButton, modifiers, through.back());
        });
        QTest::mousePress(pane, Qt::LeftButton, modifiers, from);
        Idle();
    }
    // A drag from `from` by `by` pixels in `steps` equal steps.
    void Drag(int kind, QPoint from, QPoint by, int steps = 4,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        std::vector<QPoint> through;
        for (int s = 1; s <= steps; ++s)
            through.push_back(from + by * s / steps);
        ASSERT_NO_FATAL_FAILURE(Gesture(kind, from, through, modifiers));
    }
    void Click(int kind, const Vector& world, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NO_FATAL_FAILURE(Gesture(kind, Pixel(kind, world), {}, modifiers));
    }
    // A box from corner to corner, or a lasso round the same rectangle.
    void Box(int kind, QPoint a, QPoint b)
    {
        ASSERT_NO_FATAL_FAILURE(Gesture(kind, a, {(a + b) / 2, b}));
    }
    void Lasso(int kind, QPoint a, QPoint b)
    {
        ASSERT_NO_FATAL_FAILURE(
            Gesture(kind, a, {QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y()), a + QPoint(1, 1)}));
    }

    // --- Places in the scene ---------------------------------------------------------

    // A sum that changes when any object of the scene moves, turns or
    // changes its size, points or knots: an operation that should have
    // changed the scene did.
    double SceneSignature()
    {
        double sum = 0;
        double weight = 1;
        auto add = [&](const Vector& v) {
            sum += weight * (v.x + 3.0 * v.y + 7.0 * v.z);
            weight += 0.125;
        };
        for (Object* o = first_object(&editor->objectList); o;
             o = next_object(o, &editor->objectList)) {
            add(o->frame.origin);
            add(o->frame.axes.X);
            add(o->frame.axes.Y);
            add(o->size);
            for (int i = 0; i < o->point_count; ++i)
                add(o->points[i]);
            for (int k = 0; k < o->knot_count; ++k) {
                add(o->knots[k].frame.origin);
                add(o->knots[k].frame.axes.X);
                add(o->knots[k].frame.axes.Z);
                add(Vector{o->knots[k].lengths[0], o->knots[k].lengths[1], o->knots[k].lengths[2]});
            }
        }
        return sum;
    }

    // The sphere's extent in a pane.
    QRect SphereRect(int kind)
    {
        const Vector c = Sphere()->frame.origin;
        const QPoint lo = Pixel(kind, Vector{c.x - radius, c.y - radius, c.z - radius});
        const QPoint hi = Pixel(kind, Vector{c.x + radius, c.y + radius, c.z + radius});
        return QRect(lo, hi).normalized();
    }
    // The lower half of the sphere in the front pane, with a margin.
    void BoxLowerHalf(bool lasso = false)
    {
        const QRect r = SphereRect(PANE_FRONT);
        const QPoint a(r.left() - 8, r.center().y() + 4);
        const QPoint b(r.right() + 8, r.bottom() + 8);
        if (lasso)
            ASSERT_NO_FATAL_FAILURE(Lasso(PANE_FRONT, a, b));
        else
            ASSERT_NO_FATAL_FAILURE(Box(PANE_FRONT, a, b));
    }
    // A place in the front pane where nothing is drawn near.
    QPoint EmptySpot()
    {
        const QRect r = SphereRect(PANE_FRONT);
        return QPoint(r.center().x(), std::max(4, r.top() - 40));
    }
    Vector SpherePoint(int i) const { return Sphere()->cache->points[i].world; }
    // Whether a click on point i in the front pane finds it: the hit test
    // takes the first point in the list within 3 pixels (the point behind
    // it in the front pane may be that one), and no other point lies so
    // close that a pixel's rounding could decide.
    bool Clickable(int i)
    {
        const QPoint at = Pixel(PANE_FRONT, SpherePoint(i));
        for (int j = 0; j < Sphere()->point_count; ++j) {
            const QPoint d = Pixel(PANE_FRONT, SpherePoint(j)) - at;
            const int far = std::max(std::abs(d.x()), std::abs(d.y()));
            if (j != i && (far <= 3 ? j < i : far <= 8))
                return false;
        }
        return true;
    }
    // An edge and a face of the sphere whose corners a click picks
    // unambiguously in the front pane.
    int ClickableEdge()
    {
        for (int e = 0; e < Sphere()->edge_count; ++e)
            if (Clickable(Sphere()->edges[e].p[0]) && Clickable(Sphere()->edges[e].p[1]))
                return e;
        return -1;
    }
    int ClickableFace()
    {
        for (int f = 0; f < Sphere()->face_count; ++f) {
            bool all = true;
            for (uint16_t e : Sphere()->faces[f].e)
                all =
                    all && Clickable(Sphere()->edges[e].p[0]) && Clickable(Sphere()->edges[e].p[1]);
            if (all)
                return f;
        }
        return -1;
    }
    std::vector<int> FaceCorners(int f)
    {
        std::vector<int> corners;
        for (uint16_t e : Sphere()->faces[f].e)
            for (int p : Sphere()->edges[e].p)
                if (std::find(corners.begin(), corners.end(), p) == corners.end())
                    corners.push_back(p);
        return corners;
    }

    // --- Preludes: the modes and picks an operation starts from -----------------

    void PickGroup()
    {
        ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, Axis()->frame.origin));
        ASSERT_TRUE(Axis()->flags & OBJ_PICKED);
    }
    void PickSphereObject()
    {
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_PICK_OBJECT));
        ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, Sphere()->frame.origin));
        ASSERT_EQ(editor->picked_count, 1);
        ASSERT_TRUE(Sphere()->flags & OBJ_PICKED);
    }
    void Points()
    {
        ASSERT_NO_FATAL_FAILURE(PickSphereObject());
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_PICK_POINTS));
        ASSERT_EQ(editor->current_object, Sphere());
    }
    void PointsLowerHalfPicked()
    {
        ASSERT_NO_FATAL_FAILURE(Points());
        ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_F8));
        ASSERT_TRUE(editor->pickByBox);
        ASSERT_NO_FATAL_FAILURE(BoxLowerHalf());
        ASSERT_GT(editor->picks.points.count, 3);
    }
    void EditPath()
    {
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_PICK_OBJECT));
        ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, Path()->frame.origin));
        ASSERT_TRUE(Path()->flags & OBJ_PICKED);
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_EDIT_PATH));
        ASSERT_EQ(editor->current_object, Path());
    }
    // The path runs along Y: its knots lie apart in the top pane. A knot
    // picked bends the segments to it when it moves.
    void KnotsPicked()
    {
        ASSERT_NO_FATAL_FAILURE(EditPath());
        ASSERT_NO_FATAL_FAILURE(Click(PANE_TOP, Path()->knots[1].frame.origin));
        ASSERT_EQ(editor->path.picked_knot_count, 1);
    }

    // --- Operations ------------------------------------------------------------------

    // The transform tool from its toolbar: one drag in the front pane (down
    // for Move, to the right for Rotate and Scale), then Finish or Cancel.
    void Interactive(unsigned tool, bool finish)
    {
        const double before = SceneSignature();
        ASSERT_NO_FATAL_FAILURE(Toolbar(tool));
        ASSERT_NE(editor->transformTool, nullptr);
        const QRect r = SphereRect(PANE_FRONT);
        const QPoint by = tool == ID_INTERACTIVE_MOVE ? QPoint(0, 48) : QPoint(60, 0);
        ASSERT_NO_FATAL_FAILURE(Drag(PANE_FRONT, r.center() + QPoint(0, r.height() / 4), by));
        ASSERT_NO_FATAL_FAILURE(Toolbar(finish ? ID_INTERACTIVE_FINISH : ID_INTERACTIVE_CANCEL));
        ASSERT_EQ(editor->transformTool, nullptr);
        EXPECT_EQ(SceneSignature() != before, finish);
    }
    // Object/Transformation with one relative operation (0 rotate, 1 scale,
    // 2 translate) and its three values.
    void Transformation(int operation, const char* x, const char* y, const char* z)
    {
        const double before = SceneSignature();
        bool shown = false;
        in_dialog<CTransformParamsDlg>([&shown, operation, x, y, z](CTransformParamsDlg* dialog) {
            shown = true;
            dialog->operations[size_t(operation)]->click();
            const char* values[3] = {x, y, z};
            for (size_t i = 0; i < 3; ++i) {
                dialog->edits[i]->selectAll();
                QTest::keyClicks(dialog->edits[i], values[i]);
            }
            dialog->findChild<QPushButton*>("perform")->click();
        });
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_TRANSFORMATION));
        ASSERT_TRUE(shown);
        EXPECT_NE(SceneSignature(), before);
    }
    // The attribute sheet's Maps page: a texture entry is added and its
    // axes edited with the transform tool in the panes (one Move drag),
    // then Enter (Finish) or Esc (Cancel); the sheet comes back and is
    // closed with OK.
    void EditAxes(bool finish)
    {
        choose_in_attrib_file_dialogs(frame, "testmod_position.qtx");
        int step = 0;
        QTimer driver;
        driver.setInterval(0);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            CAttribSheet* sheet = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<CAttribSheet*>(w); s && s->isVisible())
                    sheet = s;
            if (step == 0 && sheet) {
                step = 1;
                ASSERT_TRUE(sheet->SetActivePage(4));
                sheet->maps()->addTexture->click();
                ASSERT_TRUE(sheet->maps()->editAxes->isEnabled());
                sheet->maps()->editAxes->click();
            } else if (step == 1 && !sheet && editor->transformTool &&
                       !QApplication::activeModalWidget()) {
                step = 2;
                const QRect r = SphereRect(PANE_FRONT);
                Drag(PANE_FRONT, r.center(), QPoint(30, 20));
                QTest::keyClick(front, finish ? Qt::Key_Return : Qt::Key_Escape);
            } else if (step == 2 && sheet) {
                step = 3;
                driver.stop();
                sheet->accept();
            }
        });
        driver.start();
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_ATTRIBUTES));
        driver.stop();
        ASSERT_EQ(step, 3);
        ASSERT_EQ(editor->transformTool, nullptr);
    }

    // --- The comparison ----------------------------------------------------------------

    // Every pane as painted equals the pane after View/Redraw.
    void ExpectAsRedrawn(const std::string& after)
    {
        Idle();
        const PanePictures shown = shown_panes(frame);
        frame->Commands()->execute(ID_VIEW_REDRAW);
        Idle();
        const PanePictures redrawn = shown_panes(frame);
        for (size_t i = 0; i < shown.size(); ++i) {
            const long differing = differing_pixels(shown[i], redrawn[i]);
            EXPECT_EQ(differing, 0)
                << quad_pane_name(i) << " pane after " << after << "; see "
                << (differing ? save_pane_difference(after, i, shown[i], redrawn[i]) : "");
        }
    }
    // The operation started from no undo copy. One that Undo takes back
    // must leave Undo offered; Undo then gives back the scene as it was
    // before (`before`, its SceneSignature), and the comparison follows
    // again. One that Undo does not take back (a pick, a mode switch) leaves
    // Undo greyed.
    void ExpectUndoAsRedrawn(const std::string& after, Undoable expected, double before)
    {
        QAction* undo = FindMenuItemInBar(ID_EDIT_UNDO);
        ASSERT_NE(undo, nullptr);
        if (expected == Undoable::no) {
            EXPECT_FALSE(undo->isEnabled()) << "Undo is offered after " << after;
            return;
        }
        ASSERT_TRUE(undo->isEnabled())
            << "Undo is greyed after " << after << ", which it should take back";
        undo->trigger();
        Idle();
        EXPECT_EQ(SceneSignature(), before)
            << "Undo after " << after << " does not give back the scene as it was";
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(after + ", then Undo"));
    }

    // One case: its name, whether Undo takes it back, and its steps.
    struct Case {
        std::string name;
        Undoable undo;
        std::function<void()> steps;
    };
    // Each case from the common state: its steps, the comparison, Undo
    // and the comparison again.
    void RunCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_NO_FATAL_FAILURE(Reset());
            const double before = SceneSignature();
            c.steps();
            ASSERT_FALSE(HasFatalFailure()) << c.name;
            ASSERT_EQ(editor->transformTool, nullptr) << c.name;
            ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(c.name));
            ASSERT_NO_FATAL_FAILURE(ExpectUndoAsRedrawn(c.name, c.undo, before));
            ASSERT_NO_FATAL_FAILURE(ExpectSceneAsMade(c.name));
        }
    }
    // The next case starts from the scene as made: the group of the axis
    // and the sphere, and the path, alone in the list.
    void ExpectSceneAsMade(const std::string& after)
    {
        int count = 0;
        for (Object* o = first_object(&editor->objectList); o;
             o = next_object(o, &editor->objectList))
            ++count;
        ASSERT_EQ(count, 3) << "after " << after;
        Object* sphere = Sphere();
        ASSERT_NE(sphere, nullptr) << "after " << after;
        ASSERT_EQ(sphere->parent, Axis()) << "after " << after;
        ASSERT_NE(Path(), nullptr) << "after " << after;
        ASSERT_EQ(Path()->knot_count, 3) << "after " << after;
    }

    // The scene's objects by name: an edit may leave the editor with
    // copies of the objects it had.
    Object* Named(const std::string& name) const
    {
        for (Object* o = first_object(&editor->objectList); o;
             o = next_object(o, &editor->objectList))
            if (name == o->name)
                return o;
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }
    Object* Sphere() const { return Named(sphereName); }
    Object* Path() const { return Named(pathName); }
    Object* Axis() const { return Named(axisName); }

    PromptScript prompts;
    std::map<unsigned, std::vector<QMenu*>> menuWays;
    std::string sphereName, pathName, axisName;
    float radius = 0;
};

// Move, Rotate and Scale with the Interactive toolbar, finished and
// cancelled, on a group, an object, points and knots; and the same three
// through Object/Transformation.
TEST_F(DetailPaneRedraw, TransformsOfEveryTarget)
{
    struct Target {
        const char* name;
        std::function<void()> prelude;
    };
    const std::vector<Target> targets = {
        {"Groups", [this] { PickGroup(); }},
        {"Object", [this] { PickSphereObject(); }},
        {"Points", [this] { PointsLowerHalfPicked(); }},
        {"Edit Path", [this] { KnotsPicked(); }},
    };
    struct Tool {
        const char* name;
        unsigned id;
    };
    const Tool tools[] = {{"Move", ID_INTERACTIVE_MOVE},
                          {"Rotate", ID_INTERACTIVE_ROTATE},
                          {"Scale", ID_INTERACTIVE_SCALE}};
    struct Typed {
        const char* name;
        int operation;
        const char* values[3];
    };
    const Typed typed[] = {{"Translate", 2, {"20", "0", "-15"}},
                           {"Rotate", 0, {"0", "0", "30"}},
                           {"Scale", 1, {"1.5", "1", "0.5"}}};
    std::vector<Case> cases;
    for (const Target& target : targets) {
        // Cancel ends every mode of the tool alike: Move is enough for it.
        for (const Tool& tool : tools)
            for (bool finish : {true, false})
                if (finish || tool.id == ID_INTERACTIVE_MOVE)
                    cases.push_back({std::string(target.name) + ": Interactive " + tool.name +
                                         (finish ? ", Finish" : ", Cancel"),
                                     finish ? Undoable::yes : Undoable::no,
                                     [this, target, tool, finish] {
                                         ASSERT_NO_FATAL_FAILURE(target.prelude());
                                         ASSERT_NO_FATAL_FAILURE(Interactive(tool.id, finish));
                                     }});
        for (const Typed& t : typed)
            cases.push_back({std::string(target.name) + ": Transformation " + t.name, Undoable::yes,
                             [this, target, t] {
                                 ASSERT_NO_FATAL_FAILURE(target.prelude());
                                 ASSERT_NO_FATAL_FAILURE(Transformation(t.operation, t.values[0],
                                                                        t.values[1], t.values[2]));
                             }});
    }
    // In Faces and Edges the transform keys start nothing: the tool moves
    // objects, points and knots only.
    for (unsigned mode : {ID_PICK_FACES, ID_PICK_EDGES})
        cases.push_back({std::string(mode == ID_PICK_FACES ? "Faces" : "Edges") +
                             ": the M key with a drag box pick",
                         Undoable::no, [this, mode] {
                             ASSERT_NO_FATAL_FAILURE(PickSphereObject());
                             ASSERT_NO_FATAL_FAILURE(MenuCommand(mode));
                             ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_F8));
                             ASSERT_NO_FATAL_FAILURE(BoxLowerHalf());
                             ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_M));
                             ASSERT_EQ(editor->transformTool, nullptr);
                         }});
    // The group bends at its joints with Constrain on.
    cases.push_back({"Object: Interactive Move with Constrain, Finish", Undoable::yes, [this] {
                         ASSERT_NO_FATAL_FAILURE(PickSphereObject());
                         ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_CONSTRAIN));
                         ASSERT_NO_FATAL_FAILURE(Interactive(ID_INTERACTIVE_MOVE, true));
                         ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_CONSTRAIN));
                     }});
    ASSERT_NO_FATAL_FAILURE(RunCases(cases));
}

// Dragging points in Drag Points mode: a press on a point that picks it and
// drags, and Ctrl with a press away from the sphere that drags the points
// picked already.
TEST_F(DetailPaneRedraw, DragPoints)
{
    auto equator = [this] {
        int best = 0;
        for (int i = 1; i < Sphere()->point_count; ++i)
            if (Sphere()->points[i].x > Sphere()->points[best].x)
                best = i;
        return best;
    };
    auto dragPoints = [this] {
        ASSERT_NO_FATAL_FAILURE(PickSphereObject());
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_DRAG_POINTS));
    };
    RunCases({
        {"Drag Points: a point dragged", Undoable::yes,
         [=, this] {
             ASSERT_NO_FATAL_FAILURE(dragPoints());
             const double before = SceneSignature();
             Drag(PANE_FRONT, Pixel(PANE_FRONT, SpherePoint(equator())), QPoint(40, 10));
             EXPECT_NE(SceneSignature(), before);
         }},
        {"Drag Points: picked points dragged with Ctrl", Undoable::yes,
         [=, this] {
             ASSERT_NO_FATAL_FAILURE(dragPoints());
             const QPoint at = Pixel(PANE_FRONT, SpherePoint(equator()));
             ASSERT_NO_FATAL_FAILURE(Gesture(PANE_FRONT, at, {}, Qt::ShiftModifier));
             ASSERT_EQ(editor->picks.points.count, 1);
             const double before = SceneSignature();
             Drag(PANE_FRONT, at + QPoint(0, 60), QPoint(40, 0), 4, Qt::ControlModifier);
             EXPECT_NE(SceneSignature(), before);
         }},
    });
}

// Picks and unpicks by click, drag box and lasso in the object modes and
// in the element modes.
TEST_F(DetailPaneRedraw, PicksAndUnpicks)
{
    struct Mode {
        const char* name;
        std::function<void()> prelude;
        // A pick by clicks in the mode.
        std::function<void()> clickPick;
        // Where a box or lasso picks something: its two corners, in the
        // front pane (the top pane for the path).
        std::function<std::pair<QPoint, QPoint>()> region;
        int pane = PANE_FRONT;
    };
    auto wholeSphere = [this] {
        const QRect r = SphereRect(PANE_FRONT).adjusted(-8, -8, 8, 8);
        return std::pair<QPoint, QPoint>(r.topLeft(), r.bottomRight());
    };
    auto lowerHalf = [this] {
        const QRect r = SphereRect(PANE_FRONT);
        return std::pair<QPoint, QPoint>(QPoint(r.left() - 8, r.center().y() + 4),
                                         QPoint(r.right() + 8, r.bottom() + 8));
    };
    const std::vector<Mode> modes = {
        {"Groups", [] {},
         [this] { ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, Axis()->frame.origin)); }, wholeSphere},
        {"Object", [this] { ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_PICK_OBJECT)); },
         [this] { ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, Sphere()->frame.origin)); },
         wholeSphere},
        {"Faces",
         [this] {
             ASSERT_NO_FATAL_FAILURE(PickSphereObject());
             ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_PICK_FACES));
         },
         [this] {
             const int f = ClickableFace();
             ASSERT_GE(f, 0);
             for (int p : FaceCorners(f))
                 ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, SpherePoint(p)));
             ASSERT_EQ(editor->picks.faces.count, 1);
         },
         lowerHalf},
        {"Edges",
         [this] {
             ASSERT_NO_FATAL_FAILURE(PickSphereObject());
             ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_PICK_EDGES));
         },
         [this] {
             const int e = ClickableEdge();
             ASSERT_GE(e, 0);
             for (int p : Sphere()->edges[e].p)
                 ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, SpherePoint(p)));
             ASSERT_EQ(editor->picks.edges.count, 1);
         },
         lowerHalf},
        {"Points", [this] { ASSERT_NO_FATAL_FAILURE(Points()); },
         [this] {
             const int e = ClickableEdge();
             ASSERT_GE(e, 0);
             ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, SpherePoint(Sphere()->edges[e].p[0])));
             ASSERT_EQ(editor->picks.points.count, 1);
         },
         lowerHalf},
        {"Edit Path", [this] { ASSERT_NO_FATAL_FAILURE(EditPath()); },
         [this] {
             ASSERT_NO_FATAL_FAILURE(Click(PANE_TOP, Path()->knots[1].frame.origin));
             ASSERT_EQ(editor->path.picked_knot_count, 1);
         },
         [this] {
             QRect r;
             for (int k = 0; k < Path()->knot_count; ++k)
                 r |= QRect(Pixel(PANE_TOP, Path()->knots[k].frame.origin), QSize(1, 1));
             r.adjust(-8, -8, 8, 8);
             return std::pair<QPoint, QPoint>(r.topLeft(), r.bottomRight());
         },
         PANE_TOP},
    };
    std::vector<Case> cases;
    for (const Mode& m : modes) {
        const std::string name = m.name;
        cases.push_back({name + ": click pick", Undoable::no, [m] {
                             ASSERT_NO_FATAL_FAILURE(m.prelude());
                             ASSERT_NO_FATAL_FAILURE(m.clickPick());
                         }});
        cases.push_back({name + ": click on nothing unpicks", Undoable::no, [this, m] {
                             ASSERT_NO_FATAL_FAILURE(m.prelude());
                             ASSERT_NO_FATAL_FAILURE(m.clickPick());
                             ASSERT_NO_FATAL_FAILURE(Gesture(PANE_FRONT, EmptySpot(), {}));
                         }});
        for (bool lasso : {false, true}) {
            const std::string how = lasso ? "lasso" : "drag box";
            auto region = [this, lasso, pane = m.pane](std::pair<QPoint, QPoint> corners) {
                ASSERT_NO_FATAL_FAILURE(Key(lasso ? Qt::Key_F9 : Qt::Key_F8));
                if (lasso)
                    ASSERT_NO_FATAL_FAILURE(Lasso(pane, corners.first, corners.second));
                else
                    ASSERT_NO_FATAL_FAILURE(Box(pane, corners.first, corners.second));
            };
            cases.push_back({name + ": " + how + " pick", Undoable::no, [m, region] {
                                 ASSERT_NO_FATAL_FAILURE(m.prelude());
                                 ASSERT_NO_FATAL_FAILURE(region(m.region()));
                             }});
            cases.push_back(
                {name + ": " + how + " over nothing unpicks", Undoable::no, [this, m, region] {
                     ASSERT_NO_FATAL_FAILURE(m.prelude());
                     ASSERT_NO_FATAL_FAILURE(m.clickPick());
                     const QPoint a = EmptySpot();
                     ASSERT_NO_FATAL_FAILURE(region({a, a + QPoint(20, 10)}));
                 }});
        }
    }
    ASSERT_NO_FATAL_FAILURE(RunCases(cases));
}

// The highlight and the picks it makes in the object modes: F1 and
// Pick/Pick Highlighted after Highlight First and Next, each with an object
// picked before (which the pick of the highlight unpicks), and Unpick
// Highlighted and Unpick Last Picked.
TEST_F(DetailPaneRedraw, HighlightPicksInTheObjectModes)
{
    std::vector<Case> cases;
    for (unsigned mode : {ID_PICK_GROUPS, ID_PICK_OBJECT}) {
        const std::string name = mode == ID_PICK_GROUPS ? "Groups" : "Object";
        auto prelude = [this, mode] {
            ASSERT_NO_FATAL_FAILURE(MenuCommand(mode));
            ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, Path()->frame.origin));
            ASSERT_TRUE(Path()->flags & OBJ_PICKED);
            ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Z, Qt::ControlModifier)); // Highlight First
            ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_HIGHLIGHT_NEXT));
            ASSERT_NE(editor->picks.highlighted, nullptr);
            ASSERT_NE(editor->picks.highlighted, Path());
        };
        cases.push_back({name + ": Highlight First and Next", Undoable::no, prelude});
        cases.push_back({name + ": F1", Undoable::no, [this, prelude] {
                             ASSERT_NO_FATAL_FAILURE(prelude());
                             ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_F1));
                             ASSERT_FALSE(Path()->flags & OBJ_PICKED);
                             ASSERT_EQ(editor->picked_count, 1);
                         }});
        cases.push_back({name + ": Shift+F1", Undoable::no, [this, prelude] {
                             ASSERT_NO_FATAL_FAILURE(prelude());
                             ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_F1, Qt::ShiftModifier));
                             ASSERT_EQ(editor->picked_count, 2);
                         }});
        cases.push_back({name + ": Pick Highlighted", Undoable::no, [this, prelude] {
                             ASSERT_NO_FATAL_FAILURE(prelude());
                             ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_PICK_HIGHLIGHTED));
                             ASSERT_FALSE(Path()->flags & OBJ_PICKED);
                         }});
        cases.push_back({name + ": Unpick Highlighted", Undoable::no, [this, prelude] {
                             ASSERT_NO_FATAL_FAILURE(prelude());
                             ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_F1, Qt::ShiftModifier));
                             ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_UNPICK_HIGHLIGHTED));
                         }});
        cases.push_back({name + ": Unpick Last Picked", Undoable::no, [this, prelude] {
                             ASSERT_NO_FATAL_FAILURE(prelude());
                             ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_UNPICK_LAST));
                         }});
    }
    ASSERT_NO_FATAL_FAILURE(RunCases(cases));
}

// Delete, Cut and Paste of objects, Delete of points and knots, and Edit
// Axes from the attribute sheet's Maps page, applied and cancelled.
TEST_F(DetailPaneRedraw, DeleteCutPasteAndEditAxes)
{
    RunCases({
        {"Object: Delete", Undoable::yes,
         [this] {
             ASSERT_NO_FATAL_FAILURE(PickSphereObject());
             ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Delete));
         }},
        {"Groups: Cut", Undoable::yes,
         [this] {
             ASSERT_NO_FATAL_FAILURE(PickGroup());
             ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_X, Qt::ControlModifier));
         }},
        {"Object: Cut", Undoable::yes,
         [this] {
             ASSERT_NO_FATAL_FAILURE(PickSphereObject());
             ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_EDIT_CUT));
         }},
        {"Object: Copy, then Paste", Undoable::yes,
         [this] {
             ASSERT_NO_FATAL_FAILURE(PickSphereObject());
             ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_C, Qt::ControlModifier));
             ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_V, Qt::ControlModifier));
         }},
        {"Points: Delete", Undoable::yes,
         [this] {
             ASSERT_NO_FATAL_FAILURE(PointsLowerHalfPicked());
             ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_EDIT_DELETE));
         }},
        {"Edit Path: Delete", Undoable::yes,
         [this] {
             ASSERT_NO_FATAL_FAILURE(KnotsPicked());
             ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_Delete));
             ASSERT_EQ(Path()->knot_count, 2);
         }},
        // The attribute sheet keeps no undo copy, whatever it changes.
        {"Object: Edit Axes, Finish", Undoable::no,
         [this] {
             ASSERT_NO_FATAL_FAILURE(PickSphereObject());
             ASSERT_NO_FATAL_FAILURE(EditAxes(true));
         }},
        {"Object: Edit Axes, Cancel", Undoable::no,
         [this] {
             ASSERT_NO_FATAL_FAILURE(PickSphereObject());
             ASSERT_NO_FATAL_FAILURE(EditAxes(false));
         }},
    });
}

// Every pick mode of the sphere to every other: Groups, Object and the
// element modes, each to each, with a pick (or in the modes that add, the
// first click) made in the mode before it is left. Each switch and each
// click is compared, and the click's Undo where it has one; a switch and a
// pick leave Undo greyed.
TEST_F(DetailPaneRedraw, EveryModeSwitchOfTheSphere)
{
    struct Mode {
        unsigned id;
        int mode;
        Undoable click; // whether Undo takes back the click made in the mode
    };
    const Mode modes[] = {
        {ID_PICK_GROUPS, 0, Undoable::no},  {ID_PICK_OBJECT, 1, Undoable::no},
        {ID_PICK_FACES, 2, Undoable::no},   {ID_PICK_EDGES, 3, Undoable::no},
        {ID_PICK_POINTS, 4, Undoable::no},  {ID_ADD_FACES, 5, Undoable::no},
        {ID_ADD_EDGES, 6, Undoable::no},    {ID_ADD_POINTS_MODE, 7, Undoable::yes},
        {ID_ADD_LINES, 8, Undoable::no},    {ID_DRAG_POINTS, 9, Undoable::no},
        {ID_HIDE_POINTS, 10, Undoable::yes}};
    ASSERT_NO_FATAL_FAILURE(PickSphereObject());
    int at = 1;
    bool clicked[std::size(modes)] = {};
    auto go = [&](int to) {
        const std::string name =
            "the switch from mode " + std::to_string(at) + " to " + std::to_string(to);
        SCOPED_TRACE(name);
        editor->DiscardUndo();
        ASSERT_NO_FATAL_FAILURE(MenuCommand(modes[to].id));
        ASSERT_EQ(editor->pick_mode, modes[to].mode);
        at = to;
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(name));
        ASSERT_NO_FATAL_FAILURE(ExpectUndoAsRedrawn(name, Undoable::no, SceneSignature()));
        const std::string click = "a click in mode " + std::to_string(to);
        const double before = SceneSignature();
        const int e = ClickableEdge();
        ASSERT_GE(e, 0);
        const QPoint point = Pixel(PANE_FRONT, SpherePoint(Sphere()->edges[e].p[0]));
        if (to <= 1)
            ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, Sphere()->frame.origin));
        else if (to == 7) // Add Points: a new point
            ASSERT_NO_FATAL_FAILURE(Gesture(PANE_FRONT, EmptySpot() + QPoint(0, 20), {}));
        else if (to == 9) // Drag Points: Shift picks without a drag
            ASSERT_NO_FATAL_FAILURE(Gesture(PANE_FRONT, point, {}, Qt::ShiftModifier));
        else
            ASSERT_NO_FATAL_FAILURE(Gesture(PANE_FRONT, point, {}));
        // The clicks of each mode are compared on its first visit.
        if (!clicked[to]) {
            clicked[to] = true;
            ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(click));
            ASSERT_NO_FATAL_FAILURE(ExpectUndoAsRedrawn(click, modes[to].click, before));
        } else if (modes[to].click == Undoable::yes) {
            // What the click added or hid goes again before the next switch.
            QAction* undo = FindMenuItemInBar(ID_EDIT_UNDO);
            ASSERT_TRUE(undo && undo->isEnabled()) << "Undo is greyed after " << click;
            undo->trigger();
            Idle();
        }
        ASSERT_EQ(editor->pick_mode, modes[to].mode);
        ASSERT_EQ(editor->current_object, to <= 1 ? nullptr : Sphere());
    };
    // Hide Points is not offered in the object modes: those two switches
    // are left out.
    auto offered = [&](int to) {
        QAction* item = FindMenuItemInBar(modes[to].id);
        const bool enabled = item && item->isEnabled();
        EXPECT_EQ(enabled, !(at <= 1 && to == 10)) << "from mode " << at << " to " << to;
        return enabled;
    };
    const int count = int(std::size(modes));
    for (int from = 0; from < count; ++from) {
        if (at != from)
            ASSERT_NO_FATAL_FAILURE(go(from));
        for (int to = from + 1; to < count; ++to) {
            if (!offered(to))
                continue;
            ASSERT_NO_FATAL_FAILURE(go(to));
            ASSERT_NO_FATAL_FAILURE(go(from));
        }
    }
}

// The switches that draw more than the modes of the sphere: into and out of
// Edit Path, out of Hide Points with points hidden, and the fall back to
// Groups when the element picks cannot be allocated.
TEST_F(DetailPaneRedraw, ModeSwitchesOfThePathHiddenPointsAndShortMemory)
{
    // Points of the sphere's lower half hidden with a drag box.
    auto hide = [this] {
        ASSERT_NO_FATAL_FAILURE(Points());
        ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_HIDE_POINTS));
        ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_F8));
        ASSERT_NO_FATAL_FAILURE(BoxLowerHalf());
    };
    // The mode command with the next allocation failing.
    auto shortOfMemory = [this](unsigned id) {
        ASSERT_NO_FATAL_FAILURE(MenuCommand(id, [] { mem_fail_nth(1); }));
        EXPECT_FALSE(mem_fail_pending());
        mem_fail_nth(0);
        EXPECT_EQ(editor->pick_mode, PICK_GROUPS);
        EXPECT_EQ(editor->current_object, nullptr);
        ASSERT_GE(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "Not enough memory");
    };
    std::vector<Case> cases = {
        {"Groups to Edit Path", Undoable::no,
         [this] {
             ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, Path()->frame.origin));
             ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_EDIT_PATH));
         }},
        {"Object to Edit Path", Undoable::no, [this] { ASSERT_NO_FATAL_FAILURE(EditPath()); }},
        {"Hide Points: drag box", Undoable::yes, [hide] { ASSERT_NO_FATAL_FAILURE(hide()); }},
        {"Object to Points, short of memory", Undoable::no,
         [this, shortOfMemory] {
             ASSERT_NO_FATAL_FAILURE(PickSphereObject());
             ASSERT_NO_FATAL_FAILURE(shortOfMemory(ID_PICK_POINTS));
         }},
        {"Edges to Points, short of memory", Undoable::no,
         [this, shortOfMemory] {
             ASSERT_NO_FATAL_FAILURE(PickSphereObject());
             ASSERT_NO_FATAL_FAILURE(MenuCommand(ID_PICK_EDGES));
             ASSERT_NO_FATAL_FAILURE(Key(Qt::Key_F8));
             ASSERT_NO_FATAL_FAILURE(BoxLowerHalf());
             ASSERT_NO_FATAL_FAILURE(shortOfMemory(ID_PICK_POINTS));
         }},
    };
    struct Way {
        const char* name;
        unsigned id;
    };
    for (const Way& to : {Way{"Groups", ID_PICK_GROUPS}, Way{"Object", ID_PICK_OBJECT}})
        cases.push_back({std::string("Edit Path to ") + to.name, Undoable::no, [this, to] {
                             ASSERT_NO_FATAL_FAILURE(KnotsPicked());
                             ASSERT_NO_FATAL_FAILURE(MenuCommand(to.id));
                         }});
    // Leaving Hide Points for the object modes shows the hidden points
    // again; Points keeps them hidden.
    for (const Way& to : {Way{"Groups", ID_PICK_GROUPS}, Way{"Object", ID_PICK_OBJECT},
                          Way{"Points", ID_PICK_POINTS}})
        cases.push_back({std::string("Hide Points to ") + to.name, Undoable::no, [this, hide, to] {
                             ASSERT_NO_FATAL_FAILURE(hide());
                             editor->DiscardUndo();
                             ASSERT_NO_FATAL_FAILURE(MenuCommand(to.id));
                         }});
    ASSERT_NO_FATAL_FAILURE(RunCases(cases));
}

} // namespace
