// Random series of steps in the Forms editor, from each prepared state of
// its sweeps (each edit mode and each CrossSection pick waiting for its
// click, in the quad layout and the front pane alone): the commands the
// window offers, Undo, the caption menu's layouts, the perspective pane's
// display modes, the keys that end a state and the pointer gestures on
// former and section points and on empty space in every pane shown, the
// perspective pane included. After every step each pane shows what
// View/Redraw shows. CI walks a fixed set of seeds; SOLVANE_WALK_SEEDS and
// SOLVANE_WALK_LENGTH start a longer walk by hand
// (tests/support/sequence_walk.h).
#include "tests/editors/sweep/forms_sweep_fixture.h"
#include "tests/support/clipboard_check.h"
#include "tests/support/sequence_walk.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The seeds and length CI walks each state with (WalkCiSeeds). The pinned
// walks each found a fault from one state.
const WalkCiSeeds kCiSeeds = {
    {1},
    {1, 2, 3, 4, 5, 6},
    {{"Mode Add (32853), quad", 178, 8,
      "a box, Show Lines, Shaded, Color: the kept faces scanned in another order than a fresh "
      "build files them, so ties at equal depth fell otherwise than in a redraw"},
     {"CrossSection Make Key (32989) waiting, quad", 132, 15,
      "Shaded, Load, Show Lines: the same, after a load"}}};
constexpr int kCiLength = 12;

class FormsWalk : public FormsSweepTest {
public:
    void SetUp() override
    {
        FormsSweepTest::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(MakeAnswerFiles());
    }

    // A place on a point of the edit object, found when the gesture runs
    // (the object may have fewer points by then).
    WalkPlace On(const std::string& name, std::function<int()> point)
    {
        return {name, [this, point](CQuadView* pane) -> std::optional<QPoint> {
                    const int i = point();
                    if (!forms->editObject || i < 0 || i >= forms->editObject->point_count)
                        return std::nullopt;
                    return walk_pixel(pane, forms->editObject->points[i]);
                }};
    }

    // The places the gestures start from: empty space, former points of
    // each former line (the first two show in the front view, the others
    // in the right view), key and other slices, and points of the current
    // key section.
    std::vector<WalkPlace> Places()
    {
        std::vector<WalkPlace> places = {empty_place()};
        for (int line : {0, 1, 2, 3})
            for (int slice : {0, 2, 4, 6})
                places.push_back(
                    On("slice " + std::to_string(slice) + " of former line " + std::to_string(line),
                       [this, line, slice] {
                           return slice < forms->forms.S ? Former(line, slice) : -1;
                       }));
        for (int j : {0, 4, 9})
            places.push_back(On("point " + std::to_string(j) + " of the key section",
                                [this, j] { return j < forms->forms.P ? Section(j) : -1; }));
        return places;
    }

    QWidget* KeyPane() const { return walk_key_pane(frame); }

    WalkEditor Walk()
    {
        WalkEditor walk;
        for (const SweepLayout& layout : kSweepLayouts)
            for (const FormsSweepState& state : States())
                walk.states.push_back(state.name + ", " + layout.name);
        walk.prepare = [this](const std::string& name) {
            for (const SweepLayout& layout : kSweepLayouts)
                for (const FormsSweepState& state : States())
                    if (name == state.name + ", " + layout.name) {
                        Prepare(state, layout.quad);
                        return;
                    }
            ADD_FAILURE() << "no state " << name;
        };
        walk.settle = [this] { WakeAndSettle(); };
        walk.offered = [this] {
            std::vector<WalkStep> steps = command_steps(frame, forms_sweep_left_out());
            add_walk_steps(steps, undo_steps(frame));
            add_walk_steps(steps, perspective_mode_steps(frame));
            add_walk_steps(steps, layout_steps(frame));
            add_walk_steps(steps, gesture_steps(frame, Places()));
            add_walk_steps(steps, key_steps(frame, {{"Esc", Qt::Key_Escape},
                                                    {"Enter", Qt::Key_Return},
                                                    {"Delete", Qt::Key_Delete}}));
            return steps;
        };
        // The Forms editor starts no transform tool (its keys start none);
        // should it ever run one, the walk ends it with these keys.
        walk.toolRunning = [this] { return forms->transformTool != nullptr; };
        walk.perspectiveFollowsTool = [this] { return forms->perspMode == PERSP_EDIT; };
        walk.mustOffer = walk_must_offer(false);
        walk.finishTool = [this] {
            walk_key(KeyPane(), Qt::Key_Return);
            WakeAndSettle();
        };
        walk.cancelTool = [this] {
            walk_key(KeyPane(), Qt::Key_Escape);
            WakeAndSettle();
        };
        walk.finish = [this] {
            answered.clear();
            close_windows_beside(frame);
        };
        walk.files = [this](QFileDialog* dialog) { return Answer(dialog); };
        walk.check = [this] { return clipboard_view_data(Editor()); };
        return walk;
    }
};

TEST_F(FormsWalk, RandomSeriesOfStepsLeaveThePanesAsARedrawDrawsThem)
{
    for (const auto& [id, reason] : forms_sweep_left_out())
        std::printf("left out: %s: %s\n", command_label(frame, id).c_str(), reason.c_str());
    const long steps = walk_sequences(frame, Walk(), walk_settings(kCiSeeds, kCiLength));
    EXPECT_GT(steps, 0);
}

} // namespace
