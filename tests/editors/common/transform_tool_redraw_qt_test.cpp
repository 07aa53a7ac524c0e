// While the interactive transform tool runs, a full redraw keeps it: after
// the tool starts, after a drag step, after View/Redraw, after a layout
// chosen with the pane caption menu's commands and after a resized main
// window, every pane shows what View/Redraw shows, the objects stay drawn
// where they are, and the overlay plane holds the tool's overlay once,
// where the tool has the objects now. Enter or Esc then ends
// the tool and the panes again show what View/Redraw shows: after each
// event one tool finishes and the next cancels. The editors that
// run the tool (Detail, Stage, Spline; the Forms editor has none) with Move,
// Rotate and Scale, all their objects picked; and the tool moving picked
// elements: points of the Detail editor's sphere, knots of the Spline
// editor's outline and of the Detail editor's path. The perspective pane
// shows the editable wireframe, and in a few rows a solid view, which a
// full redraw during the tool builds where the tool has the objects: while
// the tool runs the flat panes are compared then, and after it ends every
// pane again.
#include "core/files/object_file.h"
#include "core/model/object_cache.h"
#include "core/model/object_names.h"
#include "editors/common/drawing_schemes.h"
#include "editors/common/pick_ops.h"
#include "editors/common/transform_tool.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "editors/spline/spline_editor.h"
#include "editors/stage/action/dialogs/actor_info_dlg.h"
#include "editors/stage/action/dialogs/obj_file_info_dlg.h"
#include "editors/stage/stage_editor.h"
#include "platform/ui/command_center.h"
#include "tests/geometry/path/extrude_test_support.h"
#include "tests/support/dialog_play.h"
#include "tests/support/program_window.h"
#include "tests/support/prompt_script.h"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

class TransformToolRedraw : public ProgramWindowTest {
public:
    // A Stage project's changes are dropped unasked.
    void TearDown() override
    {
        if (auto* stage = dynamic_cast<CStageEditor*>(Editor()))
            stage->ResetProject();
        ProgramWindowTest::TearDown();
    }

    // Whether the perspective pane shows a solid view rather than the
    // editable wireframe.
    bool SolidPerspective() const { return Editor()->perspMode != 0; }

    // The pane canvases the layout shows; the perspective pane only while it
    // shows the wireframe whose planes the checks below read.
    std::vector<CPaneCanvas*> ShownCanvases() const
    {
        std::vector<CPaneCanvas*> shown;
        auto take = [&](CQuadView* pane) {
            if (pane && !(pane->kind() == PANE_PERSPECTIVE && SolidPerspective()))
                shown.push_back(&pane->canvas());
        };
        for (int kind : kQuadPanes)
            take(frame->QuadPane(kind));
        take(frame->SinglePane());
        return shown;
    }

    // The overlay plane of every shown pane against the tool's overlay drawn
    // once, at the tool's present place, into an empty overlay plane; the
    // overlay must not be empty. The drawing is put back afterwards.
    void ExpectOverlayOnce(const std::string& when)
    {
        C3DEditor* editor = Editor();
        ASSERT_NE(editor, nullptr);
        CTransformTool* tool = editor->transformTool;
        ASSERT_NE(tool, nullptr) << when;
        const std::vector<CPaneCanvas*> canvases = ShownCanvases();
        std::vector<std::vector<uint8_t>> saved;
        std::vector<Rect> savedOverlay;
        for (CPaneCanvas* c : canvases) {
            const CDisplayBuffer& b = c->buffer;
            saved.emplace_back(b.pixels, b.pixels + b.Stride() * b.Height());
            savedOverlay.push_back(c->overlayRect);
            for (uint8_t* p = c->buffer.pixels; p < c->buffer.pixels + saved.back().size(); ++p)
                *p &= uint8_t(~PLANE_OVERLAY);
        }
        tool->DrawOverlay();
        long overlaid = 0;
        for (std::size_t i = 0; i < canvases.size(); ++i) {
            CPaneCanvas* c = canvases[i];
            long differing = 0;
            for (std::size_t p = 0; p < saved[i].size(); ++p) {
                const bool drawn = c->buffer.pixels[p] & PLANE_OVERLAY;
                overlaid += drawn;
                differing += drawn != bool(saved[i][p] & PLANE_OVERLAY);
            }
            std::copy(saved[i].begin(), saved[i].end(), c->buffer.pixels);
            c->overlayRect = savedOverlay[i];
            EXPECT_EQ(differing, 0) << "overlay plane of pane " << i << " " << when;
        }
        EXPECT_GT(overlaid, 0) << "no overlay " << when;
    }

    // The edge plane of each shown pane (or the given planes): the lines of
    // the objects themselves, as the scene draws them.
    std::vector<std::vector<bool>> EdgePlanes(uint8_t planes = PLANE_EDGES) const
    {
        std::vector<std::vector<bool>> shown;
        for (CPaneCanvas* c : ShownCanvases()) {
            const CDisplayBuffer& b = c->buffer;
            std::vector<bool>& plane = shown.emplace_back();
            for (const uint8_t* p = b.pixels; p < b.pixels + b.Stride() * b.Height(); ++p)
                plane.push_back(*p & planes);
        }
        return shown;
    }

    // The objects are drawn where they are, as before the tool started
    // (sceneEdges): the tool moves only its overlay until it finishes. In
    // panes of another size than then, they must be drawn at all: their
    // edges, points, handles or axes (a pane that sees the unpicked rest
    // of an outline edge-on shows no edge of it).
    void ExpectObjectsWhereTheyAre(const std::string& when)
    {
        const std::vector<std::vector<bool>> now = EdgePlanes();
        const std::vector<std::vector<bool>> drawn =
            EdgePlanes(PLANE_EDGES | PLANE_GLYPHS | PLANE_LINKS | PLANE_POINTS | PLANE_HANDLES);
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_NE(std::count(drawn[i].begin(), drawn[i].end(), true), 0)
                << "no object drawn in pane " << i << " " << when;
            if (now.size() == sceneEdges.size() && now[i].size() == sceneEdges[i].size())
                EXPECT_TRUE(now[i] == sceneEdges[i])
                    << "the objects are not drawn where they are in pane " << i << " " << when;
        }
    }

    // The panes as a redraw shows them: the objects where they are and the
    // tool's overlay once, where the tool has them. A solid view in the
    // perspective pane keeps what it showed until the tool ends.
    void ExpectToolAsRedrawn(const std::string& when)
    {
        ASSERT_NO_FATAL_FAILURE(expect_panes_as_redrawn(
            frame, when, [this] { WakeAndSettle(); }, SolidPerspective()));
        const std::string redrawn = when + ", then View/Redraw";
        ASSERT_NO_FATAL_FAILURE(ExpectObjectsWhereTheyAre(redrawn));
        ASSERT_NO_FATAL_FAILURE(ExpectOverlayOnce(redrawn));
    }

    // A picked object's place in the front pane, or the current object's
    // when elements are picked: where drags start.
    QPoint DragStart()
    {
        C3DEditor* editor = Editor();
        Object* object = list_is_empty(&editor->picked_objects)
                             ? editor->current_object
                             : pick_node_object(editor->picked_objects.head);
        return PanePixel(PANE_FRONT, object->frame.origin);
    }

    PromptScript prompts;
    std::vector<std::vector<bool>> sceneEdges;
};

// --- The editors and their scenes ---------------------------------------------------------

// A Primitive Sphere in the Detail editor.
void detail_scene(TransformToolRedraw& t)
{
    t.prompts.answer("0"); // Sphere
    in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* d) { press(d, QDialogButtonBox::Ok); });
    ASSERT_NO_FATAL_FAILURE(t.Menu({"Object", "New"}, ID_NEW_PRIMITIVE));
}

// A sphere actor in a new project of the Stage editor.
void stage_scene(TransformToolRedraw& t)
{
    auto* stage = t.SwitchTo<CStageEditor>(ID_STAGE_EDITOR);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->BuildNewProject(10, 0), 1);
    Object* ball = new_named_object("BALL");
    ball->type = SHAPE_SPHERE;
    ball->size = Vector{40, 40, 40};
    const std::string file = t.dir / "ball.qob";
    EXPECT_EQ(save_object_file(file.c_str(), ball, nullptr, 0), 1);
    free_object(ball, nullptr);
    // The actor's and the object file's info, confirmed as they stand.
    in_dialog<CActorInfoDlg>([](CActorInfoDlg* d) {
        in_dialog<CObjFileInfoDlg>([](CObjFileInfoDlg* o) { press(o, QDialogButtonBox::Ok); });
        press(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(stage->LoadObjectActor(file), 1);
    ASSERT_NO_FATAL_FAILURE(t.WakeAndSettle());
}

// A square outline in the Spline editor.
void spline_scene(TransformToolRedraw& t)
{
    auto* spline = t.SwitchTo<CSplineEditor>(ID_SPLINE_EDITOR);
    ASSERT_NE(spline, nullptr);
    Object* square = square_outline(30, 20, 10);
    vset(&square->frame.origin, 20, 0, 10);
    List added;
    list_new(&added);
    list_add_tail(&added, &square->node);
    ASSERT_EQ(ensure_list_caches(&added, spline->Hooks()), 1);
    merge_objects(&added, &spline->objectList, &spline->objectList, false);
    ASSERT_NO_FATAL_FAILURE(t.Menu({"View"}, ID_VIEW_REDRAW));
}

// Every object picked.
void pick_all(TransformToolRedraw& t)
{
    ASSERT_NO_FATAL_FAILURE(t.Menu({"Pick"}, ID_PICK_ALL));
    ASSERT_GT(t.Editor()->picked_count, 0);
}

// Three of the sphere's points, in Pick Points mode: the tool moves them
// and the edges that end at them, and the rest of the sphere stays.
void pick_points(TransformToolRedraw& t)
{
    ASSERT_NO_FATAL_FAILURE(t.Menu({"Pick"}, ID_PICK_ALL));
    ASSERT_NO_FATAL_FAILURE(t.Menu({"Mode", "Pick"}, ID_PICK_POINTS));
    C3DEditor* editor = t.Editor();
    ASSERT_EQ(editor->pick_mode, PICK_POINTS);
    ASSERT_NE(editor->current_object, nullptr);
    ASSERT_GT(editor->current_object->point_count, 12);
    for (int p : {5, 6, 12})
        ASSERT_EQ(pick_point(editor, p), 1);
    ASSERT_EQ(editor->picks.points.count, 3);
}

// Two of the square's knots, in Pick Knots mode: the tool moves them and
// the segments beside them, and the rest of the outline stays.
void pick_knots(TransformToolRedraw& t)
{
    C3DEditor* editor = t.Editor();
    ASSERT_NO_FATAL_FAILURE(t.Menu({"Pick"}, ID_PICK_ALL));
    ASSERT_NO_FATAL_FAILURE(t.Menu({"Mode"}, ID_PICK_KNOTS));
    ASSERT_EQ(editor->pick_mode, PICK_EDIT_PATH);
    Object* square = editor->current_object;
    ASSERT_NE(square, nullptr);
    ASSERT_GT(square->knot_count, 1);
    ASSERT_NO_FATAL_FAILURE(
        t.Click(PANE_FRONT, t.PanePixel(PANE_FRONT, square->knots[1].frame.origin)));
    ASSERT_NO_FATAL_FAILURE(t.Click(
        PANE_FRONT, t.PanePixel(PANE_FRONT, square->knots[2].frame.origin), Qt::ShiftModifier));
    ASSERT_EQ(editor->path.picked_knot_count, 2);
}

// An open path in the Detail editor: it runs along Y, so its knots lie
// apart in the top pane.
void detail_path_scene(TransformToolRedraw& t)
{
    ASSERT_NO_FATAL_FAILURE(t.Menu({"Object", "New"}, ID_NEW_OPEN_PATH));
}

// The path's end knot in Edit Path mode: the tool moves it and turns and
// scales its handles; the other knot stays.
void pick_path_knots(TransformToolRedraw& t)
{
    C3DEditor* editor = t.Editor();
    ASSERT_NO_FATAL_FAILURE(t.Menu({"Pick"}, ID_PICK_ALL));
    ASSERT_NO_FATAL_FAILURE(t.Menu({"Mode"}, ID_EDIT_PATH));
    ASSERT_EQ(editor->pick_mode, PICK_EDIT_PATH);
    Object* path = editor->current_object;
    ASSERT_NE(path, nullptr);
    ASSERT_GT(path->knot_count, 1);
    const Vector& end = path->knots[path->knot_count - 1].frame.origin;
    ASSERT_NO_FATAL_FAILURE(t.Click(PANE_TOP, t.PanePixel(PANE_TOP, end)));
    ASSERT_EQ(editor->path.picked_knot_count, 1);
}

struct EditorCase {
    const char* name;
    void (*scene)(TransformToolRedraw&);
    void (*pick)(TransformToolRedraw&) = pick_all;
    unsigned persp = ID_PERSP_EDIT_MODE; // the perspective pane's display mode
};

void PrintTo(const EditorCase& c, std::ostream* out)
{
    *out << c.name;
}

const EditorCase kEditors[] = {
    {"Detail", detail_scene},
    {"Stage", stage_scene},
    {"Spline", spline_scene},
    {"DetailPoints", detail_scene, pick_points},
    {"SplineKnots", spline_scene, pick_knots},
    {"DetailPathKnots", detail_path_scene, pick_path_knots},
    {"DetailColor", detail_scene, pick_all, ID_PERSP_COLOR},
    {"StageShaded", stage_scene, pick_all, ID_PERSP_SHADED},
    {"DetailPointsSolid", detail_scene, pick_points, ID_PERSP_SOLID},
    {"SplineKnotsWireframe", spline_scene, pick_knots, ID_PERSP_WIREFRAME},
};

struct ToolCase {
    const char* name;
    unsigned command;
};

void PrintTo(const ToolCase& c, std::ostream* out)
{
    *out << c.name;
}

const ToolCase kTools[] = {
    {"Move", ID_INTERACTIVE_MOVE},
    {"Rotate", ID_INTERACTIVE_ROTATE},
    {"Scale", ID_INTERACTIVE_SCALE},
};

// --- What happens while the tool runs ------------------------------------------------------

using T = TransformToolRedraw;

void run_command(T& t, unsigned id)
{
    t.frame->Commands()->update_action(id);
    ASSERT_TRUE(t.frame->Commands()->action(id)->isEnabled()) << id;
    t.frame->Commands()->execute(id);
    ASSERT_NO_FATAL_FAILURE(t.WakeAndSettle());
}

struct EventCase {
    const char* name;
    bool drag; // a drag step comes first, so that the tool has moved
    std::function<void(T&, const std::string&)> run;
};

const std::vector<EventCase> kEvents = {
    {"the start", false, [](T&, const std::string&) {}},
    {"a drag step", true, [](T&, const std::string&) {}},
    {"View/Redraw", true,
     [](T& t, const std::string&) { ASSERT_NO_FATAL_FAILURE(t.Menu({"View"}, ID_VIEW_REDRAW)); }},
    // The pane caption menu's entries: the front pane alone, then the quad.
    {"Front and Quad from the caption menu", true,
     [](T& t, const std::string& when) {
         ASSERT_NO_FATAL_FAILURE(run_command(t, ID_VIEW_FRONT));
         ASSERT_NE(t.frame->SinglePane(), nullptr);
         ASSERT_NO_FATAL_FAILURE(t.ExpectToolAsRedrawn(when + ", Front alone"));
         ASSERT_NO_FATAL_FAILURE(run_command(t, ID_VIEW_QUAD));
         ASSERT_NE(t.Pane(PANE_FRONT), nullptr);
     }},
    {"a resized main window", true,
     [](T& t, const std::string&) {
         const int width = t.Pane(PANE_FRONT)->width();
         t.frame->resize(t.frame->size() + QSize(64, 48));
         ASSERT_NO_FATAL_FAILURE(t.WakeAndSettle());
         ASSERT_NE(t.Pane(PANE_FRONT)->width(), width) << "the panes keep their size";
     }},
};

class TransformToolRedrawCases
    : public TransformToolRedraw,
      public ::testing::WithParamInterface<std::tuple<EditorCase, ToolCase>> {};

TEST_P(TransformToolRedrawCases, FullRedrawsKeepTheToolDrawnWhereItIs)
{
    const EditorCase& editor = std::get<0>(GetParam());
    const ToolCase& tool = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(editor.scene(*this));
    if (editor.persp != ID_PERSP_EDIT_MODE)
        ASSERT_NO_FATAL_FAILURE(Menu({"View", "Perspective"}, editor.persp));
    ASSERT_NO_FATAL_FAILURE(editor.pick(*this));
    // The tools take turns at finishing and cancelling, so that each event
    // is followed by both.
    const std::size_t turn =
        std::find_if(std::begin(kTools), std::end(kTools),
                     [&](const ToolCase& c) { return c.command == tool.command; }) -
        std::begin(kTools);
    for (std::size_t e = 0; e < kEvents.size(); ++e) {
        const EventCase& event = kEvents[e];
        const std::string when =
            std::string(tool.name) + " in the " + editor.name + " editor, after " + event.name;
        SCOPED_TRACE(when);
        sceneEdges = EdgePlanes();
        ASSERT_NO_FATAL_FAILURE(ToolbarButton(tool.command));
        ASSERT_NE(Editor()->transformTool, nullptr);
        // Picked points and knots leave the other planes for the overlay
        // when the tool starts; the rest stays where it is from then on.
        if (Editor()->transformTool->Target() != TT_TARGET_OBJECTS)
            sceneEdges = EdgePlanes();
        if (event.drag) {
            const QPoint from = DragStart();
            ASSERT_NO_FATAL_FAILURE(DragLine(PANE_FRONT, from, from + QPoint(40, -20)));
        }
        ASSERT_NO_FATAL_FAILURE(event.run(*this, when));
        ASSERT_NO_FATAL_FAILURE(ExpectToolAsRedrawn(when));
        // Enter keeps what the tool did, Esc gives it up; either way the
        // panes show what a redraw shows.
        const bool finish = (e + turn) % 2 == 0;
        ASSERT_NO_FATAL_FAILURE(Key(PANE_FRONT, finish ? Qt::Key_Return : Qt::Key_Escape));
        ASSERT_EQ(Editor()->transformTool, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(when + (finish ? ", Enter" : ", Esc")));
    }
}

// --- A second picked object beside the moved points or knots ---------------------------

// The sphere, then an open path beside it: the sphere is the current object
// of the element modes, the path the other picked object.
void detail_sphere_and_path(TransformToolRedraw& t)
{
    ASSERT_NO_FATAL_FAILURE(detail_scene(t));
    ASSERT_NO_FATAL_FAILURE(detail_path_scene(t));
}

// The path, then the sphere: the path is the current object of Edit Path.
void detail_path_and_sphere(TransformToolRedraw& t)
{
    ASSERT_NO_FATAL_FAILURE(detail_path_scene(t));
    ASSERT_NO_FATAL_FAILURE(detail_scene(t));
}

// The square, then a second square across it.
void spline_two_squares(TransformToolRedraw& t)
{
    ASSERT_NO_FATAL_FAILURE(spline_scene(t));
    auto* spline = dynamic_cast<CSplineEditor*>(t.Editor());
    ASSERT_NE(spline, nullptr);
    Object* square = square_outline(30, 20, 10);
    vset(&square->frame.origin, 5, 0, -5);
    List added;
    list_new(&added);
    list_add_tail(&added, &square->node);
    ASSERT_EQ(ensure_list_caches(&added, spline->Hooks()), 1);
    merge_objects(&added, &spline->objectList, &spline->objectList, false);
    ASSERT_NO_FATAL_FAILURE(t.Menu({"View"}, ID_VIEW_REDRAW));
}

struct SecondObjectCase {
    const char* name;
    void (*scene)(TransformToolRedraw&);
    void (*pick)(TransformToolRedraw&);
    bool frontAlone; // the front pane shown alone rather than the quad
};

void PrintTo(const SecondObjectCase& c, std::ostream* out)
{
    *out << c.name;
}

const SecondObjectCase kSecondObjects[] = {
    {"DetailPoints", detail_sphere_and_path, pick_points, false},
    {"DetailPointsFrontAlone", detail_sphere_and_path, pick_points, true},
    {"DetailPathKnots", detail_path_and_sphere, pick_path_knots, false},
    {"SplineKnots", spline_two_squares, pick_knots, false},
    {"SplineKnotsFrontAlone", spline_two_squares, pick_knots, true},
};

class SecondPickedObject : public TransformToolRedraw,
                           public ::testing::WithParamInterface<SecondObjectCase> {};

// The tool moves the current object's picked points or knots; another
// picked object keeps its outline in every flat pane while the tool runs,
// through drag steps and after a full redraw, and every pane shows what
// View/Redraw shows once Enter or Esc ends the tool.
TEST_P(SecondPickedObject, KeepsItsOutlineWhileTheToolMovesElements)
{
    const SecondObjectCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.scene(*this));
    ASSERT_NO_FATAL_FAILURE(c.pick(*this));
    ASSERT_GE(Editor()->picked_count, 2) << "no second object picked";
    if (c.frontAlone) {
        ASSERT_NO_FATAL_FAILURE(run_command(*this, ID_VIEW_FRONT));
        ASSERT_NE(frame->SinglePane(), nullptr);
    }
    auto flatPanesAsRedrawn = [this](const std::string& when) {
        ASSERT_NO_FATAL_FAILURE(expect_panes_as_redrawn(
            frame, when, [this] { WakeAndSettle(); }, true));
    };
    // The drags and keys go to the front pane wherever the layout shows it.
    auto front = [&] { return c.frontAlone ? frame->SinglePane() : frame->QuadPane(PANE_FRONT); };
    auto drag = [&](QPoint by) {
        Object* current = Editor()->current_object;
        ASSERT_NE(current, nullptr);
        const QPoint from = pane_pixel(front(), current->frame.origin);
        std::vector<QPoint> path;
        for (int i = 0; i <= 4; ++i)
            path.push_back(from + by * i / 4);
        press_along(front(), path, Qt::NoModifier, {});
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    };
    for (bool finish : {true, false}) {
        const std::string when = std::string(c.name) + (finish ? ", first Move" : ", second Move");
        SCOPED_TRACE(when);
        ASSERT_NO_FATAL_FAILURE(ToolbarButton(ID_INTERACTIVE_MOVE));
        ASSERT_NE(Editor()->transformTool, nullptr);
        ASSERT_NE(Editor()->transformTool->Target(), TT_TARGET_OBJECTS);
        ASSERT_NO_FATAL_FAILURE(flatPanesAsRedrawn(when + ", the start"));
        ASSERT_NO_FATAL_FAILURE(drag(QPoint(40, -20)));
        ASSERT_NO_FATAL_FAILURE(flatPanesAsRedrawn(when + ", a drag"));
        // The drag after that redraw erases the overlay the redraw drew.
        ASSERT_NO_FATAL_FAILURE(drag(QPoint(-25, 30)));
        ASSERT_NO_FATAL_FAILURE(flatPanesAsRedrawn(when + ", a second drag"));
        QApplication::setActiveWindow(frame);
        QTest::keyClick(front(), finish ? Qt::Key_Return : Qt::Key_Escape);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
        ASSERT_EQ(Editor()->transformTool, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(when + (finish ? ", Enter" : ", Esc")));
    }
}

INSTANTIATE_TEST_SUITE_P(ElementTargets, SecondPickedObject, ::testing::ValuesIn(kSecondObjects),
                         [](const ::testing::TestParamInfo<SecondObjectCase>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(
    EditorsAndTools, TransformToolRedrawCases,
    ::testing::Combine(::testing::ValuesIn(kEditors), ::testing::ValuesIn(kTools)),
    [](const ::testing::TestParamInfo<std::tuple<EditorCase, ToolCase>>& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

} // namespace
