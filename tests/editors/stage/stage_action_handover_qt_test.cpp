// The Stage editor hands its project to the Action editor in the real main
// window: a bar's end dragged on the timeline comes back into the project
// on OK, and Cancel leaves the project as it was.
#include "editors/stage/action/window/action_wnd.h"
#include "tests/editors/stage/stage_window_fixture.h"
#include "tests/editors/stage_action/action_window_play.h"

namespace {

Bar* globals_bar_of(CStageEditor* editor)
{
    Actor* globals = find_actor(GLOBALS_ACTOR_NAME, &editor->actors);
    return globals && globals->bars[0].head->next ? reinterpret_cast<Bar*>(globals->bars[0].head)
                                                  : nullptr;
}

} // namespace

class StageActionHandOver : public StageWindowTest {};

TEST_F(StageActionHandOver, ABarDraggedInTheActionEditorComesBackOnlyOnOk)
{
    ASSERT_NO_FATAL_FAILURE(NewProject(30));
    Bar* bar = globals_bar_of(editor);
    ASSERT_NE(bar, nullptr);
    bar->end = 10;
    struct Step {
        unsigned close;
        int end;
    } const steps[] = {{IDCANCEL, 10}, {IDOK, 20}};
    for (const Step& step : steps) {
        bool shown = false;
        in_dialog<CActionWnd>([&](CActionWnd* w) {
            shown = true;
            EXPECT_EQ(w->frameCount(), 30);
            drag(w, cell_point(w, 1, 0, 10), cell_point(w, 1, 0, 20));
            w->SendCommand(int(step.close));
        });
        ASSERT_NO_FATAL_FAILURE(Menu({"&Editor"}, ID_ACTION_DIALOG));
        ASSERT_NO_FATAL_FAILURE(Settle());
        EXPECT_TRUE(shown);
        bar = globals_bar_of(editor);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->end, step.end) << step.close;
    }
    EXPECT_TRUE(editor->modified);
}
