// The shaping commands in the real main window on the offscreen platform: a
// disk is extruded into a closed cylinder through Functions/Mold/Extrude
// and its sheet, then twisted through Functions/Deformations/Twist and its
// dialog; the result passes the integrity check. A whole Spin or Sweep of
// the closed cylinder is refused and keeps it. Edge Filter then picks the
// cylinder's edges in Edges mode.
#include "app/shell/main_frame.h"
#include "app/views/quad_view.h"
#include "core/files/object_check.h"
#include "core/files/object_file.h"
#include "editors/common/dialogs/extrude_pages.h"
#include "editors/common/dialogs/object_list_dlg.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/deform_dialogs.h"
#include "editors/detail/dialogs/edge_filter_dlg.h"
#include "editors/detail/dialogs/mold_dialogs.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "tests/editors/common/drawing_test_support.h"
#include "tests/editors/detail/detail_window_fixture.h"
#include "tests/support/drag_move.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace {

constexpr int SECTIONS = 16;

// A disk of SECTIONS triangles round its centre, in the XZ plane.
Object* make_disk()
{
    Object* disk = new_object_geometry(SECTIONS + 1, 2 * SECTIONS, SECTIONS);
    std::strcpy(disk->name, "DISK");
    disk->type = SHAPE_PLAIN;
    disk->points[0] = Vector{0, 0, 0};
    for (int i = 0; i < SECTIONS; ++i) {
        const double a = 2 * std::numbers::pi * i / SECTIONS;
        vset(&disk->points[1 + i], 40 * std::cos(a), 0, 40 * std::sin(a));
        disk->edges[i] = Edge{{0, uint16_t(1 + i)}};
        disk->edges[SECTIONS + i] = Edge{{uint16_t(1 + i), uint16_t(1 + (i + 1) % SECTIONS)}};
        disk->faces[i] = Face{{uint16_t(i), uint16_t(SECTIONS + i), uint16_t((i + 1) % SECTIONS)}};
    }
    disk->size = Vector{40, 40, 40};
    return disk;
}

class DetailShapingWindow : public DetailWindowTest {
protected:
    void SetUp() override
    {
        Object* disk = make_disk();
        ASSERT_EQ(save_object_file(objectPath.c_str(), disk, nullptr, 0), 1);
        free_object(disk, nullptr);
        DetailWindowTest::SetUp();
    }
    Object* Disk() const { return FirstObject(); }

    std::string objectPath = dir / "disk.qob";
};

TEST_F(DetailShapingWindow, ExtrudeADiskIntoACylinderAndTwistIt)
{
    ASSERT_NO_FATAL_FAILURE(LoadAndPick(objectPath, Vector{0, 0, 0}));

    in_dialog<CPropertySheet>([](CPropertySheet* sheet) {
        EXPECT_EQ(sheet->windowTitle(), "Extrusion Controls");
        auto* general = static_cast<CExtrudePage0*>(sheet->GetPage(0));
        type(general->length, "120");
        type(general->sections, "4");
        press_ok(sheet);
    });
    Menu({"&Functions", "&Mold"}, ID_MOLD_EXTRUDE);
    Object* cylinder = Disk();
    ASSERT_NE(cylinder, nullptr);
    // Both caps (the centre and its spokes twice) and four bands.
    ASSERT_EQ(cylinder->point_count, 2 + SECTIONS * 5);
    EXPECT_EQ(cylinder->face_count, 2 * SECTIONS + 4 * 2 * SECTIONS);
    EXPECT_EQ(check_object(cylinder, CHECK_SILENT), 0);
    EXPECT_NEAR(cylinder->points[1 + 4 * SECTIONS].y, 120, 1e-3);

    in_dialog<CDeformDlg>([](CDeformDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Twist Controls");
        d->lengthAxis[1]->click(); // along the extrusion
        d->limits[1]->click();
        type(d->end, "120");
        press_ok(d);
    });
    Menu({"&Functions", "&Deformations"}, ID_DEFORM_TWIST);
    EXPECT_EQ(check_object(cylinder, CHECK_SILENT), 0);
    // The bottom ring turned by -45°, the top one by +45°, about local Y.
    const Vector& bottom = cylinder->points[1];
    const Vector& top = cylinder->points[1 + 4 * SECTIONS];
    EXPECT_NEAR(std::atan2(double(bottom.x), double(bottom.z)), std::numbers::pi / 4, 1e-4);
    EXPECT_NEAR(std::atan2(double(top.x), double(top.z)), 3 * std::numbers::pi / 4, 1e-4);
    EXPECT_EQ(messages.count(), 0u);

    // Undo brings back the untwisted cylinder.
    Menu({"&Editor"}, ID_EDIT_UNDO);
    ASSERT_NE(Disk(), nullptr);
    EXPECT_NEAR(Disk()->points[1].x, 40, 1e-3);
    EXPECT_NEAR(Disk()->points[1].z, 0, 1e-3);
}

TEST_F(DetailShapingWindow, SpinOrSweepOfAClosedCylinderIsRefusedAndKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(LoadAndPick(objectPath, Vector{0, 0, 0}));
    in_dialog<CPropertySheet>([](CPropertySheet* sheet) {
        type(static_cast<CExtrudePage0*>(sheet->GetPage(0))->sections, "4");
        press_ok(sheet);
    });
    Menu({"&Functions", "&Mold"}, ID_MOLD_EXTRUDE);
    Object* cylinder = Disk();
    ASSERT_NE(cylinder, nullptr);
    const int points = cylinder->point_count, faces = cylinder->face_count;
    // A closed mesh has no open edge to turn into a surface: a whole turn
    // would keep nothing of it.
    for (unsigned id : {ID_MOLD_SPIN, ID_MOLD_SWEEP}) {
        in_dialog<CSpinDlg>([](CSpinDlg* d) { press_ok(d); }); // 360 degrees, 12 sections
        Menu({"&Functions", "&Mold"}, id);
        ASSERT_EQ(Disk(), cylinder) << id;
        EXPECT_EQ(cylinder->point_count, points) << id;
        EXPECT_EQ(cylinder->face_count, faces) << id;
        EXPECT_EQ(messages.last_text(),
                  "Nothing to extrude: the object has no open or loose edges");
    }
    EXPECT_EQ(messages.count(), 2u);
}

TEST_F(DetailShapingWindow, TwistWithTheTransformTool)
{
    ASSERT_NO_FATAL_FAILURE(LoadAndPick(objectPath, Vector{0, 0, 0}));
    ASSERT_EQ(editor->StartTransformTool('T', 0), 1);
    ASSERT_NE(editor->transformTool, nullptr);
    // 150 pixels twist by 90° over the disk's Z size of 40: a point at
    // z = 28.28 turns by -45° + 90° × 28.28 / 40 about the Z axis.
    QTimer::singleShot(0, front, [this] {
        drag_move(front, QPoint(250, 100));
        QTest::mouseRelease(front, Qt::LeftButton, {}, QPoint(250, 100));
    });
    editor->OnLButtonDown(front, 1, 0, 100, 100);
    Object* disk = Disk();
    EXPECT_EQ(disk->points[3].y, 0.0f); // a preview until Finish
    EXPECT_EQ(editor->OnKeyDown(13, 1, 0), 1);
    EXPECT_EQ(editor->transformTool, nullptr);
    const Vector& p = disk->points[1 + SECTIONS / 8];
    const double angle = (-45.0 + 90.0 * 28.284271 / 40.0) * std::numbers::pi / 180.0;
    EXPECT_NEAR(p.x, 28.284271 * std::cos(angle), 1e-3);
    EXPECT_NEAR(p.y, 28.284271 * std::sin(angle), 1e-3);
    EXPECT_EQ(check_object(disk, CHECK_SILENT), 0);
}

// A deform tool of one section each way whose far corner was pulled out:
// the disk's centre lies in its box and follows an eighth of the pull.
TEST_F(DetailShapingWindow, DeformToolChosenFromTheObjectList)
{
    ASSERT_EQ(editor->LoadObjectFile(objectPath), 1);
    Object* tool = new_object_geometry(8, 0, 0);
    std::strcpy(tool->name, "DTOOL_1_1_1");
    tool->frame.origin = Vector{-50, -50, -50};
    tool->size = Vector{100, 100, 100};
    for (int i = 0; i < 8; ++i)
        tool->points[i] = Vector{i & 1 ? 50.f : -50.f, i & 2 ? 50.f : -50.f, i & 4 ? 50.f : -50.f};
    tool->points[7].x += 80;
    update_object_cache(tool, nullptr);
    list_add_tail(&editor->objectList, &tool->node);
    QTest::qWait(50);
    ClickAt(Vector{0, 0, 0});
    ASSERT_EQ(editor->picked_count, 1);
    Object* disk = Disk();

    // Choosing the disk itself is refused with its message.
    in_dialog<CObjectListDlg>([](CObjectListDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Select Deformation Tool");
        d->tree->setCurrentItem(d->tree->topLevelItem(0));
        press_ok(d);
    });
    Menu({"&Functions"}, ID_DEFORM_TOOL);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Not a Deformation Tool");
    EXPECT_EQ(disk->points[0].x, 0.0f);

    in_dialog<CObjectListDlg>([](CObjectListDlg* d) {
        d->tree->setCurrentItem(d->tree->topLevelItem(1));
        press_ok(d);
    });
    Menu({"&Functions"}, ID_DEFORM_TOOL);
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_NEAR(disk->points[0].x, 10, 1e-3);
    EXPECT_EQ(tool->points[7].x, 130.0f);
}

TEST_F(DetailShapingWindow, EdgeFilterPicksTheEdgesBetweenTwoFaces)
{
    ASSERT_NO_FATAL_FAILURE(LoadAndPick(objectPath, Vector{0, 0, 0}));
    Menu({"&Mode", "&Pick"}, ID_PICK_EDGES);
    ASSERT_EQ(editor->pick_mode, PICK_EDGES);
    in_dialog<CEdgeFilterDlg>([](CEdgeFilterDlg* d) { press_ok(d); });
    Menu({"&Pick"}, ID_EDGE_FILTER);
    // The defaults take the edges used by two faces or more: the spokes.
    EXPECT_EQ(editor->picks.edges.count, SECTIONS);
    for (int i = 0; i < editor->picks.edges.count; ++i)
        EXPECT_LT(editor->picks.edges.items[i], SECTIONS);
}

} // namespace
