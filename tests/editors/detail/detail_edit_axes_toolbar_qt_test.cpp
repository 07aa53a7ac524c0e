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

#include <functional>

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

    const ToolOnToolbar running{true, true, true};
    const ToolOnToolbar ended{false, false, false};
    struct End {
        const char* name;
        std::function<void()> endTool;
    };
    const End ends[] = {
        {"Cancel on the toolbar",
         [this] { end_tool_by_toolbar(frame, editor, ID_INTERACTIVE_CANCEL); }},
        {"Finish on the toolbar",
         [this] { end_tool_by_toolbar(frame, editor, ID_INTERACTIVE_FINISH); }},
        {"Esc", [this] { QTest::keyClick(front, Qt::Key_Escape); }},
        {"Enter", [this] { QTest::keyClick(front, Qt::Key_Return); }},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.name);
        EditAxesPlay play;
        play.editor = editor;
        play.context = front;
        ToolOnToolbar whileRunning, whenBack;
        play.useTool = [&] {
            drag_tool_in_front(editor, front, FrontPixel(Vector{0, 0, 0}),
                               FrontPixel(Vector{30, 0, 0}));
            // The tool's own loop brings the toolbar up to date at idle.
            EXPECT_TRUE(QTest::qWaitFor([&] { return tool_on_toolbar(frame) == running; }, 5000));
            whileRunning = tool_on_toolbar(frame);
            end.endTool();
            EXPECT_EQ(editor->transformTool, nullptr);
        };
        play.whenBack = [&](CAttribSheet*) { whenBack = tool_on_toolbar(frame); };
        play_edit_axes(play);
        ASSERT_NO_FATAL_FAILURE(Menu({"&Functions"}, ID_ATTRIBUTES));
        EXPECT_TRUE(play.toolRan);
        EXPECT_EQ(play.sheets, 2);
        EXPECT_EQ(whileRunning, running);
        EXPECT_EQ(whenBack, ended) << "the sheet came back with the toolbar of a running tool";
    }
}

} // namespace
