// The Play AVI window and the encoder dialogs.
#include "app/viewer/avi_player.h"
#include "display/offscreen_bitmap.h"
#include "platform/video/avi_encoders.h"
#include "render/ui/encoder_dialogs.h"
#include "tests/app/viewer/viewer_test_files.h"
#include "tests/support/message_recorder.h"

#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes a four-frame 16x12 24-bit clip and opens it without a parent. The player starts playing
// on frame 1, takes its interval from the rate the clip was written with, and shows that frame's
// picture.
TEST(AviPlayer, ShowsEveryFrameAtTheFilesRateWithPauseAndClose)
{
    const std::string dir = scratch_dir("player");
    COffscreenBitmap b;
    fill_test_bitmap(&b, 16, 12, 24);
    ASSERT_TRUE(write_test_avi(dir + "/clip.avi", b, 4));

    QPointer<CAviPlayer> player = play_avi_file(dir + "/clip.avi", nullptr);
    ASSERT_FALSE(player.isNull());
    EXPECT_TRUE(player->isVisible());
    EXPECT_TRUE(player->Playing());
    // The expected 100 is the interval the player derives from the rate that write_test_avi stores
    // for the clip.
    EXPECT_EQ(player->Interval(), 100);
    EXPECT_EQ(player->FrameCount(), 4);
    EXPECT_EQ(player->CurrentFrame(), 1);
    EXPECT_EQ(player->Picture().size(), QSize(16, 12));
    // Pixel (3,0) starts at byte 3*3 = 9 of row 0, and blue is the first of its three bytes, so
    // the shown blue must equal that byte.
    EXPECT_EQ(qBlue(player->Picture().pixel(3, 0)), b.Row(0)[9]);

    QTest::mouseClick(player->PauseButton(), Qt::LeftButton);
    EXPECT_FALSE(player->Playing());
    EXPECT_EQ(player->PauseButton()->text(), "&Play");
    // From frame 1, three steps reach frame 4, the last. A fourth step fails and leaves the player
    // on frame 4.
    EXPECT_TRUE(player->Step());
    EXPECT_TRUE(player->Step());
    EXPECT_TRUE(player->Step());
    EXPECT_FALSE(player->Step());
    EXPECT_EQ(player->CurrentFrame(), 4);
    player->Play(); // after the last frame it starts again
    EXPECT_TRUE(player->Playing());
    // Playing again from the last frame restarts the clip. The check polls for up to 2000 ms until
    // the timer has moved it on to frame 2.
    QTRY_COMPARE_WITH_TIMEOUT(player->CurrentFrame(), 2L, 2000);

    QTest::mouseClick(player->CloseButton(), Qt::LeftButton);
    // Close only schedules deletion. Flushing the deferred deletes lets the guarded pointer turn
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(player.isNull());
}

TEST(AviPlayer, AFileThatCannotBeReadIsReported)
{
    // Records message boxes instead of showing them, so the error text can be read back.
    MessageRecorder messages;
    EXPECT_EQ(play_avi_file("/nonexistent/clip.avi", nullptr), nullptr);
    EXPECT_EQ(messages.last_text(),
              "Error: Open failed\n\nReading AVI file \"/nonexistent/clip.avi\"");
}

TEST(EncoderDialogs, ConfigureShowsTheBlocksValuesAndGivesTheEditedBlock)
{
    const uint32_t code = make_fourcc('F', 'M', 'P', '4');
    // An encoder state block holding the two values 2 and 1 for this codec.
    const std::vector<uint8_t> block = encode_avi_encoder_state(code, {2, 1});
    CEncoderConfigureDlg dialog(code, block, nullptr);
    ASSERT_EQ(dialog.Fields().size(), 2u);
    EXPECT_EQ(dialog.Fields()[0]->value(), 2);
    EXPECT_EQ(dialog.Fields()[1]->value(), 1);
    dialog.Fields()[0]->setValue(1);
    std::vector<int> values;
    const std::vector<uint8_t> edited = dialog.State();
    // Decoding returns 1 on success and fills `values`. The first field edited to 1 must come back
    // as the first value.
    ASSERT_EQ(decode_avi_encoder_state(code, edited.data(), edited.size(), &values), 1);
    EXPECT_EQ(values, (std::vector<int>{1, 1}));

    // An empty block shows the defaults; an encoder without settings has no dialog.
    CEncoderConfigureDlg fresh(code, {}, nullptr);
    EXPECT_EQ(fresh.Fields()[0]->value(), 0);
    std::vector<uint8_t> state;
    // MJPG has no settings, so configuring returns 0 and offers no dialog.
    EXPECT_EQ(configure_avi_encoder(nullptr, make_fourcc('M', 'J', 'P', 'G'), state), 0);
}

TEST(EncoderDialogs, AboutShowsTheEncodersText)
{
    MessageRecorder messages;
    show_avi_encoder_about(nullptr, make_fourcc('M', 'J', 'P', 'G'));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_NE(messages.last_text().find("Motion JPEG (MJPG)"), std::string::npos);
    // An unknown codec shows nothing: the count stays at the one message from MJPG.
    show_avi_encoder_about(nullptr, make_fourcc('?', '?', '?', '?'));
    EXPECT_EQ(messages.count(), 1u);
}

} // namespace
