// View Image: a viewer opened on a picture or an AVI file.
#include "display/offscreen_bitmap.h"
#include "app/viewer/pic_frame.h"
#include "app/viewer/pic_view.h"
#include "app/viewer/view_image.h"
#include "tests/app/viewer/viewer_test_files.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Every test starts with a readable 12 x 10 24-bit BMP and a bad.bmp that holds text. The recorder
// counts the messages raised while the test runs.
class ShowImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = scratch_dir("showimage");
        ASSERT_TRUE(write_test_picture(dir + "/good.bmp"));
        std::ofstream(dir + "/bad.bmp") << "not a picture";
    }
    std::string dir;
    MessageRecorder messages;
};

TEST_F(ShowImage, ShowImageOpensAViewerThatOwnsThePicture)
{
    // The frame is returned to the caller, who deletes it. It is titled with the path and owns the
    // loaded bitmap.
    CPicFrame* frame = show_image_in_frame(dir + "/good.bmp", nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(), dir + "/good.bmp");
    EXPECT_EQ(frame->ownsBitmap, 1);
    EXPECT_EQ(frame->closable, 1);
    EXPECT_EQ(frame->bitmap->BitCount(), 24);
    EXPECT_EQ(frame->view->DisplaySize(), QSize(12, 10));
    delete frame;

    int parent = 0;
    // A bad file gives no frame. It raises one message when a parent is passed and no further
    // message when the parent is null.
    EXPECT_EQ(show_image_in_frame(dir + "/bad.bmp", reinterpret_cast<QWidget*>(&parent)), nullptr);
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_EQ(show_image_in_frame(dir + "/bad.bmp", nullptr), nullptr);
    EXPECT_EQ(messages.count(), 1u);
}

TEST_F(ShowImage, ShowImageOfAnAviShowsItsFirstFrame)
{
    COffscreenBitmap b;
    fill_test_bitmap(&b, 8, 6, 8);
    ASSERT_TRUE(write_test_avi(dir + "/clip.avi", b, 2));
    // An 8-bit AVI is shown from its first frame, converted to 24 bits with the same colours.
    CPicFrame* frame = show_image_in_frame(dir + "/clip.avi", nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->bitmap->BitCount(), 24);
    EXPECT_TRUE(same_colours(b, *frame->bitmap));
    delete frame;
}

} // namespace
