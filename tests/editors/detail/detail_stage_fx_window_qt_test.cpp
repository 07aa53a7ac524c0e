// Functions/Apply Stage F/X in the real main window on the offscreen
// platform: the move test effect, chosen in the module file dialog, is run
// on the picked object at the frame set in "Set Frame Number For F/X"; the
// module folder is offered again on the next run.
#include "core/model/object_cache.h"
#include "core/model/pick_modes.h"
#include "editors/common/dialogs/fx_frame_dlg.h"
#include "editors/common/pick_ops.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/num_edit.h"
#include "platform/ui/file_dialog.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/geometry/mesh/grid_object.h"

#include <QLabel>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

std::string move_module()
{
    const char* directory = std::getenv("SOLVANE_MODULE_PATH");
    return std::string(directory ? directory : "modules") + "/testmod_move.qfx";
}

TEST_F(DetailWindowTest, ApplyStageFxMovesThePickedObjectThroughTheMenu)
{
    Object* grid = make_grid_object(false);
    list_add_tail(&editor->objectList, &grid->node);
    ASSERT_EQ(ensure_object_cache(grid, nullptr), 1);
    editor->SetPickMode(PICK_OBJECT);
    PickObject(editor, grid, true);
    const std::vector<Vector> before(grid->points, grid->points + grid->point_count);

    std::vector<std::string> folders;
    editor->fileDialog = [&folders](FileDialogRequest& request) {
        folders.push_back(request.initial_dir);
        set_chosen_file(request, move_module());
        return true;
    };
    int offered = 0;
    QString lowest, highest;
    in_dialog<CFxFrameDlg>([&](CFxFrameDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Set Frame Number For F/X");
        offered = dialog->frameEdit->GetPos();
        lowest = dialog->lowestLabel->text();
        highest = dialog->highestLabel->text();
        type(dialog->frameEdit, "7");
        press_ok(dialog);
    });
    Menu({"&Functions"}, ID_APPLY_STAGE_FX);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(offered, 50);
    EXPECT_EQ(lowest, "1");
    EXPECT_EQ(highest, "100");
    EXPECT_EQ(editor->fxFrame, 7);

    Object* result = FirstObject();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(editor->picked_count, 1);
    EXPECT_EQ(pick_node_object(editor->picked_objects.head), result);
    ASSERT_EQ(result->point_count, int(before.size()));
    // The move effect's defaults: x + 1, y + 0.5, z - 1.
    EXPECT_FLOAT_EQ(result->points[4].x, before[4].x + 1);
    EXPECT_FLOAT_EQ(result->points[4].y, before[4].y + 0.5f);
    EXPECT_FLOAT_EQ(result->points[4].z, before[4].z - 1);

    // The second run starts in the module's folder and at the last frame.
    in_dialog<CFxFrameDlg>([&](CFxFrameDlg* dialog) {
        offered = dialog->frameEdit->GetPos();
        dialog->reject();
    });
    Menu({"&Functions"}, ID_APPLY_STAGE_FX);
    EXPECT_EQ(offered, 7);
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[1], std::filesystem::path(move_module()).parent_path().string());
    EXPECT_EQ(FirstObject(), result);
}

} // namespace
