// What the Detail editor's panes hold while the transform tool's drag is
// under way, in the real main window offscreen: the overlay plane holds the
// tool's overlay at its present position and nothing else, so no earlier
// position of the moved points or objects stays drawn.
#include "editors/common/drawing_schemes.h"
#include "editors/common/transform_tool.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "tests/support/dialog_play.h"
#include "tests/support/program_window.h"
#include "tests/support/prompt_script.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// What a pane's drawing holds besides its window: the pixels and the
// rectangles that record where overlay, highlight and changes were drawn.
struct CanvasState {
    std::vector<uint8_t> pixels;
    Rect overlay, highlight, change;
};

CanvasState save_canvas(const CPaneCanvas& c)
{
    const CDisplayBuffer& b = c.buffer;
    return {std::vector<uint8_t>(b.pixels, b.pixels + b.Stride() * b.Height()), c.overlayRect,
            c.highlightRect, c.changeRect};
}

void restore_canvas(CPaneCanvas& c, const CanvasState& s)
{
    std::copy(s.pixels.begin(), s.pixels.end(), c.buffer.pixels);
    c.overlayRect = s.overlay;
    c.highlightRect = s.highlight;
    c.changeRect = s.change;
}

class DetailDragOverlay : public ProgramWindowTest {
public:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_FALSE(HasFailure());
        detail = dynamic_cast<CDetailEditor*>(Editor());
        ASSERT_NE(detail, nullptr);
        ASSERT_EQ(detail->perspMode, PERSP_EDIT); // wires in all four panes
        prompts.answer("0");                      // Sphere
        in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* d) { press(d, QDialogButtonBox::Ok); });
        ASSERT_NO_FATAL_FAILURE(Menu({"Object", "New"}, ID_NEW_PRIMITIVE));
        ASSERT_FALSE(list_is_empty(&detail->objectList));
        sphere = node_object(detail->objectList.head);
        if (detail->picked_count == 0)
            ASSERT_NO_FATAL_FAILURE(Click(PANE_FRONT, PanePixel(PANE_FRONT, sphere->frame.origin)));
        ASSERT_EQ(detail->picked_count, 1);
    }

    // The overlay plane of every pane as it stands against the tool's overlay
    // drawn once, at the tool's present position, into an empty overlay
    // plane. The drawing is put back afterwards, so the drag goes on from
    // what it had drawn.
    void ExpectOverlayOnce(const std::string& when)
    {
        CTransformTool* tool = detail->transformTool;
        ASSERT_NE(tool, nullptr);
        std::array<CanvasState, 4> saved;
        for (std::size_t i = 0; i < kQuadPanes.size(); ++i) {
            CPaneCanvas& c = Pane(kQuadPanes[i])->canvas();
            saved[i] = save_canvas(c);
            for (uint8_t* p = c.buffer.pixels; p < c.buffer.pixels + saved[i].pixels.size(); ++p)
                *p &= uint8_t(~PLANE_OVERLAY);
        }
        tool->DrawOverlay();
        long overlaid = 0;
        for (std::size_t i = 0; i < kQuadPanes.size(); ++i) {
            CPaneCanvas& c = Pane(kQuadPanes[i])->canvas();
            long differing = 0;
            for (std::size_t p = 0; p < saved[i].pixels.size(); ++p) {
                const bool drawn = c.buffer.pixels[p] & PLANE_OVERLAY;
                overlaid += drawn;
                differing += drawn != bool(saved[i].pixels[p] & PLANE_OVERLAY);
            }
            restore_canvas(c, saved[i]);
            EXPECT_EQ(differing, 0) << "the " << quad_pane_name(i) << " pane " << when;
        }
        EXPECT_GT(overlaid, 0) << when;
    }

    CDetailEditor* detail = nullptr;
    Object* sphere = nullptr;
    PromptScript prompts;
};

// One kind of target: the pick mode and what is picked in it.
struct OverlayCase {
    const char* name;
    std::function<void(DetailDragOverlay&)> pick;
};

void PrintTo(const OverlayCase& c, std::ostream* out)
{
    *out << c.name;
}

using D = DetailDragOverlay;

const std::vector<OverlayCase> kCases = {
    {"points",
     [](D& t) {
         t.Menu({"Mode", "Pick"}, ID_PICK_POINTS);
         t.Menu({"Pick"}, ID_HIGHLIGHT_FIRST);
         t.Menu({"Pick"}, ID_PICK_HIGHLIGHTED);
         ASSERT_EQ(t.detail->picks.points.count, 1);
     }},
    {"objects",
     [](D& t) {
         t.Menu({"Mode", "Pick"}, ID_PICK_OBJECT);
     }},
};

class DetailDragOverlayCases : public DetailDragOverlay,
                               public ::testing::WithParamInterface<OverlayCase> {};

// The Move tool, a drag in the front pane in several steps: before the
// release, every pane shows the scene and the overlay where the tool is.
TEST_P(DetailDragOverlayCases, MidDragPanesShowTheOverlayAtItsPresentPlaceOnly)
{
    ASSERT_NO_FATAL_FAILURE(GetParam().pick(*this));
    ASSERT_NO_FATAL_FAILURE(Key(PANE_FRONT, Qt::Key_M));
    ASSERT_NE(detail->transformTool, nullptr);
    const QPoint from = PanePixel(PANE_FRONT, sphere->frame.origin);
    std::vector<QPoint> path;
    for (int i = 0; i <= 4; ++i)
        path.push_back(from + QPoint(12 * i, -6 * i));
    bool looked = false;
    ASSERT_NO_FATAL_FAILURE(Drag(PANE_FRONT, path, Qt::NoModifier, [&] {
        looked = true;
        ExpectOverlayOnce(std::string("while the ") + GetParam().name + " move");
    }));
    EXPECT_TRUE(looked);
    ASSERT_NO_FATAL_FAILURE(Key(PANE_FRONT, Qt::Key_Return));
    ASSERT_EQ(detail->transformTool, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectAsRedrawn(std::string("the ") + GetParam().name + " move"));
}

INSTANTIATE_TEST_SUITE_P(Targets, DetailDragOverlayCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OverlayCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
