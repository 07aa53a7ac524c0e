// The Stage editor's views in the real main window: an object file made of
// a mesh, loaded as an actor, is drawn with its edges in every pane at the
// frames its bar covers and not at the others.
#include "core/files/object_file.h"
#include "geometry/mesh/primitives.h"
#include "tests/editors/common/drawing_test_support.h"
#include "tests/editors/stage/stage_window_fixture.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<int, 4> kPanes = {PANE_PERSPECTIVE, PANE_FRONT, PANE_RIGHT, PANE_TOP};

class StageViews : public StageWindowTest {
protected:
    // The pixels drawn in edge colours in each pane.
    std::array<int, 4> EdgePixels()
    {
        std::array<int, 4> counts{};
        for (std::size_t i = 0; i < kPanes.size(); ++i) {
            CQuadView* pane = frame->QuadPane(kPanes[i]);
            counts[i] = pane ? count_pixels(pane->canvas(), PLANE_EDGES) : -1;
        }
        return counts;
    }
    // An object file of a primitive sphere mesh, as the Detail editor
    // saves one: its edge marks carry no bits worth keeping, so the file
    // holds none.
    std::string SphereMeshFile()
    {
        Object* ball = make_sphere(150.0, 16, 8, false);
        EXPECT_NE(ball, nullptr);
        if (!ball)
            return {};
        std::strncpy(ball->name, "BALL", NAME_SIZE - 1);
        const std::string file = dir / "ball.qob";
        EXPECT_EQ(save_object_file(file.c_str(), ball, nullptr, 0), 1);
        free_object(ball, nullptr);
        return file;
    }
};

TEST_F(StageViews, ALoadedMeshIsDrawnInEveryPaneInsideItsBar)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(10));
    // Loaded at frame 4, its bar covers frames 4 to 10.
    ASSERT_NO_FATAL_FAILURE(GotoFrame(4));
    nextFile = SphereMeshFile();
    ASSERT_NO_FATAL_FAILURE(LoadObject());
    ASSERT_NE(ActorNamed("BALL"), nullptr);
    ASSERT_NE(ActorNamed("BALL")->object, nullptr);
    ASSERT_NO_FATAL_FAILURE(Settle());
    for (int count : EdgePixels())
        EXPECT_GT(count, 300) << "after the load";

    struct Case {
        int frame;
        bool shown;
    };
    for (const Case& c :
         {Case{1, false}, Case{3, false}, Case{4, true}, Case{7, true}, Case{10, true}}) {
        ASSERT_NO_FATAL_FAILURE(GotoFrame(c.frame));
        ASSERT_NO_FATAL_FAILURE(Settle());
        const std::array<int, 4> counts = EdgePixels();
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (c.shown)
                EXPECT_GT(counts[i], 300) << "frame " << c.frame << ", pane " << kPanes[i];
            else
                EXPECT_EQ(counts[i], 0) << "frame " << c.frame << ", pane " << kPanes[i];
        }
    }
}

} // namespace
