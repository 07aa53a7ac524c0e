// Edit Axes of a texture entry in the real main window offscreen: while the
// transform tool runs on the entry's axes the Interactive toolbar shows it
// (Finish and Cancel enabled, Move checked), and when the tool ends, by a
// button of that toolbar or by a key, the toolbar shows that it has ended as
// soon as the attribute sheet comes back, not only once the sheet is closed.
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "platform/ui/command_ids.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/attrib_maps_play.h"
#include "tests/support/edit_axes_play.h"
#include "tests/support/prompt_script.h"
#include "tests/support/tool_drag.h"

namespace {

class DetailEditAxesToolbar : public DetailWindowTest {
protected:
    PromptScript prompts;
};

TEST_F(DetailEditAxesToolbar, TheToolbarShowsTheToolEndedWhenTheSheetComesBack)
{
    // Object/New/Primitive, Sphere, OK; it is picked, and gets a texture.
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

    ASSERT_NO_FATAL_FAILURE(expect_toolbar_follows_edit_axes(
        frame, editor, front,
        [this] {
            drag_tool_in_front(editor, front, FrontPixel(Vector{0, 0, 0}),
                               FrontPixel(Vector{30, 0, 0}));
        },
        [this] { Menu({"&Functions"}, ID_ATTRIBUTES); }));
}

} // namespace
