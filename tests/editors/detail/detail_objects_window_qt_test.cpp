// The Detail editor's object commands in the real main window, offscreen:
// a torus made through New/Primitive is saved, deleted and loaded back the
// same; Delete in Points removes a point with its edges and faces; a save
// over a read-only file is refused and keeps it.
#include "app/shell/main_frame.h"
#include "core/model/object_names.h"
#include "display/pane_projection.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/geometry/mesh/mesh_checks.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/prompt_script.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

class DetailObjectsWindow : public DetailWindowTest {
protected:
    void Run(unsigned id)
    {
        frame->Commands()->execute(id);
        QTest::qWait(20);
    }
    // The file dialogs answer with path.
    void Answer(const std::string& path)
    {
        editor->fileDialog = [path](FileDialogRequest& request) {
            EXPECT_EQ(request.default_ext, "qob");
            set_chosen_file(request, path);
            return true;
        };
    }
    int Count()
    {
        int n = 0;
        for (Object* o = first_object(&editor->objectList); o;
             o = next_object(o, &editor->objectList))
            n++;
        return n;
    }

    PromptScript prompts;
};

TEST_F(DetailObjectsWindow, ATorusSurvivesSaveDeleteAndLoad)
{
    prompts.answer("3"); // Torus
    in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Torus Properties");
        dialog->accept();
    });
    Run(ID_NEW_PRIMITIVE);
    ASSERT_EQ(Count(), 1);
    Object* torus = node_object(editor->objectList.head);
    EXPECT_STREQ(torus->name, "TORUS");
    ASSERT_EQ(torus->point_count, 288);
    EXPECT_EQ(torus->edge_count, 864);
    EXPECT_EQ(torus->face_count, 576);
    const std::vector<Vector> points(torus->points, torus->points + torus->point_count);

    editor->SetPickMode(PICK_OBJECT);
    PickObject(editor, torus, true);
    const std::string path = dir / "torus.qob";
    Answer(path);
    Run(ID_OBJECT_SAVE);
    Run(ID_EDIT_DELETE);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(editor->picked_count, 0);

    Run(ID_OBJECT_LOAD);
    ASSERT_EQ(Count(), 1);
    Object* loaded = node_object(editor->objectList.head);
    EXPECT_STREQ(loaded->name, "TORUS");
    ASSERT_EQ(loaded->point_count, 288);
    EXPECT_EQ(loaded->edge_count, 864);
    EXPECT_EQ(loaded->face_count, 576);
    for (int i = 0; i < loaded->point_count; i++) {
        // Files keep coordinates as 16.16 fixed point.
        EXPECT_NEAR(loaded->points[i].x, points[i].x, 1e-4) << i;
        EXPECT_NEAR(loaded->points[i].y, points[i].y, 1e-4) << i;
        EXPECT_NEAR(loaded->points[i].z, points[i].z, 1e-4) << i;
    }
    EXPECT_TRUE(references_valid(loaded));
    // Undo takes the loaded torus away again.
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Count(), 0);
}

TEST_F(DetailObjectsWindow, DeleteInPointsTakesTheEdgesAndFacesAlong)
{
    prompts.answer("5"); // Plane
    in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* dialog) { dialog->accept(); });
    Run(ID_NEW_PRIMITIVE);
    ASSERT_EQ(Count(), 1);
    Object* plane = node_object(editor->objectList.head);
    ASSERT_EQ(plane->point_count, 121);
    // The new plane stands at the views' centre.
    const Vector centre = frame->ViewSetup().centre;
    EXPECT_FLOAT_EQ(plane->frame.origin.x, centre.x);
    EXPECT_FLOAT_EQ(plane->points[60].z, centre.z);
    editor->SetPickMode(PICK_OBJECT);
    PickObject(editor, plane, true);
    Run(ID_PICK_POINTS);
    ASSERT_EQ(editor->pick_mode, PICK_POINTS);
    ASSERT_EQ(editor->current_object, plane);
    ASSERT_EQ(pick_point(editor, 12), 1); // an inner point: six edges, six faces
    Run(ID_EDIT_DELETE);
    EXPECT_EQ(plane->point_count, 120);
    EXPECT_EQ(plane->edge_count, 320 - 6);
    EXPECT_EQ(plane->face_count, 200 - 6);
    EXPECT_EQ(editor->picks.points.count, 0);
    EXPECT_TRUE(references_valid(plane));
}

// A file marked read-only (no write permission for anyone, which the saves
// refuse to root as well) is not overwritten: the save tells it cannot
// create the file and leaves it as it was; once writable again it is saved.
TEST_F(DetailObjectsWindow, SavingOverAReadOnlyFileIsRefusedAndKeepsIt)
{
    prompts.answer("5"); // Plane
    in_dialog<CPrimitivePropDlg>([](CPrimitivePropDlg* dialog) { dialog->accept(); });
    Run(ID_NEW_PRIMITIVE);
    ASSERT_EQ(Count(), 1);
    editor->SetPickMode(PICK_OBJECT);
    PickObject(editor, node_object(editor->objectList.head), true);
    const std::string path = dir.write_file("kept.qob", "an older file");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read);
    Answer(path);
    messages.clear();
    Run(ID_OBJECT_SAVE);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Can't create output file - " + path);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an older file");

    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    messages.clear();
    Run(ID_OBJECT_SAVE);
    EXPECT_EQ(messages.count(), 0u);
    Run(ID_EDIT_DELETE);
    Run(ID_OBJECT_LOAD);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(node_object(editor->objectList.head)->point_count, 121);
}

} // namespace
