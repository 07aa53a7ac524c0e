// The walk harness itself (tests/support/sequence_walk.h), on the Forms
// editor's smallest state: a step that draws into a pane without the
// program's redraw knowing must make a walk fail, and the shortened series
// must name that step; the same walk with a comparison that looks at each
// pane beside itself must let it pass, which shows that catching it is the
// comparison's work; a View/Redraw that draws nothing fails the real
// comparison by itself, while a stale pane holding the inverse of what the
// redraw draws is told as differing; a check of the data that does not
// hold fails the walk with its text; and a group the editor must offer
// that no step offered fails the walk with its name.
#include "tests/editors/sweep/forms_sweep_fixture.h"
#include "tests/support/sequence_walk.h"

#include <gtest/gtest-spi.h>

#include <string>
#include <vector>

namespace {

const std::string kStaleStep = "a bar painted into the front pane's buffer, no redraw told";

class WalkHarness : public FormsSweepTest {
public:
    // The Edit mode in the quad layout: the first state the Forms walk
    // starts from.
    void PrepareEdit() { ASSERT_NO_FATAL_FAILURE(Prepare(States().front(), 1)); }

    // The step that leaves a pane stale: it paints a bar into the front
    // pane's display buffer and shows it, as a drawing the editor's redraw
    // does not know of would.
    WalkStep StaleStep()
    {
        return {kStaleStep,
                [this] {
                    CQuadView* front = frame->QuadPane(PANE_FRONT);
                    if (!front || !front->buffer().HasBits())
                        return;
                    CDisplayBuffer& buffer = front->buffer();
                    for (int y = 10; y < 20 && y < buffer.Height(); ++y)
                        for (int x = 10; x < 60 && x < buffer.Width(); ++x)
                            buffer.pixels[std::size_t(y) * buffer.Stride() + x] ^= 0x3F;
                    front->update();
                },
                "stale"};
    }

    // A walk from Edit mode in the quad layout over the perspective modes,
    // Undo and the stale step.
    WalkEditor Walk(WalkCompare compare, bool stale = true)
    {
        WalkEditor walk;
        walk.states = {"Edit, quad"};
        walk.prepare = [this](const std::string&) { PrepareEdit(); };
        walk.settle = [this] { WakeAndSettle(); };
        walk.offered = [this, stale] {
            std::vector<WalkStep> steps = perspective_mode_steps(frame);
            add_walk_steps(steps, undo_steps(frame));
            if (stale)
                steps.push_back(StaleStep());
            return steps;
        };
        walk.toolRunning = [] { return false; };
        walk.finishTool = [] {};
        walk.cancelTool = [] {};
        walk.files = [this](QFileDialog* dialog) { return Answer(dialog); };
        walk.compare = std::move(compare);
        return walk;
    }

    // The failures a walk of these seeds reports, one text.
    std::string WalkFailures(const WalkEditor& walk, std::vector<uint32_t> seeds = {1, 2})
    {
        return WalkFailures(walk, WalkSettings{std::move(seeds), 8, {}, false});
    }
    std::string WalkFailures(const WalkEditor& walk, const WalkSettings& settings)
    {
        ::testing::TestPartResultArray reported;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &reported);
            walk_sequences(frame, walk, settings);
        }
        std::string text;
        for (int i = 0; i < reported.size(); ++i)
            if (reported.GetTestPartResult(i).failed())
                text += std::string(reported.GetTestPartResult(i).message()) + "\n";
        return text;
    }
};

// Each pane beside itself: a comparison that can see nothing.
std::string blind_comparison(C3DFrame* frame, const std::string&,
                             const std::function<void()>& settle, bool, bool)
{
    settle();
    const PanePictures shown = shown_panes(frame);
    std::string differences;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (long pixels = differing_pixels(shown[i], shown[i]))
            differences += std::string(quad_pane_name(i)) + ": " + std::to_string(pixels) + "\n";
    return differences;
}

TEST_F(WalkHarness, AStalePaneIsCaughtByTheRealComparisonAndNotByABlindOne)
{
    const std::string real = WalkFailures(Walk(walk_differences));
    EXPECT_NE(real.find("the front pane differs in "), std::string::npos)
        << "the stale step was not caught:\n"
        << real;
    EXPECT_NE(real.find("the shortest series that fails:\n  " + kStaleStep + "\nreplay"),
              std::string::npos)
        << "the shortened series does not name the stale step:\n"
        << real;

    const std::string blind = WalkFailures(Walk(blind_comparison));
    EXPECT_EQ(blind, "") << "a comparison of each pane with itself caught something";

    // Without the stale step the real comparison finds nothing either: what
    // it caught was the stale step.
    EXPECT_EQ(WalkFailures(Walk(walk_differences, false)), "");
}

TEST_F(WalkHarness, AViewRedrawThatDrawsNoPaneFailsTheComparison)
{
    ASSERT_NO_FATAL_FAILURE(PrepareEdit());
    EXPECT_EQ(walk_differences(
                  frame, "as prepared", [this] { WakeAndSettle(); }, true, false),
              "");
    // View/Redraw that runs nothing: every pane would look as it was, a
    // stale one too.
    QAction* redraw = frame->Commands()->action(ID_VIEW_REDRAW);
    redraw->blockSignals(true);
    const std::string differences = walk_differences(
        frame, "View/Redraw blocked", [this] { WakeAndSettle(); }, true, false);
    redraw->blockSignals(false);
    for (const char* pane : {"perspective", "front", "right", "top"})
        EXPECT_NE(differences.find(std::string("pixels of the ") + pane + " pane undrawn"),
                  std::string::npos)
            << pane << " pane:\n"
            << differences;
    // The panes were given back as they were.
    EXPECT_EQ(walk_differences(
                  frame, "after", [this] { WakeAndSettle(); }, true, false),
              "");
}

// A stale pane whose stale pixels hold just the inverse of what the redraw
// draws there (as a background can against a shade of a drawn view) looks,
// after the first View/Redraw over the inverted buffer, like pixels the
// redraw left alone: it is told as the pixels it differs in, not as an
// undrawn pane.
TEST_F(WalkHarness, AStalePaneHoldingTheInverseOfTheRedrawIsToldAsDiffering)
{
    ASSERT_NO_FATAL_FAILURE(PrepareEdit());
    CQuadView* front = frame->QuadPane(PANE_FRONT);
    ASSERT_NE(front, nullptr);
    CDisplayBuffer& buffer = front->buffer();
    ASSERT_TRUE(buffer.HasBits());
    ASSERT_GE(buffer.Width(), 60);
    ASSERT_GE(buffer.Height(), 20);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 60; ++x) {
            uint8_t& pixel = buffer.pixels[std::size_t(y) * buffer.Stride() + x];
            pixel = uint8_t(~pixel);
        }
    front->update();
    const std::string differences = walk_differences(
        frame, "a bar inverted", [this] { WakeAndSettle(); }, true, false);
    EXPECT_NE(differences.find("the front pane differs in 500 pixels"), std::string::npos)
        << differences;
    EXPECT_EQ(differences.find("undrawn"), std::string::npos) << differences;
}

TEST_F(WalkHarness, ADataCheckThatDoesNotHoldFailsTheWalkWithItsText)
{
    WalkEditor walk = Walk(walk_differences, false);
    walk.check = [] { return std::string("a record left on the clipboard\n"); };
    const std::string failures = WalkFailures(walk, {1});
    EXPECT_NE(failures.find("walk from \"Edit, quad\", seed 1: a record left on the clipboard\n"),
              std::string::npos)
        << failures;

    walk.check = [] { return std::string(); };
    EXPECT_EQ(WalkFailures(walk, {1}), "");
}

TEST_F(WalkHarness, AGroupTheEditorMustOfferThatNoStepOfferedFailsByName)
{
    WalkEditor walk = Walk(walk_differences, false);
    walk.mustOffer = {"perspective", "stale"};
    const std::string failures = WalkFailures(walk, {1});
    EXPECT_NE(failures.find("the walks never offered \"stale\""), std::string::npos) << failures;
    EXPECT_EQ(failures.find("never offered \"perspective\""), std::string::npos) << failures;
    EXPECT_EQ(failures.find("\n", failures.find("never offered")), failures.size() - 1)
        << "only one group is missing:\n"
        << failures;
}

TEST_F(WalkHarness, PinnedWalksRunFromTheirOwnStateAndOneFromNoStateFails)
{
    // A pin alone, without seeds, walks its state and finds the stale step.
    const std::string pinned = WalkFailures(
        Walk(walk_differences), WalkSettings{{}, 8, {}, false, {{"Edit, quad", 1, 8, "a bar"}}});
    EXPECT_NE(pinned.find("walk from \"Edit, quad\", seed 1: "), std::string::npos) << pinned;
    EXPECT_NE(pinned.find("the shortest series that fails:\n  " + kStaleStep + "\nreplay"),
              std::string::npos)
        << pinned;

    // A pin whose state the editor does not have fails by name; the seeds'
    // walks are still run and pass.
    const std::string nowhere =
        WalkFailures(Walk(walk_differences, false),
                     WalkSettings{{1}, 8, {}, false, {{"Edit, single", 1, 8, "nothing"}}});
    EXPECT_NE(nowhere.find("a pinned walk starts from \"Edit, single\", which is no state"),
              std::string::npos)
        << nowhere;
    EXPECT_EQ(nowhere.find("walk from"), std::string::npos) << nowhere;
}

} // namespace
