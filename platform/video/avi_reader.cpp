/*
 * Reads the first video stream of an AVI file through FFmpeg and hands out its format and decoded
 * frames as packed bitmaps with a header, counting frames from 1. Open binds the demuxer, picks
 * the stream, checks its size, takes the stream header's palette and fills info, then builds the
 * format of frame 1 through ReadFormat. GetFrame opens a decoder on first use and decodes forward
 * from where it last stopped, seeking back to the start when asked for an earlier frame. Palettes
 * that change in mid-stream are collected from packet side data into a list sorted by frame, which
 * both ReadFormat and the decoded pictures consult. Close frees the decoder and format buffer and,
 * unless asked to keep the file, the stream and the demuxer too.
 */
#include "platform/video/avi_reader.h"

#include "core/kernel/message_sink.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <strings.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// Sides beyond this are refused as a damaged header.
constexpr int MAX_SIDE = 32767;

using Palette = std::array<RgbQuad, 256>;

// note_palette keeps the list sorted by frame with at most one entry per frame.
struct PaletteChange {
    long frame;  // 1-based
    Palette colors;
};

// Each entry is a 32-bit value read in host byte order with blue in the low byte; the top byte is
// dropped, and entries past count (or past 256) stay black.
Palette palette_from_argb(const uint8_t* data, int count)
{
    Palette p{};
    for (int i = 0; i < std::min(count, 256); ++i) {
        uint32_t v;
        std::memcpy(&v, data + 4 * i, 4);
        p[i].blue = static_cast<uint8_t>(v & 0xFF);
        p[i].green = static_cast<uint8_t>((v >> 8) & 0xFF);
        p[i].red = static_cast<uint8_t>((v >> 16) & 0xFF);
    }
    return p;
}

} // namespace

// Owned by CAviReader through file and closed in Close.
struct AviFile {
    AVFormatContext* context = nullptr;
};

struct AviStream {
    int index = -1;
    AVStream* st = nullptr;
    bool palettised = false;
    int bits = 24;
    // Palettes in force from a frame on, the first from the stream header;
    // filled while packets are read.
    std::vector<PaletteChange> palettes;
    // ReadFormat rescans packets only for frames beyond this; GetFrame raises it as it decodes.
    long scanned_to = 0;  // packets up to this frame have been looked at
};

// Made by OpenDecompressor and owned through getFrame; the destructor frees whichever FFmpeg
// objects were made, so a decoder half-built by a failed open can simply be deleted.
struct AviDecoder {
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    int bits = 24;
    bool bottom_up = true;
    // GetFrame seeks back to the start when this is unknown or already past the wanted frame.
    long next = -1;  // frame number of the next packet read; -1 when unknown
    long last = 0;   // frame number of the frame in `dib`, 0 for none
    std::vector<uint8_t> dib;
    std::vector<uint8_t> scratch;

    ~AviDecoder()
    {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }
};

namespace {

// Takes pts, else dts, relative to the stream start and plus one: with a start of 0, pts 9 is
// frame 10. Each timestamp unit counts as one frame; -1 when the packet has neither.
long frame_of_packet(const AviStream& s, const AVPacket* p)
{
    int64_t ts = p->pts != AV_NOPTS_VALUE ? p->pts : p->dts;
    if (ts == AV_NOPTS_VALUE)
        return -1;
    const int64_t start = s.st->start_time != AV_NOPTS_VALUE ? s.st->start_time : 0;
    return static_cast<long>(ts - start + 1);
}

// Finds the first entry at or after the frame: the same frame is overwritten; otherwise the change
// is kept only if it differs from the palette in force before it. With {1:A}, palette A at frame
// 50 adds nothing, while B makes {1:A, 50:B}. Entries after the insertion point are not compared
// again.
void note_palette(AviStream& s, const AVPacket* p, long frame_number)
{
    if (!s.palettised || frame_number < 1)
        return;
    size_t size = 0;
    const uint8_t* data = av_packet_get_side_data(p, AV_PKT_DATA_PALETTE, &size);
    if (!data || size < 4)
        return;
    const Palette colors = palette_from_argb(data, static_cast<int>(size / 4));
    auto at = std::find_if(s.palettes.begin(), s.palettes.end(),
                           [&](const PaletteChange& c) { return c.frame >= frame_number; });
    if (at != s.palettes.end() && at->frame == frame_number) {
        at->colors = colors;
        return;
    }
    const Palette& before = at == s.palettes.begin() ? colors : (at - 1)->colors;
    if (at != s.palettes.begin() && std::memcmp(&before, &colors, sizeof colors) == 0)
        return;
    s.palettes.insert(at, PaletteChange{frame_number, colors});
}

// The last entry at or before the frame, which relies on the list being sorted; null when there is
// none, as for a stream without a palette.
const PaletteChange* palette_at(const AviStream& s, long frame_number)
{
    const PaletteChange* found = nullptr;
    for (const PaletteChange& c : s.palettes)
        if (c.frame <= frame_number)
            found = &c;
    return found;
}

// Tries a backward seek to the start time first and, if that fails, a seek to any point at or
// before it; true when either succeeds.
bool seek_to_start(AVFormatContext* context, const AviStream& s)
{
    const int64_t start = s.st->start_time != AV_NOPTS_VALUE ? s.st->start_time : 0;
    return av_seek_frame(context, s.index, start, AVSEEK_FLAG_BACKWARD) >= 0 ||
           avformat_seek_file(context, s.index, INT64_MIN, start, start, 0) >= 0;
}

} // namespace

// Only the name's suffix is checked, case-insensitively: "clip.AVI" gives 1; the file itself is
// not read.
int is_avi_file(const char* name)
{
    if (!name)
        return 0;
    const std::size_t length = std::strlen(name);
    return length >= 4 && strcasecmp(name + length - 4, ".avi") == 0 ? 1 : 0;
}

const char* avi_error_text(uint32_t error)
{
    switch (error) {
    case 0:
        return "Failed to init AVI .DLLs";
    case AVI_ERR_BAD_FORMAT:
        return "Bad file format";
    case AVI_ERR_MEMORY:
        return "Not enough memory";
    case AVI_ERR_FILE_READ:
        return "Read Error";
    case AVI_ERR_FILE_OPEN:
        return "Open failed";
    case AVI_ERR_NO_COMPRESSOR:
        return "Compressor not available";
    case AVI_ERR_NO_DATA:
        return "Video stream not found";
    default:
        return "Unknown error type";
    }
}

// library_ may be null; Open then uses video_library().
CAviReader::CAviReader(const VideoLibrary* library) : library_(library) {}

CAviReader::~CAviReader()
{
    Close(0);
}

// error is cleared first, so a refusal for an unbound library or an already open file returns 0
// with error 0; initialised is set as soon as the library is bound, even if a later step fails.
int CAviReader::Open(const char* fileName)
{
    error = 0;
    const VideoLibrary* table = library_ ? library_ : video_library();
    if (table->state != VIDEO_LIBRARY_BOUND)
        return 0;
    if (file)
        return 0;
    initialised = 1;
    if (!table->avi_demuxer || !fileName)
        return 0;

    file = new AviFile;
    const auto* demuxer = static_cast<const AVInputFormat*>(table->avi_demuxer);
    const int opened = avformat_open_input(&file->context, fileName, demuxer, nullptr);
    // avformat_open_input frees the context on failure, and clearing the pointer keeps Close from
    // closing it again. Close runs before error is set, so the mapped code survives: out of
    // memory, bad data, or a plain open failure.
    if (opened < 0) {
        file->context = nullptr;
        Close(0);
        error = opened == AVERROR(ENOMEM) ? AVI_ERR_MEMORY
                : opened == AVERROR_INVALIDDATA ? AVI_ERR_BAD_FORMAT
                                                : AVI_ERR_FILE_OPEN;
        return 0;
    }
    AVFormatContext* context = file->context;
    // Only the first video stream is used; the loop ends as soon as stream is set.
    for (unsigned i = 0; i < context->nb_streams && !stream; ++i) {
        AVStream* st = context->streams[i];
        if (st->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        stream = new AviStream;
        stream->index = static_cast<int>(i);
        stream->st = st;
    }
    if (!stream) {
        Close(0);
        error = AVI_ERR_NO_DATA;
        return 0;
    }
    const AVCodecParameters* par = stream->st->codecpar;
    // Sides must lie in 1..MAX_SIDE.
    if (par->width <= 0 || par->height <= 0 || par->width > MAX_SIDE || par->height > MAX_SIDE) {
        Close(0);
        error = AVI_ERR_BAD_FORMAT;
        return 0;
    }
    // A stream that gives no bit count is treated as 24-bit.
    stream->bits = par->bits_per_coded_sample > 0 ? par->bits_per_coded_sample : 24;
    // Streams of 8 bits or fewer hold palette indices, raw or compressed
    // (run-length and other classic codecs decode to indices too).
    stream->palettised = par->format == AV_PIX_FMT_PAL8 || stream->bits <= 8;
    if (stream->palettised) {
        Palette colors{};
        // 2 to the bit count, capped at 256: a 4-bit stream has 16 colours.
        const int count = 1 << std::min(stream->bits, 8);
        // The stream header's colour table ends the extra data, before the
        // row-order mark the demuxer may add for bottom-up frames.
        int size = par->extradata ? par->extradata_size : 0;
        // The mark is compared with its terminating zero, 9 bytes in all.
        static const char mark[] = "BottomUp";
        if (size >= 9 && std::memcmp(par->extradata + size - 9, mark, 9) == 0)
            size -= 9;
        if (size >= 4) {
            // Takes whole 4-byte entries from the end of the extra data, at most one per colour:
            // 104 bytes for 16 colours yields the last 64.
            const int bytes = std::min(count * 4, size & ~3);
            colors = palette_from_argb(par->extradata + size - bytes, bytes / 4);
        }
        // A palettised stream always has a frame-1 entry, all black when the header has no table,
        // so palette_at finds one for every frame from 1.
        stream->palettes.push_back(PaletteChange{1, colors});
    }

    info = AviStreamInfo{};
    info.fccType = AVI_STREAM_VIDEO;
    info.fccHandler = par->codec_tag;
    // Scale and rate come from the stream time base, each at least 1.
    info.dwScale = static_cast<uint32_t>(std::max(1, stream->st->time_base.num));
    info.dwRate = static_cast<uint32_t>(std::max(1, stream->st->time_base.den));
    info.dwStart = stream->st->start_time != AV_NOPTS_VALUE && stream->st->start_time > 0
                       ? static_cast<uint32_t>(stream->st->start_time)
                       : 0;
    // The header's frame count, else the index entry count, clamped to 0..INT32_MAX.
    int64_t length = stream->st->nb_frames;
    if (length <= 0)
        length = avformat_index_get_entries_count(stream->st);
    info.dwLength = static_cast<uint32_t>(std::clamp<int64_t>(length, 0, INT32_MAX));
    info.rcFrame = Rect{0, 0, par->width, par->height};

    // The failure code of ReadFormat is kept across Close.
    if (!ReadFormat(1)) {
        const uint32_t failure = error;
        Close(0);
        error = failure;
        return 0;
    }
    return 1;
}

// Fills format with a bitmap header and, for palettised streams, the palette in force at the
// frame; formatFrame is the frame where that palette took effect.
int CAviReader::ReadFormat(long frameNumber)
{
    if (!stream || frameNumber < 1) {
        error = AVI_ERR_ERROR;
        return 0;
    }
    // A palette may change in mid-stream: look at the packets up to the
    // frame, and come back to the start for the next read.
    if (stream->palettised && frameNumber > stream->scanned_to && frameNumber > 1) {
        AVPacket* p = av_packet_alloc();
        if (!p) {
            error = AVI_ERR_MEMORY;
            return 0;
        }
        if (seek_to_start(file->context, *stream)) {
            while (av_read_frame(file->context, p) >= 0) {
                // Packets of other streams, and those without a timestamp, give no frame and are
                // skipped; reading stops at the first packet at or past the wanted frame.
                const long n = p->stream_index == stream->index ? frame_of_packet(*stream, p) : 0;
                if (n > 0)
                    note_palette(*stream, p, n);
                av_packet_unref(p);
                if (n >= frameNumber)
                    break;
            }
            seek_to_start(file->context, *stream);
        }
        av_packet_free(&p);
        stream->scanned_to = frameNumber;
        if (getFrame)
            getFrame->next = -1;
    }
    const PaletteChange* change = stream->palettised ? palette_at(*stream, frameNumber) : nullptr;
    const int colors = stream->palettised ? 1 << std::min(stream->bits, 8) : 0;
    // The header plus 4 bytes per colour, so 1024 extra bytes for 256 colours.
    const long size = static_cast<long>(sizeof(BitmapInfoHeader)) + 4L * colors;
    // The buffer only grows; the state is cleared before resizing, so a failed allocation leaves
    // no stale format behind.
    if (formatCapacity < size) {
        format.clear();
        formatSize = 0;
        formatFrame = -1;
        try {
            format.resize(static_cast<std::size_t>(size));
        } catch (...) {
            formatCapacity = 0;
            error = AVI_ERR_MEMORY;
            return 0;
        }
        formatCapacity = size;
    }
    const AVCodecParameters* par = stream->st->codecpar;
    BitmapInfoHeader header;
    header.biWidth = par->width;
    header.biHeight = par->height;
    header.biBitCount = static_cast<uint16_t>(stream->bits);
    header.biCompression = par->codec_tag;
    // The image size is given only for uncompressed data (a codec tag of 0), from the padded row
    // size times the height; compressed formats leave 0.
    header.biSizeImage = par->codec_tag == 0
                             ? static_cast<uint32_t>(avi_row_bytes(par->width, stream->bits)) *
                                   static_cast<uint32_t>(par->height)
                             : 0;
    header.biClrUsed = static_cast<uint32_t>(colors);
    std::memcpy(format.data(), &header, sizeof header);
    if (change)
        std::memcpy(format.data() + sizeof header, change->colors.data(), 4u * colors);
    formatSize = size;
    formatFrame = change ? change->frame : 1;
    return 1;
}

// Any previous decoder is dropped first. Without wanted the output is bottom-up, 8-bit for
// palettised streams and 24-bit otherwise. A wanted format must match the width and the height (of
// either sign), and 8 bits is taken only from a palettised stream; size is ignored.
int CAviReader::OpenDecompressor(const BitmapInfoHeader* wanted, int size)
{
    (void)size;
    if (getFrame) {
        delete getFrame;
        getFrame = nullptr;
        frame = nullptr;
    }
    if (!stream) {
        error = AVI_ERR_ERROR;
        return 0;
    }
    const AVCodecParameters* par = stream->st->codecpar;
    const int bits = wanted ? wanted->biBitCount : (stream->palettised ? 8 : 24);
    const bool bottom_up = wanted ? wanted->biHeight >= 0 : true;
    const bool fits = !wanted || (wanted->biWidth == par->width &&
                                  (wanted->biHeight == par->height || wanted->biHeight == -par->height));
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (!fits || (bits != 24 && bits != 8) || (bits == 8 && !stream->palettised) || !decoder) {
        error = AVI_ERR_NO_COMPRESSOR;
        return 0;
    }
    auto* d = new AviDecoder;
    d->bits = bits;
    d->bottom_up = bottom_up;
    d->codec = avcodec_alloc_context3(decoder);
    d->picture = av_frame_alloc();
    d->packet = av_packet_alloc();
    bool ok = d->codec && d->picture && d->packet &&
              avcodec_parameters_to_context(d->codec, par) >= 0;
    if (ok) {
        d->codec->thread_count = 1;
        // With the stream time base set, best_effort_timestamp comes out in the same units
        // frame_of_packet uses.
        d->codec->pkt_timebase = stream->st->time_base;
        ok = avcodec_open2(d->codec, decoder, nullptr) >= 0;
    }
    if (!ok) {
        delete d;
        error = AVI_ERR_NO_COMPRESSOR;
        return 0;
    }
    getFrame = d;
    error = 0;
    return 1;
}

namespace {

// Converts the decoded picture into the decoder's packed bitmap.
bool convert_picture(AviDecoder& d, const AviStream& s, long frame_number)
{
    const AVFrame* f = d.picture;
    const int width = s.st->codecpar->width;
    const int height = s.st->codecpar->height;
    // Pictures are never scaled: a decoded size other than the stream's fails.
    if (f->width != width || f->height != height)
        return false;
    // Rows are padded to avi_row_bytes, and the buffer is zeroed so the padding bytes are 0.
    const int stride = avi_row_bytes(width, d.bits);
    const int colors = d.bits == 8 ? 256 : 0;
    const std::size_t header_bytes = sizeof(BitmapInfoHeader) + 4u * colors;
    d.dib.assign(header_bytes + static_cast<std::size_t>(stride) * height, 0);
    BitmapInfoHeader header;
    header.biWidth = width;
    header.biHeight = d.bottom_up ? height : -height;
    header.biBitCount = static_cast<uint16_t>(d.bits);
    header.biSizeImage = static_cast<uint32_t>(stride) * static_cast<uint32_t>(height);
    header.biClrUsed = static_cast<uint32_t>(colors);
    std::memcpy(d.dib.data(), &header, sizeof header);
    uint8_t* rows = d.dib.data() + header_bytes;
    // Maps picture row y to a bitmap row: bottom-up with a height of 3, row 0 lands in slot 2.
    auto row = [&](int y) { return rows + static_cast<std::size_t>(d.bottom_up ? height - 1 - y : y) * stride; };

    // Indices are copied as they are; the palette recorded for the frame replaces the decoder's,
    // since the decoder has it only for the frame that brought it.
    if (d.bits == 8) {
        if (f->format != AV_PIX_FMT_PAL8 || !f->data[1])
            return false;
        Palette p = palette_from_argb(f->data[1], 256);
        if (const PaletteChange* change = palette_at(s, frame_number))
            p = change->colors;
        std::memcpy(d.dib.data() + sizeof header, p.data(), 1024);
        for (int y = 0; y < height; ++y)
            std::memcpy(row(y), f->data[0] + static_cast<std::ptrdiff_t>(y) * f->linesize[0],
                        static_cast<std::size_t>(width));
        return true;
    }
    // Cached across calls and rebuilt only when the source format changes; same sizes and point
    // sampling mean only the pixel format is converted, to BGR24.
    d.scaler = sws_getCachedContext(d.scaler, width, height, static_cast<AVPixelFormat>(f->format),
                                    width, height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr,
                                    nullptr);
    if (!d.scaler)
        return false;
    const int packed = width * 3;
    d.scratch.resize(static_cast<std::size_t>(packed) * height + 64);
    uint8_t* dst[4] = {d.scratch.data(), nullptr, nullptr, nullptr};
    int dst_stride[4] = {packed, 0, 0, 0};
    // A palettised picture is expanded through the palette in force at its
    // frame: the decoder has seen it only when it decoded the frame that
    // brought it.
    const uint8_t* src[4] = {f->data[0], f->data[1], f->data[2], f->data[3]};
    uint32_t argb[256];
    // The recorded palette is packed as opaque ARGB and put in place of the picture's palette
    // plane.
    if (f->format == AV_PIX_FMT_PAL8) {
        if (const PaletteChange* change = palette_at(s, frame_number)) {
            for (int i = 0; i < 256; ++i)
                argb[i] = 0xFF000000u | static_cast<uint32_t>(change->colors[i].red) << 16 |
                          static_cast<uint32_t>(change->colors[i].green) << 8 |
                          change->colors[i].blue;
            src[1] = reinterpret_cast<const uint8_t*>(argb);
        }
    }
    // sws_scale returns the height written; anything short is a failure. The packed rows are then
    // copied into the padded, possibly flipped rows.
    if (sws_scale(d.scaler, src, f->linesize, 0, height, dst, dst_stride) != height)
        return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(row(y), d.scratch.data() + static_cast<std::size_t>(y) * packed,
                    static_cast<std::size_t>(packed));
    return true;
}

enum Found { FOUND, NOT_YET, FAILED };

// Takes the decoded pictures the decoder has; FOUND when the wanted one was
// among them.
Found receive_pictures(AviDecoder& d, const AviStream& s, long wanted)
{
    // Drains every picture the decoder has ready, discarding those not wanted; EAGAIN or end of
    // stream means it needs more input. Timestamps map to frames as in frame_of_packet, and last
    // changes only after a successful conversion.
    for (;;) {
        const int r = avcodec_receive_frame(d.codec, d.picture);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return NOT_YET;
        if (r < 0)
            return FAILED;
        const int64_t ts = d.picture->best_effort_timestamp;
        const int64_t start = s.st->start_time != AV_NOPTS_VALUE ? s.st->start_time : 0;
        const long n = ts != AV_NOPTS_VALUE ? static_cast<long>(ts - start + 1) : -1;
        if (n == wanted) {
            const bool ok = convert_picture(d, s, n);
            av_frame_unref(d.picture);
            if (!ok)
                return FAILED;
            d.last = n;
            return FOUND;
        }
        av_frame_unref(d.picture);
    }
}

} // namespace

int CAviReader::GetFrame(long frameNumber)
{
    if (!stream || frameNumber < 1) {
        error = AVI_ERR_ERROR;
        return 0;
    }
    if (!getFrame && !OpenDecompressor(nullptr, 0))
        return 0;
    AviDecoder& d = *getFrame;
    // The frame already in the buffer is handed out again without decoding.
    if (d.last == frameNumber && !d.dib.empty()) {
        frame = d.dib.data();
        return 1;
    }
    frame = nullptr;
    if (d.next < 1 || d.next > frameNumber) {
        if (!seek_to_start(file->context, *stream)) {
            error = AVI_ERR_ERROR;
            return 0;
        }
        avcodec_flush_buffers(d.codec);
        d.next = 1;
        d.last = 0;
        d.dib.clear();
    }
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(d.codec->codec_id);
    // Frames of an intra-only codec stand alone, so packets before the wanted one need not be
    // decoded.
    const bool intra_only = descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
    for (;;) {
        const int r = av_read_frame(file->context, d.packet);
        if (r < 0)
            break;
        if (d.packet->stream_index != stream->index) {
            av_packet_unref(d.packet);
            continue;
        }
        const long n = frame_of_packet(*stream, d.packet);
        // Palettes are noted while decoding, so a later ReadFormat need not rescan up to here.
        note_palette(*stream, d.packet, n);
        stream->scanned_to = std::max(stream->scanned_to, n);
        d.next = n + 1;
        // An empty chunk repeats the frame before it.
        if (d.packet->size == 0 && n == frameNumber && d.last == n - 1 && !d.dib.empty()) {
            av_packet_unref(d.packet);
            d.last = n;
            frame = d.dib.data();
            return 1;
        }
        if (d.packet->size == 0 || (intra_only && n < frameNumber)) {
            av_packet_unref(d.packet);
            continue;
        }
        const int sent = avcodec_send_packet(d.codec, d.packet);
        av_packet_unref(d.packet);
        if (sent < 0 && sent != AVERROR(EAGAIN))
            continue;  // a damaged packet: the next one may decode
        const Found found = receive_pictures(d, *stream, frameNumber);
        if (found == FOUND) {
            frame = d.dib.data();
            return 1;
        }
        // Gives up once the demuxer is 16 frames past the wanted one: asked for 10, it stops at
        // packet 27.
        if (n > frameNumber + 16)
            break;
    }
    // The end of the stream: what the decoder still holds.
    if (avcodec_send_packet(d.codec, nullptr) >= 0 &&
        receive_pictures(d, *stream, frameNumber) == FOUND) {
        d.next = -1;
        frame = d.dib.data();
        return 1;
    }
    d.next = -1;
    error = AVI_ERR_ERROR;
    return 0;
}

// keepFile keeps the stream and demuxer open but still drops the decoder and the format buffer.
void CAviReader::Close(int keepFile)
{
    if (getFrame) {
        delete getFrame;
        getFrame = nullptr;
        frame = nullptr;
    }
    format.clear();
    format.shrink_to_fit();
    formatCapacity = 0;
    formatSize = 0;
    formatFrame = -1;
    if (!keepFile) {
        delete stream;
        stream = nullptr;
        if (file) {
            avformat_close_input(&file->context);
            delete file;
            file = nullptr;
        }
    }
}

int CAviReader::ReportError(void* parentWindow, const char* fileName) const
{
    char text[1024];
    // snprintf cuts the text to fit the 1024-byte buffer.
    if (fileName)
        std::snprintf(text, sizeof text, "Error: %s\n\nReading AVI file \"%s\"",
                      avi_error_text(error), fileName);
    else
        std::snprintf(text, sizeof text, "Error: %s", avi_error_text(error));
    MessageRequest request;
    request.window = parentWindow;
    request.text = text;
    request.buttons = MESSAGE_OK;
    show_message(request);
    // Returns 1 whatever the message shows.
    return 1;
}

long avi_frame_count(const char* fileName)
{
    // The reader closes the file on destruction; 0 when it cannot be opened, otherwise the stream
    // length, which may itself be 0.
    CAviReader reader;
    if (!reader.Open(fileName))
        return 0;
    return static_cast<long>(reader.info.dwLength);
}
