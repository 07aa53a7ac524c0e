// The position track through whole evaluations: key frames, eases,
// discontinuous knots, holding, looping and association.
#include "tests/animation/stage_project.h"
#include "tests/support/message_recorder.h"

#include "core/model/object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint16_t SPLINE = 0x0100;
constexpr uint16_t KNOT = 0x0200;

class PositionTrack : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.AddFile("ball.qob", [] { return plain_object("BALL"); });
        ball = project.AddActor("BALL");
        project.ObjectFile(ball, 1, 30, "ball.qob");
    }
    // The ball's x at each frame (sub-frame 0).
    std::vector<double> xs(int from, int to)
    {
        std::vector<double> out;
        for (int f = from; f <= to; ++f) {
            EXPECT_EQ(project.Evaluate(f), 1);
            const Object* o = project.Built("BALL");
            out.push_back(o ? o->frame.origin.x : NAN);
        }
        return out;
    }
    Vector At(int frame, int subFrame = 0)
    {
        const Object* o = project.At("BALL", frame, subFrame);
        return o ? o->frame.origin : Vector{NAN, NAN, NAN};
    }

    MessageRecorder messages;
    StageProject project{30};
    Actor* ball = nullptr;
};

} // namespace

TEST_F(PositionTrack, LinearBarsReachEachValueAtTheirEndInEqualSteps)
{
    project.Position(ball, 1, 1, {0, 0, 0});
    project.Position(ball, 2, 5, {40, 0, 0});
    project.Position(ball, 6, 7, {40, 20, 0});
    const std::vector<double> x = xs(1, 5);
    EXPECT_EQ(x, (std::vector<double>{0, 10, 20, 30, 40}));
    EXPECT_FLOAT_EQ(At(6).y, 10.0f);
    EXPECT_FLOAT_EQ(At(7).y, 20.0f);
    // After the last bar the value holds.
    EXPECT_FLOAT_EQ(At(20).y, 20.0f);
    EXPECT_FLOAT_EQ(At(20).x, 40.0f);
}

TEST_F(PositionTrack, SubFramesLieBetweenFrames)
{
    project.Position(ball, 1, 1, {0, 0, 0});
    project.Position(ball, 2, 5, {40, 0, 0});
    EXPECT_FLOAT_EQ(At(2, 128).x, 15.0f);
    EXPECT_FLOAT_EQ(At(1, 64).x, 2.5f); // looks into the next bar
}

TEST_F(PositionTrack, EasesAndSplineEnds)
{
    project.Position(ball, 1, 1, {0, 0, 0});
    Bar* move = project.Position(ball, 2, 11, {100, 0, 0});
    bar_set_float(move, 3, 0.0f); // start at zero speed
    const std::vector<double> x = xs(1, 11);
    EXPECT_LT(x[1], 10.0 * 0.5);   // the first step is short
    EXPECT_GT(x[10] - x[9], 10.0); // and the last ones are long
    EXPECT_DOUBLE_EQ(x[10], 100.0);

    // Spline Interpolation with no bar after: the end eases to a stop.
    bar_set_float(move, 3, 1.0f);
    move->type |= SPLINE;
    const std::vector<double> eased = xs(1, 11);
    EXPECT_LT(eased[10] - eased[9], 10.0 * 0.5);
    EXPECT_GT(eased[1], 10.0);
}

TEST_F(PositionTrack, SplineChainsFlowAndADiscontinuousKnotBreaksThem)
{
    project.Position(ball, 1, 1, {0, 0, 0}, SPLINE);
    Bar* up = project.Position(ball, 2, 11, {100, 0, 0}, SPLINE);
    project.Position(ball, 12, 21, {100, 100, 0}, SPLINE);
    // Flowing, the second bar starts with the first one's motion along x
    // carried over (the corner is rounded: x overshoots) and its y speed
    // shared with the first bar's none. t = 0.1, eased end:
    // h01 = 0.028, h10 = 0.081.
    const Vector smooth = At(12);
    EXPECT_NEAR(smooth.x, 100 + 0.081 * 50, 1e-3);
    EXPECT_NEAR(smooth.y, 0.028 * 100 + 0.081 * 50, 1e-3);
    // A discontinuous knot at the first bar's end: the second bar starts
    // along its own segment.
    up->type |= KNOT;
    const Vector broken = At(12);
    EXPECT_NEAR(broken.x, 100.0, 1e-4);
    EXPECT_NEAR(broken.y, 0.028 * 100 + 0.081 * 100, 1e-3);
    // Either way each bar ends exactly on its value.
    EXPECT_FLOAT_EQ(At(11).x, 100.0f);
    EXPECT_FLOAT_EQ(At(21).y, 100.0f);
}

TEST_F(PositionTrack, BeforeTheFirstBarTheObjectKeepsItsPlaceUnlessTheProjectLoops)
{
    project.AddFile("far.qob", [] { return plain_object("FAR", {5, 6, 7}); });
    free_bar_list(&ball->bars[BARS_KIND]);
    project.ObjectFile(ball, 1, 30, "far.qob");
    project.Position(ball, 10, 12, {1, 2, 3});
    const Vector before = At(4);
    EXPECT_FLOAT_EQ(before.x, 5.0f);
    EXPECT_FLOAT_EQ(before.z, 7.0f);
    project.evaluator.looping = 1;
    EXPECT_FLOAT_EQ(At(4).x, 1.0f);
}

TEST_F(PositionTrack, LoopWarningsNameTheActor)
{
    project.evaluator.looping = 1;
    project.Position(ball, 1, 1, {0, 0, 0}, SPLINE);
    project.Position(ball, 2, 15, {10, 0, 0}, SPLINE);
    project.Position(ball, 16, 30, {5, 0, 0}, SPLINE); // should end where frame 1 is
    At(20);
    EXPECT_EQ(messages.count(), 0u); // no window, nothing shown
    const auto& w = project.evaluator.warnings;
    EXPECT_NE(std::find(w.begin(), w.end(),
                        "Looping Warning: BALL - 1st/last frame positions don't match"),
              w.end());
    At(5);
    EXPECT_NE(
        std::find(w.begin(), w.end(), "Loop Warning: BALL - 1st/last frame positions don't match"),
        w.end());
}

TEST_F(PositionTrack, AnAssociatedActorCarriesTheOffset)
{
    project.AddFile("cart.qob", [] { return plain_object("CART"); });
    Actor* cart = project.AddActor("CART");
    project.ObjectFile(cart, 1, 30, "cart.qob");
    project.Position(cart, 1, 1, {0, 0, 0});
    project.Position(cart, 2, 11, {100, 0, 0});
    project.AddBar(ball, BARS_ASSOCIATION, BAR_ASSOCIATION, 1, 30, "CART");
    // Ten above where the cart stands at the bar's end, carried with it.
    project.Position(ball, 1, 30, {100, 0, 10});
    for (int f : {1, 6, 11, 20}) {
        const Vector p = At(f);
        const Object* c = project.Built("CART");
        ASSERT_TRUE(c);
        EXPECT_FLOAT_EQ(p.x, c->frame.origin.x) << f;
        EXPECT_FLOAT_EQ(p.z, 10.0f) << f;
    }
}

TEST_F(PositionTrack, AnOffsetFromTheAssociatedOriginMovesLinearly)
{
    Actor* post = project.AddActor("POST");
    project.AddFile("post.qob", [] { return plain_object("POST"); });
    project.ObjectFile(post, 1, 30, "post.qob");
    project.AddBar(ball, BARS_ASSOCIATION, BAR_ASSOCIATION, 1, 30, "POST");
    project.Position(ball, 1, 1, {0, 0, 0}); // exactly on the post's origin
    project.Position(ball, 2, 11, {0, 100, 0});
    const std::vector<double> y = [&] {
        std::vector<double> out;
        for (int f = 1; f <= 11; ++f)
            out.push_back(At(f).y);
        return out;
    }();
    for (int i = 1; i <= 10; ++i)
        EXPECT_NEAR(y[i] - y[i - 1], 10.0, 1e-4) << i;
}
