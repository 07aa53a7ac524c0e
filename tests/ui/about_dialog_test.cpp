/*
 * Checks that the About dialog names the program, shows a set version and a description, and
 * returns IDOK from a modal run.
 */
#include "platform/ui/about_dialog.h"
#include "platform/ui/command_ids.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(AboutDialog, ShowsNameVersionAndWhatItIs)
{
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "About Solvane");
    EXPECT_TRUE(about.findChild<QLabel*>("name")->text().contains("Solvane"));
    EXPECT_EQ(about.findChild<QLabel*>("version")->text(),
              QString("Version %1").arg(CAboutDlg::version()));
    EXPECT_STRNE(CAboutDlg::version(), "0.0.0");
    EXPECT_FALSE(about.findChild<QLabel*>("what")->text().isEmpty());
    // Queued so it runs inside the modal loop of DoModal, closing the dialog from there.
    QTimer::singleShot(0, &about, [&] { about.accept(); });
    EXPECT_EQ(about.DoModal(), IDOK);
}

} // namespace
