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

    ASSERT_NO_FATAL_FAILURE(expect_toolbar_follows_edit_axes(
        frame, editor, front,
        [this] {
            DragTool(FrontPixel(Vector{0, 0, 0}), FrontPixel(Vector{30, 0, 0}));
        },
        [this] { Menu({"&Object"}, ID_ATTRIBUTES); }));
}

} // namespace
