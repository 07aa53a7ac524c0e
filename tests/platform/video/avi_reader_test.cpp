// Reading AVI files that the ffmpeg program made: raw 24-bit, raw 8-bit
// with a palette and Motion JPEG, frame by frame, in both row orders; and
// the reader's failures with their codes and messages.
#include "platform/video/avi_reader.h"
#include "tests/platform/video/avi_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct MadeAvi {
    const char* name;
    const char* codec;
    int bits;          // depth of the stream format
    int largest_error; // against the ffmpeg program's own decoding
};

const MadeAvi kMade[] = {
    {"raw24", "-c:v rawvideo -pix_fmt bgr24", 24, 0},
    {"raw8", "-c:v rawvideo -pix_fmt pal8", 8, 0},
    {"mjpeg", "-c:v mjpeg -q:v 3", 24, 3},
};

class MadeByFfmpeg : public ::testing::TestWithParam<MadeAvi> {};

TEST_P(MadeByFfmpeg, EveryFrameReadsAsTheFfmpegProgramDecodesIt)
{
    // A 23 × 13 movie of six frames at 10 per second; each frame is compared with the ffmpeg
    // program's own decoding of the same file.
    const MadeAvi& c = GetParam();
    const std::string dir = scratch_dir(c.name);
    const std::string file = dir + "/" + c.name + ".avi";
    ASSERT_TRUE(make_avi_with_ffmpeg(file, 23, 13, 6, c.codec));
    const auto expected = decode_with_ffmpeg(file, 23, 13);
    ASSERT_EQ(expected.size(), 6u);

    CAviReader reader;
    ASSERT_EQ(reader.Open(file.c_str()), 1) << avi_error_text(reader.error);
    EXPECT_EQ(reader.info.dwLength, 6u);
    // Ten frames a second, as make_avi_with_ffmpeg asks for.
    EXPECT_EQ(reader.info.dwRate / reader.info.dwScale, 10u);
    EXPECT_EQ(reader.info.rcFrame.right, 23);
    EXPECT_EQ(reader.info.rcFrame.bottom, 13);
    // After Open, the format loaded is the one in force at frame 1; frames are numbered from 1.
    EXPECT_EQ(reader.formatFrame, 1);
    BitmapInfoHeader format;
    // The format is a byte buffer; its leading header is copied out to read its fields.
    std::memcpy(&format, reader.format.data(), sizeof format);
    EXPECT_EQ(format.biBitCount, c.bits);
    EXPECT_EQ(format.biWidth, 23);
    // An 8-bit stream's format holds the 40-byte header plus 256 four-byte colour entries; a
    // 24-bit one only the header.
    EXPECT_EQ(reader.formatSize, 40 + (c.bits == 8 ? 1024 : 0));

    // Forwards, then backwards, then one frame twice.
    const long order[] = {1, 2, 3, 4, 5, 6, 4, 1, 6, 6};
    // expected is indexed from 0, so frame n is compared with expected[n - 1]; asking backwards
    // and repeating a frame checks that GetFrame does not rely on the previous call.
    for (long n : order) {
        SCOPED_TRACE(n);
        ASSERT_EQ(reader.GetFrame(n), 1);
        const ByteDifference d = compare_bytes(frame_as_bgr(reader.frame), expected[n - 1]);
        EXPECT_LE(d.largest, c.largest_error);
    }
    // Frame 7 is past the six frames and fails with AVI_ERR_ERROR; frame 0 is refused too, since
    // numbering starts at 1.
    EXPECT_EQ(reader.GetFrame(7), 0);
    EXPECT_EQ(reader.error, AVI_ERR_ERROR);
    EXPECT_EQ(reader.GetFrame(0), 0);
}

TEST_P(MadeByFfmpeg, FramesComeInTheWantedDepthAndRowOrder)
{
    const MadeAvi& c = GetParam();
    const std::string dir = scratch_dir(std::string("order") + c.name);
    const std::string file = dir + "/" + c.name + ".avi";
    ASSERT_TRUE(make_avi_with_ffmpeg(file, 10, 7, 2, c.codec));
    const auto expected = decode_with_ffmpeg(file, 10, 7);
    ASSERT_EQ(expected.size(), 2u);

    // A positive height asks for rows stored bottom first and a negative one for rows top first;
    // frame_as_bgr turns both into top-down rows, so both compare with the same expected frame.
    for (int height : {7, -7}) {
        for (int bits : {24, 8}) {
            SCOPED_TRACE(testing::Message() << "height " << height << " bits " << bits);
            // A fresh reader for each combination keeps the decompressor of one case out of the
            // next.
            CAviReader reader;
            ASSERT_EQ(reader.Open(file.c_str()), 1);
            BitmapInfoHeader wanted;
            wanted.biWidth = 10;
            wanted.biHeight = height;
            wanted.biBitCount = static_cast<uint16_t>(bits);
            if (bits == 8 && c.bits != 8) {
                // Only a palettised stream gives 8-bit frames.
                EXPECT_EQ(reader.OpenDecompressor(&wanted, 0), 0);
                EXPECT_EQ(reader.error, AVI_ERR_NO_COMPRESSOR);
                continue;
            }
            ASSERT_EQ(reader.OpenDecompressor(&wanted, 0), 1);
            ASSERT_EQ(reader.GetFrame(2), 1);
            BitmapInfoHeader got;
            // reader.frame starts with the header of the returned frame, which tells the depth and
            // row order actually given.
            std::memcpy(&got, reader.frame, sizeof got);
            EXPECT_EQ(got.biHeight, height);
            EXPECT_EQ(got.biBitCount, bits);
            EXPECT_LE(compare_bytes(frame_as_bgr(reader.frame), expected[1]).largest,
                      c.largest_error);
        }
    }
}

// Test names come from the kinds' names: raw24, raw8, mjpeg.
INSTANTIATE_TEST_SUITE_P(Kinds, MadeByFfmpeg, ::testing::ValuesIn(kMade),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AviReaderErrors, EachFailureKeepsItsCodeAndLeavesTheReaderEmpty)
{
    const std::string dir = scratch_dir("errors");
    // Begins with the RIFF mark but holds no AVI structure after it.
    std::ofstream(dir + "/text.avi") << "RIFF but not really an AVI file at all";
    // An AVI holding only a short PCM sine sound and no video stream.
    ASSERT_EQ(run_command("ffmpeg -nostdin -v error -y -f lavfi -i sine=duration=0.2 -c:a pcm_s16le '" +
                          dir + "/sound.avi'"),
              0);
    const struct {
        std::string name;
        uint32_t code;
        const char* text;
    } cases[] = {
        {dir + "/missing.avi", AVI_ERR_FILE_OPEN, "Open failed"},
        {dir + "/text.avi", AVI_ERR_BAD_FORMAT, "Bad file format"},
        {dir + "/sound.avi", AVI_ERR_NO_DATA, "Video stream not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // After each failure the reader keeps its code but holds neither a file nor a stream.
        CAviReader reader;
        EXPECT_EQ(reader.Open(c.name.c_str()), 0);
        EXPECT_EQ(reader.error, c.code);
        EXPECT_EQ(reader.file, nullptr);
        EXPECT_EQ(reader.stream, nullptr);
        // Messages shown while the recorder exists are captured; ReportError returns 1 and appends
        // the file name it is given after the error text.
        MessageRecorder messages;
        EXPECT_EQ(reader.ReportError(nullptr, "x.avi"), 1);
        EXPECT_EQ(messages.last_text(),
                  std::string("Error: ") + c.text + "\n\nReading AVI file \"x.avi\"");
        // avi_frame_count gives 0 for a file it cannot open as video.
        EXPECT_EQ(avi_frame_count(c.name.c_str()), 0);
    }
}

TEST(AviReaderErrors, TextsOfTheErrorTable)
{
    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {
        {0, "Failed to init AVI .DLLs"},     {AVI_ERR_BAD_FORMAT, "Bad file format"},
        {AVI_ERR_MEMORY, "Not enough memory"}, {AVI_ERR_FILE_READ, "Read Error"},
        {AVI_ERR_FILE_OPEN, "Open failed"},    {AVI_ERR_NO_COMPRESSOR, "Compressor not available"},
        {AVI_ERR_NO_DATA, "Video stream not found"}, {AVI_ERR_ERROR, "Unknown error type"},
        {0x12345678, "Unknown error type"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(avi_error_text(c.code), c.text);
    CAviReader reader;
    MessageRecorder messages;
    reader.error = AVI_ERR_MEMORY;
    // With no file name the message is only the error line, without the file part.
    reader.ReportError(nullptr, nullptr);
    EXPECT_EQ(messages.last_text(), "Error: Not enough memory");
}

TEST(AviReaderErrors, ASecondOpenIsRefusedAndCloseKeepingTheFileKeepsIt)
{
    const std::string dir = scratch_dir("twice");
    const std::string file = dir + "/a.avi";
    ASSERT_TRUE(make_avi_with_ffmpeg(file, 8, 8, 2, "-c:v rawvideo -pix_fmt bgr24"));
    CAviReader reader;
    ASSERT_EQ(reader.Open(file.c_str()), 1);
    // A reader already open refuses a second Open.
    EXPECT_EQ(reader.Open(file.c_str()), 0);
    ASSERT_EQ(reader.GetFrame(1), 1);
    // Close(1) drops the frame and marks no format loaded (formatFrame -1) but keeps the stream,
    // so ReadFormat and GetFrame work again without reopening.
    reader.Close(1);
    EXPECT_EQ(reader.frame, nullptr);
    EXPECT_EQ(reader.formatFrame, -1);
    EXPECT_NE(reader.stream, nullptr);
    EXPECT_EQ(reader.ReadFormat(2), 1);
    EXPECT_EQ(reader.GetFrame(2), 1);
    // Close(0) drops the stream as well, after which GetFrame fails.
    reader.Close(0);
    EXPECT_EQ(reader.stream, nullptr);
    EXPECT_EQ(reader.GetFrame(1), 0);
    // A separate count, which opens the file on its own, still sees both frames.
    EXPECT_EQ(avi_frame_count(file.c_str()), 2);
}

// Raw 8-bit frames whose palette changes after the second frame: frames 1
// and 2 use palette A, frames 3 and 4 palette B. The ffmpeg program turns
// raw frames with their palettes appended into an AVI with a palette change.
std::string make_palette_change_avi(const std::string& dir, RgbQuad colors[2][256])
{
    // Each frame is 16 × 8 indices (x + y + f) % 4, so only entries 0 to 3 are used; after each
    // frame's pixels come its 256 four-byte entries, the layout the ffmpeg program's pal8 raw
    // input reads.
    const int width = 16, height = 8;
    std::vector<uint8_t> raw;
    for (int f = 0; f < 4; ++f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                raw.push_back(static_cast<uint8_t>((x + y + f) % 4));
        // Frames 0 and 1 (AVI frames 1 and 2) take set 0, frames 2 and 3 set 1; each set is filled
        // twice with the same values.
        const int set = f < 2 ? 0 : 1;
        for (int i = 0; i < 256; ++i) {
            RgbQuad& q = colors[set][i];
            // Entry 3 is blue 120, green 10, red 200 in set 0 and blue 5, green 180, red 60 in set
            // 1; larger indices wrap in eight bits but are never used.
            q.blue = static_cast<uint8_t>(set ? 5 : i * 40);
            q.green = static_cast<uint8_t>(set ? i * 60 : 10);
            q.red = static_cast<uint8_t>(set ? i * 20 : 200);
            raw.insert(raw.end(), {q.blue, q.green, q.red, 255});
        }
    }
    const std::string input = dir + "/frames.raw";
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    const std::string file = dir + "/change.avi";
    if (run_command("ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt pal8 -s 16x8 -r 10 -i '" +
                    input + "' -c:v rawvideo -pix_fmt pal8 '" + file + "'") != 0)
        return {};
    return file;
}

TEST(AviReaderPalettes, TheFormatAndTheFramesFollowAPaletteChangeInMidStream)
{
    const std::string dir = scratch_dir("palchange");
    RgbQuad colors[2][256];
    const std::string file = make_palette_change_avi(dir, colors);
    ASSERT_FALSE(file.empty());
    // Checks the size first, then compares only the first set_entries colours after the 40-byte
    // header.
    auto table_of_format = [](const CAviReader& r, int set_entries, const RgbQuad* expected) {
        return r.formatSize >= 40 + 4 * set_entries &&
               std::memcmp(r.format.data() + 40, expected, 4u * set_entries) == 0;
    };

    CAviReader reader;
    ASSERT_EQ(reader.Open(file.c_str()), 1) << avi_error_text(reader.error);
    EXPECT_EQ(reader.formatFrame, 1);
    EXPECT_TRUE(table_of_format(reader, 4, colors[0]));
    // The format in force at each frame, asked out of order.
    const struct {
        long frame;
        long formatFrame;
        int set;
    } formats[] = {{4, 3, 1}, {2, 1, 0}, {3, 3, 1}, {1, 1, 0}};
    for (const auto& c : formats) {
        SCOPED_TRACE(c.frame);
        ASSERT_EQ(reader.ReadFormat(c.frame), 1);
        EXPECT_EQ(reader.formatFrame, c.formatFrame);
        EXPECT_EQ(reader.formatSize, 40 + 1024);
        // The format buffer holds exactly header and table, neither grown past them nor shrunk,
        // whichever format was read before.
        EXPECT_EQ(reader.formatCapacity, 40 + 1024);
        EXPECT_TRUE(table_of_format(reader, 4, colors[c.set]));
    }

    // Frames at their own depth carry the palette of their frame, and at
    // 24 bits they are expanded through it, also when the frame that
    // brought the palette was not decoded before (3 is skipped going to 4).
    const auto expected = decode_with_ffmpeg(file, 16, 8);
    ASSERT_EQ(expected.size(), 4u);
    for (int bits : {8, 24}) {
        CAviReader r;
        ASSERT_EQ(r.Open(file.c_str()), 1);
        BitmapInfoHeader wanted;
        wanted.biWidth = 16;
        wanted.biHeight = 8;
        wanted.biBitCount = static_cast<uint16_t>(bits);
        ASSERT_EQ(r.OpenDecompressor(&wanted, 0), 1);
        // The first request is frame 4, so frame 3, which brought palette B, has not been decoded;
        // frame 4 is asked again after earlier frames to check the palette is reloaded.
        for (long n : {4L, 1L, 2L, 4L, 3L}) {
            SCOPED_TRACE(testing::Message() << bits << " " << n);
            ASSERT_EQ(r.GetFrame(n), 1);
            EXPECT_EQ(compare_bytes(frame_as_bgr(r.frame), expected[n - 1]).largest, 0);
        }
    }
}

// An 8-bit stream of a compressing codec (Microsoft RLE) is palettised as
// raw 8-bit frames are: its format carries the stream's colour table, and
// its frames come at 8 bits with their indices or at 24 bits through the
// table.
TEST(AviReaderPalettes, EightBitFramesOfACompressingCodecKeepTheirPalette)
{
    const std::string dir = scratch_dir("rle8");
    const std::string file = dir + "/rle8.avi";
    const int width = 12, height = 6;
    RgbQuad palette[256];
    // Entry i is blue i, green 255 - i, red i × 7 in eight bits, so every entry differs from its
    // neighbours in every channel.
    for (int i = 0; i < 256; ++i)
        palette[i] = RgbQuad{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                static_cast<uint8_t>(i * 7), 0};
    std::vector<std::vector<uint8_t>> frames(2);
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                frames[f].push_back(static_cast<uint8_t>(x * 20 + y * 3 + f));
    ASSERT_TRUE(write_rle8_avi(file, width, height, frames, palette));

    CAviReader reader;
    ASSERT_EQ(reader.Open(file.c_str()), 1) << avi_error_text(reader.error);
    BitmapInfoHeader format;
    std::memcpy(&format, reader.format.data(), sizeof format);
    EXPECT_EQ(format.biBitCount, 8);
    ASSERT_EQ(reader.formatSize, 40 + 1024);
    EXPECT_EQ(std::memcmp(reader.format.data() + 40, palette, 1024), 0);

    for (int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        BitmapInfoHeader wanted;
        wanted.biWidth = width;
        // Negative height asks for top-down rows, so row y of the frame matches row y of the
        // indices.
        wanted.biHeight = -height;
        wanted.biBitCount = static_cast<uint16_t>(bits);
        ASSERT_EQ(reader.OpenDecompressor(&wanted, 0), 1);
        // Frame 2 is read before frame 1.
        for (int f : {1, 0}) {
            ASSERT_EQ(reader.GetFrame(f + 1), 1) << f;
            // Pixels follow the 40-byte header and, at 8 bits, the 1024-byte colour table.
            const uint8_t* pixels = reader.frame + 40 + (bits == 8 ? 1024 : 0);
            // Rows are padded, so the stride from avi_row_bytes is used, not width × bytes per
            // pixel.
            const int stride = avi_row_bytes(width, bits);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint8_t index = frames[f][static_cast<std::size_t>(y) * width + x];
                    const uint8_t* at = pixels + y * stride + x * (bits / 8);
                    if (bits == 8) {
                        ASSERT_EQ(at[0], index) << x << "," << y;
                    } else {
                        ASSERT_EQ(at[0], palette[index].blue) << x << "," << y;
                        ASSERT_EQ(at[1], palette[index].green) << x << "," << y;
                        ASSERT_EQ(at[2], palette[index].red) << x << "," << y;
                    }
                }
        }
    }
}

TEST(AviNames, OnlyNamesEndingInDotAviInAnyCase)
{
    const struct {
        const char* name;
        int avi;
    } cases[] = {
        {"x.avi", 1}, {"MOVIE.AVI", 1}, {"a/b.Avi", 1}, {".avi", 1},
        {"avi", 0},   {"x.avi.bak", 0}, {"x.av", 0},    {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_avi_file(c.name), c.avi) << c.name;
    EXPECT_EQ(is_avi_file(nullptr), 0);
}

} // namespace
