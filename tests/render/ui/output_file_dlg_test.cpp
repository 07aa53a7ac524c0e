/*
 * Runs the output file dialog for real and checks it through its controls. The stored type,
 * quality and name fill the type box, the quality slider and the name edit, and accept writes them
 * back. An empty name is refused with a message while the dialog stays open. Browse builds a save
 * request from the current type and the image directory, then takes the chosen filter and path
 * back into the controls and the directory.
 */
#include "render/ui/output_file_dlg.h"

#include "core/kernel/message_sink.h"
#include "platform/ui/file_dialog.h"
#include "render/driver/render_settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the dialog, letting `act` work on it once it shows; the result.
int run(COutputFileDlg& dlg, const std::function<void()>& act)
{
    // A zero-delay timer on the dialog fires only once DoModal's event loop runs, so `act` sees
    // the shown dialog; the reject afterwards lets DoModal return when `act` left the dialog open.
    QTimer::singleShot(0, &dlg, [&] {
        act();
        if (dlg.isVisible())
            dlg.reject();
    });
    return dlg.DoModal();
}

} // namespace

TEST(OutputFileDlg, LoadsTypeAndQualityAndReadsThemBack)
{
    COutputFileDlg dlg;
    dlg.fileType = 75;
    dlg.quality = 2;
    dlg.fileName = "/tmp/x.png";
    int result = run(dlg, [&] {
        EXPECT_EQ(dlg.typeBox()->count(), 16);
        EXPECT_EQ(dlg.typeBox()->currentText(), "CompuServe PNG 24 (.PNG)");
        EXPECT_EQ(dlg.qualitySlider()->value(), 255);
        EXPECT_FALSE(dlg.qualitySlider()->isEnabled()); // PNG is not compressed
        dlg.typeBox()->setCurrentIndex(4);              // JFIF 4:4:4
        EXPECT_TRUE(dlg.qualitySlider()->isEnabled());
        // The test expects the slider's left end to read back as quality 255 and the JFIF entry at
        // index 4 to read back as type 10.
        dlg.qualitySlider()->setValue(QUALITY_SLIDER_MIN); // left end
        dlg.accept();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dlg.fileType, 10);
    EXPECT_EQ(dlg.quality, 255);
    EXPECT_EQ(dlg.fileName, "/tmp/x.png");
}

TEST(OutputFileDlg, EmptyNameKeepsTheDialogOpen)
{
    std::vector<std::string> messages;
    // Captures each message's text and answers OK, so no real message box appears; the previous
    // sink is put back at the end.
    MessageSink previous = set_message_sink([&](const MessageRequest& m) {
        messages.push_back(m.text);
        return int(ANSWER_OK);
    });
    COutputFileDlg dlg;
    run(dlg, [&] {
        dlg.nameEdit()->clear();
        dlg.accept();
        EXPECT_TRUE(dlg.isVisible());
    });
    EXPECT_EQ(messages, std::vector<std::string>{"Please specify a filename"});
    set_message_sink(previous);
}

TEST(OutputFileDlg, BrowseStartsAtTheTypeAndTakesTheChosenFilter)
{
    std::string directory = "/tmp/pictures";
    COutputFileDlg dlg;
    dlg.imageDirectory = &directory;
    dlg.fileType = 4;
    run(dlg, [&] {
        FileDialogRequest request = dlg.BrowseRequest();
        EXPECT_FALSE(request.open);
        EXPECT_EQ(request.filter_index, 1);
        EXPECT_EQ(request.file_name, "*.tga");
        EXPECT_EQ(request.default_ext, "tga");
        EXPECT_EQ(request.initial_dir, "/tmp/pictures");
        // The user picks "PhotoShop PSD 24 (*.psd)".
        request.filter_index = 12;
        request.file_name = "/home/u/out/shot.psd";
        dlg.TakeBrowseResult(request);
        EXPECT_EQ(dlg.typeBox()->currentText(), "PhotoShop PSD 24 (.PSD)");
        EXPECT_EQ(dlg.nameEdit()->text(), "/home/u/out/shot.psd");
    });
    EXPECT_EQ(directory, "/home/u/out");
}
