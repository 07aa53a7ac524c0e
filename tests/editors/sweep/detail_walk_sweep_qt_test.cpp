// Random series of steps in the Detail editor, from each prepared state of
// its sweeps (each pick mode, in the quad layout and the front pane alone):
// the commands the window offers, Undo, the caption menu's layouts, the
// perspective pane's display modes, the keys that start and end the
// transform tool and the pointer gestures on the scene's items and on empty
// space in every pane shown, the perspective pane included. After every
// step each pane shows what View/Redraw shows (the flat panes while the
// tool runs). CI walks a fixed set of seeds; SOLVANE_WALK_SEEDS and
// SOLVANE_WALK_LENGTH start a longer walk by hand (tests/support/sequence_walk.h).
#include "tests/editors/sweep/detail_sweep_scene.h"
#include "tests/support/clipboard_check.h"
#include "tests/support/sequence_walk.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The seeds and length CI walks each state with (WalkCiSeeds). Seeds 3 and
// 5 run the transform tool over picked points while the perspective pane
// shows the tool; 7 presses a knot of the edited path and chooses Edit Path
// again; 8 starts a twist over picked groups. The pinned walks each found a
// fault from one state.
const WalkCiSeeds kCiSeeds = {
    {1},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    {{"quad, Pick Object", 93, 2, "Smoothing Tool leaving the old wire under the smoothed one"},
     {"front alone, Pick Group", 41, 20,
      "Smoothing Tool: the picks' erased rectangles cutting the plain lines under them"},
     {"quad, Pick Point", 96, 11,
      "S, Solid, a drag in the top pane, Esc: the solid view left at the tool's pose"},
     {"front alone, Pick Object", 277, 6,
      "Constrain, R: the group under the tool drawn as its wire, not as its boxes"},
     {"front alone, Pick Group", 17, 22,
      "Stretch: the scene drawn in another pick mode's colours while the tool runs"},
     {"front alone, Hide Points", 240, 15,
      "a lasso, Undo, Hide Points: the highlights Undo gave back left drawn"},
     {"quad, Pick Object", 50, 5,
      "T, a box drag: the twist's preview drawn before the drag was counted"},
     {"front alone, Edit Path", 157, 39,
      "Pick Groups, Quad, Create State: the picks drawn again in the order they were picked"},
     {"quad, Pick Object", 156, 10,
      "Constrain, Paste, R: the pasted group's boxes under the highlighted sphere's axes"},
     {"quad, Pick Object", 21, 2,
      "Shear, then Rotate: the shear's box left in the perspective pane"},
     {"quad, Pick Object", 43, 15,
      "T, a box drag, World Coords: the twist's box drawn for the amounts World Coords cleared"},
     {"quad, Hide Points", 984, 22,
      "Pick Object, Pick Points, Shaded, Unhide All: the faces shown again left out of the "
      "shaded view"},
     {"quad, Pick Edge", 2671, 8,
      "Unpick Range, Edges: the highlighted edge drawn plain over the picked ones"},
     {"quad, Pick Group", 126, 5,
      "a box on PATH, S, Highlight First: the highlighted object drawn over the tool's drawing"},
     {"quad, Pick Object", 193, 3,
      "Axis, Strip Obj.: the new axis, highlighted, drawn under the picks drawn again"},
     {"quad, Pick Face", 25016, 3,
      "Shift+click on a point over a picked one, Esc: the picked point left drawn plain"}}};
constexpr int kCiLength = 10;

class DetailWalk : public DetailSweepTest {
protected:
    void SetUp() override
    {
        DetailSweepTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeAnswerFiles());
    }

    Object* Named(const char* name) const
    {
        for (Object* o = first_object(&Detail()->objectList); o;
             o = next_object(o, &Detail()->objectList))
            if (std::string(o->name) == name)
                return o;
        return nullptr;
    }

    // A place on a world point of the scene, found when the gesture runs
    // (the object may be gone, or have fewer points by then).
    WalkPlace On(const std::string& name, std::function<const Vector*()> where)
    {
        return {name, [where](CQuadView* pane) -> std::optional<QPoint> {
                    if (const Vector* world = where())
                        return walk_pixel(pane, *world);
                    return std::nullopt;
                }};
    }

    // The places the gestures start from: empty space, the objects'
    // origins, the path's knots and a few points of the current object.
    std::vector<WalkPlace> Places()
    {
        std::vector<WalkPlace> places = {empty_place()};
        for (const char* name : {"SPHERE", "PATH"})
            places.push_back(On(std::string("the origin of ") + name, [this, name]() {
                Object* o = Named(name);
                return o ? &o->frame.origin : nullptr;
            }));
        for (int knot : {0, 1})
            places.push_back(
                On("knot " + std::to_string(knot) + " of PATH", [this, knot]() -> const Vector* {
                    Object* o = Named("PATH");
                    return o && knot < o->knot_count ? &o->knots[knot].frame.origin : nullptr;
                }));
        for (int point : {0, 9, 20, 33})
            places.push_back(On("point " + std::to_string(point) + " of the current object",
                                [this, point]() -> const Vector* {
                                    Object* o = Detail()->current_object;
                                    return o && point < o->point_count ? &o->points[point]
                                                                       : nullptr;
                                }));
        return places;
    }

    // The pane the keys go to: the active pane, or the front pane.
    QWidget* KeyPane() const { return walk_key_pane(frame); }

    // Add Faces as the user makes a face: three points of the current
    // object clicked in one pane, each pane shown offering its own.
    std::vector<WalkStep> AddFaceSteps()
    {
        std::vector<WalkStep> steps;
        if (Detail()->pick_mode != PICK_ADD_FACES)
            return steps;
        static const int kFaces[][3] = {{0, 9, 20}, {9, 20, 33}, {0, 20, 33}};
        for (const auto& [paneName, pane] : shown_walk_panes(frame)) {
            const int kind = pane->kind();
            for (const auto& face : kFaces) {
                const std::string name = "Add Faces: points " + std::to_string(face[0]) + ", " +
                                         std::to_string(face[1]) + " and " +
                                         std::to_string(face[2]) + " clicked in the " + paneName +
                                         " pane";
                steps.push_back(
                    {name,
                     [this, kind, face] {
                         for (int point : face) {
                             CQuadView* p =
                                 frame->QuadLayout() ? frame->QuadPane(kind) : frame->SinglePane();
                             Object* o = Detail()->current_object;
                             if (!p || p->kind() != kind || !o || point >= o->point_count)
                                 return;
                             const std::optional<QPoint> at = walk_pixel(p, o->points[point]);
                             if (!at)
                                 return;
                             walk_press(p, {*at});
                             WakeAndSettle();
                         }
                     },
                     "gesture: Add Faces", WalkStep::Answers::keepCaptures,
                     "gesture in the " + paneName + " pane"});
            }
        }
        return steps;
    }

    WalkEditor Walk()
    {
        WalkEditor walk;
        for (const SweepLayout& layout : kSweepLayouts)
            for (const DetailSweepMode& mode : detail_sweep_modes())
                walk.states.push_back(std::string(layout.name) + ", " + mode.name);
        walk.prepare = [this](const std::string& state) {
            for (const SweepLayout& layout : kSweepLayouts)
                for (const DetailSweepMode& mode : detail_sweep_modes())
                    if (state == std::string(layout.name) + ", " + mode.name) {
                        // With fewer picks, so that a click on the path or
                        // the second knot picks something new.
                        Prepare(mode, layout.quad, true);
                        return;
                    }
            ADD_FAILURE() << "no state " << state;
        };
        walk.settle = [this] { WakeAndSettle(); };
        walk.offered = [this] {
            std::vector<WalkStep> steps = command_steps(frame, detail_sweep_left_out());
            add_walk_steps(steps, undo_steps(frame));
            add_walk_steps(steps, perspective_mode_steps(frame));
            add_walk_steps(steps, layout_steps(frame));
            add_walk_steps(steps, gesture_steps(frame, Places()));
            add_walk_steps(steps, key_steps(frame, {{"Esc", Qt::Key_Escape},
                                                    {"Enter", Qt::Key_Return},
                                                    {"Delete", Qt::Key_Delete}}));
            add_walk_steps(steps, tool_key_steps(frame, Detail()->transformTool != nullptr,
                                                 {{"T (twist)", Qt::Key_T}}));
            add_walk_steps(steps, tool_drag_steps(
                                      frame, [this] { return Detail()->transformTool != nullptr; },
                                      [this] { WakeAndSettle(); }));
            add_walk_steps(steps, AddFaceSteps());
            return steps;
        };
        walk.perspectiveFollowsTool = [this] { return Detail()->perspMode == PERSP_EDIT; };
        walk.mustOffer = walk_must_offer(true, {"gesture: Add Faces"});
        walk.toolRunning = [this] { return Detail()->transformTool != nullptr; };
        walk.finishTool = [this] {
            walk_key(KeyPane(), Qt::Key_Return);
            WakeAndSettle();
        };
        walk.cancelTool = [this] {
            walk_key(KeyPane(), Qt::Key_Escape);
            WakeAndSettle();
            // Whatever the key left (a layout change may have taken the
            // keyboard from the panes), the next walk starts without the
            // tool.
            if (Detail()->transformTool)
                frame->Commands()->execute(ID_INTERACTIVE_CANCEL);
        };
        walk.finish = [this] {
            CDetailEditor* e = Detail();
            if (e->HasPendingMode())
                e->CancelPendingMode();
            close_windows_beside(frame);
        };
        walk.files = Files();
        walk.check = [this] { return clipboard_view_data(Editor()); };
        return walk;
    }
};

TEST_F(DetailWalk, RandomSeriesOfStepsLeaveThePanesAsARedrawDrawsThem)
{
    const SweepLeftOut leftOut = detail_sweep_left_out();
    for (const auto& [id, reason] : leftOut)
        std::printf("left out: %s: %s\n", command_label(frame, id).c_str(), reason.c_str());
    const long steps = walk_sequences(frame, Walk(), walk_settings(kCiSeeds, kCiLength));
    EXPECT_GT(steps, 0);
}

} // namespace
