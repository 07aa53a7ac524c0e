// Edit Axes of a brush in the Stage editor's attribute sheet, in the real
// main window offscreen: while the transform tool runs on the brush's axes
// the Interactive toolbar shows it (Finish and Cancel enabled, Move
// checked), and when the tool ends, by a button of that toolbar or by a
// key, the toolbar shows that it has ended as soon as the sheet comes back,
// not only once the sheet is closed.
#include "core/model/object_attachments.h"
#include "tests/editors/stage/stage_window_fixture.h"
#include "tests/support/attrib_maps_play.h"
#include "tests/support/edit_axes_play.h"

#include <functional>

namespace {

using StageEditAxesToolbar = StageWindowTest;

TEST_F(StageEditAxesToolbar, TheToolbarShowsTheToolEndedWhenTheSheetComesBack)
{
    // A ball with a brush, loaded and picked alone.
    ASSERT_NO_FATAL_FAILURE(NewProject(10));
    Object* source = new_named_object("BALL");
    source->type = SHAPE_SPHERE;
    source->size = Vector{20, 20, 20};
    list_add_tail(&source->maps, &new_wood_brush("wood.png")->node);
    nextFile = dir / "ball.qob";
    ASSERT_EQ(save_object_file(nextFile.c_str(), source, nullptr, 0), 1);
    free_object(source, nullptr);
    ASSERT_NO_FATAL_FAILURE(LoadObject());
    ASSERT_NO_FATAL_FAILURE(Settle());
    ClickAt(Vector{0, 0, 0});
    ASSERT_EQ(editor->picked_count, 1);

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
            DragTool(FrontPixel(Vector{0, 0, 0}), FrontPixel(Vector{30, 0, 0}));
            // The tool's own loop brings the toolbar up to date at idle.
            EXPECT_TRUE(QTest::qWaitFor([&] { return tool_on_toolbar(frame) == running; }, 5000));
            whileRunning = tool_on_toolbar(frame);
            end.endTool();
            EXPECT_EQ(editor->transformTool, nullptr);
        };
        play.whenBack = [&](CAttribSheet*) { whenBack = tool_on_toolbar(frame); };
        play_edit_axes(play);
        ASSERT_NO_FATAL_FAILURE(Menu({"&Object"}, ID_ATTRIBUTES));
        EXPECT_TRUE(play.toolRan);
        EXPECT_EQ(play.sheets, 2);
        EXPECT_EQ(whileRunning, running);
        EXPECT_EQ(whenBack, ended) << "the sheet came back with the toolbar of a running tool";
    }
}

} // namespace
