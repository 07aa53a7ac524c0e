// Convert Image, the Smoothing Tool and Strip Obj. in the real main window on
// the offscreen platform: a white disk on black, written as a PNG through
// the pictures layer, becomes a flat filled object of the disk's area; the
// Smoothing Tool keeps its rim and its plane; Strip Obj. resets its colours.
// The dialogs' own rules are checked on their own.
#include "app/shell/main_frame.h"
#include "app/viewer/picture_io.h"
#include "core/model/object.h"
#include "display/offscreen_bitmap.h"
#include "editors/common/dialogs/object_list_dlg.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/dialogs/face_attr_dlg.h"
#include "editors/detail/dialogs/image_to_object_dlg.h"
#include "editors/detail/dialogs/smoothing_dlg.h"
#include "editors/detail/dialogs/strip_data_dlg.h"
#include "platform/imaging/picture_library.h"
#include "platform/ui/command_center.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/color_button.h"
#include "platform/ui/controls/color_model.h"
#include "tests/editors/detail/detail_window_fixture.h"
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
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr int SIZE = 128;
constexpr double RADIUS = 45;

// A 256-colour picture: palette index 0 black, 1 white; a white disk in the
// middle.
bool write_disk_png(const std::string& path)
{
    COffscreenBitmap b;
    if (!b.Create(SIZE, SIZE, 8))
        return false;
    RgbQuad table[256] = {};
    table[1].red = table[1].green = table[1].blue = 255;
    b.SetColors(0, 256, table);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const double dx = x + 0.5 - SIZE / 2.0, dy = y + 0.5 - SIZE / 2.0;
            b.Row(y)[x] = dx * dx + dy * dy <= RADIUS * RADIUS ? 1 : 0;
        }
    return save_picture(&b, path.c_str(), nullptr, PICTURE_FORMAT_PNG, 8, 2) == 1;
}

double face_area(const Object* o)
{
    double area = 0;
    for (int f = 0; f < o->face_count; ++f) {
        Vector p[3];
        int n = 0;
        // The three distinct points of the face's edges.
        for (uint16_t e : o->faces[f].e)
            for (uint16_t q : o->edges[e].p) {
                bool seen = false;
                for (int i = 0; i < n; ++i)
                    seen |= p[i].x == o->points[q].x && p[i].z == o->points[q].z;
                if (!seen && n < 3)
                    p[n++] = o->points[q];
            }
        area += std::fabs(double(p[1].x - p[0].x) * (p[2].z - p[0].z) -
                          double(p[2].x - p[0].x) * (p[1].z - p[0].z)) /
                2;
    }
    return area;
}

class DetailEffectsWindow : public DetailWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(write_disk_png(picturePath));
        DetailWindowTest::SetUp();
    }
    void ConvertImage(const std::string& path, bool faces)
    {
        in_dialog<CImageToObjectDlg>([path, faces](CImageToObjectDlg* d) {
            EXPECT_EQ(d->windowTitle(), "Image To Object");
            EXPECT_FALSE(d->viewButton->isEnabled());
            type(d->fileEdit, QString::fromStdString(path));
            EXPECT_TRUE(d->viewButton->isEnabled());
            d->facesBox->setChecked(faces);
            press_ok(d);
        });
        Menu({"&Object"}, ID_CONVERT_IMAGE);
    }
    Object* First() const { return FirstObject(); }

    std::string picturePath = dir / "disk.png";
};

TEST_F(DetailEffectsWindow, ConvertImageSmoothAndStripADisk)
{
    ConvertImage(picturePath, true);
    Object* disk = First();
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(editor->picked_count, 0);
    const double want = std::numbers::pi * RADIUS * RADIUS;
    EXPECT_NEAR(face_area(disk), want, 0.02 * want);
    for (int p = 0; p < disk->point_count; ++p)
        ASSERT_EQ(disk->points[p].y, 0.0f) << p;

    // Find centres the views on the object chosen in the Object List.
    in_dialog<CObjectListDlg>([](CObjectListDlg* d) {
        d->tree->setCurrentItem(d->tree->topLevelItem(0));
        press_ok(d);
    });
    Menu({"&Pick"}, ID_PICK_FIND);
    EXPECT_EQ(editor->picks.highlighted, disk);

    // Every point of the filled disk is on its rim, so with the rim locked
    // nothing moves; unlocked, the disk shrinks within its plane.
    std::vector<Vector> before(disk->points, disk->points + disk->point_count);
    Menu({"&Pick"}, ID_PICK_ALL);
    ASSERT_EQ(editor->picked_count, 1);
    auto smooth = [this](bool lock) {
        in_dialog<CSmoothingDlg>([lock](CSmoothingDlg* d) {
            EXPECT_EQ(d->windowTitle(), "Smoothing Parameters");
            EXPECT_EQ(d->iterationsEdit->text(), "5");
            EXPECT_TRUE(d->lockBox->isChecked());
            type(d->iterationsEdit, "3");
            d->lockBox->setChecked(lock);
            press_ok(d);
        });
        Menu({"&Functions"}, ID_SMOOTHING_TOOL);
    };
    smooth(true);
    for (int p = 0; p < disk->point_count; ++p) {
        EXPECT_EQ(disk->points[p].x, before[p].x) << p;
        EXPECT_EQ(disk->points[p].z, before[p].z) << p;
    }
    smooth(false);
    double r0 = 0, r1 = 0;
    for (int p = 0; p < disk->point_count; ++p) {
        EXPECT_EQ(disk->points[p].y, 0.0f);
        r0 += std::hypot(before[p].x, before[p].z);
        r1 += std::hypot(disk->points[p].x, disk->points[p].z);
    }
    EXPECT_LT(r1, r0 * 0.95);

    // Strip Attributes makes every face white again.
    for (int i = 0; i < 3 * disk->face_count; ++i)
        disk->face_colors[i] = 9;
    in_dialog<CStripDataDlg>([](CStripDataDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Strip Object Data");
        d->findChild<QPushButton*>("select_all")->click();
        for (QCheckBox* box : d->boxes)
            EXPECT_TRUE(box->isChecked());
        d->findChild<QPushButton*>("clear")->click();
        d->boxes[0]->setChecked(true);
        press_ok(d);
    });
    Menu({"&States"}, ID_STRIP_OBJECT);
    for (int i = 0; i < 3 * disk->face_count; ++i)
        ASSERT_EQ(disk->face_colors[i], 255) << i;

    // Face Colors on every face of the disk in Faces mode.
    editor->SetPickMode(PICK_FACES);
    ASSERT_EQ(editor->current_object, disk);
    Menu({"&Pick"}, ID_PICK_ALL);
    ASSERT_EQ(editor->picks.faces.count, disk->face_count);
    in_dialog<CFaceAttrDlg>([](CFaceAttrDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Face Attributes");
        EXPECT_EQ(d->color->GetColor(), make_colorref(255, 255, 255));
        d->color->SetColor(make_colorref(10, 20, 30));
        d->filter->SetColor(make_colorref(1, 2, 3));
        press_ok(d);
    });
    Menu({"&Functions"}, ID_FACE_COLORS);
    for (int f = 0; f < disk->face_count; ++f) {
        ASSERT_EQ(disk->face_colors[3 * f + 2], 30) << f;
        ASSERT_EQ(disk->face_filters[3 * f], 1) << f;
        ASSERT_EQ(disk->face_reflects[3 * f], 0) << f;
    }
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(DetailEffectsWindow, ConvertImageOfAMissingFileSaysSoAndAddsNothing)
{
    ConvertImage(dir / "missing.png", false);
    EXPECT_EQ(First(), nullptr);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Error loading image file.");
}

TEST(ImageToObjectDialog, FrameLimitIsNineThousandNineHundredNinetyNineForPictures)
{
    EXPECT_EQ(image_frame_limit("disk.png"), 9999);
    // An AVI file that cannot be read limits nothing.
    EXPECT_EQ(image_frame_limit("/nonexistent/clip.AVI"), 9999);
}

} // namespace
