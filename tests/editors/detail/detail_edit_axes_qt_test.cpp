// Edit Axes of a texture entry in the real main window offscreen: the
// attribute sheet goes while the transform tool runs on the entry's axes,
// and the Interactive toolbar offers Cancel and Finish as it does during
// any Move. A click on either button ends the tool as Esc and Enter do, and
// the sheet comes back.
#include "core/model/object.h"
#include "display/pane_projection.h"
#include "editors/common/transform_tool.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "platform/ui/command_ids.h"
#include "render/ui/attrib_maps.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/attrib_maps_play.h"
#include "tests/support/edit_axes_play.h"
#include "tests/support/prompt_script.h"
#include "tests/support/tool_drag.h"

namespace {

class DetailEditAxes : public DetailWindowTest {
protected:
    // Object/New/Primitive, Sphere, OK; it is picked and gets a texture
    // entry.
    void PickedSphereWithTexture()
    {
        prompts.answer("0"); // Sphere
        in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* dialog) { press_ok(dialog); });
        ASSERT_NO_FATAL_FAILURE(Menu({"&Object", "&New"}, ID_NEW_PRIMITIVE));
        Object* sphere = FirstObject();
        ASSERT_NE(sphere, nullptr);
        ASSERT_NO_FATAL_FAILURE(Settle());
        if (editor->picked_count == 0)
            ClickAt(sphere->frame.origin);
        ASSERT_EQ(editor->picked_count, 1);
        play_add_texture(frame, "testmod_position.qtx");
        ASSERT_NO_FATAL_FAILURE(Menu({"&Functions"}, ID_ATTRIBUTES));
    }

    PromptScript prompts;
};

TEST_F(DetailEditAxes, CancelAndFinishOnTheToolbarEndTheTool)
{
    ASSERT_NO_FATAL_FAILURE(PickedSphereWithTexture());
    Object* sphere = FirstObject();
    ASSERT_NE(map_at(&sphere->maps, 0), nullptr);
    const float startX = map_at(&sphere->maps, 0)->axes.frame.origin.x;

    struct Round {
        unsigned button;
        float moved; // along X by the drag of 40 units, once applied
    };
    for (const Round round :
         {Round{ID_INTERACTIVE_CANCEL, 0.0f}, Round{ID_INTERACTIVE_FINISH, 40.0f}}) {
        SCOPED_TRACE(round.button);
        EditAxesPlay play;
        play.editor = editor;
        play.context = front;
        // The user's part while the tool runs: a drag, then a click on the
        // toolbar button.
        play.useTool = [&] {
            drag_tool_in_front(editor, front, FrontPixel(Vector{0, 0, 0}),
                               FrontPixel(Vector{40, 0, 0}));
            end_tool_by_toolbar(frame, editor, round.button);
        };
        play_edit_axes(play);
        ASSERT_NO_FATAL_FAILURE(Menu({"&Functions"}, ID_ATTRIBUTES));
        EXPECT_TRUE(play.toolRan);
        EXPECT_EQ(play.sheets, 2);
        EXPECT_EQ(editor->transformTool, nullptr);
        ASSERT_NE(map_at(&sphere->maps, 0), nullptr);
        EXPECT_NEAR(map_at(&sphere->maps, 0)->axes.frame.origin.x, startX + round.moved, 2.0);
        // The sphere alone is picked again.
        EXPECT_EQ(editor->picked_count, 1);
        EXPECT_EQ(pick_node_object(editor->picked_objects.head), sphere);
    }
}

// While the tool runs the Interactive toolbar shows it running, and it
// shows the tool ended as soon as the sheet comes back, not only once the
// sheet is closed.
TEST_F(DetailEditAxes, TheToolbarShowsTheToolEndedWhenTheSheetComesBack)
{
    ASSERT_NO_FATAL_FAILURE(PickedSphereWithTexture());
    ASSERT_NO_FATAL_FAILURE(expect_toolbar_follows_edit_axes(
        frame, editor, front,
        [this] {
            drag_tool_in_front(editor, front, FrontPixel(Vector{0, 0, 0}),
                               FrontPixel(Vector{30, 0, 0}));
        },
        [this] { Menu({"&Functions"}, ID_ATTRIBUTES); }));
}

} // namespace
