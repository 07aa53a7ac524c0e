// What the Detail editor's panes show after a drag, in the real main window
// offscreen: after the Move tool on a sphere, during and after a drag of one
// of its points, and back in Groups mode afterwards, every pane shows what
// View/Redraw would show, in the colours objects have outside the element
// modes.
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/key_input.h"
#include "tests/editors/common/drawing_test_support.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/drag_move.h"
#include "tests/support/prompt_script.h"

#include <QImage>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::array<int, 4> kPanes = {PANE_PERSPECTIVE, PANE_FRONT, PANE_RIGHT, PANE_TOP};
// Any drawing but the grid.
constexpr uint8_t kDrawn = uint8_t(~PLANE_GRID);

using Pictures = std::array<std::vector<uint8_t>, 4>;

class DetailDragRedraw : public DetailWindowTest {
protected:
    void SetUp() override
    {
        DetailWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        // The perspective pane shows wires, so that all four panes are
        // drawn by the same rules.
        ASSERT_EQ(editor->perspMode, PERSP_EDIT);
        prompts.answer("0"); // Sphere
        in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* dialog) { press_ok(dialog); });
        ASSERT_NO_FATAL_FAILURE(Menu({"&Object", "&New"}, ID_NEW_PRIMITIVE));
        sphere = FirstObject();
        ASSERT_NE(sphere, nullptr);
        ASSERT_GT(sphere->edge_count, 50);
        ASSERT_NO_FATAL_FAILURE(Run(ID_VIEW_REDRAW));
        if (editor->picked_count == 0) {
            ASSERT_NO_FATAL_FAILURE(ClickAt(sphere->frame.origin));
        }
        ASSERT_EQ(editor->picked_count, 1);
    }
    CQuadView* Pane(int kind) { return frame->QuadPane(kind); }
    Pictures Shown()
    {
        Pictures all;
        for (std::size_t i = 0; i < kPanes.size(); ++i) {
            const CDisplayBuffer& b = Pane(kPanes[i])->canvas().buffer;
            all[i].assign(b.pixels, b.pixels + b.Stride() * b.Height());
        }
        return all;
    }
    // The panes as they stand must be what View/Redraw gives.
    void ExpectAsRedrawn(const std::string& after)
    {
        const Pictures shown = Shown();
        ASSERT_NO_FATAL_FAILURE(Run(ID_VIEW_REDRAW));
        const Pictures redrawn = Shown();
        for (std::size_t i = 0; i < kPanes.size(); ++i) {
            ASSERT_EQ(shown[i].size(), redrawn[i].size());
            int differing = 0;
            for (std::size_t p = 0; p < shown[i].size(); ++p)
                differing += shown[i][p] != redrawn[i][p];
            EXPECT_EQ(differing, 0) << "pane " << kPanes[i] << " after " << after;
        }
    }
    // Whether any of the bits are drawn within a pixel of a spot.
    bool DrawnNear(int kind, QPoint at, uint8_t bits)
    {
        const CDisplayBuffer& b = Pane(kind)->canvas().buffer;
        for (int y = at.y() - 1; y <= at.y() + 1; ++y)
            for (int x = at.x() - 1; x <= at.x() + 1; ++x)
                if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height() &&
                    (b.pixels[y * b.Stride() + x] & bits))
                    return true;
        return false;
    }
    // The sphere's point farthest along +x: a point of its equator, the
    // right end of its outline in the front pane.
    int EquatorPoint() const
    {
        int best = 0;
        for (int i = 1; i < sphere->point_count; ++i)
            if (sphere->points[i].x > sphere->points[best].x)
                best = i;
        return best;
    }
    // What each pane shows on screen, through its colour table.
    std::array<QImage, 4> ShownImages()
    {
        std::array<QImage, 4> images;
        for (std::size_t i = 0; i < kPanes.size(); ++i)
            images[i] = Pane(kPanes[i])->grab().toImage();
        return images;
    }
    // A press at `from` with the modifiers, moves to `to` in steps, a look
    // at the panes while the button is still down, and the release.
    void DragInFront(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers,
                     const std::function<void()>& whileDragging)
    {
        QTimer::singleShot(0, front, [=, this] {
            drag_move(front, from + (to - from) / 2);
            drag_move(front, to);
            whileDragging();
            QTest::mouseRelease(front, Qt::LeftButton, modifiers, to);
        });
        QTest::mousePress(front, Qt::LeftButton, modifiers, from);
        ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    }

    PromptScript prompts;
    Object* sphere = nullptr;
};

// The Move tool, a drag in the top pane and Finish: no copy stays where the
// sphere was.
TEST_F(DetailDragRedraw, TheMoveToolLeavesNoCopyBehind)
{
    ASSERT_NO_FATAL_FAILURE(Run(ID_INTERACTIVE_MOVE));
    ASSERT_NE(editor->transformTool, nullptr);
    CQuadView* top = Pane(PANE_TOP);
    const QPoint from(top->width() / 2, top->height() / 2);
    const QPoint to = from + QPoint(60, 30);
    QTimer::singleShot(0, top, [top, from, to] {
        drag_move(top, from + QPoint(20, 10));
        drag_move(top, to);
        QTest::mouseRelease(top, Qt::LeftButton, {}, to);
    });
    QTest::mousePress(top, Qt::LeftButton, {}, from);
    ASSERT_NO_FATAL_FAILURE(Run(ID_INTERACTIVE_FINISH));
    ASSERT_EQ(editor->transformTool, nullptr);
    ASSERT_GT(sphere->frame.origin.x, 10.0f);
    ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn("the Move tool"));
}

// Drag Points on an equator point in the front pane, plain and with Ctrl:
// the panes follow the point while the button is down and show the result
// after the release; back in Groups mode the sphere has its usual colours.
TEST_F(DetailDragRedraw, DraggedPointsAreDrawnDuringAndAfterTheDrag)
{
    ASSERT_NO_FATAL_FAILURE(Menu({"&Mode", "&Pick"}, ID_PICK_POINTS));
    ASSERT_NO_FATAL_FAILURE(Menu({"&Mode"}, ID_DRAG_POINTS));
    ASSERT_EQ(editor->current_object, sphere);
    ASSERT_NO_FATAL_FAILURE(WakeAndSettle());

    const int p = EquatorPoint();
    for (bool ctrl : {false, true}) {
        const std::string drag = ctrl ? "the Ctrl drag" : "the drag";
        const Vector start = sphere->points[p];
        const QPoint at = FrontPixel(start);
        QPoint from = at;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (ctrl) {
            // Shift picks the point without moving it; Ctrl and a press
            // away from the sphere then drag the picked points.
            ASSERT_NO_FATAL_FAILURE(DragInFront(at, at, Qt::ShiftModifier, [] {}));
            ASSERT_EQ(editor->picks.points.count, 1);
            from = at + QPoint(0, 60);
            modifiers = Qt::ControlModifier;
        }
        const QPoint to = from + QPoint(50, 0);
        // Where the point lands, and a spot outside the sphere that only
        // the edges to the moved point cross.
        const QPoint landing = at + (to - from);
        const QPoint between = at + (to - from) / 2;
        ASSERT_FALSE(DrawnNear(PANE_FRONT, between, kDrawn)) << "before " << drag;
        const Pictures before = Shown();
        bool looked = false;
        ASSERT_NO_FATAL_FAILURE(DragInFront(from, to, modifiers, [&] {
            looked = true;
            EXPECT_TRUE(Shown() != before) << "the panes follow " << drag;
            EXPECT_TRUE(DrawnNear(PANE_FRONT, landing, kDrawn)) << "the point follows " << drag;
            EXPECT_TRUE(DrawnNear(PANE_FRONT, between, kDrawn)) << "its edges follow " << drag;
        }));
        EXPECT_TRUE(looked);
        ASSERT_GT(sphere->points[p].x, start.x + 5.0f) << drag;
        EXPECT_TRUE(DrawnNear(PANE_FRONT, landing, kDrawn)) << "after " << drag;
        EXPECT_TRUE(DrawnNear(PANE_FRONT, between, kDrawn)) << "after " << drag;
        ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(drag));
    }

    ASSERT_NO_FATAL_FAILURE(Menu({"&Mode", "&Pick"}, ID_PICK_GROUPS));
    ASSERT_NO_FATAL_FAILURE(WakeAndSettle());
    ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn("Groups mode"));
    // The panes show the objects' colours of the object modes: what they
    // show is what they show once those colours are applied afresh.
    const std::array<QImage, 4> shown = ShownImages();
    editor->SetDrawScheme(DETAIL_SCHEME_OBJECTS);
    const std::array<QImage, 4> objectColours = ShownImages();
    for (std::size_t i = 0; i < kPanes.size(); ++i)
        EXPECT_TRUE(shown[i] == objectColours[i]) << "pane " << kPanes[i];
}

} // namespace
