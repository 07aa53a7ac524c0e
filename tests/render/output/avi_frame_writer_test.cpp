// The AVI writer of animation previews and renders: a run reads back with
// its frame count, rate and pictures in order whatever the source row order;
// full frames are all key frames; a failure at the start, in the middle or
// at the end tells the user once, in the words of the run's kind, and leaves
// no file; ending without keeping leaves no file either.
#include "render/output/avi_frame_writer.h"

#include "display/offscreen_bitmap.h"
#include "platform/video/avi_encoders.h"
#include "platform/video/avi_reader.h"
#include "tests/support/message_recorder.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Small frames keep every file tiny: 24-bit rows are 72 bytes, 8-bit rows 24.
constexpr int W = 24;
constexpr int H = 10;

// A negative biHeight marks top-down rows, as in Windows bitmap headers; only width, height, bit
// count and image size are set, and image size is row bytes times H.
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
        // For a bottom-up buffer, image row y is stored at buffer row H - 1 - y, so the top row is
        // always the bright one. Bytes go blue, green, red, so frame 3 has blue 60, green 250 on
        // top and 10 below, and red 40.
        uint8_t* row = bits.data() + static_cast<std::size_t>(topDown ? y : H - 1 - y) * stride;
        for (int x = 0; x < W; ++x) {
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
    // The decoded frame starts with a header of biSize bytes; a 24-bit frame has no colour table,
    // so the pixels follow at once.
    const auto* header = reinterpret_cast<const BitmapInfoHeader*>(reader.frame);
    const uint8_t* bits = reader.frame + header->biSize;
    return bits + static_cast<std::size_t>(H - 1 - topRow) * avi_row_bytes(W, 24);
}

TEST(AviFrameWriter, FullFramesReadBackInOrderWithTheirCount)
{
    // Both row orders go in, yet FrameFormat reports a positive height, so the file is always
    // bottom-up. With default settings no encoder is used, the stream quality is -1, and every
    // frame counts as a key frame.
    for (const bool topDown : {true, false}) {
        MessageRecorder messages;
        const std::string name = path_in("avi_frame_writer_full", topDown ? "td.avi" : "bu.avi");
        CAviFrameWriter writer;
        ASSERT_EQ(writer.Begin(format_of(24, topDown), nullptr, 4, {}, name), 1);
        EXPECT_EQ(writer.Writing(), 1);
        EXPECT_EQ(writer.StreamQuality(), -1);
        EXPECT_GT(writer.FrameFormat().biHeight, 0);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(writer.WriteFrame(frame_24(i, topDown).data()), 1);
        EXPECT_EQ(writer.KeyFrames(), 4);
        EXPECT_EQ(writer.End(1), 1);
        EXPECT_EQ(messages.count(), 0u);

        EXPECT_EQ(avi_frame_count(name.c_str()), 4);
        CAviReader reader;
        ASSERT_TRUE(reader.Open(name.c_str()));
        EXPECT_EQ(reader.info.dwRate, uint32_t(AVI_FRAME_RATE));
        EXPECT_EQ(reader.info.dwQuality, -1);
        // The decompressor is asked for bottom-up 24-bit frames of the same size.
        BitmapInfoHeader wanted = format_of(24, false);
        ASSERT_TRUE(reader.OpenDecompressor(&wanted, sizeof wanted));
        for (int i = 0; i < 4; ++i) {
            // GetFrame numbers frames from 1, so picture i is frame i + 1.
            ASSERT_TRUE(reader.GetFrame(i + 1));
            EXPECT_EQ(pixel(reader, 0)[0], i * 20) << "frame " << i;
            // Green 250 in the top row shows that top-down pictures were turned over on the way
            // into the file.
            EXPECT_EQ(pixel(reader, 0)[1], 250) << "the top row stays on top";
            EXPECT_EQ(pixel(reader, H - 1)[1], 10);
        }
        reader.Close(0);
    }
}

TEST(AviFrameWriter, EightBitFullFramesKeepTheColourTable)
{
    MessageRecorder messages;
    // A red ramp fills the 256-entry colour table, and every pixel below uses index 7.
    RgbQuad colors[256] = {};
    for (int i = 0; i < 256; ++i)
        colors[i].red = static_cast<uint8_t>(i);
    const std::string name = path_in("avi_frame_writer_8", "eight.avi");
    CAviFrameWriter writer;
    ASSERT_EQ(writer.Begin(format_of(8, true), colors, 2, {}, name), 1);
    // The output format is the 40-byte header plus 256 four-byte table entries: 40 + 1024 = 1064.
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
    // Only encoders that accept this 24-bit format count, and the test is skipped when there are
    // none; the chosen quality, 7500, becomes the stream quality.
    const std::vector<AviEncoderInfo> encoders = list_avi_encoders(format_of(24, false));
    if (encoders.empty())
        GTEST_SKIP() << "no encoder takes 24-bit frames here";
    MessageRecorder messages;
    const std::string name = path_in("avi_frame_writer_enc", "enc.avi");
    AviFrameSettings settings;
    settings.compressor = encoders.front().fourcc;
    settings.quality = 7500;
    CAviFrameWriter writer;
    ASSERT_EQ(writer.Begin(format_of(24, true), nullptr, 5, settings, name), 1);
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
        CAviFrameWriter writer;
        // The directory "none" does not exist and is not made, so Begin returns 0, tells one
        // message and leaves nothing behind.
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
        CAviFrameWriter writer;
        ASSERT_EQ(writer.Begin(format_of(24, false), nullptr, 3, {}, name), 1);
        ASSERT_EQ(writer.WriteFrame(frame_24(0, false).data()), 1);
        // A null frame fails the write, the run ends at once, and a later frame returns 0 without
        // a second message.
        EXPECT_EQ(writer.WriteFrame(nullptr), 0);
        EXPECT_EQ(writer.Writing(), 0);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "AVI write failed");
        EXPECT_EQ(writer.WriteFrame(frame_24(1, false).data()), 0) << "the run is over";
        EXPECT_EQ(messages.count(), 1u);
        EXPECT_FALSE(std::filesystem::exists(name));
        // The emptied directory shows that the run's data went to another file there, and that the
        // failure removed it too.
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << "no temporary file stays behind";
    }
    {
        // Ended without keeping: a cancelled run.
        MessageRecorder messages;
        const std::string name = dir + "/cancel.avi";
        CAviFrameWriter writer;
        ASSERT_EQ(writer.Begin(format_of(24, false), nullptr, 3, {}, name), 1);
        ASSERT_EQ(writer.WriteFrame(frame_24(0, false).data()), 1);
        // End(0) discards the run without a message, and a second End returns 0 quietly.
        EXPECT_EQ(writer.End(0), 0);
        EXPECT_EQ(messages.count(), 0u);
        EXPECT_FALSE(std::filesystem::exists(name));
        EXPECT_EQ(writer.End(1), 0) << "ending twice is harmless";
        EXPECT_EQ(messages.count(), 0u);
    }
    {
        // A format the writer cannot take.
        MessageRecorder messages;
        CAviFrameWriter writer;
        // An 8-bit format with no colour table is refused at Begin, with one message.
        EXPECT_EQ(writer.Begin(format_of(8, true), nullptr, 3, {}, dir + "/pal.avi"), 0);
        EXPECT_EQ(messages.count(), 1u);
        EXPECT_FALSE(std::filesystem::exists(dir + "/pal.avi"));
    }
    {
        // The file cannot take its name at the end: something else has it.
        MessageRecorder messages;
        const std::string name = dir + "/taken.avi";
        CAviFrameWriter writer;
        ASSERT_EQ(writer.Begin(format_of(24, false), nullptr, 1, {}, name), 1);
        ASSERT_EQ(writer.WriteFrame(frame_24(0, false).data()), 1);
        // A directory made at the target name stops the finished file from taking that name.
        // End(1) then returns 0 and tells "AVI write failed", but it leaves the directory in
        // place.
        ASSERT_TRUE(std::filesystem::create_directories(name + "/inside"));
        EXPECT_EQ(writer.End(1), 0);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "AVI write failed");
        EXPECT_TRUE(std::filesystem::is_directory(name)) << "what holds the name stays";
        std::filesystem::remove_all(name);
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << "no temporary file stays behind";
    }
}

// A render's frames: 24 bits, bottom-up, each written at its index in the
// frame list from the picture the render painted.
BitmapInfoHeader render_format(int32_t width, int32_t height)
{
    // biSizeImage is left 0 here; FrameFormat fills it in as 16 pixels times 3 bytes, 48, times 8
    // rows: 384.
    BitmapInfoHeader f{};
    f.biWidth = width;
    f.biHeight = height;
    f.biBitCount = 24;
    return f;
}

void fill(COffscreenBitmap& image, uint8_t value)
{
    // Every byte gets the same value, so blue, green and red all equal it.
    std::memset(image.bits, value, size_t(image.RowBytes()) * image.Height());
}

TEST(RenderAvi, ThreeRenderedFramesReadBackAtThirtyFramesASecond)
{
    const std::string file = scratch_dir("render_avi") + "/three.avi";
    // AVI_RUN_RENDER picks the render wording of messages; WriteImage(i, image) writes the picture
    // as frame i of the list.
    CAviFrameWriter avi(AVI_RUN_RENDER);
    ASSERT_EQ(avi.Begin(render_format(16, 8), nullptr, 3, {}, file), 1);
    EXPECT_EQ(avi.FrameFormat().biSizeImage, 48u * 8u);
    COffscreenBitmap image;
    ASSERT_EQ(image.Create(16, 8, 24), 1);
    const uint8_t values[3] = {10, 128, 250};
    for (long i = 0; i < 3; ++i) {
        fill(image, values[i]);
        ASSERT_EQ(avi.WriteImage(i, image), 1);
    }
    EXPECT_EQ(avi.End(1), 1);
    ASSERT_TRUE(std::filesystem::exists(file));

    CAviReader reader;
    ASSERT_EQ(reader.Open(file.c_str()), 1);
    EXPECT_EQ(reader.info.dwLength, 3u);
    // Three frames at 30 a second, taken as dwRate over dwScale.
    EXPECT_EQ(reader.info.dwRate / reader.info.dwScale, 30u);
    // The format is read first, and then the decompressor is opened without asking for a format.
    ASSERT_EQ(reader.ReadFormat(1), 1);
    ASSERT_EQ(reader.OpenDecompressor(nullptr, 0), 1);
    for (long f = 1; f <= 3; ++f) {
        ASSERT_EQ(reader.GetFrame(f), 1);
        BitmapInfoHeader header;
        std::memcpy(&header, reader.frame, sizeof header);
        // The first byte after the header is blue of the first pixel, the fill value of that
        // frame.
        EXPECT_EQ(reader.frame[header.biSize], values[f - 1]);
    }
    reader.Close(0);
}

TEST(RenderAvi, EncodedFramesReadBackToo)
{
    const auto encoders = list_avi_encoders(render_format(16, 8));
    if (encoders.empty())
        GTEST_SKIP() << "no encoder for 24-bit frames";
    const std::string file = scratch_dir("render_avi") + "/encoded.avi";
    AviFrameSettings settings;
    settings.compressor = encoders.front().fourcc;
    settings.quality = 7500;
    // Key frames are asked for every 2 frames, so the encoder gets a mixed run.
    settings.keyFramesOn = 1;
    settings.keyFrameInterval = 2;
    CAviFrameWriter avi(AVI_RUN_RENDER);
    ASSERT_EQ(avi.Begin(render_format(16, 8), nullptr, 3, settings, file), 1);
    COffscreenBitmap image;
    ASSERT_EQ(image.Create(16, 8, 24), 1);
    for (long i = 0; i < 3; ++i) {
        fill(image, uint8_t(60 * i));
        ASSERT_EQ(avi.WriteImage(i, image), 1);
    }
    EXPECT_EQ(avi.End(1), 1);
    EXPECT_EQ(avi_frame_count(file.c_str()), 3);
}

TEST(RenderAvi, CancelledRenderLeavesNoFile)
{
    const std::string file = scratch_dir("render_avi") + "/cancelled.avi";
    COffscreenBitmap image;
    ASSERT_EQ(image.Create(8, 8, 24), 1);
    {
        CAviFrameWriter avi(AVI_RUN_RENDER);
        ASSERT_EQ(avi.Begin(render_format(8, 8), nullptr, 2, {}, file), 1);
        ASSERT_EQ(avi.WriteImage(0, image), 1);
        EXPECT_EQ(avi.End(0), 0);
        EXPECT_EQ(avi.End(0), 0); // twice is harmless
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    {
        // Destroying the writer without End discards the run just as End(0) does.
        CAviFrameWriter avi(AVI_RUN_RENDER); // deleted before it was completed
        ASSERT_EQ(avi.Begin(render_format(8, 8), nullptr, 2, {}, file), 1);
        ASSERT_EQ(avi.WriteImage(0, image), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(RenderAvi, AWriterThatNeverBeganWritesAndTellsNothing)
{
    MessageRecorder recorder;
    int window = 0;
    CAviFrameWriter avi(AVI_RUN_RENDER);
    // Any non-null messageWindow turns telling on; the address of a local int is enough here.
    avi.messageWindow = &window;
    EXPECT_EQ(avi.Writing(), 0);
    COffscreenBitmap image;
    ASSERT_EQ(image.Create(8, 8, 24), 1);
    // With no Begin, WriteImage and End both return 0 and nothing is told, even with a message
    // window.
    EXPECT_EQ(avi.WriteImage(0, image), 0);
    EXPECT_EQ(avi.End(1), 0);
    EXPECT_EQ(recorder.count(), 0u);
}

TEST(RenderAvi, FailuresAreToldInTheRenderWordsAndLeaveNoFile)
{
    MessageRecorder recorder;
    int window = 0;
    const std::string dir = scratch_dir("render_avi");
    {
        CAviFrameWriter avi(AVI_RUN_RENDER);
        avi.messageWindow = &window;
        EXPECT_EQ(avi.Begin(render_format(8, 8), nullptr, 1, {}, dir + "/missing/dir/out.avi"), 0);
        EXPECT_EQ(recorder.last_text(), "Failed to create AVI file");
    }
    {
        CAviFrameWriter avi(AVI_RUN_RENDER);
        avi.messageWindow = &window;
        AviFrameSettings settings;
        // With compressor ZZZZ, Begin fails with the compressor message and leaves no file.
        settings.compressor = make_fourcc('Z', 'Z', 'Z', 'Z');
        const std::string file = dir + "/nocodec.avi";
        EXPECT_EQ(avi.Begin(render_format(8, 8), nullptr, 1, settings, file), 0);
        EXPECT_EQ(recorder.last_text(), "Video compressor failed.");
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    {
        // A picture of another size, or top-down, is no frame of the file.
        for (const bool topDown : {false, true}) {
            CAviFrameWriter avi(AVI_RUN_RENDER);
            avi.messageWindow = &window;
            const std::string file = dir + "/wrongsize.avi";
            ASSERT_EQ(avi.Begin(render_format(8, 8), nullptr, 1, {}, file), 1);
            COffscreenBitmap image;
            // The run was begun for 8 by 8 bottom-up frames, so a 4 by 4 picture and an 8 by -8
            // top-down one are both refused. The refusal ends the run and removes the file.
            ASSERT_EQ(topDown ? image.Create(8, -8, 24) : image.Create(4, 4, 24), 1);
            EXPECT_EQ(avi.WriteImage(0, image), 0);
            EXPECT_EQ(recorder.last_text(), "AVI write failed");
            EXPECT_EQ(avi.Writing(), 0);
            EXPECT_FALSE(std::filesystem::exists(file));
        }
    }
    // A quiet render, without a message window, tells nothing.
    const size_t told = recorder.count();
    CAviFrameWriter quiet(AVI_RUN_RENDER);
    EXPECT_EQ(quiet.Begin(render_format(8, 8), nullptr, 1, {}, dir + "/missing/dir/quiet.avi"), 0);
    EXPECT_EQ(recorder.count(), told);
}

TEST(AviWriteMessages, OneTableInTheWordsOfEachKind)
{
    struct Case {
        int result;
        const char* render;
        const char* preview;
    };
    // Both kinds share every text but one. CREATE and NO_LIBRARY read alike, and for
    // COMPRESSOR_START the render words drop the full stop while the preview words add advice on
    // key frames.
    const Case cases[] = {
        {AVI_WRITE_NO_MEMORY, "Memory allocation failed", "Memory allocation failed"},
        {AVI_WRITE_COMPRESSOR, "Video compressor failed.", "Video compressor failed."},
        {AVI_WRITE_CREATE, "Failed to create AVI file", "Failed to create AVI file"},
        {AVI_WRITE_NO_LIBRARY, "Failed to create AVI file", "Failed to create AVI file"},
        {AVI_WRITE_COMPRESSOR_START, "Video compressor failed",
         "Video compressor failed to initialize.\nTry making every frame a key frame."},
        {AVI_WRITE_COMPRESS, "Video compressor failed", "Video compressor failed"},
        {AVI_WRITE_WRITE, "AVI write failed", "AVI write failed"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(avi_write_message(c.result, AVI_RUN_RENDER), c.render) << c.result;
        EXPECT_STREQ(avi_write_message(c.result, AVI_RUN_PREVIEW), c.preview) << c.result;
    }
}

} // namespace
