// Point drags of the Detail editor in the real main window: a drag in mode
// Drag Points starts from a newly picked point once the undo copy is taken,
// so Undo puts the points back; Ctrl and a press anywhere drag the points
// already picked, with magnetism.
#include "platform/ui/command_ids.h"
#include "platform/ui/key_input.h"
#include "tests/editors/detail/detail_grid_window_fixture.h"
#include "tests/support/drag_move.h"

#include <cmath>
#include <vector>

namespace {

class DetailPointDrag : public DetailGridWindowTest {
protected:
    void SetUp() override
    {
        DetailGridWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        editor->SetPickMode(PICK_DRAG_POINTS);
    }
    // A press at from with the modifier flags, moves to each pixel, release.
    void Drag(QPoint from, const std::vector<QPoint>& moves, int flags)
    {
        QTimer::singleShot(0, front, [this, moves] {
            for (QPoint at : moves)
                drag_move(front, at);
            QTest::mouseRelease(front, Qt::LeftButton, {}, moves.back());
        });
        editor->OnLButtonDown(front, 1, flags, from.x(), from.y());
    }
    double WorldDx(QPoint from, QPoint to)
    {
        Vector a, b;
        editor->PaneWorldPoint(front, from.x(), from.y(), &a);
        editor->PaneWorldPoint(front, to.x(), to.y(), &b);
        return b.x - a.x;
    }
};

TEST_F(DetailPointDrag, UndoPutsADraggedPointBack)
{
    Object* grid = Grid();
    const std::vector<Vector> before(grid->points, grid->points + 9);
    const QPoint from = FrontPixel(grid->points[4]);
    const QPoint to = from + QPoint(40, 0);
    const double dx = WorldDx(from, to);
    ASSERT_GT(dx, 4.0);
    Drag(from, {from + QPoint(10, 0), to}, 0);
    grid = Grid();
    ASSERT_NEAR(grid->points[4].x, before[4].x + dx, 1e-3) << "the drag moved the point";

    Menu({"&Editor"}, ID_EDIT_UNDO);
    grid = Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->point_count, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(grid->points[i].x, before[i].x) << "point " << i;
    // Undo again redoes the drag.
    Menu({"&Editor"}, ID_EDIT_UNDO);
    ASSERT_NE(Grid(), nullptr);
    EXPECT_NEAR(Grid()->points[4].x, before[4].x + dx, 1e-3);
}

// A Shift click picks a further point without a drag; Ctrl and a press
// away from the points then drag every picked point, and magnetism pulls
// the unpicked neighbours along.
TEST_F(DetailPointDrag, CtrlDragsThePickedPointsWithMagnetism)
{
    Object* grid = Grid();
    editor->magnet.radius = 10;
    editor->magnet.percentAtRadius = 50;
    Menu({"&Mode", "Mag&netism"}, ID_MAGNETISM_ON_OFF);
    ASSERT_EQ(editor->magnetismOn, 1);
    const std::vector<Vector> before(grid->points, grid->points + 9);

    const QPoint corner = FrontPixel(grid->points[0]);
    Drag(corner, {corner + QPoint(30, 0)}, MK_SHIFT);
    EXPECT_EQ(grid->points[0].x, before[0].x) << "Shift picks without a drag";
    ASSERT_EQ(editor->picks.points.count, 1);

    const QPoint from = FrontPixel(Vector{before[4].x, before[4].y, before[4].z}) + QPoint(0, 25);
    const QPoint to = from + QPoint(40, 0);
    const double dx = WorldDx(from, to);
    Drag(from, {from + QPoint(10, 0), to}, MK_CONTROL);
    EXPECT_NEAR(grid->points[0].x, before[0].x + dx, 1e-3) << "the picked point moves fully";
    // The two neighbours of the corner lie at the radius and follow by half.
    for (int i : {1, 3})
        EXPECT_EQ(grid->points[i].x, before[i].x + std::trunc(0.5 * dx)) << i;
    EXPECT_EQ(grid->points[8].x, before[8].x) << "beyond the radius";
}

} // namespace
