// The preview AVI writer: a run reads back with its frame count and pictures
// in order whatever the source row order; full frames are all key frames; a
// failure at the start or in the middle tells the user once and leaves no
// file; ending without keeping leaves no file either.
#include "editors/common/dialogs/avi_frame_writer.h"

#include "platform/video/avi_encoders.h"
#include "platform/video/avi_reader.h"
#include "tests/support/message_recorder.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Frame size used by every case: H rows of W pixels.
constexpr int W = 24;
constexpr int H = 10;

// A negative biHeight marks a top-down frame. biSizeImage is the padded row length from
// avi_row_bytes times H, the byte size of one frame.
BitmapInfoHeader format_of(int bits, bool topDown)
{
    BitmapInfoHeader f{};
    f.biWidth = W;
    f.biHeight = topDown ? -H : H;
    f.biBitCount = static_cast<uint16_t>(bits);
    f.biSizeImage = static_cast<uint32_t>(avi_row_bytes(W, bits) * H);
    return f;
}

// A 24-bit frame whose top row is bright and whose blue tells its index.
std::vector<uint8_t> frame_24(int index, bool topDown)
{
    const int stride = avi_row_bytes(W, 24);
    std::vector<uint8_t> bits(static_cast<std::size_t>(stride) * H, 0);
    for (int y = 0; y < H; ++y) {
        // A bottom-up buffer stores the picture's top row last, so logical row y goes to memory
        // row H-1-y. The bright green row is therefore the top of the picture in both layouts.
        uint8_t* row = bits.data() + static_cast<std::size_t>(topDown ? y : H - 1 - y) * stride;
        for (int x = 0; x < W; ++x) {
            // Bytes run blue, green, red. Blue is index * 20, so frame 3 has blue 60, which lets
            // the reader check the frame order.
            row[x * 3] = static_cast<uint8_t>(index * 20);
            row[x * 3 + 1] = y == 0 ? 250 : 10;
            row[x * 3 + 2] = 40;
        }
    }
    return bits;
}

std::string path_in(const char* test, const char* name)
{
    return scratch_dir(test) + "/" + name;
}

// Pixel (0, row from the top) of the reader's decoded bottom-up 24-bit frame.
const uint8_t* pixel(const CAviReader& reader, int topRow)
{
    // The decoded frame starts with its bitmap header, and its bits begin biSize bytes later.
    // Because the decoder is asked for a bottom-up layout, top row r is memory row H-1-r.
    const auto* header = reinterpret_cast<const BitmapInfoHeader*>(reader.frame);
    const uint8_t* bits = reader.frame + header->biSize;
    return bits + static_cast<std::size_t>(H - 1 - topRow) * avi_row_bytes(W, 24);
}

TEST(AviFrameWriter, FullFramesReadBackInOrderWithTheirCount)
{
    // Both source orientations are run. FrameFormat reports a positive height either way, so both
    // files hold bottom-up frames.
    for (const bool topDown : {true, false}) {
        MessageRecorder messages;
        const std::string name = path_in("avi_frame_writer_full", topDown ? "td.avi" : "bu.avi");
        AviFrameWriter writer;
        // Begin takes the format, the colour table (none for 24-bit), the frame count, the
        // settings and the path, and returns 1 on success. Default settings give full frames with
        // stream quality -1.
        ASSERT_EQ(writer.Begin(format_of(24, topDown), nullptr, 4, {}, name), 1);
        EXPECT_EQ(writer.Writing(), 1);
        EXPECT_EQ(writer.StreamQuality(), -1);
        EXPECT_GT(writer.FrameFormat().biHeight, 0);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(writer.WriteFrame(frame_24(i, topDown).data()), 1);
        // Every full frame counts as a key frame: four written gives four.
        EXPECT_EQ(writer.KeyFrames(), 4);
        EXPECT_EQ(writer.End(1), 1);
        EXPECT_EQ(messages.count(), 0u);

        EXPECT_EQ(avi_frame_count(name.c_str()), 4);
        CAviReader reader;
        ASSERT_TRUE(reader.Open(name.c_str()));
        EXPECT_EQ(reader.info.dwRate, uint32_t(PREVIEW_AVI_RATE));
        EXPECT_EQ(reader.info.dwQuality, -1);
        BitmapInfoHeader wanted = format_of(24, false);
        // Decoding is requested in the bottom-up 24-bit layout that pixel() indexes.
        ASSERT_TRUE(reader.OpenDecompressor(&wanted, sizeof wanted));
        for (int i = 0; i < 4; ++i) {
            // The i-th frame written is fetched as i + 1.
            ASSERT_TRUE(reader.GetFrame(i + 1));
            EXPECT_EQ(pixel(reader, 0)[0], i * 20) << "frame " << i;
            // Green 250 in the top row of both the top-down and the bottom-up source shows that
            // rows were not flipped the wrong way.
            EXPECT_EQ(pixel(reader, 0)[1], 250) << "the top row stays on top";
            EXPECT_EQ(pixel(reader, H - 1)[1], 10);
        }
        reader.Close(0);
    }
}

TEST(AviFrameWriter, EightBitFullFramesKeepTheColourTable)
{
    MessageRecorder messages;
    RgbQuad colors[256] = {};
    for (int i = 0; i < 256; ++i)
        colors[i].red = static_cast<uint8_t>(i);
    const std::string name = path_in("avi_frame_writer_8", "eight.avi");
    AviFrameWriter writer;
    ASSERT_EQ(writer.Begin(format_of(8, true), colors, 2, {}, name), 1);
    // 1064 is a 40-byte bitmap header plus 256 four-byte colour entries (1024).
    EXPECT_EQ(writer.OutputFormatSize(), 1064);
    std::vector<uint8_t> bits(static_cast<std::size_t>(avi_row_bytes(W, 8)) * H, 7);
    ASSERT_EQ(writer.WriteFrame(bits.data()), 1);
    ASSERT_EQ(writer.WriteFrame(bits.data()), 1);
    EXPECT_EQ(writer.KeyFrames(), 2);
    EXPECT_EQ(writer.End(1), 1);
    EXPECT_EQ(avi_frame_count(name.c_str()), 2);
}

TEST(AviFrameWriter, AnEncoderWritesTheWholeRun)
{
    // Only encoders that accept 24-bit bottom-up frames are listed; with none, the test is skipped
    // instead of failed.
    const std::vector<AviEncoderInfo> encoders = list_avi_encoders(format_of(24, false));
    if (encoders.empty())
        GTEST_SKIP() << "no encoder takes 24-bit frames here";
    MessageRecorder messages;
    const std::string name = path_in("avi_frame_writer_enc", "enc.avi");
    AviFrameSettings settings;
    settings.compressor = encoders.front().fourcc;
    settings.quality = 7500;
    AviFrameWriter writer;
    ASSERT_EQ(writer.Begin(format_of(24, true), nullptr, 5, settings, name), 1);
    // The quality from the settings becomes the stream quality, unlike the -1 of full frames.
    EXPECT_EQ(writer.StreamQuality(), 7500);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(writer.WriteFrame(frame_24(i, true).data()), 1);
    EXPECT_EQ(writer.End(1), 1);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(avi_frame_count(name.c_str()), 5);
}

TEST(AviFrameWriter, FailuresTellOnceAndLeaveNoFile)
{
    const std::string dir = scratch_dir("avi_frame_writer_fail");
    {
        // The file cannot be created.
        MessageRecorder messages;
        AviFrameWriter writer;
        // The parent directory "none" does not exist, so Begin fails, says so once and creates
        // nothing.
        EXPECT_EQ(writer.Begin(format_of(24, true), nullptr, 3, {}, dir + "/none/x.avi"), 0);
        EXPECT_EQ(writer.Writing(), 0);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "Failed to create AVI file");
        EXPECT_FALSE(std::filesystem::exists(dir + "/none/x.avi"));
    }
    {
        // A frame that cannot be written in the middle of a run.
        MessageRecorder messages;
        const std::string name = dir + "/mid.avi";
        AviFrameWriter writer;
        ASSERT_EQ(writer.Begin(format_of(24, false), nullptr, 3, {}, name), 1);
        ASSERT_EQ(writer.WriteFrame(frame_24(0, false).data()), 1);
        // A null frame fails the write. The run stops with one message, and both the target and
        // any temporary file are removed.
        EXPECT_EQ(writer.WriteFrame(nullptr), 0);
        EXPECT_EQ(writer.Writing(), 0);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "AVI write failed");
        // After a failure, every later frame returns 0 without another message.
        EXPECT_EQ(writer.WriteFrame(frame_24(1, false).data()), 0) << "the run is over";
        EXPECT_EQ(messages.count(), 1u);
        EXPECT_FALSE(std::filesystem::exists(name));
        // An empty scratch directory also shows that the earlier case left nothing behind.
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << "no temporary file stays behind";
    }
    {
        // Ended without keeping: a cancelled run.
        MessageRecorder messages;
        const std::string name = dir + "/cancel.avi";
        AviFrameWriter writer;
        ASSERT_EQ(writer.Begin(format_of(24, false), nullptr, 3, {}, name), 1);
        ASSERT_EQ(writer.WriteFrame(frame_24(0, false).data()), 1);
        // End(0) discards the run and returns 0 without a message. A second End, even with keeping
        // asked for, returns 0 and does nothing.
        EXPECT_EQ(writer.End(0), 0);
        EXPECT_EQ(messages.count(), 0u);
        EXPECT_FALSE(std::filesystem::exists(name));
        EXPECT_EQ(writer.End(1), 0) << "ending twice is harmless";
        EXPECT_EQ(messages.count(), 0u);
    }
    {
        // A format the writer cannot take.
        MessageRecorder messages;
        AviFrameWriter writer;
        // 8-bit frames given no colour table are refused at Begin with one message and no file.
        EXPECT_EQ(writer.Begin(format_of(8, true), nullptr, 3, {}, dir + "/pal.avi"), 0);
        EXPECT_EQ(messages.count(), 1u);
        EXPECT_FALSE(std::filesystem::exists(dir + "/pal.avi"));
    }
}

} // namespace
