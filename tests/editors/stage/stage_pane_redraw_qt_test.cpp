// What the Stage editor's panes show after each interactive operation, in the
// real main window offscreen: every pane, as painted, must be what View/Redraw
// paints, after the operation and again after its Undo. One small project (a
// sphere with a part, a light, the camera and a path) and tables of
// operations run in order: the transform tool and the Transformation dialog
// on a group, a light and the camera, picking by click, box and lasso, the
// highlight commands, every mode switch, the knots of an edited path, Edit
// Axes, Delete.
#include "app/dialogs/transform_params_dlg.h"
#include "core/kernel/strings.h"
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "core/model/object_attachments.h"
#include "editors/stage/dialogs/actor_list_dlg.h"
#include "render/ui/attrib_maps_page.h"
#include "render/ui/attrib_sheet.h"
#include "tests/editors/stage/stage_window_fixture.h"
#include "tests/support/attrib_maps_play.h"
#include "tests/support/pane_pictures.h"
#include "tests/support/prompt_script.h"
#include "tests/support/stage_no_bar_dialogs.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include <functional>
#include <string>
#include <vector>

namespace {

// The menu item of the action among these actions or in their menus, each
// menu opened on the way so that its update handlers run; null when absent.
QAction* find_in_menus(const QList<QAction*>& actions, QAction* item)
{
    if (actions.contains(item))
        return item;
    for (QAction* a : actions)
        if (QMenu* menu = a->menu()) {
            emit menu->aboutToShow();
            if (QAction* found = find_in_menus(menu->actions(), item))
                return found;
        }
    return nullptr;
}

// Where the actors stand at frame 1.
constexpr Vector kLightAt{120, 0, 80};
constexpr Vector kPathAt{-120, 0, -60};

// One operation of a table: its name, what the user does, and whether Undo
// follows it.
struct Operation {
    std::string name;
    std::function<void()> run;
    bool undo = false;
};

} // namespace

class StagePaneRedraw : public StageWindowTest {
protected:
    void SetUp() override
    {
        StageWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        editor->companions = std::make_unique<NoBarDialogs>();
        ASSERT_EQ(editor->perspMode, PERSP_EDIT);
        ASSERT_NO_FATAL_FAILURE(NewProject(10));
        nextFile = BallFile();
        ASSERT_NO_FATAL_FAILURE(Command(ID_OBJECT_LOAD));
        ASSERT_NO_FATAL_FAILURE(Command(ID_NEW_LIGHT));
        nextFile = dir / "path.qob";
        ASSERT_NO_FATAL_FAILURE(Command(ID_NEW_OPEN_PATH));
        for (const char* name : {"BALL", "LIGHTSOURCE", "PATH"})
            ASSERT_NE(ActorNamed(name), nullptr) << name;
        PlaceActor("LIGHTSOURCE", kLightAt);
        PlaceActor("PATH", kPathAt);
        // The frame is built again with the actors where their bars say.
        ASSERT_NO_FATAL_FAILURE(Command(ID_FRAME_FIRST));
        ASSERT_NO_FATAL_FAILURE(Command(ID_VIEW_ZOOM_OUT));
        for (const char* name : {"BALL", "LIGHTSOURCE", "PATH", "CAMERA"})
            ASSERT_NE(Object_(name), nullptr) << name;
        ASSERT_EQ(editor->picked_count, 0);
        ASSERT_NO_FATAL_FAILURE(Run(ID_VIEW_REDRAW));
        messages.clear();
    }

    // The sphere BALL of radius 40 at the origin with its part KNOB above
    // it, and a brush whose axes Edit Axes can move.
    std::string BallFile()
    {
        Object* ball = new_sphere_with_part("BALL", 40, "KNOB", 12, 60);
        list_add_tail(&ball->maps, &new_wood_brush("wood.png")->node);
        const std::string file = dir / "ball.qob";
        EXPECT_EQ(save_object_file(file.c_str(), ball, nullptr, 0), 1);
        free_object(ball, nullptr);
        return file;
    }
    // The actor's position at frame 1.
    void PlaceActor(const char* name, const Vector& at)
    {
        Actor* actor = ActorNamed(name);
        ASSERT_FALSE(list_is_empty(&actor->bars[BARS_POSITION])) << name;
        bar_set_vector(reinterpret_cast<Bar*>(actor->bars[BARS_POSITION].head), 0, &at);
    }
    Object* Object_(const char* name)
    {
        Actor* actor = ActorNamed(name);
        return actor ? actor->object : nullptr;
    }

    // --- Driving the window ---------------------------------------------------------------
    // Waits until the idle pump has redrawn in full and the solid view, when
    // the perspective pane shows one, is complete.
    void Done()
    {
        QCoreApplication::postEvent(frame, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The solid view draws a little at each idle step: the events are
        // run without pauses between them until it is done.
        QDeadlineTimer limit(60000);
        while ((editor->fullRedrawPending || editor->solidView.solidOn) && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(editor->fullRedrawPending || editor->solidView.solidOn);
    }
    // A command from the editor's menus, found wherever it stands; it must
    // be there and enabled.
    void Command(unsigned id)
    {
        QAction* item = find_in_menus(frame->menuBar()->actions(), frame->Commands()->action(id));
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
        ASSERT_NO_FATAL_FAILURE(Done());
    }
    bool CommandEnabled(unsigned id)
    {
        QAction* item = find_in_menus(frame->menuBar()->actions(), frame->Commands()->action(id));
        return item && item->isEnabled();
    }
    // A button of the toolbars, as a click runs it; it must be enabled.
    void Button(unsigned id)
    {
        bool found = false;
        for (QToolBar* bar : frame->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                found = found || (a->data().isValid() && a->data().toUInt() == id);
        ASSERT_TRUE(found) << id;
        ASSERT_TRUE(frame->Commands()->execute(id)) << id;
        ASSERT_NO_FATAL_FAILURE(Done());
    }
    void Run(unsigned id)
    {
        ASSERT_TRUE(frame->Commands()->execute(id)) << id;
        ASSERT_NO_FATAL_FAILURE(Done());
    }
    CQuadView* Pane(int kind) { return frame->QuadPane(kind); }
    QPoint PixelIn(int kind, const Vector& world) { return pane_pixel(Pane(kind), world); }
    QPoint Centre(int kind) { return QPoint(Pane(kind)->width() / 2, Pane(kind)->height() / 2); }
    // A press at the first point, moves through the others and the release
    // at the last, with the modifiers held: the transform tool's drag, or
    // the box or the lasso, runs its own loop meanwhile.
    void Drag(int kind, std::vector<QPoint> path, Qt::KeyboardModifiers modifiers = {})
    {
        CQuadView* pane = Pane(kind);
        QTimer::singleShot(0, pane, [pane, path, modifiers] {
            for (std::size_t i = 1; i < path.size(); ++i)
                drag_move(pane, path[i]);
            QTest::mouseRelease(pane, Qt::LeftButton, modifiers, path.back());
        });
        QTest::mousePress(pane, Qt::LeftButton, modifiers, path.front());
        ASSERT_NO_FATAL_FAILURE(Done());
    }
    void Click(int kind, QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(Pane(kind), Qt::LeftButton, modifiers, at);
        ASSERT_NO_FATAL_FAILURE(Done());
    }
    void ClickOn(const char* name, Qt::KeyboardModifiers modifiers = {})
    {
        Object* object = Object_(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_NO_FATAL_FAILURE(
            Click(PANE_FRONT, PixelIn(PANE_FRONT, object->frame.origin), modifiers));
    }
    // Pick/Find of the actor, then Pick Highlighted.
    void FindAndPick(const char* name)
    {
        choose_actor(name);
        ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_FIND));
        ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_HIGHLIGHTED));
    }
    // The transform tool from the Interactive toolbar, drags in the panes
    // and then Finish or Cancel.
    void Tool(unsigned mode, int kind, QPoint step, unsigned end)
    {
        const std::vector<float> before = Places();
        ASSERT_NO_FATAL_FAILURE(Button(mode));
        ASSERT_NE(editor->transformTool, nullptr);
        const QPoint from = Centre(kind) + QPoint(-30, -20);
        ASSERT_NO_FATAL_FAILURE(Drag(kind, {from, from + step / 2, from + step}));
        ASSERT_NE(editor->transformTool, nullptr);
        ASSERT_NO_FATAL_FAILURE(Button(end));
        ASSERT_EQ(editor->transformTool, nullptr);
        if (end == ID_INTERACTIVE_FINISH)
            EXPECT_NE(Places(), before) << "the targets moved";
        else
            EXPECT_EQ(Places(), before) << "the targets stayed";
    }
    // Where every object of the frame and every knot of the edited path
    // stand, with their axes and sizes.
    std::vector<float> Places()
    {
        std::vector<float> all;
        auto add = [&all](const AxisFrame& f) {
            for (const Vector& v : {f.origin, f.axes.X, f.axes.Y, f.axes.Z})
                all.insert(all.end(), {v.x, v.y, v.z});
        };
        for (Object* o = first_object(&editor->objectList); o;
             o = next_object(o, &editor->objectList)) {
            add(o->frame);
            all.insert(all.end(), {o->size.x, o->size.y, o->size.z});
            for (int k = 0; k < o->knot_count; ++k) {
                add(o->knots[k].frame);
                all.insert(all.end(), std::begin(o->knots[k].lengths),
                           std::end(o->knots[k].lengths));
            }
        }
        return all;
    }
    // Object/Transformation with one operation of the dialog and its values
    // (none: the values it shows).
    void Transformation(const char* operation, std::vector<const char*> values)
    {
        bool shown = false;
        in_dialog<CTransformParamsDlg>([operation, values, &shown](CTransformParamsDlg* d) {
            shown = true;
            d->findChild<QCheckBox*>(operation)->click();
            const char* edits[] = {"x", "y", "z"};
            for (std::size_t i = 0; i < values.size(); ++i)
                type(d->findChild<QLineEdit*>(edits[i]), values[i]);
            d->findChild<QPushButton*>("perform")->click();
        });
        ASSERT_NO_FATAL_FAILURE(Command(ID_TRANSFORMATION));
        ASSERT_TRUE(shown);
    }

    // --- The property --------------------------------------------------------------------
    // Every pane as painted now must be what View/Redraw paints.
    void ExpectAsRedrawn(const std::string& after)
    {
        ASSERT_NO_FATAL_FAILURE(Done());
        const PanePictures shown = shown_panes(frame);
        ASSERT_NO_FATAL_FAILURE(Run(ID_VIEW_REDRAW));
        const PanePictures redrawn = shown_panes(frame);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const long differing = differing_pixels(shown[i], redrawn[i]);
            EXPECT_EQ(differing, 0)
                << quad_pane_name(i) << " pane after " << after << ", within "
                << DifferingBox(shown[i], redrawn[i]) << "; "
                << (differing ? save_pane_difference(after, i, shown[i], redrawn[i]) : "");
        }
    }
    // The rectangle that holds the differing pixels, for the message.
    static std::string DifferingBox(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return "the whole pane";
        QRect box;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    box |= QRect(x, y, 1, 1);
        return std::to_string(box.left()) + "," + std::to_string(box.top()) + " to " +
               std::to_string(box.right()) + "," + std::to_string(box.bottom());
    }
    // Runs the operations in order; after each (and its Undo) the panes must
    // be as redrawn.
    void RunTable(const std::vector<Operation>& table)
    {
        for (const Operation& op : table) {
            SCOPED_TRACE(op.name);
            op.run();
            if (HasFatalFailure())
                return;
            ExpectAsRedrawn(op.name);
            if (!op.undo)
                continue;
            ASSERT_NO_FATAL_FAILURE(Command(ID_EDIT_UNDO));
            ExpectAsRedrawn(op.name + ", Undo");
        }
    }
    // The transform tool and the Transformation dialog on what `pick`
    // picks; `cancelled` is the tool's mode whose drag is then cancelled.
    std::vector<Operation> TransformsOf(const std::string& target, std::function<void()> pick,
                                        unsigned cancelled)
    {
        auto tool = [this](unsigned mode, int kind, unsigned end) {
            return [=, this] { ASSERT_NO_FATAL_FAILURE(Tool(mode, kind, QPoint(70, 30), end)); };
        };
        auto dialog = [this](const char* operation, std::vector<const char*> values) {
            return [=, this] { ASSERT_NO_FATAL_FAILURE(Transformation(operation, values)); };
        };
        return {
            {target + " picked", pick},
            {target + ": Move in the front pane, Finish",
             tool(ID_INTERACTIVE_MOVE, PANE_FRONT, ID_INTERACTIVE_FINISH), true},
            {target + ": Move in the perspective pane, Finish",
             tool(ID_INTERACTIVE_MOVE, PANE_PERSPECTIVE, ID_INTERACTIVE_FINISH), true},
            {target + ": Rotate in the top pane, Finish",
             tool(ID_INTERACTIVE_ROTATE, PANE_TOP, ID_INTERACTIVE_FINISH), true},
            {target + ": Scale in the right pane, Finish",
             tool(ID_INTERACTIVE_SCALE, PANE_RIGHT, ID_INTERACTIVE_FINISH), true},
            {target + ": a drag in the front pane, Cancel",
             tool(cancelled, PANE_FRONT, ID_INTERACTIVE_CANCEL)},
            {target + ": Transformation, Translate", dialog("translate", {"30", "-20", "10"}),
             true},
            {target + ": Transformation, Rotate", dialog("rotate", {"10", "20", "45"}), true},
            {target + ": Transformation, Scale", dialog("scale", {"1.5", "1.5", "1.5"}), true},
            {target + ": Transformation, Absolute Position", dialog("position", {}), true},
            {target + ": Transformation, Absolute Position elsewhere",
             dialog("position", {"-40", "30", "20"}), true},
            {target + ": Transformation, Absolute Alignment", dialog("alignment", {"0", "30", "0"}),
             true},
            {target + ": Transformation, Absolute Size", dialog("size", {"20", "30", "40"}), true},
        };
    }
};

// The transform tool from the Interactive toolbar and the Transformation
// dialog on the sphere with its part (a group), the light, the camera, and
// the light and the sphere together.
TEST_F(StagePaneRedraw, TransformsOfAGroupALightAndTheCamera)
{
    std::vector<Operation> table;
    auto add = [&table](std::vector<Operation> more) {
        table.insert(table.end(), more.begin(), more.end());
    };
    add(TransformsOf(
        "the sphere's group", [this] { ASSERT_NO_FATAL_FAILURE(ClickOn("BALL")); },
        ID_INTERACTIVE_MOVE));
    add(TransformsOf(
        "the light", [this] { ASSERT_NO_FATAL_FAILURE(FindAndPick("LIGHTSOURCE")); },
        ID_INTERACTIVE_ROTATE));
    add(TransformsOf(
        "the camera", [this] { ASSERT_NO_FATAL_FAILURE(FindAndPick("CAMERA")); },
        ID_INTERACTIVE_SCALE));
    add({
        {"the light and the sphere picked",
         [this] {
             ASSERT_NO_FATAL_FAILURE(ClickOn("LIGHTSOURCE"));
             ASSERT_NO_FATAL_FAILURE(ClickOn("BALL", Qt::ShiftModifier));
             ASSERT_EQ(editor->picked_count, 2);
         }},
        {"both moved in the top pane, Finish",
         [this] {
             ASSERT_NO_FATAL_FAILURE(
                 Tool(ID_INTERACTIVE_MOVE, PANE_TOP, QPoint(50, 20), ID_INTERACTIVE_FINISH));
         },
         true},
        {"both turned by the Transformation dialog",
         [this] {
             ASSERT_NO_FATAL_FAILURE(Transformation("rotate", {"0", "0", "30"}));
         },
         true},
    });
    RunTable(table);
}

// Picks by click, drag box and lasso, and the Pick menu's highlight
// commands, Find, Sort and the F1 key (which this editor leaves alone).
TEST_F(StagePaneRedraw, PicksAndHighlights)
{
    // A box and a lasso in the front pane around the sphere, its part and
    // the light, and a box and a lasso where nothing stands.
    const QPoint a = PixelIn(PANE_FRONT, Vector{-60, 0, -50});
    const QPoint b = PixelIn(PANE_FRONT, Vector{160, 0, 110});
    const QPoint empty = PixelIn(PANE_FRONT, Vector{-200, 0, 150});
    const QPoint lightAt = PixelIn(PANE_FRONT, kLightAt);
    const QPoint pathAt = PixelIn(PANE_FRONT, kPathAt);
    auto lasso = [](QPoint at, int r) {
        return std::vector<QPoint>{at + QPoint(-r, -r), at + QPoint(r, -r), at + QPoint(r, r),
                                   at + QPoint(-r, r), at + QPoint(-r, -r + 2)};
    };
    auto drag = [this](std::vector<QPoint> path, Qt::KeyboardModifiers modifiers = {}) {
        return [=, this] { ASSERT_NO_FATAL_FAILURE(Drag(PANE_FRONT, path, modifiers)); };
    };
    auto command = [this](unsigned id) {
        return [=, this] { ASSERT_NO_FATAL_FAILURE(Command(id)); };
    };
    RunTable({
        {"a click on the sphere", [this] { ASSERT_NO_FATAL_FAILURE(ClickOn("BALL")); }},
        {"a Shift click on the light",
         [this] { ASSERT_NO_FATAL_FAILURE(ClickOn("LIGHTSOURCE", Qt::ShiftModifier)); }},
        {"a click on the path", [this] { ASSERT_NO_FATAL_FAILURE(ClickOn("PATH")); }},
        {"a click where nothing stands",
         [&, this] { ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, empty)); }},
        {"Pick Method Drag Box", command(ID_PICK_DRAG_BOX)},
        {"a box around the sphere and the light", drag({a, (a + b) / 2, b})},
        {"a Shift box around the path",
         drag({pathAt - QPoint(20, 20), pathAt + QPoint(20, 20)}, Qt::ShiftModifier)},
        {"an empty box", drag({empty, empty + QPoint(30, 30)})},
        {"Pick Method Lasso", command(ID_PICK_LASSO)},
        {"a lasso around the light", drag(lasso(lightAt, 25))},
        {"a Shift lasso around the path", drag(lasso(pathAt, 25), Qt::ShiftModifier)},
        {"an empty lasso", drag(lasso(empty, 20))},
        {"Pick Method Click", command(ID_PICK_CLICK)},
        {"Pick All", command(ID_PICK_ALL)},
        {"Unpick Last Picked", command(ID_UNPICK_LAST)},
        {"Highlight First", command(ID_HIGHLIGHT_FIRST)},
        {"Highlight Next", command(ID_HIGHLIGHT_NEXT)},
        {"Highlight Next again", command(ID_HIGHLIGHT_NEXT)},
        {"Highlight Prev", command(ID_HIGHLIGHT_PREV)},
        {"Unpick Highlighted", command(ID_UNPICK_HIGHLIGHTED)},
        {"Pick Highlighted", command(ID_PICK_HIGHLIGHTED)},
        // This editor gives F1 no command: the key changes nothing.
        {"F1",
         [this] {
             QTest::keyClick(Pane(PANE_FRONT), Qt::Key_F1);
             ASSERT_NO_FATAL_FAILURE(Done());
         }},
        {"Sort", command(ID_PICK_SORT)},
        {"Find the path",
         [this] {
             in_dialog<CActorListDlg>([](CActorListDlg* d) {
                 d->list->setCurrentItem(d->list->findItems("PATH", Qt::MatchExactly).front());
                 press(d, QDialogButtonBox::Ok);
             });
             ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_FIND));
         }},
        {"Pick Highlighted after Find", command(ID_PICK_HIGHLIGHTED)},
        {"Find the light, Pick Highlighted",
         [this] { ASSERT_NO_FATAL_FAILURE(FindAndPick("LIGHTSOURCE")); }},
    });
}

// Every switch of the Mode menu, of the perspective view's modes and of the
// stage settings.
TEST_F(StagePaneRedraw, ModeSwitches)
{
    PromptScript prompts;
    auto command = [this](unsigned id) {
        return [=, this] { ASSERT_NO_FATAL_FAILURE(Command(id)); };
    };
    auto quickdraw = [this, &prompts](unsigned id, const char* kind) {
        return [=, this, &prompts] {
            if (kind)
                prompts.answer(kind);
            ASSERT_NO_FATAL_FAILURE(Command(id));
        };
    };
    std::vector<Operation> table = {
        {"Grid Snap on", command(ID_GRID_SNAP)},
        {"Grid Snap off", command(ID_GRID_SNAP)},
        {"Quickdraw All, bounding boxes", quickdraw(ID_QUICKDRAW_ALL, "0")},
        {"Quickdraw None", quickdraw(ID_QUICKDRAW_NONE, nullptr)},
        {"the sphere picked", [this] { ASSERT_NO_FATAL_FAILURE(ClickOn("BALL")); }},
        {"Quickdraw Toggle, bounding boxes", quickdraw(ID_QUICKDRAW_TOGGLE, "0")},
        {"Quickdraw Toggle, quick edges", quickdraw(ID_QUICKDRAW_TOGGLE, "1")},
        {"Quickdraw None again", quickdraw(ID_QUICKDRAW_NONE, nullptr)},
        {"Camera Lines off", command(ID_STAGE_CAMERA_LINES)},
        {"Camera Lines on", command(ID_STAGE_CAMERA_LINES)},
        {"Light Lines off", command(ID_STAGE_LIGHT_LINES)},
        {"Light Lines on", command(ID_STAGE_LIGHT_LINES)},
        {"Bluing on", command(ID_STAGE_BLUING)},
        {"Bluing off", command(ID_STAGE_BLUING)},
        {"Quick Stage on", command(ID_STAGE_QUICK)},
        {"Quick Stage off", command(ID_STAGE_QUICK)},
        {"Camera View on", command(ID_STAGE_CAMERA_VIEW)},
        {"Camera View off", command(ID_STAGE_CAMERA_VIEW)},
        {"Perspective Wireframe", command(ID_PERSP_WIREFRAME)},
        {"Perspective Solid", command(ID_PERSP_SOLID)},
        {"Perspective Color", command(ID_PERSP_COLOR)},
        {"Perspective Shaded", command(ID_PERSP_SHADED)},
        {"Perspective Edit Mode", command(ID_PERSP_EDIT_MODE)},
    };
    RunTable(table);
}

// The transform tool and the Transformation dialog while the perspective
// pane shows the shaded picture: it stays shaded after the dialog moved a
// light or the sphere.
TEST_F(StagePaneRedraw, ShadedPerspective)
{
    const QPoint right(70, 30);
    std::vector<Operation> table = {
        {"Perspective Shaded", [this] { ASSERT_NO_FATAL_FAILURE(Command(ID_PERSP_SHADED)); }},
        {"shaded: the light picked with Find",
         [this] { ASSERT_NO_FATAL_FAILURE(FindAndPick("LIGHTSOURCE")); }},
        {"shaded: the light's Transformation, Absolute Position",
         [this] { ASSERT_NO_FATAL_FAILURE(Transformation("position", {})); }, true},
        {"shaded: the light moved in the front pane",
         [=, this] {
             ASSERT_NO_FATAL_FAILURE(
                 Tool(ID_INTERACTIVE_MOVE, PANE_FRONT, right, ID_INTERACTIVE_FINISH));
         },
         true},
        {"shaded: the sphere picked", [this] { ASSERT_NO_FATAL_FAILURE(ClickOn("BALL")); }},
        {"shaded: the sphere's Transformation, Translate",
         [this] {
             ASSERT_NO_FATAL_FAILURE(Transformation("translate", {"0", "0", "30"}));
         },
         true},
        {"shaded: the sphere scaled in the top pane",
         [=, this] {
             ASSERT_NO_FATAL_FAILURE(
                 Tool(ID_INTERACTIVE_SCALE, PANE_TOP, right, ID_INTERACTIVE_FINISH));
         },
         true},
        {"shaded: the sphere moved, Cancel",
         [=, this] {
             ASSERT_NO_FATAL_FAILURE(
                 Tool(ID_INTERACTIVE_MOVE, PANE_FRONT, right, ID_INTERACTIVE_CANCEL));
         }},
    };
    RunTable(table);
}

// Edit Path on the path: its knots picked by click, box and lasso and moved,
// turned and scaled by the transform tool and the Transformation dialog,
// then back to Pick Groups.
TEST_F(StagePaneRedraw, KnotsOfAnEditedPath)
{
    Object* path = Object_("PATH");
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->knot_count, 2);
    // The knots lie apart along Y, one over the other in the front pane:
    // the top pane shows them apart.
    const QPoint knot0 = PixelIn(PANE_TOP, path->knots[0].frame.origin);
    const QPoint knot1 = PixelIn(PANE_TOP, path->knots[1].frame.origin);
    const QPoint empty = PixelIn(PANE_TOP, Vector{150, 150, 0});
    auto command = [this](unsigned id) {
        return [=, this] { ASSERT_NO_FATAL_FAILURE(Command(id)); };
    };
    auto click = [this](QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        return [=, this] { ASSERT_NO_FATAL_FAILURE(Click(PANE_TOP, at, modifiers)); };
    };
    auto drag = [this](std::vector<QPoint> path) {
        return [=, this] { ASSERT_NO_FATAL_FAILURE(Drag(PANE_TOP, path)); };
    };
    auto tool = [this](unsigned mode, int kind, unsigned end) {
        return [=, this] { ASSERT_NO_FATAL_FAILURE(Tool(mode, kind, QPoint(60, 25), end)); };
    };
    auto dialog = [this](const char* operation, std::vector<const char*> values) {
        return [=, this] { ASSERT_NO_FATAL_FAILURE(Transformation(operation, values)); };
    };
    const QPoint boxFrom = knot0 + QPoint(-15, -15), boxTo = knot0 + QPoint(15, 15);
    RunTable({
        {"the path picked", [this] { ASSERT_NO_FATAL_FAILURE(ClickOn("PATH")); }},
        {"Edit Path", command(ID_EDIT_PATH)},
        {"a click on the first knot", click(knot0)},
        {"a Shift click on the second knot", click(knot1, Qt::ShiftModifier)},
        {"a click where no knot stands", click(empty)},
        {"Pick Method Drag Box", command(ID_PICK_DRAG_BOX)},
        {"a box around the first knot", drag({boxFrom, boxTo})},
        {"Pick Method Lasso", command(ID_PICK_LASSO)},
        {"a lasso around the second knot",
         drag({knot1 + QPoint(-15, -15), knot1 + QPoint(15, -15), knot1 + QPoint(15, 15),
               knot1 + QPoint(-15, 15), knot1 + QPoint(-15, -13)})},
        {"Pick Method Click", command(ID_PICK_CLICK)},
        {"Pick All", command(ID_PICK_ALL)},
        {"Highlight First", command(ID_HIGHLIGHT_FIRST)},
        {"Highlight Next", command(ID_HIGHLIGHT_NEXT)},
        {"Unpick Highlighted", command(ID_UNPICK_HIGHLIGHTED)},
        {"Pick Highlighted", command(ID_PICK_HIGHLIGHTED)},
        {"knots: Move in the top pane, Finish",
         tool(ID_INTERACTIVE_MOVE, PANE_TOP, ID_INTERACTIVE_FINISH), true},
        {"knots: Move in the front pane, Cancel",
         tool(ID_INTERACTIVE_MOVE, PANE_FRONT, ID_INTERACTIVE_CANCEL)},
        {"knots: Rotate in the top pane, Finish",
         tool(ID_INTERACTIVE_ROTATE, PANE_TOP, ID_INTERACTIVE_FINISH), true},
        {"knots: Scale in the front pane, Finish",
         tool(ID_INTERACTIVE_SCALE, PANE_FRONT, ID_INTERACTIVE_FINISH), true},
        {"knots: Transformation, Translate", dialog("translate", {"20", "10", "5"}), true},
        {"knots: Transformation, Rotate", dialog("rotate", {"0", "0", "30"}), true},
        {"knots: Transformation, Absolute Position", dialog("position", {}), true},
        {"a knot picked", click(knot0)},
        {"Split Segment", command(ID_PATH_SPLIT_SEGMENT), true},
        {"the knot picked again", click(knot0)},
        {"Delete Point", command(ID_PATH_DELETE_POINT), true},
        {"Pick Groups, the changes not saved",
         [this] {
             messages.answer(ANSWER_NO);
             ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_GROUPS));
             ASSERT_EQ(editor->pick_mode, PICK_GROUPS);
         }},
    });
}

// A tool given up on the knots of an edited path changes nothing: leaving
// Edit Path asks nothing about saving, where a finished one asks.
TEST_F(StagePaneRedraw, ACancelledToolLeavesThePathUnchanged)
{
    Object* path = Object_("PATH");
    ASSERT_NE(path, nullptr);
    const QPoint knot0 = PixelIn(PANE_TOP, path->knots[0].frame.origin);
    ASSERT_NO_FATAL_FAILURE(ClickOn("PATH"));
    ASSERT_NO_FATAL_FAILURE(Command(ID_EDIT_PATH));
    ASSERT_EQ(editor->pick_mode, PICK_EDIT_PATH);
    ASSERT_NO_FATAL_FAILURE(Click(PANE_TOP, knot0));
    for (unsigned end : {ID_INTERACTIVE_CANCEL, ID_INTERACTIVE_FINISH}) {
        ASSERT_NO_FATAL_FAILURE(Tool(ID_INTERACTIVE_MOVE, PANE_TOP, QPoint(60, 25), end));
        EXPECT_EQ(editor->pathChanged != 0, end == ID_INTERACTIVE_FINISH) << end;
    }
    messages.clear();
    messages.answer(ANSWER_NO);
    ASSERT_NO_FATAL_FAILURE(Command(ID_PICK_GROUPS));
    EXPECT_EQ(messages.count(), 1u);
}

// Edit Axes of the sphere's brush, applied and cancelled; Delete of the light
// and of the sphere's group. Cut, Copy and Paste stay disabled here.
TEST_F(StagePaneRedraw, EditAxesAndDelete)
{
    // The attribute sheet's Edit Axes on the brush: the tool's drag in the
    // front pane, Enter or Esc, and the sheet that comes back accepted.
    auto editAxes = [this](int endKey) {
        return [=, this] {
            // The sheet writes the brushes anew: each is looked up afresh.
            auto brushX = [this] {
                const MapEntry* brush = map_at(&Object_("BALL")->maps, 0);
                return brush ? brush->axes.frame.origin.x : -1e6f;
            };
            const float before = brushX();
            bool toolRan = false;
            std::function<void(int)> waitForTool = [&, endKey](int rounds) {
                if (!editor->transformTool && rounds < 100) {
                    QTimer::singleShot(0, front, [&, rounds] { waitForTool(rounds + 1); });
                    return;
                }
                if (editor->transformTool) {
                    toolRan = true;
                    const QPoint from = Centre(PANE_FRONT);
                    DragTool(from, from + QPoint(40, 0));
                    QTest::keyClick(front, Qt::Key(endKey));
                }
                in_window<CAttribSheet>([](CAttribSheet* again) { again->accept(); });
            };
            in_window<CAttribSheet>([&](CAttribSheet* sheet) {
                ASSERT_TRUE(sheet->SetActivePage(4));
                sheet->maps()->list->setCurrentRow(0);
                QTimer::singleShot(0, front, [&] { waitForTool(0); });
                sheet->maps()->OnEditAxes();
            });
            ASSERT_NO_FATAL_FAILURE(Command(ID_ATTRIBUTES));
            EXPECT_TRUE(toolRan);
            EXPECT_EQ(editor->transformTool, nullptr);
            if (endKey == Qt::Key_Return)
                EXPECT_GT(brushX(), before + 10.0f) << "the axes moved";
            else
                EXPECT_EQ(brushX(), before) << "the axes stayed";
        };
    };
    auto command = [this](unsigned id) {
        return [=, this] { ASSERT_NO_FATAL_FAILURE(Command(id)); };
    };
    RunTable({
        {"the sphere picked", [this] { ASSERT_NO_FATAL_FAILURE(ClickOn("BALL")); }},
        {"Edit Axes applied", editAxes(Qt::Key_Return)},
        {"Edit Axes cancelled", editAxes(Qt::Key_Escape)},
        {"the light picked", [this] { ASSERT_NO_FATAL_FAILURE(ClickOn("LIGHTSOURCE")); }},
        {"Delete of the light", command(ID_EDIT_DELETE), true},
        {"the sphere picked again", [this] { ASSERT_NO_FATAL_FAILURE(ClickOn("BALL")); }},
        {"Delete of the sphere's group", command(ID_EDIT_DELETE), true},
    });
    for (unsigned id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
        EXPECT_FALSE(CommandEnabled(id)) << id;
}
