/*
 * Keeps a fixed table of FFmpeg encoders keyed by four-character code and answers, for one input
 * bitmap format, which of them can write it into an AVI file. query_avi_encoder passes an entry
 * through a chain of checks: the bound video library, the bit depth, the side multiple, FFmpeg's
 * encoder lookup, the AVI muxer's codec test and the pixel-format test. list_avi_encoders runs
 * that chain over the table in table order. Each entry's option list drives the Configure
 * settings, which encode_avi_encoder_state writes into a byte block and decode_avi_encoder_state
 * reads back by option name.
 */
#include "platform/video/avi_encoders.h"

#include "platform/video/video_library.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// One row of the encoder table; flags holds the AVI_ENCODER_ bits, and only rows with a non-empty
// option list report a Configure dialog.
struct EncoderEntry {
    uint32_t fourcc;
    const char* codec;  // FFmpeg encoder name
    const char* name;
    int flags;
    int default_quality;
    int default_key_frame_rate;
    std::vector<AviEncoderOption> options;
    // The default of 1 accepts every size, since any side modulo 1 is 0; with 4, a width of 322 is
    // refused and 320 passes.
    int side_multiple = 1;  // width and height must be multiples of this
};

const std::vector<EncoderEntry>& encoder_table()
{
    // Built once on first use; find_entry hands out pointers into it that stay valid for the rest
    // of the program, and this order is the order list_avi_encoders reports.
    static const std::vector<EncoderEntry> table = {
        {make_fourcc('M', 'J', 'P', 'G'), "mjpeg", "Motion JPEG", AVI_ENCODER_QUALITY, 7500, 0, {}},
        {make_fourcc('F', 'M', 'P', '4'), "mpeg4", "MPEG-4 Part 2",
         AVI_ENCODER_QUALITY | AVI_ENCODER_CRUNCH | AVI_ENCODER_TEMPORAL, 7500, 15,
         {{"mbd", "Macroblock decision (0 simple, 1 fewest bits, 2 best quality)", 0, 2, 0},
          {"trellis", "Trellis quantisation (0 off, 1 on)", 0, 1, 0}}},
        {make_fourcc('M', 'P', '4', '2'), "msmpeg4v2", "Microsoft MPEG-4 Version 2",
         AVI_ENCODER_QUALITY | AVI_ENCODER_CRUNCH | AVI_ENCODER_TEMPORAL, 7500, 15, {}},
        {make_fourcc('M', 'S', 'V', 'C'), "msvideo1", "Microsoft Video 1",
         AVI_ENCODER_TEMPORAL, 0, 15, {}, 4},
        {make_fourcc('c', 'v', 'i', 'd'), "cinepak", "Cinepak", AVI_ENCODER_TEMPORAL, 0, 15, {}, 4},
        {make_fourcc('Z', 'M', 'B', 'V'), "zmbv", "Zip Motion Blocks Video", AVI_ENCODER_TEMPORAL,
         0, 15, {}},
        {make_fourcc('F', 'F', 'V', '1'), "ffv1", "FFV1 Lossless", 0, 0, 0,
         {{"coder", "Coder (0 Golomb-Rice, 1 range coder)", 0, 1, 0},
          {"context", "Context model (0 small, 1 large)", 0, 1, 0}}},
        {make_fourcc('H', 'F', 'Y', 'U'), "huffyuv", "HuffYUV Lossless", 0, 0, 0,
         {{"pred", "Prediction (0 left, 1 plane, 2 median)", 0, 2, 0}}},
        {make_fourcc('U', 'L', 'R', 'G'), "utvideo", "Ut Video Lossless", 0, 0, 0, {}},
    };
    return table;
}

// Linear search returning the first row with the code; null for an unknown code, which each public
// function below checks before use.
const EncoderEntry* find_entry(uint32_t fourcc)
{
    for (const EncoderEntry& e : encoder_table())
        if (e.fourcc == fourcc)
            return &e;
    return nullptr;
}

// 1 when frames of the input's depth reach one of the encoder's pixel
// formats: palettes go to encoders that take them, and the scaler turns
// either depth into any format it writes.
bool takes_input(const AVCodec* codec, int bits)
{
    // A codec that lists no pixel formats is refused rather than assumed to take anything.
    if (!codec->pix_fmts)
        return false;
    for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f) {
        // PAL8 counts only for 8-bit input; for 24-bit input the loop moves on to look for another
        // format.
        if (*f == AV_PIX_FMT_PAL8) {
            if (bits == 8)
                return true;
            continue;
        }
        // One format the scaler can write is enough for either depth, since conversion goes
        // through it.
        if (sws_isSupportedOutput(*f))
            return true;
    }
    return false;
}

constexpr char STATE_MAGIC[4] = {'S', 'V', 'E', 'S'};

// Little-endian, low byte first: 0x01020304 appends 04 03 02 01; get32 reverses it.
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads four bytes with no bounds check, so callers must have checked that four remain.
uint32_t get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

std::string fourcc_text(uint32_t fourcc)
{
    std::string s;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

const char* avi_encoder_codec_name(uint32_t fourcc)
{
    const EncoderEntry* e = find_entry(fourcc);
    return e ? e->codec : nullptr;
}

// Returns 0 at the first failing check and leaves info untouched; the cheap checks on the header
// run before the FFmpeg lookups.
int query_avi_encoder(uint32_t fourcc, const BitmapInfoHeader& input, AviEncoderInfo* info)
{
    const EncoderEntry* e = find_entry(fourcc);
    const VideoLibrary* library = video_library();
    if (!e || library->state != VIDEO_LIBRARY_BOUND || !library->avi_muxer)
        return 0;
    if (input.biBitCount != 8 && input.biBitCount != 24)
        return 0;
    // A negative biHeight marks a top-down bitmap, so only its size is checked: -240 with a side
    // multiple of 4 passes.
    const int height = input.biHeight < 0 ? -input.biHeight : input.biHeight;
    if (input.biWidth <= 0 || height <= 0 || input.biWidth % e->side_multiple != 0 ||
        height % e->side_multiple != 0)
        return 0;
    const AVCodec* codec = avcodec_find_encoder_by_name(e->codec);
    if (!codec)
        return 0;
    const auto* muxer = static_cast<const AVOutputFormat*>(library->avi_muxer);
    // Only 1 means the muxer can store the codec; 0 and negative answers both refuse it.
    if (avformat_query_codec(muxer, codec->id, FF_COMPLIANCE_NORMAL) != 1)
        return 0;
    if (!takes_input(codec, input.biBitCount))
        return 0;
    if (info) {
        info->fourcc = e->fourcc;
        info->name = e->name;
        info->flags = e->flags;
        info->default_quality = e->default_quality;
        info->default_key_frame_rate = e->default_key_frame_rate;
        // About text can be built for every known code, so it is always offered.
        info->has_about = 1;
        info->has_configure = e->options.empty() ? 0 : 1;
    }
    return 1;
}

std::vector<AviEncoderInfo> list_avi_encoders(const BitmapInfoHeader& input)
{
    std::vector<AviEncoderInfo> list;
    // A fresh info for each row, so a refused row leaves nothing behind in the list.
    for (const EncoderEntry& e : encoder_table()) {
        AviEncoderInfo info;
        if (query_avi_encoder(e.fourcc, input, &info))
            list.push_back(info);
    }
    return list;
}

std::string avi_encoder_about(uint32_t fourcc)
{
    const EncoderEntry* e = find_entry(fourcc);
    if (!e)
        return {};
    const AVCodec* codec = avcodec_find_encoder_by_name(e->codec);
    std::string text = std::string(e->name) + " (" + fourcc_text(fourcc) + ")\n\n";
    // Falls back to the FFmpeg encoder name when the encoder is not present or has no long name.
    text += codec && codec->long_name ? codec->long_name : e->codec;
    const unsigned version = avcodec_version();
    // The packed version splits into bits 16 and up, bits 8..15 and bits 0..7 as
    // major.minor.micro.
    text += "\nFFmpeg libavcodec " + std::to_string(version >> 16) + "." +
            std::to_string((version >> 8) & 0xFF) + "." + std::to_string(version & 0xFF);
    return text;
}

std::vector<AviEncoderOption> avi_encoder_options(uint32_t fourcc)
{
    const EncoderEntry* e = find_entry(fourcc);
    // Returns a copy of the row's options, so callers may change it freely.
    return e ? e->options : std::vector<AviEncoderOption>{};
}

// The block: "SVES", the code, the count, then per value the option's
// name (a length byte and the bytes) and the value (32 bits, little-endian).
std::vector<uint8_t> encode_avi_encoder_state(uint32_t fourcc, const std::vector<int>& values)
{
    const std::vector<AviEncoderOption> options = avi_encoder_options(fourcc);
    std::vector<uint8_t> out(STATE_MAGIC, STATE_MAGIC + 4);
    put32(out, fourcc);
    // Extra values are dropped and missing ones are not written; decoding then gives those options
    // their defaults. For the mpeg4 row with values {2, 1} the block is 12 header bytes, then
    // 1+3+4 for "mbd" and 1+7+4 for "trellis": 32 bytes.
    const std::size_t count = std::min(options.size(), values.size());
    put32(out, static_cast<uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        // Names are cut at 255 bytes so the length fits its single byte.
        const std::size_t length = std::min<std::size_t>(std::strlen(options[i].name), 255);
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), options[i].name, options[i].name + length);
        put32(out, static_cast<uint32_t>(values[i]));
    }
    return out;
}

int decode_avi_encoder_state(uint32_t fourcc, const uint8_t* data, std::size_t size,
                             std::vector<int>* values)
{
    const std::vector<AviEncoderOption> options = avi_encoder_options(fourcc);
    // Defaults are filled first, so even a refused block leaves one value per option; a block cut
    // short returns 0 but keeps the values read before the cut.
    values->clear();
    for (const AviEncoderOption& o : options)
        values->push_back(o.default_value);
    // The 12-byte header is the magic, the code and the count; a block of another encoder is
    // refused here.
    if (!data || size < 12 || std::memcmp(data, STATE_MAGIC, 4) != 0 || get32(data + 4) != fourcc)
        return 0;
    const uint32_t count = get32(data + 8);
    std::size_t at = 12;
    for (uint32_t i = 0; i < count; ++i) {
        // The length byte must exist, then the rest must hold the name and the 32-bit value; at
        // never passes size, so the subtraction cannot wrap.
        if (at >= size)
            return 0;
        const std::size_t length = data[at++];
        if (size - at < length + 4)
            return 0;
        const std::string name(reinterpret_cast<const char*>(data + at), length);
        at += length;
        const int value = static_cast<int>(get32(data + at));
        at += 4;
        // Names match options exactly; unknown names are skipped, a repeated name keeps its last
        // value, and each value is clamped, so a stored trellis of 5 becomes 1.
        for (std::size_t k = 0; k < options.size(); ++k)
            if (name == options[k].name)
                (*values)[k] = std::clamp(value, options[k].minimum, options[k].maximum);
    }
    return 1;
}
