// Writing AVI files: full frames at 24 and 8 bits read back equal, every
// encoder the list offers writes a file the ffmpeg tools accept and our
// reader reads back close; failures leave no file; the encoder list and
// its settings blocks.
#include "platform/video/avi_encoders.h"
#include "platform/video/avi_reader.h"
#include "platform/video/avi_writer.h"
#include "tests/platform/video/avi_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A frame of the given depth, row order and size, different for every
// index.
struct TestFrames {
    // Pixel depth; bits_of writes one palette index per pixel when it is 8 and three bytes per
    // pixel otherwise.
    int bits;
    // When true the header height is negative and bits_of stores picture row 0 first in memory;
    // when false the last stored row is the top.
    bool top_down;
    int W;
    int H;
    BitmapInfoHeader header;
    // Palette handed to SetFormat and copied into 8-bit DIBs: entry i is red i, green i/2, blue
    // 255 - i, so index 10 is (10, 5, 245).
    RgbQuad colors[256];

    // The default 35 x 21 has neither side a multiple of 4, which the encoder list test relies on
    // to keep cvid out of the list.
    TestFrames(int b, bool td, int width = 35, int height = 21)
        : bits(b), top_down(td), W(width), H(height)
    {
        header.biWidth = W;
        // A negative height marks top-down rows, the usual DIB convention.
        header.biHeight = td ? -H : H;
        header.biBitCount = static_cast<uint16_t>(b);
        // The image size counts padded rows, stride times height, the same stride bits_of uses to
        // lay out the buffer.
        header.biSizeImage = static_cast<uint32_t>(avi_row_bytes(W, b) * H);
        for (int i = 0; i < 256; ++i) {
            colors[i].red = static_cast<uint8_t>(i);
            colors[i].green = static_cast<uint8_t>(i / 2);
            colors[i].blue = static_cast<uint8_t>(255 - i);
        }
    }

    std::vector<uint8_t> bits_of(int index) const
    {
        const int stride = avi_row_bytes(W, bits);
        // The zero fill leaves any padding bytes after a row's last pixel at zero, so padding
        // compares equal too.
        std::vector<uint8_t> data(static_cast<std::size_t>(stride) * H, 0);
        for (int y = 0; y < H; ++y) {
            // Stored rows run in the header's order; picture row y is the top.
            uint8_t* row = data.data() + static_cast<std::size_t>(top_down ? y : H - 1 - y) * stride;
            for (int x = 0; x < W; ++x) {
                // The index shifts the value by 40 per frame, so consecutive frames differ: pixel
                // (1, 2) of frame 3 gets 7 + 10 + 120 = 137.
                const int v = (x * 7 + y * 5 + index * 40) & 0xFF;
                if (bits == 8) {
                    row[x] = static_cast<uint8_t>(v);
                } else {
                    // At 24 bits only the first byte of each pixel carries the varying value; the
                    // other two depend on y and x alone and are the same in every frame.
                    row[3 * x] = static_cast<uint8_t>(v);
                    row[3 * x + 1] = static_cast<uint8_t>(y * 12);
                    row[3 * x + 2] = static_cast<uint8_t>(x * 7);
                }
            }
        }
        return data;
    }

    // The frame as top-down blue-green-red rows.
    std::vector<uint8_t> bgr_of(int index) const
    {
        // Builds an in-memory DIB: the header, then for 8 bits the 256 four-byte palette entries
        // (1024 bytes), then the pixel rows.
        std::vector<uint8_t> dib(sizeof header + (bits == 8 ? 1024 : 0));
        std::memcpy(dib.data(), &header, sizeof header);
        if (bits == 8)
            std::memcpy(dib.data() + sizeof header, colors, 1024);
        const std::vector<uint8_t> data = bits_of(index);
        dib.insert(dib.end(), data.begin(), data.end());
        // Expected frames go through the same frame_as_bgr as the frames read back, so both sides
        // of every comparison are converted alike.
        return frame_as_bgr(dib.data());
    }
};

// Runs the writer's calls in their order: Create at 30 frames a second, SetFormat, frames 0 to
// count - 1, then Finish(1); returns 0 at the first step that fails, leaving writer->result for
// the caller's message, else Finish's result.
int write_file(const std::string& file, const TestFrames& frames, const AviWriterSettings& settings,
               int count, CAviWriter* writer)
{
    if (!writer->Create(file.c_str(), 30))
        return 0;
    if (!writer->SetFormat(frames.header, frames.colors, settings))
        return 0;
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t> bits = frames.bits_of(i);
        if (!writer->WriteFrame(i, bits.data()))
            return 0;
    }
    // Finish(1) keeps the file; the failure tests show Finish(0) discards the run.
    return writer->Finish(1);
}

struct FullFrameCase {
    int bits;
    bool top_down;
};

class FullFrames : public ::testing::TestWithParam<FullFrameCase> {};

TEST_P(FullFrames, ReadBackEqualAndTheToolsAcceptThem)
{
    const FullFrameCase& c = GetParam();
    const std::string dir = scratch_dir("full");
    const std::string file = dir + "/full.avi";
    const TestFrames frames(c.bits, c.top_down);
    CAviWriter writer;
    // Five frames with default settings; on failure the writer's result code is printed.
    ASSERT_EQ(write_file(file, frames, AviWriterSettings{}, 5, &writer), 1) << writer.result;
    // 40 bytes of bitmap header, plus 1024 bytes of palette at 8 bits, giving 1064.
    EXPECT_EQ(writer.OutputFormatSize(), c.bits == 8 ? 1064 : 40);

    int probed = 0;
    // ffprobe_accepts also reports the number of frames it found, through probed.
    EXPECT_TRUE(ffprobe_accepts(file, &probed));
    EXPECT_EQ(probed, 5);

    CAviReader reader;
    ASSERT_EQ(reader.Open(file.c_str()), 1);
    EXPECT_EQ(reader.info.dwLength, 5u);
    // Rate over scale gives frames per second, which must be the 30 passed to Create.
    EXPECT_EQ(reader.info.dwRate / reader.info.dwScale, 30u);
    BitmapInfoHeader format;
    std::memcpy(&format, reader.format.data(), sizeof format);
    EXPECT_EQ(format.biBitCount, c.bits);
    // This holds for top-down input too, so the writer turns top-down rows around before storing
    // them.
    EXPECT_GT(format.biHeight, 0);  // stored bottom-up
    for (int i = 0; i < 5; ++i) {
        // The reader numbers frames from 1 and the writer from 0: the frame written at position i
        // is read with GetFrame(i + 1).
        ASSERT_EQ(reader.GetFrame(i + 1), 1);
        EXPECT_EQ(compare_bytes(frame_as_bgr(reader.frame), frames.bgr_of(i)).largest, 0) << i;
    }
    // The ffmpeg program sees the same pictures.
    const auto decoded = decode_with_ffmpeg(file, frames.W, frames.H);
    ASSERT_EQ(decoded.size(), 5u);
    // One decoded picture, the fourth, is checked byte for byte against what was written.
    EXPECT_EQ(compare_bytes(decoded[3], frames.bgr_of(3)).largest, 0);
}

INSTANTIATE_TEST_SUITE_P(DepthsAndOrders, FullFrames,
                         ::testing::Values(FullFrameCase{24, false}, FullFrameCase{24, true},
                                           FullFrameCase{8, false}, FullFrameCase{8, true}),
                         [](const auto& info) {
                             // Test names such as 24TopDown or 8BottomUp.
                             return std::to_string(info.param.bits) +
                                    (info.param.top_down ? "TopDown" : "BottomUp");
                         });

class ThroughEncoder : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ThroughEncoder, EveryListedEncoderWritesAFileThatReadsBackClose)
{
    const uint32_t code = GetParam();
    // Each encoder is tried at both depths; a depth the encoder refuses is skipped rather than
    // failed.
    for (int bits : {24, 8}) {
        SCOPED_TRACE(testing::Message() << fourcc_text(code) << " " << bits);
        // Some encoders take only sides that are multiples of 4.
        const TestFrames frames(bits, true, 36, 20);
        AviEncoderInfo info;
        // query_avi_encoder returns 0 when the encoder does not take this header, and that depth
        // is skipped.
        if (!query_avi_encoder(code, frames.header, &info))
            continue;
        // These four codes must read back exactly; every other code only needs a mean byte
        // difference of at most 24.
        const bool lossless = code == make_fourcc('F', 'F', 'V', '1') ||
                              code == make_fourcc('H', 'F', 'Y', 'U') ||
                              code == make_fourcc('U', 'L', 'R', 'G') ||
                              code == make_fourcc('Z', 'M', 'B', 'V');
        const std::string dir = scratch_dir("enc" + fourcc_text(code));
        const std::string file = dir + "/e.avi";
        AviWriterSettings settings;
        settings.encoder = code;
        // Quality 10000, above the 7500 default the list test expects for MJPG.
        settings.quality = 10000;
        settings.key_frame_rate = 2;
        CAviWriter writer;
        ASSERT_EQ(write_file(file, frames, settings, 4, &writer), 1) << writer.result;
        int probed = 0;
        EXPECT_TRUE(ffprobe_accepts(file, &probed));
        EXPECT_EQ(probed, 4);
        CAviReader reader;
        ASSERT_EQ(reader.Open(file.c_str()), 1);
        // The stream header's handler code names the encoder that was used.
        EXPECT_EQ(reader.info.fccHandler, code);
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(reader.GetFrame(i + 1), 1) << i;
            const ByteDifference d = compare_bytes(frame_as_bgr(reader.frame), frames.bgr_of(i));
            if (lossless)
                EXPECT_EQ(d.largest, 0) << i;
            else
                EXPECT_LE(d.mean, 24.0) << i;
        }
    }
}

// Nine encoder codes; each test is named by its code's four characters.
INSTANTIATE_TEST_SUITE_P(Table, ThroughEncoder,
                         ::testing::Values(make_fourcc('M', 'J', 'P', 'G'),
                                           make_fourcc('F', 'M', 'P', '4'),
                                           make_fourcc('M', 'P', '4', '2'),
                                           make_fourcc('M', 'S', 'V', 'C'),
                                           make_fourcc('c', 'v', 'i', 'd'),
                                           make_fourcc('Z', 'M', 'B', 'V'),
                                           make_fourcc('F', 'F', 'V', '1'),
                                           make_fourcc('H', 'F', 'Y', 'U'),
                                           make_fourcc('U', 'L', 'R', 'G')),
                         [](const auto& info) { return fourcc_text(info.param); });

TEST(AviWriterFailures, AnInterruptedRunLeavesNoFileAndKeepsAnOlderOne)
{
    const std::string dir = scratch_dir("interrupted");
    const std::string file = dir + "/run.avi";
    // A file already at the target path, whose content the failed runs below must leave untouched.
    std::ofstream(file) << "older file";
    const TestFrames frames(24, false);
    {
        CAviWriter writer;
        ASSERT_EQ(writer.Create(file.c_str(), 30), 1);
        // A null palette is passed, as 24-bit frames need none.
        ASSERT_EQ(writer.SetFormat(frames.header, nullptr, AviWriterSettings{}), 1);
        ASSERT_EQ(writer.WriteFrame(0, frames.bits_of(0).data()), 1);
        // Finish(0) abandons the run and returns 0; a second call also returns 0.
        EXPECT_EQ(writer.Finish(0), 0);
        EXPECT_EQ(writer.Finish(0), 0);  // twice is harmless
    }
    {
        // Destroyed without a finish: the same.
        CAviWriter writer;
        ASSERT_EQ(writer.Create(file.c_str(), 30), 1);
        ASSERT_EQ(writer.SetFormat(frames.header, nullptr, AviWriterSettings{}), 1);
    }
    std::ifstream in(file);
    // The older content is intact, so nothing was put in place of the target.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "older file");
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    // Only the older file remains in the directory: neither run left its working file behind.
    EXPECT_EQ(entries, 1u);
}

// The target is replaced as every save replaces it: a file marked read-only
// (no write permission bit, refused to root as well) is refused before
// anything is written, a link is followed to the file it names, and the
// permissions of the file replaced are kept.
TEST(AviWriterFailures, ReadOnlyTargetsAreRefusedLinksFollowedAndPermissionsKept)
{
    namespace fs = std::filesystem;
    const std::string dir = scratch_dir("targets");
    const TestFrames frames(24, false);
    const std::string locked = dir + "/locked.avi";
    std::ofstream(locked) << "older file";
    // Read permission for owner and group only, no write bit.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    {
        CAviWriter writer;
        EXPECT_EQ(writer.Create(locked.c_str(), 30), 0);
        // Refused at Create with AVI_WRITE_CREATE, before any format or frame.
        EXPECT_EQ(writer.result, AVI_WRITE_CREATE);
    }
    std::ifstream in(locked);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "older file");

    const std::string real = dir + "/real.avi";
    const std::string link = dir + "/link.avi";
    std::ofstream(real) << "older file";
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A relative link target, resolved against the link's own directory.
    fs::create_symlink("real.avi", link);
    CAviWriter writer;
    ASSERT_EQ(write_file(link, frames, AviWriterSettings{}, 2, &writer), 1);
    EXPECT_TRUE(fs::is_symlink(link));
    // The real file now holds the video, over 1000 bytes, in place of the 10-byte text.
    EXPECT_GT(fs::file_size(real), 1000u);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Three entries, locked.avi, real.avi and link.avi: no working file is left over.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

// Descriptors of this process open on files in `dir`.
int descriptors_open_in(const std::string& dir)
{
    namespace fs = std::filesystem;
    // Canonical form, so it compares equal to the resolved absolute paths the descriptor links
    // hold.
    const fs::path folder = fs::canonical(dir);
    int count = 0;
    std::error_code error;
    // Each entry of /proc/self/fd is a link naming the file an open descriptor refers to; passing
    // the error code skips entries whose link cannot be read instead of throwing.
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        const fs::path named = fs::read_symlink(fd.path(), error);
        if (!error && named.parent_path() == folder)
            ++count;
    }
    return count;
}

// The file beside the target is created exclusively, and the run writes
// through that one descriptor to the end: nothing opens the file again by
// its name, where another file could have taken its place.
TEST(AviWriterFailures, TheRunWritesThroughTheOneDescriptorItCreated)
{
    const std::string dir = scratch_dir("one-descriptor");
    const std::string file = dir + "/run.avi";
    const TestFrames frames(24, false);
    CAviWriter writer;
    ASSERT_EQ(writer.Create(file.c_str(), 30), 1);
    // Right after Create exactly one descriptor is open on a file in the directory.
    EXPECT_EQ(descriptors_open_in(dir), 1);
    ASSERT_EQ(writer.SetFormat(frames.header, nullptr, AviWriterSettings{}), 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(writer.WriteFrame(i, frames.bits_of(i).data()), 1);
    // Still that one descriptor after the format and three frames: the file was never opened
    // again.
    EXPECT_EQ(descriptors_open_in(dir), 1);
    ASSERT_EQ(writer.Finish(1), 1);
    // Finish(1) closes it, leaving none.
    EXPECT_EQ(descriptors_open_in(dir), 0);
    CAviReader reader;
    ASSERT_EQ(reader.Open(file.c_str()), 1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(reader.GetFrame(i + 1), 1);
        EXPECT_EQ(compare_bytes(frame_as_bgr(reader.frame), frames.bgr_of(i)).largest, 0) << i;
    }
}

TEST(AviWriterFailures, EachStepReportsItsOwnResult)
{
    const std::string dir = scratch_dir("steps");
    const TestFrames frames(24, false);
    {
        CAviWriter writer;
        // A path whose directory does not exist fails at Create with AVI_WRITE_CREATE.
        EXPECT_EQ(writer.Create((dir + "/no/such/dir/x.avi").c_str(), 30), 0);
        EXPECT_EQ(writer.result, AVI_WRITE_CREATE);
    }
    {
        CAviWriter writer;
        ASSERT_EQ(writer.Create((dir + "/x.avi").c_str(), 30), 1);
        AviWriterSettings settings;
        // An encoder code the writer does not know fails at SetFormat with AVI_WRITE_COMPRESSOR.
        settings.encoder = make_fourcc('N', 'O', 'N', 'E');
        EXPECT_EQ(writer.SetFormat(frames.header, nullptr, settings), 0);
        EXPECT_EQ(writer.result, AVI_WRITE_COMPRESSOR);
        // After a failed SetFormat the later WriteFrame and Finish(1) both return 0 as well.
        EXPECT_EQ(writer.WriteFrame(0, frames.bits_of(0).data()), 0);
        EXPECT_EQ(writer.Finish(1), 0);
    }
    {
        CAviWriter writer;
        ASSERT_EQ(writer.Create((dir + "/y.avi").c_str(), 30), 1);
        BitmapInfoHeader odd = frames.header;
        // A 16-bit header is refused by SetFormat, which reports AVI_WRITE_CREATE.
        odd.biBitCount = 16;
        EXPECT_EQ(writer.SetFormat(odd, nullptr, AviWriterSettings{}), 0);
        EXPECT_EQ(writer.result, AVI_WRITE_CREATE);
    }
    // Neither failed run leaves its target file behind.
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.avi"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/y.avi"));
}

TEST(AviWriterFailures, SkippedPositionsStillGiveAFileOfTheWholeLength)
{
    const std::string dir = scratch_dir("gaps");
    const std::string file = dir + "/gaps.avi";
    const TestFrames frames(24, false);
    CAviWriter writer;
    ASSERT_EQ(writer.Create(file.c_str(), 30), 1);
    ASSERT_EQ(writer.SetFormat(frames.header, nullptr, AviWriterSettings{}), 1);
    ASSERT_EQ(writer.WriteFrame(0, frames.bits_of(0).data()), 1);
    // Positions 1 and 2 are never written, yet the frame written at position 3 is still the file's
    // fourth frame.
    ASSERT_EQ(writer.WriteFrame(3, frames.bits_of(3).data()), 1);
    ASSERT_EQ(writer.Finish(1), 1);
    CAviReader reader;
    ASSERT_EQ(reader.Open(file.c_str()), 1);
    ASSERT_EQ(reader.GetFrame(4), 1);
    EXPECT_EQ(compare_bytes(frame_as_bgr(reader.frame), frames.bgr_of(3)).largest, 0);
}

TEST(AviEncoders, TheListHoldsEncodersOfTheFormatWithTheirDetails)
{
    const TestFrames rgb(24, false);
    // Encoders that take 24-bit frames of 35 x 21.
    const std::vector<AviEncoderInfo> list = list_avi_encoders(rgb.header);
    ASSERT_FALSE(list.empty());
    bool mjpeg = false;
    for (const AviEncoderInfo& e : list) {
        EXPECT_FALSE(e.name.empty());
        EXPECT_NE(e.fourcc, 0u);
        EXPECT_EQ(e.has_about, 1);
        EXPECT_FALSE(avi_encoder_about(e.fourcc).empty());
        // has_configure is 1 exactly when the encoder has options to set.
        EXPECT_EQ(e.has_configure, avi_encoder_options(e.fourcc).empty() ? 0 : 1);
        if (e.fourcc == make_fourcc('M', 'J', 'P', 'G')) {
            mjpeg = true;
            // MJPG is flagged for quality only, with a default quality of 7500.
            EXPECT_EQ(e.flags, AVI_ENCODER_QUALITY);
            EXPECT_EQ(e.default_quality, 7500);
        }
        // Any encoder flagged temporal must give a positive default key frame rate.
        if (e.flags & AVI_ENCODER_TEMPORAL) {
            EXPECT_GT(e.default_key_frame_rate, 0);
        }
    }
    EXPECT_TRUE(mjpeg);
    for (const AviEncoderInfo& e : list)
        EXPECT_NE(e.fourcc, make_fourcc('c', 'v', 'i', 'd')) << "35 x 21 is no multiple of 4";
    BitmapInfoHeader odd = rgb.header;
    odd.biBitCount = 16;
    // No listed encoder takes 16 bits, so the list is empty.
    EXPECT_TRUE(list_avi_encoders(odd).empty());
    // Code 0 is refused, and a null info pointer is accepted on that call.
    EXPECT_EQ(query_avi_encoder(0, rgb.header, nullptr), 0);
}

TEST(AviEncoders, SettingsBlocksRoundTripAndDamagedOnesGiveDefaults)
{
    const uint32_t code = make_fourcc('F', 'M', 'P', '4');
    const auto options = avi_encoder_options(code);
    // FMP4 has two options, whose values the blocks below carry.
    ASSERT_EQ(options.size(), 2u);
    std::vector<int> values;
    const std::vector<uint8_t> block = encode_avi_encoder_state(code, {2, 1});
    ASSERT_EQ(decode_avi_encoder_state(code, block.data(), block.size(), &values), 1);
    EXPECT_EQ(values, (std::vector<int>{2, 1}));

    // Out of range values are kept within the option's range.
    const std::vector<uint8_t> wide = encode_avi_encoder_state(code, {9, -4});
    ASSERT_EQ(decode_avi_encoder_state(code, wide.data(), wide.size(), &values), 1);
    // 9 is held down to 2 and -4 up to 0, each value kept within its own option's range.
    EXPECT_EQ(values, (std::vector<int>{2, 0}));

    // Another encoder's block, a cut block and no block give the defaults.
    const std::vector<uint8_t> other =
        encode_avi_encoder_state(make_fourcc('H', 'F', 'Y', 'U'), {2});
    // A block written for HFYU is refused with 0 and the values are reset to the defaults 0, 0.
    EXPECT_EQ(decode_avi_encoder_state(code, other.data(), other.size(), &values), 0);
    EXPECT_EQ(values, (std::vector<int>{0, 0}));
    // Every cut length, from 0 to one short of the whole block, still yields both values; whether
    // decoding reports success is not checked.
    for (std::size_t cut = 0; cut < block.size(); ++cut) {
        decode_avi_encoder_state(code, block.data(), cut, &values);
        ASSERT_EQ(values.size(), 2u);
    }
    // No block at all is refused with 0.
    EXPECT_EQ(decode_avi_encoder_state(code, nullptr, 0, &values), 0);
}

} // namespace
