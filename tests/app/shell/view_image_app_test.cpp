// Editor/View Image on the real main window, offscreen: a file chosen in the
// image file dialog that does not look like a picture is questioned, and a
// file kept with No is loaded; a load that fails says so over the main
// window and opens no viewer.
#include "app/shell/main_frame.h"
#include "app/viewer/pic_frame.h"
#include "platform/ui/command_ids.h"
#include "tests/support/dialog_play.h"
#include "tests/support/menu_item.h"
#include "tests/support/message_recorder.h"
#include "tests/support/program_app.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <gtest/gtest.h>

namespace {

int open_viewers()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<CPicFrame*>(w) != nullptr;
    return n;
}

TEST(ViewImageApp, AnEmptyPictureKeptWithNoIsReportedAsAFailedLoad)
{
    TempDir dir;
    MessageRecorder messages;
    std::unique_ptr<CSolvaneApp> app = start_program_app(dir / "solvane.ini");
    CMainFrame* frame = app->MainFrame();
    ASSERT_NO_FATAL_FAILURE(show_main_frame(frame));
    const std::string empty = dir.write_file("empty.png");

    in_dialog<QFileDialog>([empty](QFileDialog* dialog) {
        dialog->selectFile(QString::fromStdString(empty));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    messages.clear();
    messages.answer(ANSWER_NO); // keep the file
    QAction* item = menu_item(frame, {"&Editor"}, ID_VIEW_IMAGE);
    ASSERT_NE(item, nullptr);
    item->trigger();

    ASSERT_EQ(messages.count(), 2u);
    const MessageRequest& question = messages.messages()[0];
    EXPECT_EQ(question.text, "The file is damaged.\nDo you wish to specify a different file ?");
    EXPECT_EQ(question.buttons, MESSAGE_YES_NO_CANCEL);
    const MessageRequest& failure = messages.messages()[1];
    EXPECT_EQ(failure.window, static_cast<void*>(frame));
    EXPECT_EQ(failure.buttons, MESSAGE_OK);
    EXPECT_EQ(failure.text.rfind("Error: ", 0), 0u) << failure.text;
    EXPECT_NE(failure.text.find("Reading file \"" + empty + "\""), std::string::npos)
        << failure.text;
    EXPECT_EQ(open_viewers(), 0);

    stop_program_app(*app, messages);
}

} // namespace
