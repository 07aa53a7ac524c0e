/*
 * Tests the file dialog wrapper built on FileDialogRequest. set_chosen_file splits a path into
 * name, offset of its file part and title. run_file_dialog shows a QFileDialog from the request's
 * filter, filter index, directory and default extension, and writes the choice back only on
 * acceptance. run_file_dialog_in starts from a remembered folder and stores the chosen file's
 * folder back. Each dialog is answered by the callback passed to when_modal, which receives the
 * modal widget.
 */
#include "platform/ui/file_dialog.h"
#include "platform/ui/file_filter.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/modal_helper.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Descriptions and pattern lists alternate between bars and a double bar ends the list: three
// filters, the third AVI.
const char* image_filter =
    "Image Files (*.bmp;*.cmp;*.eps;*.jpg;*.pcx;*.tga;*.tif;*.wmf)|*.bmp;*.cmp;*.eps;*.jpg;*.pcx;"
    "*.tga;*.tif;*.wmf|All Files (*.*)|*.*|AVI Files (*.avi)|*.avi||";

// The offset counts the characters up to and including the last slash ("/models/cars/" is 13) and
// is 0 without one; the title drops only the last extension, and a name that starts with its only
// dot keeps it.
TEST(FileDialog, ChosenFileParts)
{
    struct Case {
        const char* path;
        int offset;
        const char* title;
    };
    const Case cases[] = {
        {"/models/cars/a.qob", 13, "a"},
        {"/a.qob", 1, "a"},
        {"/x/archive.tar.gz", 3, "archive.tar"},
        {"/x/.hidden", 3, ".hidden"},
        {"plain", 0, "plain"},
    };
    for (const Case& c : cases) {
        FileDialogRequest request;
        set_chosen_file(request, c.path);
        EXPECT_EQ(request.file_name, c.path);
        EXPECT_EQ(request.file_offset, c.offset) << c.path;
        EXPECT_EQ(request.file_title, c.title) << c.path;
    }
}

// filter_index is counted from 1, so 3 opens on the AVI filter; choosing the first filter reports
// 1, and the title "SKY" drops ".JPG".
TEST(FileDialog, OpensInTheInitialDirectoryOnTheGivenFilter)
{
    TempDir dir;
    std::ofstream(dir.path() + "/SKY.JPG") << "x";
    std::ofstream(dir.path() + "/notes.txt") << "x";

    FileDialogRequest request;
    request.filter = image_filter;
    request.filter_index = 3;
    request.initial_dir = dir.path();
    QString shown_dir;
    QString shown_filter;
    when_modal(
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            shown_dir = dialog->directory().absolutePath();
            shown_filter = dialog->selectedNameFilter();
            dialog->selectNameFilter(dialog->nameFilters().at(0));
            dialog->selectFile(QString::fromStdString(dir.path() + "/SKY.JPG"));
            static_cast<QDialog*>(dialog)->accept();
        },
        nullptr, false);
    ASSERT_TRUE(run_file_dialog(nullptr, request));
    EXPECT_EQ(shown_dir.toStdString(), dir.path());
    EXPECT_TRUE(shown_filter.startsWith("AVI Files (*.avi)")) << shown_filter.toStdString();
    EXPECT_EQ(request.filter_index, 1);
    EXPECT_EQ(request.file_name, dir.path() + "/SKY.JPG");
    EXPECT_EQ(request.file_title, "SKY");
}

// Saving "cube" under default extension "qob" yields "cube.qob"; a cancelled dialog returns false
// and leaves name and index as given.
TEST(FileDialog, SaveAddsTheDefaultExtensionAndCancelChangesNothing)
{
    TempDir dir;
    FileDialogRequest request;
    request.open = false;
    request.filter = "Object Files (*.qob)|*.qob||";
    request.default_ext = "qob";
    request.initial_dir = dir.path();
    when_modal(
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            dialog->selectFile(QString::fromStdString(dir.path() + "/cube"));
            static_cast<QDialog*>(dialog)->accept();
        },
        nullptr, false);
    ASSERT_TRUE(run_file_dialog(nullptr, request));
    EXPECT_EQ(request.file_name, dir.path() + "/cube.qob");

    FileDialogRequest cancelled;
    cancelled.file_name = "keep.qob";
    cancelled.filter_index = 2;
    when_modal([](QWidget* modal) { qobject_cast<QFileDialog*>(modal)->reject(); }, nullptr, false);
    EXPECT_FALSE(run_file_dialog(nullptr, cancelled));
    EXPECT_EQ(cancelled.file_name, "keep.qob");
    EXPECT_EQ(cancelled.filter_index, 2);
}

// Deleting the parent while the dialog is up counts as a cancel: false, and the name is kept.
TEST(FileDialog, ParentDeletedWhileTheDialogRunsCancels)
{
    auto* parent = new QWidget;
    parent->show();
    FileDialogRequest request;
    request.filter = image_filter;
    request.file_name = "kept.bmp";
    when_modal([&](QWidget*) { delete parent; }, nullptr, false);
    EXPECT_FALSE(run_file_dialog(parent, request));
    EXPECT_EQ(request.file_name, "kept.bmp");
}

// The callback stands in for the dialog and sees the remembered folder as initial_dir. A chosen
// path stores its folder; a cancel, or an empty name that still counts as chosen, leaves the
// folder alone; a null folder pointer is allowed.
TEST(FileDialog, RememberedFolderStartsTheDialogAndKeepsTheChosenOne)
{
    struct Case {
        const char* answer; // nullptr: cancelled
        bool chosen;
        const char* folderAfter;
    };
    const Case cases[] = {
        {"/films/new/run.avi", true, "/films/new"},
        {nullptr, false, "/films/old"},
        {"", true, "/films/old"}, // an empty choice leaves the folder alone
    };
    for (const Case& c : cases) {
        std::string folder = "/films/old";
        std::string started;
        FileDialogRequest request = avi_open_request();
        const bool chosen =
            run_file_dialog_in(nullptr, request, &folder, [&](QWidget*, FileDialogRequest& r) {
                started = r.initial_dir;
                if (!c.answer)
                    return false;
                r.file_name = c.answer;
                return true;
            });
        EXPECT_EQ(started, "/films/old");
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(folder, c.folderAfter);
    }
    FileDialogRequest request = avi_open_request();
    EXPECT_TRUE(request.open && request.must_exist);
    EXPECT_EQ(request.default_ext, "avi");
    EXPECT_TRUE(run_file_dialog_in(nullptr, request, nullptr, [](QWidget*, FileDialogRequest& r) {
        r.file_name = "/a/b.avi";
        return true;
    })) << "no remembered folder is fine";
}

} // namespace
