/*
 * Tests the AVI render output end to end: frames written through CRenderAviOutput are read back
 * with CAviReader and checked with ffprobe, and the tests cover cancelled renders, a missing file
 * name, and failures reported through MessageRecorder. Each test follows one order: set aviName
 * and any encoder options, Open with the frame size, WriteFrame for each rendered image, then
 * Close. Close(1) keeps the file and Close(0) discards it. Every file goes into a scratch
 * directory named "render_avi".
 */
#include "display/offscreen_bitmap.h"
#include "platform/video/avi_encoders.h"
#include "platform/video/avi_reader.h"
#include "render/output/avi_output.h"

#include "tests/support/message_recorder.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// True when stat succeeds, so any entry at the path counts, not only a regular file.
bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// What ffprobe says of the first video stream: "frames,rate".
std::string probe(const std::string& path)
{
    // The path is wrapped in single quotes for the shell, and stderr is thrown away; if ffprobe
    // cannot be run, the read gets nothing and the result is an empty string, which fails the
    // comparison.
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 "
                                "-show_entries stream=nb_read_frames,r_frame_rate -of csv=p=0 '" +
                                path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    char text[256] = {};
    // Reads at most 255 bytes, leaving the last byte of the zeroed buffer as a terminator; the
    // tests expect output such as "30/1,3", with the rate first and then the frame count.
    const size_t n = std::fread(text, 1, sizeof text - 1, pipe);
    pclose(pipe);
    std::string out(text, n);
    // Strips trailing newlines and carriage returns so the text compares equal to a bare literal.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

void fill(COffscreenBitmap& image, uint8_t value)
{
    // Sets every byte of the bitmap, row padding included, so each channel of each pixel reads
    // back as `value`.
    std::memset(image.bits, value, size_t(image.RowBytes()) * image.Height());
}

} // namespace

TEST(RenderAvi, ThreeRenderedFramesReadBackAtThirtyFramesASecond)
{
    const std::string file = scratch_dir("render_avi") + "/three.avi";
    CRenderAviOutput avi;
    avi.aviName = file;
    ASSERT_EQ(avi.Open(16, 8, nullptr), 1);
    // A 16-pixel row of 24-bit pixels is 48 bytes, and with 8 rows the stored frame size is 384
    // bytes.
    EXPECT_EQ(avi.frameFormat.biSizeImage, 48u * 8u);
    COffscreenBitmap image;
    ASSERT_EQ(image.Create(16, 8, 24), 1);
    const uint8_t values[3] = {10, 128, 250};
    // Frames are written with 0-based indices 0..2, but the reader below numbers them 1..3.
    for (long i = 0; i < 3; ++i) {
        fill(image, values[i]);
        ASSERT_EQ(avi.WriteFrame(i, image, nullptr), 1);
    }
    avi.Close(1);
    ASSERT_TRUE(exists(file));

    CAviReader reader;
    ASSERT_EQ(reader.Open(file.c_str()), 1);
    // The stream header must count three frames, and its rate divided by its scale must give 30
    // frames a second.
    EXPECT_EQ(reader.info.dwLength, 3u);
    EXPECT_EQ(reader.info.dwRate / reader.info.dwScale, 30u);
    ASSERT_EQ(reader.ReadFormat(1), 1);
    ASSERT_EQ(reader.OpenDecompressor(nullptr, 0), 1);
    for (long f = 1; f <= 3; ++f) {
        ASSERT_EQ(reader.GetFrame(f), 1);
        BitmapInfoHeader header;
        // Each decoded frame starts with a bitmap header, so the first pixel byte sits biSize
        // bytes in and must equal that frame's fill value.
        std::memcpy(&header, reader.frame, sizeof header);
        EXPECT_EQ(reader.frame[header.biSize], values[f - 1]);
    }
    reader.Close(0);
    EXPECT_EQ(probe(file), "30/1,3");
}

TEST(RenderAvi, EncodedFramesReadBackToo)
{
    BitmapInfoHeader format;
    format.biWidth = 16;
    format.biHeight = 8;
    format.biBitCount = 24;
    // Uses the first encoder that accepts 16x8 24-bit frames; with none available the test is
    // skipped, not failed.
    const auto encoders = list_avi_encoders(format);
    if (encoders.empty())
        GTEST_SKIP() << "no encoder for 24-bit frames";
    const std::string file = scratch_dir("render_avi") + "/encoded.avi";
    CRenderAviOutput avi;
    avi.aviName = file;
    avi.compressorHandler = encoders.front().fourcc;
    // With key frames on and a key frame rate of 2, the encoded stream mixes key frames and other
    // frames. Only the frame count and rate are checked, since lossy decoding need not give back
    // the exact bytes.
    avi.quality = 7500;
    avi.keyFrameOn = 1;
    avi.keyFrameRate = 2;
    ASSERT_EQ(avi.Open(16, 8, nullptr), 1);
    COffscreenBitmap image;
    ASSERT_EQ(image.Create(16, 8, 24), 1);
    for (long i = 0; i < 3; ++i) {
        fill(image, uint8_t(60 * i));
        ASSERT_EQ(avi.WriteFrame(i, image, nullptr), 1);
    }
    avi.Close(1);
    EXPECT_EQ(probe(file), "30/1,3");
}

TEST(RenderAvi, CancelledRenderLeavesNoFile)
{
    const std::string file = scratch_dir("render_avi") + "/cancelled.avi";
    COffscreenBitmap image;
    ASSERT_EQ(image.Create(8, 8, 24), 1);
    {
        CRenderAviOutput avi;
        avi.aviName = file;
        ASSERT_EQ(avi.Open(8, 8, nullptr), 1);
        ASSERT_EQ(avi.WriteFrame(0, image, nullptr), 1);
        // Close(0) discards the partly written file, and a second Close(0) on the already closed
        // output must not fail or recreate the file.
        avi.Close(0);
        avi.Close(0); // twice is harmless
    }
    EXPECT_FALSE(exists(file));
    {
        // Destroying the output without any Close must also remove the incomplete file.
        CRenderAviOutput avi; // deleted before it was completed
        avi.aviName = file;
        ASSERT_EQ(avi.Open(8, 8, nullptr), 1);
        ASSERT_EQ(avi.WriteFrame(0, image, nullptr), 1);
    }
    EXPECT_FALSE(exists(file));
}

TEST(RenderAvi, WithoutANameNothingIsOpened)
{
    CRenderAviOutput avi;
    // With no aviName, Open reports success but opens nothing, and a later WriteFrame is accepted
    // as a no-op.
    EXPECT_EQ(avi.Open(8, 8, nullptr), 1);
    EXPECT_EQ(avi.IsOpen(), 0);
    COffscreenBitmap image;
    ASSERT_EQ(image.Create(8, 8, 24), 1);
    EXPECT_EQ(avi.WriteFrame(0, image, nullptr), 1);
}

TEST(RenderAvi, FailuresAreToldInTheRenderWordsAndLeaveNoFile)
{
    MessageRecorder recorder;
    int window = 0;
    const std::string dir = scratch_dir("render_avi");
    {
        CRenderAviOutput avi;
        avi.aviName = dir + "/missing/dir/out.avi";
        // A path inside a directory that does not exist makes Open fail; a non-null window is what
        // causes the message to be shown.
        EXPECT_EQ(avi.Open(8, 8, &window), 0);
        EXPECT_EQ(recorder.last_text(), "Failed to create AVI file");
    }
    {
        CRenderAviOutput avi;
        avi.aviName = dir + "/nocodec.avi";
        // A compressor code that no encoder provides makes Open fail after the file may have been
        // started, so the file must not be left behind.
        avi.compressorHandler = make_fourcc('Z', 'Z', 'Z', 'Z');
        EXPECT_EQ(avi.Open(8, 8, &window), 0);
        EXPECT_EQ(recorder.last_text(), "Video compressor failed.");
        EXPECT_FALSE(exists(avi.aviName));
    }
    {
        CRenderAviOutput avi;
        avi.aviName = dir + "/wrongsize.avi";
        ASSERT_EQ(avi.Open(8, 8, &window), 1);
        COffscreenBitmap image;
        // A 4x4 image does not match the 8x8 frame the output was opened with. WriteFrame must
        // fail, report it, close the output and delete the file.
        ASSERT_EQ(image.Create(4, 4, 24), 1);
        EXPECT_EQ(avi.WriteFrame(0, image, &window), 0);
        EXPECT_EQ(recorder.last_text(), "AVI write failed");
        EXPECT_EQ(avi.IsOpen(), 0);
        EXPECT_FALSE(exists(avi.aviName));
    }
    // With a null window the same Open failure must add no message, so the recorder count must not
    // change.
    const size_t told = recorder.count();
    CRenderAviOutput quiet;
    quiet.aviName = dir + "/missing/dir/quiet.avi";
    EXPECT_EQ(quiet.Open(8, 8, nullptr), 0);
    EXPECT_EQ(recorder.count(), told);
}
