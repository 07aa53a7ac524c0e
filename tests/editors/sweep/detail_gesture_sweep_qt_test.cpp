// Every pointer gesture the Detail editor's panes take, in each of its pick
// modes and in the quad and the single front layout, leaves the panes as a
// full redraw draws them: clicks on empty space and on items, with Shift and
// Ctrl, double clicks, the right button, boxes and lassos, drags of picked
// items, the clicks that add faces, edges, points and lines, and the keys
// that end what a click left pending. Series of commands and gestures from
// the prepared states leave them so too.
#include "core/model/object_geometry.h"
#include "tests/editors/sweep/detail_sweep_scene.h"
#include "tests/support/gesture_sweep.h"
#include "tests/support/pane_pixel.h"
#include "tests/support/sequence_walk.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Pixels between two items for a click on one to miss the other (the hit
// test's tolerance is 3).
constexpr int kApart = 8;
// The margin of a box or lasso around the items it takes.
constexpr int kMargin = 10;

bool near(QPoint a, QPoint b, int within)
{
    return std::abs(a.x() - b.x()) <= within && std::abs(a.y() - b.y()) <= within;
}

class DetailGestureSweep : public DetailSweepTest {
protected:
    // The pane the gestures are made in: the front pane of the quad layout,
    // or the single pane.
    CQuadView* GesturePane() const { return quad_ ? Pane(PANE_FRONT) : frame->SinglePane(); }
    QPoint At(const Vector& world) { return pane_pixel(GesturePane(), world); }

    // --- The user's hands -----------------------------------------------------------
    // A press at the first point, moves through the others, the release at
    // the last; `whileDown` acts before the release.
    void Press(const std::vector<QPoint>& path, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const std::function<void()>& whileDown = {})
    {
        CQuadView* pane = GesturePane();
        QTest::mouseMove(pane, path.front());
        press_along(pane, path, modifiers, whileDown);
        WakeAndSettle();
        // The modifiers of the last event are the keyboard's state the
        // handlers read: the mouse moves on without them.
        QTest::mouseMove(pane, path.back());
    }
    void ClickAt(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Press({at}, modifiers);
    }
    void Clicks(const std::vector<QPoint>& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (QPoint p : at)
            ClickAt(p, modifiers);
    }
    // A drag in four steps.
    void DragFrom(QPoint from, QPoint by, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const std::function<void()>& whileDown = {})
    {
        std::vector<QPoint> path;
        for (int i = 0; i <= 4; ++i)
            path.push_back(from + by * i / 4);
        Press(path, modifiers, whileDown);
    }
    void KeyOver(Qt::Key key)
    {
        QApplication::setActiveWindow(frame);
        QTest::keyClick(GesturePane(), key);
        WakeAndSettle();
    }
    void DoubleClickAt(QPoint at)
    {
        QTest::mouseMove(GesturePane(), at);
        QTest::mouseDClick(GesturePane(), Qt::LeftButton, Qt::NoModifier, at);
        WakeAndSettle();
    }
    void RightClickAt(QPoint at)
    {
        QTest::mouseMove(GesturePane(), at);
        QTest::mouseClick(GesturePane(), Qt::RightButton, Qt::NoModifier, at);
        WakeAndSettle();
    }
    // A box (pick method Drag Box) or a lasso (Lasso) around a rectangle.
    void Box(QRect around, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        pick_method(*Detail(), 1, 0);
        Press({around.topLeft(), around.center(), around.bottomRight()}, modifiers);
    }
    void LassoAround(QRect around)
    {
        pick_method(*Detail(), 0, 1);
        Press({around.topLeft(), around.topRight(), around.bottomRight(), around.bottomLeft(),
               around.topLeft()});
    }
    // The transform tool started with M, a drag from a pixel, and the key
    // that ends it.
    void MoveWithTool(QPoint from, Qt::Key end)
    {
        KeyOver(Qt::Key_M);
        ASSERT_NE(Detail()->transformTool, nullptr) << "M started no transform tool";
        DragFrom(from, QPoint(30, -20));
        KeyOver(end);
        EXPECT_EQ(Detail()->transformTool, nullptr) << "the key did not end the transform tool";
    }

    // --- What lies where ---------------------------------------------------------------
    Object* Current() const { return Detail()->current_object; }
    Object* Named(const char* name) const
    {
        for (Object* o = first_object(&Detail()->objectList); o;
             o = next_object(o, &Detail()->objectList))
            if (std::string(o->name) == name)
                return o;
        return nullptr;
    }
    // The pixels of the current object's points.
    std::vector<QPoint> PointPixels()
    {
        std::vector<QPoint> pixels;
        if (Object* o = Current())
            for (int i = 0; i < o->point_count; ++i)
                pixels.push_back(At(o->points[i]));
        return pixels;
    }
    // Whether a click on point i finds it: the hit test takes the first
    // point near the click, and the pixel is in the pane.
    bool Clickable(const std::vector<QPoint>& px, int i)
    {
        if (!(Current()->point_marks[i] & ELEMENT_VIEWS) ||
            !GesturePane()->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin).contains(px[i]))
            return false;
        for (int j = 0; j < i; ++j)
            if (near(px[j], px[i], kApart))
                return false;
        return true;
    }
    bool Apart(const std::vector<QPoint>& px, std::initializer_list<int> points)
    {
        for (int a : points)
            for (int b : points)
                if (a < b && near(px[a], px[b], kApart))
                    return false;
        return true;
    }
    // An unpicked point of the current object that a click finds.
    QPoint PointToClick()
    {
        const std::vector<QPoint> px = PointPixels();
        Object* o = Current();
        for (int i = 0; o && i < o->point_count; ++i)
            if (!(o->point_marks[i] & ELEMENT_PICKED) && Clickable(px, i))
                return px[i];
        ADD_FAILURE() << "no point to click";
        return {};
    }
    // The corners of a face, each in a click of its own: its first edge's
    // points, then the third.
    std::array<int, 3> Corners(const Object* o, int f)
    {
        const Edge& first = o->edges[o->faces[f].e[0]];
        int third = first.p[0];
        for (uint16_t e : o->faces[f].e)
            for (uint16_t p : o->edges[e].p)
                if (p != first.p[0] && p != first.p[1])
                    third = p;
        return {first.p[0], first.p[1], third};
    }
    // The pixels of the corners of an unpicked face that clicks find.
    std::vector<QPoint> FaceToClick()
    {
        const std::vector<QPoint> px = PointPixels();
        Object* o = Current();
        for (int f = 0; o && f < o->face_count; ++f) {
            if (o->face_marks[f] & ELEMENT_PICKED)
                continue;
            const auto [a, b, c] = Corners(o, f);
            if (Clickable(px, a) && Clickable(px, b) && Clickable(px, c) && Apart(px, {a, b, c}))
                return {px[a], px[b], px[c]};
        }
        ADD_FAILURE() << "no face to click";
        return {};
    }
    // The ends of an unpicked edge that clicks find.
    std::vector<QPoint> EdgeToClick()
    {
        const std::vector<QPoint> px = PointPixels();
        Object* o = Current();
        for (int e = 0; o && e < o->edge_count; ++e) {
            const int a = o->edges[e].p[0], b = o->edges[e].p[1];
            if (!(o->edge_marks[e] & ELEMENT_PICKED) && Clickable(px, a) && Clickable(px, b) &&
                Apart(px, {a, b}))
                return {px[a], px[b]};
        }
        ADD_FAILURE() << "no edge to click";
        return {};
    }
    // Points that clicks find, `count` of them, no two joined by an edge (so
    // that a face or edge over them is new).
    std::vector<QPoint> UnjoinedPoints(int count)
    {
        const std::vector<QPoint> px = PointPixels();
        Object* o = Current();
        std::vector<int> chosen;
        for (int i = 0; o && i < o->point_count && int(chosen.size()) < count; ++i) {
            if (!Clickable(px, i))
                continue;
            bool fits = true;
            for (int c : chosen)
                fits = fits && !find_edge(o, c, i) && !near(px[c], px[i], kApart);
            if (fits)
                chosen.push_back(i);
        }
        std::vector<QPoint> at;
        for (int c : chosen)
            at.push_back(px[c]);
        EXPECT_EQ(int(at.size()), count) << "not enough points apart";
        return at;
    }
    // The pixels of every item of the scene: points, knots, origins.
    std::vector<QPoint> ItemPixels()
    {
        std::vector<QPoint> pixels;
        for (Object* o = first_object(&Detail()->objectList); o;
             o = next_object(o, &Detail()->objectList)) {
            pixels.push_back(At(o->frame.origin));
            for (int i = 0; i < o->point_count; ++i)
                pixels.push_back(At(o->points[i]));
            for (int i = 0; i < o->knot_count; ++i)
                pixels.push_back(At(o->knots[i].frame.origin));
        }
        return pixels;
    }
    // Places in the pane far from every item, for clicks on empty space.
    std::vector<QPoint> EmptyPlaces(int count)
    {
        const QRect r = GesturePane()->rect();
        const std::vector<QPoint> items = ItemPixels();
        std::vector<QPoint> places;
        for (int fy = 1; fy < 8 && int(places.size()) < count; ++fy)
            for (int fx = 1; fx < 8 && int(places.size()) < count; ++fx) {
                const QPoint p(r.width() * fx / 8, r.height() * fy / 8);
                if (std::none_of(items.begin(), items.end(),
                                 [&](QPoint item) { return near(item, p, 3 * kMargin); }))
                    places.push_back(p);
            }
        EXPECT_EQ(int(places.size()), count) << "no empty space";
        return places;
    }
    QPoint Empty() { return EmptyPlaces(1).front(); }
    // The rectangle around the pixels of an object's points and knots.
    QRect Around(const Object* o)
    {
        QRect r(At(o->frame.origin), QSize(1, 1));
        for (int i = 0; i < o->point_count; ++i)
            r |= QRect(At(o->points[i]), QSize(1, 1));
        for (int i = 0; i < o->knot_count; ++i)
            r |= QRect(At(o->knots[i].frame.origin), QSize(1, 1));
        return r.adjusted(-kMargin, -kMargin, kMargin, kMargin);
    }
    QPoint KnotAt(int knot) { return At(Named("PATH")->knots[knot].frame.origin); }

    // --- The gestures of each mode ---------------------------------------------------
    // Gestures every mode takes: a click on empty space, the right button,
    // and (but in the Add modes) a box and a lasso around the current
    // object, or the sphere in the object modes.
    void AddCommon(std::vector<Gesture>& g, int mode)
    {
        g.push_back({"click on empty space", [this] { ClickAt(Empty()); }});
        g.push_back(
            {"right click on empty space (the pop-up menu)", [this] { RightClickAt(Empty()); }});
        if (mode >= PICK_ADD_FACES && mode <= PICK_ADD_LINES)
            return;
        auto around = [this, mode] {
            return Around(mode == PICK_GROUPS || mode == PICK_OBJECT ? Named("SPHERE") : Current());
        };
        g.push_back({"box around the items", [this, around] { Box(around()); }});
        g.push_back({"box around the items with Shift",
                     [this, around] { Box(around(), Qt::ShiftModifier); }});
        g.push_back({"lasso around the items", [this, around] { LassoAround(around()); }});
    }
    // A click on an item, with Shift and with Ctrl, and a double click: the
    // item's clicks come from `where`.
    void AddItemClicks(std::vector<Gesture>& g, const std::string& item,
                       const std::function<std::vector<QPoint>()>& where, bool doubleClick = true)
    {
        g.push_back({"click on " + item, [this, where] { Clicks(where()); }});
        g.push_back(
            {"Shift+click on " + item, [this, where] { Clicks(where(), Qt::ShiftModifier); }});
        g.push_back(
            {"Ctrl+click on " + item, [this, where] { Clicks(where(), Qt::ControlModifier); }});
        if (doubleClick)
            g.push_back({"double click on " + item, [this, where] { DoubleClickAt(where()[0]); }});
    }
    // The transform tool moving the picks with a drag, ended by Enter or Esc.
    void AddToolDrags(std::vector<Gesture>& g, const std::function<QPoint()>& from)
    {
        g.push_back({"M, a drag, Enter (the transform tool moves the picks)",
                     [this, from] { MoveWithTool(from(), Qt::Key_Return); }});
        g.push_back({"M, a drag, Esc (the transform tool cancelled)",
                     [this, from] { MoveWithTool(from(), Qt::Key_Escape); }});
    }

    std::vector<Gesture> GesturesOf(int mode, std::vector<GestureLeftOut>& leftOut)
    {
        std::vector<Gesture> g;
        AddCommon(g, mode);
        const GestureLeftOut noDrag{"a drag of a picked item",
                                    "a press in this mode picks and moves nothing"};
        const GestureLeftOut noBox{"box and lasso",
                                   "in the Add modes a press is a click whatever the pick "
                                   "method; the clicks are swept"};
        const GestureLeftOut noState{"Esc and Enter",
                                     "a click in this mode leaves no state pending"};
        switch (mode) {
        case PICK_GROUPS:
        case PICK_OBJECT:
            AddItemClicks(g, "the path's origin",
                          [this] { return std::vector<QPoint>{At(Named("PATH")->frame.origin)}; });
            AddToolDrags(g, [this] { return At(Named("SPHERE")->frame.origin); });
            break;
        case PICK_FACES:
            AddItemClicks(
                g, "a face's three corners", [this] { return FaceToClick(); }, false);
            g.push_back(
                {"double click on a face's corner", [this] { DoubleClickAt(FaceToClick()[0]); }});
            g.push_back({"click on a face's corner, Esc", [this] {
                             ClickAt(FaceToClick()[0]);
                             EXPECT_GT(Detail()->click.clicksAwaited, 0);
                             KeyOver(Qt::Key_Escape);
                         }});
            g.push_back({"clicks on two corners, Esc", [this] {
                             const std::vector<QPoint> at = FaceToClick();
                             Clicks({at[0], at[1]});
                             KeyOver(Qt::Key_Escape);
                         }});
            g.push_back(
                {"clicks on two points no edge joins", [this] { Clicks(UnjoinedPoints(2)); }});
            leftOut.push_back(noDrag);
            break;
        case PICK_EDGES:
            AddItemClicks(
                g, "an edge's two ends", [this] { return EdgeToClick(); }, false);
            g.push_back(
                {"double click on an edge's end", [this] { DoubleClickAt(EdgeToClick()[0]); }});
            g.push_back({"click on an edge's end, Esc", [this] {
                             ClickAt(EdgeToClick()[0]);
                             EXPECT_GT(Detail()->click.clicksAwaited, 0);
                             KeyOver(Qt::Key_Escape);
                         }});
            leftOut.push_back(noDrag);
            break;
        case PICK_POINTS:
            AddItemClicks(g, "a point", [this] { return std::vector<QPoint>{PointToClick()}; });
            AddToolDrags(g, [this] { return Empty(); });
            break;
        case PICK_ADD_FACES:
            g.push_back({"three clicks that add a face", [this] {
                             const int faces = Current()->face_count;
                             Clicks(UnjoinedPoints(3));
                             EXPECT_EQ(Current()->face_count, faces + 1);
                         }});
            g.push_back({"three Shift+clicks that add a face and keep its first point", [this] {
                             Clicks(UnjoinedPoints(3), Qt::ShiftModifier);
                             EXPECT_EQ(Detail()->click.clicksAwaited, 2);
                         }});
            g.push_back({"three Shift+clicks, Esc", [this] {
                             Clicks(UnjoinedPoints(3), Qt::ShiftModifier);
                             KeyOver(Qt::Key_Escape);
                         }});
            g.push_back({"Ctrl+click on a point",
                         [this] { ClickAt(UnjoinedPoints(1)[0], Qt::ControlModifier); }});
            g.push_back({"click on a point, Esc", [this] {
                             ClickAt(UnjoinedPoints(1)[0]);
                             KeyOver(Qt::Key_Escape);
                         }});
            g.push_back({"clicks on two points, Esc", [this] {
                             const std::vector<QPoint> at = UnjoinedPoints(2);
                             Clicks(at);
                             KeyOver(Qt::Key_Escape);
                         }});
            g.push_back(
                {"double click on a point", [this] { DoubleClickAt(UnjoinedPoints(1)[0]); }});
            leftOut.push_back(noDrag);
            leftOut.push_back(noBox);
            break;
        case PICK_ADD_EDGES:
            g.push_back({"two clicks that add an edge", [this] {
                             const int edges = Current()->edge_count;
                             Clicks(UnjoinedPoints(2));
                             EXPECT_EQ(Current()->edge_count, edges + 1);
                         }});
            g.push_back({"three Shift+clicks that add a chain of two edges", [this] {
                             const int edges = Current()->edge_count;
                             Clicks(UnjoinedPoints(3), Qt::ShiftModifier);
                             EXPECT_EQ(Current()->edge_count, edges + 2);
                         }});
            g.push_back({"Shift+clicks, Esc", [this] {
                             Clicks(UnjoinedPoints(2), Qt::ShiftModifier);
                             KeyOver(Qt::Key_Escape);
                         }});
            g.push_back({"Ctrl+click on a point",
                         [this] { ClickAt(UnjoinedPoints(1)[0], Qt::ControlModifier); }});
            g.push_back({"click on a point, Esc", [this] {
                             ClickAt(UnjoinedPoints(1)[0]);
                             KeyOver(Qt::Key_Escape);
                         }});
            g.push_back(
                {"double click on a point", [this] { DoubleClickAt(UnjoinedPoints(1)[0]); }});
            leftOut.push_back(noDrag);
            leftOut.push_back(noBox);
            break;
        case PICK_ADD_POINTS:
            g.push_back({"three clicks on empty space that add points", [this] {
                             const int points = Current()->point_count;
                             Clicks(EmptyPlaces(3));
                             EXPECT_EQ(Current()->point_count, points + 3);
                         }});
            g.push_back({"click on a point (a point is added there)",
                         [this] { ClickAt(UnjoinedPoints(1)[0]); }});
            g.push_back(
                {"Shift+click on empty space", [this] { ClickAt(Empty(), Qt::ShiftModifier); }});
            g.push_back(
                {"Ctrl+click on empty space", [this] { ClickAt(Empty(), Qt::ControlModifier); }});
            g.push_back({"double click on empty space", [this] { DoubleClickAt(Empty()); }});
            leftOut.push_back(noDrag);
            leftOut.push_back(noBox);
            leftOut.push_back(noState);
            break;
        case PICK_ADD_LINES:
            g.push_back({"three clicks on empty space that add a chain of lines", [this] {
                             const int edges = Current()->edge_count;
                             Clicks(EmptyPlaces(3));
                             EXPECT_EQ(Current()->edge_count, edges + 2);
                         }});
            g.push_back({"click on a point, then on empty space", [this] {
                             Clicks({UnjoinedPoints(1)[0], Empty()});
                         }});
            g.push_back({"clicks on empty space, Esc", [this] {
                             Clicks(EmptyPlaces(2));
                             KeyOver(Qt::Key_Escape);
                         }});
            g.push_back({"click on a point, Esc", [this] {
                             ClickAt(UnjoinedPoints(1)[0]);
                             KeyOver(Qt::Key_Escape);
                         }});
            g.push_back(
                {"chain from a point back to a point", [this] { Clicks(UnjoinedPoints(2)); }});
            g.push_back(
                {"Shift+click on empty space", [this] { ClickAt(Empty(), Qt::ShiftModifier); }});
            g.push_back(
                {"Ctrl+click on empty space", [this] { ClickAt(Empty(), Qt::ControlModifier); }});
            g.push_back({"double click on empty space", [this] { DoubleClickAt(Empty()); }});
            leftOut.push_back(noDrag);
            leftOut.push_back(noBox);
            break;
        case PICK_DRAG_POINTS:
            g.push_back({"click on a point (a drag that moves nothing)",
                         [this] { ClickAt(PointToClick()); }});
            g.push_back({"drag of a point", [this] { DragFrom(PointToClick(), QPoint(25, -15)); }});
            g.push_back({"Shift+click on a point (adds, no drag)",
                         [this] { ClickAt(PointToClick(), Qt::ShiftModifier); }});
            g.push_back({"Ctrl+drag of the picked points",
                         [this] { DragFrom(Empty(), QPoint(25, -15), Qt::ControlModifier); }});
            g.push_back({"drag of a point, Esc before the release", [this] {
                             DragFrom(PointToClick(), QPoint(25, -15), Qt::NoModifier,
                                      [this] { QTest::keyClick(GesturePane(), Qt::Key_Escape); });
                         }});
            leftOut.push_back(
                {"double click", "its press starts the modal drag, which the drags cover"});
            break;
        case PICK_HIDE_POINTS:
            AddItemClicks(g, "a point (hides it)",
                          [this] { return std::vector<QPoint>{PointToClick()}; });
            leftOut.push_back(noDrag);
            leftOut.push_back(noState);
            break;
        case PICK_EDIT_PATH:
            AddItemClicks(g, "a knot", [this] { return std::vector<QPoint>{KnotAt(1)}; });
            AddToolDrags(g, [this] { return KnotAt(0); });
            break;
        default:
            ADD_FAILURE() << "a mode without gestures: " << mode;
            break;
        }
        return g;
    }

    int quad_ = 1;
};

TEST_F(DetailGestureSweep, EveryGestureLeavesThePanesAsARedrawDrawsThem)
{
    const std::vector<GestureLeftOut> everywhere = {
        {"gestures in the other panes",
         "every pane takes the same handlers through its own projection (the perspective "
         "pane in its Edit Mode only); the front pane stands for them, to keep the sweep short"},
    };
    for (const SweepLayout& layout : kSweepLayouts)
        for (const DetailSweepMode& mode : detail_sweep_modes()) {
            quad_ = layout.quad;
            SweepSteps steps;
            // With fewer picks, so that a click on the path or the second
            // knot picks something new.
            steps.prepare = [&] { Prepare(mode, layout.quad, true); };
            steps.settle = [&] { WakeAndSettle(); };
            steps.finish = [&] { Finish(); };
            std::vector<GestureLeftOut> leftOut = everywhere;
            const std::vector<Gesture> gestures = GesturesOf(mode.mode, leftOut);
            const std::string state = std::string(layout.name) + ", " + mode.name;
            sweep_gestures(frame, state, steps, gestures, leftOut);
        }
}

// --- Series of steps ---------------------------------------------------------------------

// Series of steps from a prepared state, each step a command (its dialogs
// answered with their defaults) or a gesture; after the last one every pane
// must show what a full redraw shows. A redraw between the steps would hide
// what a step left behind, so only the end is compared.
class DetailSeries : public DetailGestureSweep {
protected:
    struct Step {
        std::string name;
        std::function<void()> run;
    };
    struct Series {
        unsigned mode; // the prepared state's mode command
        int quad;      // the quad layout, or the front pane alone
        std::vector<Step> steps;
        // The object modes with the sphere alone picked.
        bool fewerPicks = false;
    };

    // A command as the menu runs it; it must be enabled.
    Step Command(unsigned id)
    {
        return {command_label(frame, id), [this, id] {
                    ASSERT_TRUE(command_enabled_now(frame, id)) << command_label(frame, id);
                    DefaultAnswers answers;
                    frame->Commands()->action(id)->trigger();
                    WakeAndSettle();
                }};
    }

    const DetailSweepMode& ModeOf(unsigned command)
    {
        static const std::vector<DetailSweepMode> modes = detail_sweep_modes();
        const auto found = std::find_if(modes.begin(), modes.end(), [&](const DetailSweepMode& m) {
            return m.command == command;
        });
        EXPECT_NE(found, modes.end()) << "no mode of command " << command;
        return found == modes.end() ? modes.front() : *found;
    }

    void RunSeries(const Series& series)
    {
        const DetailSweepMode& mode = ModeOf(series.mode);
        quad_ = series.quad;
        std::string label = std::string(series.quad ? "quad" : "front alone") + ", " + mode.name;
        ASSERT_NO_FATAL_FAILURE(Prepare(mode, series.quad, series.fewerPicks));
        for (const Step& step : series.steps) {
            label += ", " + step.name;
            SCOPED_TRACE(label);
            ASSERT_NO_FATAL_FAILURE(step.run());
        }
        Finish();
        expect_panes_as_redrawn(frame, label, [this] { WakeAndSettle(); });
    }
};

TEST_F(DetailSeries, SeriesOfStepsLeaveThePanesAsARedrawDrawsThem)
{
    const Step clickPoint{"click on a point", [this] { ClickAt(PointToClick()); }};
    const std::vector<Series> series = {
        // Leaving Hide Points shows the points and edges again but keeps the
        // hidden faces hidden; Unhide All shows them in the solid view.
        {ID_HIDE_POINTS,
         1,
         {Command(ID_PICK_GROUPS), Command(ID_PERSP_COLOR), Command(ID_PICK_POINTS),
          Command(ID_UNHIDE_ALL)}},
        // The box's click highlights the point before the undo copy is
        // taken: Undo gives it back highlighted, and Hide Points chosen again
        // takes the highlight away.
        {ID_ADD_FACES,
         1,
         {Command(ID_PICK_DRAG_BOX), Command(ID_HIDE_POINTS), clickPoint, Command(ID_EDIT_UNDO),
          Command(ID_HIDE_POINTS)}},
        // The new deform tool stays highlighted over the picked objects that
        // Apply Attributes draws again.
        {ID_EDIT_PATH,
         0,
         {Command(ID_PICK_OBJECT), Command(ID_NEW_DEFORM_TOOL), Command(ID_APPLY_ATTRIBUTES)}},
    };
    for (const Series& s : series)
        ASSERT_NO_FATAL_FAILURE(RunSeries(s));
}

// Wave erases the picked objects' lines, and with them the pixels of other
// objects that those lines crossed: the objects come back whole.
TEST_F(DetailSeries, WaveLeavesTheObjectsItsLinesCrossedWhole)
{
    const std::vector<Series> series = {
        // The deform tool, back unpicked after two Undos, under the
        // sphere's and the path's lines.
        {ID_PICK_EDGES,
         1,
         {Command(ID_PICK_GROUPS), Command(ID_NEW_DEFORM_TOOL), Command(ID_EDIT_UNDO),
          Command(ID_EDIT_UNDO), Command(ID_PICK_GROUPS), Command(ID_WAVE)}},
        // The pasted copy inside the sphere, back after two Undos.
        {ID_PICK_GROUPS,
         1,
         {Command(ID_EDIT_PASTE), Command(ID_EDIT_UNDO), Command(ID_EDIT_UNDO),
          Command(ID_PICK_OBJECT), Command(ID_WAVE)}},
    };
    for (const Series& s : series)
        ASSERT_NO_FATAL_FAILURE(RunSeries(s));
}

// The Smoothing Tool on picked objects takes their old lines away before it
// draws them smoothed.
TEST_F(DetailSeries, SmoothingPickedObjectsLeavesNoOldLines)
{
    const std::vector<Series> series = {
        {ID_PICK_OBJECT, 1, {Command(ID_SMOOTHING_TOOL)}, true},
        {ID_PICK_GROUPS, 1, {Command(ID_SMOOTHING_TOOL)}, true},
        {ID_PICK_OBJECT, 0, {Command(ID_SMOOTHING_TOOL)}, true},
    };
    for (const Series& s : series)
        ASSERT_NO_FATAL_FAILURE(RunSeries(s));
}

// Leaving Groups for Object takes the picks off the members of the picked
// groups: they show in the plain colours, and the picked objects in the
// order a redraw draws them.
TEST_F(DetailSeries, PickObjectFromGroupsDrawsTheObjectsAsARedraw)
{
    const std::vector<Series> series = {
        {ID_ADD_POINTS_MODE,
         1,
         {Command(ID_PICK_GROUPS), Command(ID_GROUP), Command(ID_PICK_OBJECT)}},
        {ID_PICK_FACES,
         1,
         {Command(ID_PICK_GROUPS), Command(ID_CASCADE_GROUP), Command(ID_PICK_OBJECT)}},
        {ID_EDIT_PATH, 1, {Command(ID_PICK_GROUPS), Command(ID_GROUP), Command(ID_PICK_OBJECT)}},
        // The path, picked first, under the sphere in the top pane.
        {ID_EDIT_PATH, 1, {Command(ID_PICK_GROUPS), Command(ID_PICK_OBJECT)}},
    };
    for (const Series& s : series)
        ASSERT_NO_FATAL_FAILURE(RunSeries(s));
}

// A command that draws the picked objects again (Create State here) draws
// them in the scene's order, as a redraw does, not in the order they were
// picked: the path, picked before the sphere, keeps its axis marks over the
// sphere's wire in the top pane.
TEST_F(DetailSeries, PickedObjectsDrawnAgainKeepTheScenesOrder)
{
    const std::vector<Series> series = {
        {ID_EDIT_PATH, 1, {Command(ID_PICK_GROUPS), Command(ID_STATE_CREATE)}, true},
        {ID_EDIT_PATH, 1, {Command(ID_PICK_OBJECT), Command(ID_STATE_CREATE)}, true},
        {ID_EDIT_PATH, 1, {Command(ID_PICK_GROUPS), Command(ID_STATE_CREATE)}},
        {ID_EDIT_PATH, 1, {Command(ID_PICK_OBJECT), Command(ID_STATE_CREATE)}},
    };
    for (const Series& s : series)
        ASSERT_NO_FATAL_FAILURE(RunSeries(s));
}

// Edit Path chosen again while in Edit Path takes the highlight off the
// first knot. The right pane shows the path's two knots in one place, where
// the highlighted knot was drawn over the picked one: with the highlight
// gone the picked knot shows on top, as a redraw draws it.
TEST_F(DetailSeries, EditPathAgainShowsThePickedKnotOverTheOneNoLongerHighlighted)
{
    const Step clickKnot{"click on knot 1", [this] {
                             ClickAt(KnotAt(1));
                             ASSERT_EQ(Detail()->path.picked_knot_count, 1);
                             ASSERT_TRUE(Detail()->path.knot_marks[0] & KNOT_MARK_HIGHLIGHTED);
                         }};
    const std::vector<Series> series = {
        {ID_EDIT_PATH, 1, {clickKnot, Command(ID_EDIT_PATH)}},
    };
    for (const Series& s : series)
        ASSERT_NO_FATAL_FAILURE(RunSeries(s));
}

// The mode chosen again while in it takes the highlight off an element
// (Unpick Range leaves the last element of its range highlighted). The
// highlighted element was drawn over the picked ones it meets in a pane:
// with the highlight gone they show on top again, as a redraw draws them.
TEST_F(DetailSeries, AnElementModeChosenAgainShowsThePicksUnderTheHighlightAsARedraw)
{
    const Step highlighted{"an element highlighted", [this] {
                               ASSERT_TRUE(any_element_highlighted(Current()))
                                   << "no element is highlighted";
                           }};
    const std::vector<Series> series = {
        {ID_PICK_EDGES, 1, {Command(ID_UNPICK_RANGE), highlighted, Command(ID_PICK_EDGES)}},
        {ID_PICK_EDGES, 0, {Command(ID_UNPICK_RANGE), highlighted, Command(ID_PICK_EDGES)}},
    };
    for (const Series& s : series)
        ASSERT_NO_FATAL_FAILURE(RunSeries(s));
}

// A Shift+click on a point highlights it and waits for the next clicks of
// the face or edge; the highlighted point is drawn over a picked point that
// shows in the same place of the top pane. Esc takes the highlight away: the
// picked point shows on top again, as a redraw draws it, also when the top
// pane was made by the caption menu's Quad while the point was highlighted.
TEST_F(DetailSeries, EscShowsThePickedPointUnderTheShiftClickedOneAgain)
{
    static constexpr int kPoint = 33;
    const Step shiftClick{"Shift+click on point 33", [this] {
                              Object* o = Current();
                              ASSERT_NE(o, nullptr);
                              ASSERT_GT(o->point_count, kPoint);
                              ClickAt(At(o->points[kPoint]), Qt::ShiftModifier);
                              // Highlighted, not picked.
                              ASSERT_EQ(o->point_marks[kPoint] & MARK_PICK_BITS,
                                        MARK_PICK_BITS & ~MARK_PICKED);
                          }};
    const Step quad{"caption menu: Quad", [this] {
                        ASSERT_TRUE(choose_from_caption_menu(frame, frame->SinglePane(), "Quad"));
                        WakeAndSettle();
                        ASSERT_TRUE(frame->QuadLayout());
                        quad_ = 1;
                    }};
    const Step esc{"Esc", [this] {
                       // The scene still puts a picked point under the
                       // highlighted one in the top pane.
                       Object* o = Current();
                       const QPoint at = PanePixel(PANE_TOP, o->points[kPoint]);
                       bool under = false;
                       for (int p = 0; p < o->point_count; ++p)
                           under = under || (p != kPoint && (o->point_marks[p] & MARK_PICKED) &&
                                             near(PanePixel(PANE_TOP, o->points[p]), at, 1));
                       ASSERT_TRUE(under) << "no picked point under point 33 in the top pane";
                       QWidget* keys = walk_key_pane(frame);
                       ASSERT_NE(keys, nullptr);
                       walk_key(keys, Qt::Key_Escape);
                       WakeAndSettle();
                       ASSERT_EQ(o->point_marks[kPoint] & MARK_PICK_BITS, 0);
                   }};
    const std::vector<Series> series = {
        {ID_PICK_FACES, 0, {shiftClick, quad, esc}, true},
        {ID_PICK_EDGES, 0, {shiftClick, quad, esc}, true},
        {ID_PICK_FACES, 1, {shiftClick, esc}, true},
        {ID_PICK_EDGES, 1, {shiftClick, esc}, true},
    };
    for (const Series& s : series)
        ASSERT_NO_FATAL_FAILURE(RunSeries(s));
}

} // namespace
