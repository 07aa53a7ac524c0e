// Pictures and AVI frames into image buffers and back: depths, palettes,
// row orders, refused formats and the messages of failures.
#include "display/offscreen_bitmap.h"
#include "app/viewer/picture_io.h"
#include "tests/app/viewer/viewer_test_files.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

int kWindow = 0;  // stands for a parent window
void* const window = &kWindow;

// Twelve combinations of depth, row order (a negative height asks for a top-down bitmap) and
// format. Each file is read back twice: once with the last load_picture argument 0, which keeps
// the stored depth, and once with 1, which must give 24 bits with the same colours.
TEST(PictureIo, EightAndTwentyFourBitsInEitherRowOrderRoundTrip)
{
    const std::string dir = scratch_dir("roundtrip");
    for (int bits : {8, 24})
        for (int height : {13, -13})
            for (const auto& [format, extension] :
                 {std::pair{PICTURE_FORMAT_BMP, "bmp"}, std::pair{PICTURE_FORMAT_PNG, "png"},
                  std::pair{PICTURE_FORMAT_TGA, "tga"}}) {
                SCOPED_TRACE(testing::Message() << bits << " " << height << " " << format);
                COffscreenBitmap original;
                fill_test_bitmap(&original, 17, height, bits);
                const std::string file = dir + "/p." + extension;
                ASSERT_EQ(save_picture(&original, file.c_str(), window, format, bits, 2), 1);
                COffscreenBitmap loaded;
                ASSERT_EQ(load_picture(&loaded, file.c_str(), window, 0), 1);
                EXPECT_EQ(loaded.BitCount(), bits);
                // same_colours compares resolved colours, so a palettised bitmap and a 24-bit
                // bitmap of the same picture count as equal.
                EXPECT_TRUE(same_colours(original, loaded));
                COffscreenBitmap forced;
                ASSERT_EQ(load_picture(&forced, file.c_str(), window, 1), 1);
                EXPECT_EQ(forced.BitCount(), 24);
                EXPECT_TRUE(same_colours(original, forced));
            }
}

// The picture holds only four colours: blue 0 or 200 by column parity and red 0 or 100 by row
// parity. An 8-bit palette can keep them exactly, so the comparison with the 24-bit original must
// still pass.
TEST(PictureIo, SavingTwentyFourBitsAtEightGivesAPalettisedFile)
{
    const std::string dir = scratch_dir("eight");
    COffscreenBitmap original;
    original.Create(8, 8, 24);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            original.Row(y)[3 * x] = static_cast<uint8_t>((x % 2) * 200);
            original.Row(y)[3 * x + 2] = static_cast<uint8_t>((y % 2) * 100);
        }
    const std::string file = dir + "/eight.bmp";
    ASSERT_EQ(save_picture(&original, file.c_str(), window, PICTURE_FORMAT_BMP, 8, 2), 1);
    COffscreenBitmap loaded;
    ASSERT_EQ(load_picture(&loaded, file.c_str(), window, 0), 1);
    EXPECT_EQ(loaded.BitCount(), 8);
    EXPECT_TRUE(same_colours(original, loaded));
}

// A missing file and a file of text must each fail with exactly one message, sent to the given
// window, and must leave no pixel buffer. The same failure with no window must add no message.
TEST(PictureIo, FailuresAreToldOnceToTheParentAndNeverWithoutOne)
{
    const std::string dir = scratch_dir("fail");
    std::ofstream(dir + "/not.png") << "no picture here";
    const struct {
        std::string name;
        const char* text;
    } cases[] = {
        {dir + "/missing.png", "Failed to open file"},
        {dir + "/not.png", "Invalid file format"},
    };
    for (const auto& c : cases) {
        MessageRecorder messages;
        COffscreenBitmap bitmap;
        EXPECT_EQ(load_picture_or_avi_frame(&bitmap, c.name.c_str(), 0, window, 0), 0);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(),
                  std::string("Error: ") + c.text + "\n\nReading file \"" + c.name + "\"");
        EXPECT_EQ(messages.messages()[0].window, window);
        EXPECT_EQ(bitmap.bits, nullptr);
        // This load reuses the bitmap and the recorder, so a count that stays at 1 shows that no
        // message went out.
        EXPECT_EQ(load_picture_or_avi_frame(&bitmap, c.name.c_str(), 0, nullptr, 0), 0);
        EXPECT_EQ(messages.count(), 1u);
    }
    MessageRecorder messages;
    COffscreenBitmap bitmap;
    // A null name fails quietly even when a window is given.
    EXPECT_EQ(load_picture_or_avi_frame(&bitmap, nullptr, 0, window, 0), 0);
    EXPECT_EQ(messages.count(), 0u);

    COffscreenBitmap source;
    fill_test_bitmap(&source, 4, 4, 24);
    // Saving in the CMP format is refused, and the message names writing rather than reading.
    EXPECT_EQ(save_picture(&source, (dir + "/x.cmp").c_str(), window, PICTURE_FORMAT_CMP, 24, 2), 0);
    EXPECT_EQ(messages.last_text(),
              "Error: Unsupported format\n\nWriting file \"" + dir + "/x.cmp\"");
}

// Codes that share a text (-10 and -14, -1 and -3) and codes with no text of their own (-2, 0) are
// all checked. picture_format_refused is then tried on values it must refuse and on values it must
// let through.
TEST(PictureIo, ErrorTextsOfEveryCode)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {-15, "Unknown compression format"}, {-14, "Failed to open file"},
        {-10, "Failed to open file"},        {-12, "Unsupported format"},
        {-9, "Invalid file format"},         {-8, "Invalid filename"},
        {-7, "Read error"},                  {-6, "File not present"},
        {-5, "Write error"},                 {-4, "Seek error"},
        {-3, "Not enough memory"},           {-1, "Not enough memory"},
        {100, "Unsupported compression type"}, {101, "No palette"},
        {-16, "Picture too large"},          {-17, "Picture library not available"},
        {-2, "Unknown error type"},          {0, "Unknown error type"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(picture_error_text(c.code), c.text) << c.code;
    for (int f : {2, 17, 0x102, 0x211})
        EXPECT_TRUE(picture_format_refused(f)) << f;
    for (int f : {1, 3, 6, 16, 18, 75})
        EXPECT_FALSE(picture_format_refused(f)) << f;
}

TEST(PictureIo, AviFramesLoadByNumberAndDepth)
{
    const std::string dir = scratch_dir("avi");
    for (int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        COffscreenBitmap source;
        fill_test_bitmap(&source, 11, 7, bits);
        const std::string file = dir + "/movie" + std::to_string(bits) + ".AVI";
        // Three frames are written, and frame i has every byte raised by i, so the third frame
        // differs from the first by 2 in each byte.
        ASSERT_TRUE(write_test_avi(file, source, 3));

        COffscreenBitmap first, zero, forced, third;
        ASSERT_EQ(load_picture_or_avi_frame(&first, file.c_str(), 1, window, 0), 1);
        EXPECT_EQ(first.BitCount(), bits);
        EXPECT_TRUE(same_colours(source, first));
        // Frame number 0 must give the same picture as frame 1.
        ASSERT_EQ(load_picture_or_avi_frame(&zero, file.c_str(), 0, window, 0), 1);
        EXPECT_TRUE(same_colours(first, zero));
        // Forcing 24 bits on an AVI frame works like forcing it on a picture.
        ASSERT_EQ(load_avi_frame(&forced, file.c_str(), 1, window, 1), 1);
        EXPECT_EQ(forced.BitCount(), 24);
        EXPECT_TRUE(same_colours(source, forced));
        ASSERT_EQ(load_avi_frame(&third, file.c_str(), 3, window, 0), 1);
        EXPECT_EQ(third.Row(0)[0], static_cast<uint8_t>(source.Row(0)[0] + 2));
    }
    MessageRecorder messages;
    COffscreenBitmap none;
    // Asking for frame 9 of three fails with the text for an unknown code. AVI failures say
    // "Reading AVI file" rather than "Reading file".
    EXPECT_EQ(load_avi_frame(&none, (dir + "/movie24.AVI").c_str(), 9, window, 0), 0);
    EXPECT_EQ(messages.last_text(),
              "Error: Unknown error type\n\nReading AVI file \"" + dir + "/movie24.AVI\"");
    EXPECT_EQ(load_avi_frame(&none, (dir + "/absent.avi").c_str(), 1, window, 0), 0);
    EXPECT_EQ(messages.last_text(),
              "Error: Open failed\n\nReading AVI file \"" + dir + "/absent.avi\"");
}

} // namespace
