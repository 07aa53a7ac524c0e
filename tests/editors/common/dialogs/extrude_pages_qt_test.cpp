// The extrusion sheet's pages on the offscreen platform: their defaults, the
// Replicate label, the controls that follow the method, Browse, the range of
// the count, and the values they give back; and the rules behind them.
#include "core/model/object.h"
#include "editors/common/dialogs/extrude_page_rules.h"
#include "editors/common/dialogs/extrude_pages.h"
#include "editors/common/dialogs/object_list_dlg.h"
#include "tests/support/dialog_play.h"
#include "tests/support/message_recorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The page "General" of the sheet that is up.
CExtrudePage0* general_page(CPropertySheet* sheet)
{
    // The cast assumes page 0 of the sheet is always the General page, a CExtrudePage0.
    return static_cast<CExtrudePage0*>(sheet->GetPage(0));
}

} // namespace

TEST(ExtrudePageRules, MethodControlsByTable)
{
    // Each row gives the two inputs as ints and the seven enable flags expected for them. In the
    // path rows only browse changes with hasObjects, so Browse is the only control that depends on
    // there being objects to pick from.
    struct Case {
        int toLength, hasObjects;
        ExtrudeMethodEnables e;
    };
    const Case cases[] = {
        {1, 0, {true, true, false, false, false, false, false}},
        {1, 1, {true, true, false, false, false, false, false}},
        {0, 0, {false, false, true, true, false, true, true}},
        {0, 1, {false, false, true, true, true, true, true}},
    };
    // Every flag of every row is compared on its own, so a failure names the control that differs.
    for (const Case& c : cases) {
        const ExtrudeMethodEnables e = extrude_method_enables(c.toLength, c.hasObjects);
        EXPECT_EQ(e.lengthLabel, c.e.lengthLabel);
        EXPECT_EQ(e.length, c.e.length);
        EXPECT_EQ(e.pathLabel, c.e.pathLabel);
        EXPECT_EQ(e.path, c.e.path);
        // Only this check streams the inputs, so a browse mismatch reports which of the four rows
        // failed.
        EXPECT_EQ(e.browse, c.e.browse) << c.toLength << c.hasObjects;
        EXPECT_EQ(e.alignY, c.e.alignY);
        EXPECT_EQ(e.keepX, c.e.keepX);
    }
    // The caption and the count label are chosen by the sheet's mode: 0 gives the extrusion texts
    // and 1 gives the replicate texts.
    EXPECT_STREQ(extrude_sheet_caption(0), "Extrusion Controls");
    EXPECT_STREQ(extrude_sheet_caption(1), "Replicate Controls");
    EXPECT_STREQ(extrude_count_label(0), "Number of &Sections");
    EXPECT_STREQ(extrude_count_label(1), "Number of &Copies");
}

TEST(ExtrudePages, ANewExtrudeSheetShowsToLengthAndOneSection)
{
    // The play is queued for the next CPropertySheet to be shown. It runs inside the call to
    // run_extrude_sheet below, not here.
    in_dialog<CPropertySheet>([](CPropertySheet* sheet) {
        EXPECT_EQ(sheet->windowTitle(), "Extrusion Controls");
        CExtrudePage0* page = general_page(sheet);
        EXPECT_EQ(page->title(), "General");
        // method[0] is the to-length choice: with it checked, the length edit is enabled and the
        // result's method is EXTRUDE_TO_LENGTH.
        EXPECT_TRUE(page->method[0]->isChecked());
        EXPECT_EQ(page->length->text(), "100");
        EXPECT_EQ(page->sections->text(), "1");
        EXPECT_EQ(page->path->text(), "PATH");
        EXPECT_EQ(page->sectionsLabel->text(), "Number of &Sections");
        EXPECT_TRUE(page->length->isEnabled());
        // Each element is cast to QWidget* because a braced list in a range-for needs one common
        // element type.
        for (QWidget* w : {static_cast<QWidget*>(page->pathLabel),
                           static_cast<QWidget*>(page->path), static_cast<QWidget*>(page->browse),
                           static_cast<QWidget*>(page->alignY), static_cast<QWidget*>(page->keepX)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(page->sections->isEnabled());
        EXPECT_TRUE(page->mirror->isEnabled());
        EXPECT_EQ(sheet->GetPage(1)->title(), "Transformations");
        // Ok ends the sheet, and run_extrude_sheet then returns 1.
        press(sheet, QDialogButtonBox::Ok);
    });
    ExtrudeGeneral general;
    ExtrudeTransforms transforms;
    // Mode 0 is extrusion, and there is no object list. ASSERT stops the test here if the sheet
    // did not end with Ok, because the fields read after it would then mean nothing.
    ASSERT_EQ(run_extrude_sheet(0, &general, &transforms, nullptr, nullptr), 1);
    EXPECT_EQ(general.method, EXTRUDE_TO_LENGTH);
    EXPECT_EQ(general.length, 100.0);
    EXPECT_EQ(general.sections, 1);
    // The Transformations page gives back a scaling of 1 when it is left untouched.
    EXPECT_EQ(transforms.x_scaling, 1.0);
}

TEST(ExtrudePages, ReplicateAlongAPathChosenFromTheObjectList)
{
    // A list holding one object named ROUTE is the list that the object-list dialog opened by
    // Browse shows.
    List objects;
    list_new(&objects);
    Object* route = new_object();
    ASSERT_NE(route, nullptr);
    std::strcpy(route->name, "ROUTE");
    list_add_tail(&objects, &route->node);
    // Queued for the replicate sheet that run_extrude_sheet opens below in mode 1 with the
    // objects.
    in_dialog<CPropertySheet>([](CPropertySheet* sheet) {
        EXPECT_EQ(sheet->windowTitle(), "Replicate Controls");
        CExtrudePage0* page = general_page(sheet);
        EXPECT_EQ(page->sectionsLabel->text(), "Number of &Copies");
        // The length edit has the focus when its method goes.
        page->length->setFocus();
        // Clicking method[1] chooses along-path. Disabling the length edit must also take the
        // focus off it, which the next two checks test.
        page->method[1]->click();
        EXPECT_FALSE(page->length->isEnabled());
        EXPECT_FALSE(page->length->hasFocus());
        for (QWidget* w : {static_cast<QWidget*>(page->path), static_cast<QWidget*>(page->browse),
                           static_cast<QWidget*>(page->alignY), static_cast<QWidget*>(page->keepX)})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        // Queued before Browse is clicked, so the list dialog that Browse opens gets this play. It
        // selects the first item, which is the only one, ROUTE.
        in_dialog<CObjectListDlg>([](CObjectListDlg* list) {
            list->tree->setCurrentItem(list->tree->topLevelItem(0));
            press(list, QDialogButtonBox::Ok);
        });
        page->browse->click();
        // The name chosen in the list is copied into the path edit.
        EXPECT_EQ(page->path->text(), "ROUTE");
        type(page->sections, "3");
        // The Transformations page is shown before its fields are typed into, as a user would do.
        sheet->SetActivePage(1);
        auto* transforms = static_cast<CExtrudePage1*>(sheet->GetPage(1));
        EXPECT_EQ(transforms->xScale->text(), "1");
        // What is typed as rotation comes back as y_rotation, and what is typed as the z move
        // comes back as z_translation.
        type(transforms->rotation, "90");
        type(transforms->zMove, "-25");
        press(sheet, QDialogButtonBox::Ok);
    });
    ExtrudeGeneral general;
    ExtrudeTransforms transforms;
    ASSERT_EQ(run_extrude_sheet(1, &general, &transforms, &objects, nullptr), 1);
    EXPECT_EQ(general.method, EXTRUDE_ALONG_PATH);
    EXPECT_EQ(general.path, "ROUTE");
    EXPECT_EQ(general.sections, 3);
    EXPECT_EQ(transforms.y_rotation, 90.0);
    EXPECT_EQ(transforms.z_translation, -25.0);
    // The list and the ROUTE object added to it are freed at the end.
    free_object_list(&objects, nullptr);
}

TEST(ExtrudePages, ACountOutOfRangeKeepsThePageOpen)
{
    // The recorder collects the messages shown, so that they can be counted.
    MessageRecorder messages;
    // One count below the accepted range and one above it. 10000 and the default of 1 are both
    // accepted.
    for (const char* count : {"0", "10001"}) {
        // Cleared each time, so each bad count must give exactly one message of its own.
        messages.clear();
        bool stayedOpen = false;
        in_dialog<CPropertySheet>([count, &stayedOpen](CPropertySheet* sheet) {
            CExtrudePage0* page = general_page(sheet);
            type(page->sections, count);
            press(sheet, QDialogButtonBox::Ok);
            // Right after the refused Ok, the sheet is still visible.
            stayedOpen = sheet->isVisible();
            // The upper bound 10000 is accepted, so the sheet closes and run_extrude_sheet
            // returns.
            type(page->sections, "10000");
            press(sheet, QDialogButtonBox::Ok);
        });
        ExtrudeGeneral general;
        ExtrudeTransforms transforms;
        ASSERT_EQ(run_extrude_sheet(0, &general, &transforms, nullptr, nullptr), 1);
        EXPECT_TRUE(stayedOpen) << count;
        // The single message is the one for the refused Ok.
        EXPECT_EQ(messages.count(), 1u) << count;
        EXPECT_EQ(general.sections, 10000);
    }
    // Cancel gives nothing back.
    in_dialog<CPropertySheet>([](CPropertySheet* sheet) {
        type(general_page(sheet)->sections, "7");
        press(sheet, QDialogButtonBox::Cancel);
    });
    ExtrudeGeneral general;
    ExtrudeTransforms transforms;
    EXPECT_EQ(run_extrude_sheet(0, &general, &transforms, nullptr, nullptr), 0);
    // The 7 typed before Cancel never reaches general.
    EXPECT_EQ(general.sections, 1);
}
