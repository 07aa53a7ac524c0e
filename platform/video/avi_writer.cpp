/*
 * Writes AVI files with one video stream through FFmpeg's muxer, whose output goes through custom
 * I/O callbacks to the stdio stream that an AtomicSave creates beside the target. Create allocates
 * the AviOutput that holds every FFmpeg object, opens the save and adds the stream. SetFormat then
 * fixes the frame format, sets up either raw full-frame storage or an encoder with a scaler, and
 * writes the header. WriteFrame works only after a successful SetFormat. Finish drains the
 * encoder, writes the trailer, closes the output and commits the save when the file is kept. The
 * first failure is stored in result, and every later call fails with that code until the next
 * Create.
 */
#include "platform/video/avi_writer.h"

#include "core/kernel/atomic_save.h"
#include "platform/video/avi_encoders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/types.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

// The muxer's output: writes and seeks go to the save's stream.
int write_to_file(void* opaque, uint8_t* data, int size)
{
    // Returns the full size only when every byte was written; a short write becomes EIO. A zero or
    // negative size writes nothing and counts as success.
    auto* file = static_cast<std::FILE*>(opaque);
    if (size <= 0)
        return 0;
    return std::fwrite(data, 1, static_cast<std::size_t>(size), file) ==
                   static_cast<std::size_t>(size)
               ? size
               : AVERROR(EIO);
}

int64_t seek_in_file(void* opaque, int64_t offset, int whence)
{
    auto* file = static_cast<std::FILE*>(opaque);
    // AVSEEK_SIZE asks for the file's size without moving. The position is saved, the end is
    // measured and the position is restored; if any step fails the result is EIO.
    if (whence & AVSEEK_SIZE) {
        const off_t at = ftello(file);
        if (at < 0 || fseeko(file, 0, SEEK_END) != 0)
            return AVERROR(EIO);
        const off_t size = ftello(file);
        return fseeko(file, at, SEEK_SET) == 0 && size >= 0 ? size : AVERROR(EIO);
    }
    // AVSEEK_FORCE is only a hint, so it is cleared to leave a plain stdio origin that can be
    // checked.
    whence &= ~AVSEEK_FORCE;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return AVERROR(EINVAL);
    if (fseeko(file, static_cast<off_t>(offset), whence) != 0)
        return AVERROR(EIO);
    // A successful seek returns the new absolute position, which is the value avio expects from a
    // seek callback.
    return ftello(file);
}

// avio collects writes in a buffer of this size before calling write_to_file.
constexpr int FILE_BUFFER_BYTES = 64 * 1024;

// An output context over the stream; null when a buffer cannot be had.
AVIOContext* open_file_output(std::FILE* file)
{
    // The buffer must come from av_malloc because the context takes it over. The context is
    // created write-only (flag 1), with the stream as its opaque pointer and no read callback.
    auto* buffer = static_cast<unsigned char*>(av_malloc(FILE_BUFFER_BYTES));
    if (!buffer)
        return nullptr;
    AVIOContext* pb = avio_alloc_context(buffer, FILE_BUFFER_BYTES, 1, file, nullptr, write_to_file,
                                         seek_in_file);
    // When no context was made, nothing took the buffer, so it is freed here.
    if (!pb)
        av_free(buffer);
    return pb;
}

// Writes out what the context holds and frees it; 0, or a negative code
// when a write failed at any time.
int close_file_output(AVIOContext** pb)
{
    // A null context means the output was never opened, and that counts as success.
    if (!*pb)
        return 0;
    avio_flush(*pb);
    // The error is read after the flush, so a failure in the final buffered write is included.
    const int error = (*pb)->error;
    // avio_context_free does not free the buffer, so the buffer is released first. The context is
    // then freed and the caller's pointer set to null.
    av_freep(&(*pb)->buffer);
    avio_context_free(pb);
    return error < 0 ? error : 0;
}

} // namespace

// Everything one run owns: the FFmpeg objects, the save, the chosen format and palette, and flags
// that tell Finish and the destructor which setup stages were reached.
struct AviOutput {
    AVFormatContext* context = nullptr;
    AVStream* stream = nullptr;
    AVCodecContext* encoder = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* source = nullptr;   // the caller's frame as the scaler's input
    AVFrame* encoded = nullptr;  // the frame in the encoder's pixel format
    AVPacket* packet = nullptr;
    // The file beside the target that the muxer writes, through the stream
    // the save created exclusively (never opened again by name); renamed
    // over the target when the run finishes whole, removed otherwise.
    AtomicSave save;
    // Set once pb is installed, so that Finish and the destructor know there is an output to
    // close; Finish clears it after closing.
    bool file_open = false;
    // Set after avformat_write_header succeeds. WriteFrame requires it, and Finish drains the
    // encoder and writes a trailer only when it is set.
    bool header_written = false;
    // The palette goes as side data on the first raw 8-bit packet only.
    bool palette_sent = false;
    BitmapInfoHeader format;
    // Colours packed as 0xAARRGGBB words with alpha forced opaque; both the palette side data and
    // the 8-bit expansion read this layout.
    uint32_t palette[256] = {};
    std::vector<uint8_t> rows;  // a frame turned bottom-up for full-frame writing
    // The frame rate is rate / scale, so 30 / 1 gives 30 frames per second and a time base of
    // 1/30.
    int rate = 30;
    int scale = 1;

    // The destructor can run at any setup stage; fields still null are passed to FFmpeg's free
    // functions, which accept them. The custom output is closed before the format context is
    // freed, because the context does not own it.
    ~AviOutput()
    {
        sws_freeContext(scaler);
        av_frame_free(&source);
        av_frame_free(&encoded);
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
        if (context) {
            if (file_open)
                close_file_output(&context->pb);
            avformat_free_context(context);
        }
    }
};

namespace {

// The pixel format the encoder gets: the best of its formats that the
// scaler can write (or the palette itself for 8-bit frames).
AVPixelFormat choose_pixel_format(const AVCodec* codec, int bits)
{
    // Walks the codec's list, which ends at AV_PIX_FMT_NONE. An 8-bit source takes PAL8 at once
    // when the codec lists it. Otherwise PAL8 is never chosen, and formats the scaler cannot write
    // are skipped.
    std::vector<AVPixelFormat> usable;
    for (const AVPixelFormat* f = codec->pix_fmts; f && *f != AV_PIX_FMT_NONE; ++f) {
        if (*f == AV_PIX_FMT_PAL8 && bits == 8)
            return AV_PIX_FMT_PAL8;
        if (*f != AV_PIX_FMT_PAL8 && sws_isSupportedOutput(*f) != 0)
            usable.push_back(*f);
    }
    // NONE when the codec lists no usable format or has no list; SetFormat reports this as a
    // compressor failure.
    if (usable.empty())
        return AV_PIX_FMT_NONE;
    // Palette colours are full colours: the best format is the one closest
    // to 24-bit colour either way.
    const AVPixelFormat source = AV_PIX_FMT_BGR24;
    // avcodec_find_best_pix_fmt_of_list needs its list to end with NONE.
    usable.push_back(AV_PIX_FMT_NONE);
    return avcodec_find_best_pix_fmt_of_list(usable.data(), source, 0, nullptr);
}

// Maps quality 0..10000 (clamped) onto a quantiser from 31 down to 2. For example, 0 gives 31,
// 5000 gives 31 - 14 = 17 (145000 / 10000 truncates to 14), and 10000 gives 2.
int quality_scale(int quality)
{
    return 31 - std::clamp(quality, 0, 10000) * 29 / 10000;
}

} // namespace

// A null library means the process's table, fetched at each Create.
CAviWriter::CAviWriter(const VideoLibrary* library) : library_(library) {}

CAviWriter::~CAviWriter()
{
    // Finish with keep 0 never keeps the file, so an unfinished run is discarded; it does nothing
    // when no run is open.
    Finish(0);
}

// Stores the code in result and returns 0, so each failing public call can end with return
// fail(...).
int CAviWriter::fail(int code)
{
    result = code;
    return 0;
}

int CAviWriter::Create(const char* fileName, int rate, int scale)
{
    // A run that is still open is discarded before the new one starts.
    if (out_)
        Finish(0);
    // result and the frame count are reset for each run, so a failure in an earlier run does not
    // block this one.
    result = AVI_WRITE_OK;
    framesWritten = 0;
    const VideoLibrary* table = library_ ? library_ : video_library();
    // Without a bound table that offers the AVI muxer, nothing is allocated.
    if (table->state != VIDEO_LIBRARY_BOUND || !table->avi_muxer)
        return fail(AVI_WRITE_NO_LIBRARY);
    if (!fileName || !*fileName || rate <= 0 || scale <= 0)
        return fail(AVI_WRITE_CREATE);
    // From here on a failure leaves out_ in place with result set. The later calls refuse to run,
    // and Finish or the destructor frees it.
    out_ = new AviOutput;
    out_->rate = rate;
    out_->scale = scale;
    fileName_ = fileName;
    // A target that cannot be created or replaced (a read-only file or
    // folder) is refused here, before anything is written.
    std::FILE* file = out_->save.open(fileName);
    if (!file)
        return fail(AVI_WRITE_CREATE);
    // The muxer is passed directly, so no file name or extension is used to guess the format.
    const auto* muxer = static_cast<const AVOutputFormat*>(table->avi_muxer);
    if (avformat_alloc_output_context2(&out_->context, muxer, nullptr, nullptr) < 0 ||
        !out_->context)
        return fail(AVI_WRITE_NO_MEMORY);
    out_->context->pb = open_file_output(file);
    if (!out_->context->pb)
        return fail(AVI_WRITE_NO_MEMORY);
    // Marks pb as the caller's, so avformat_free_context leaves it alone and close_file_output
    // frees it.
    out_->context->flags |= AVFMT_FLAG_CUSTOM_IO;
    out_->file_open = true;
    out_->stream = avformat_new_stream(out_->context, nullptr);
    if (!out_->stream)
        return fail(AVI_WRITE_CREATE);
    // A time base of scale/rate makes one tick one frame: rate 30 and scale 1 give 1/30 s, so a
    // frame's index serves as its timestamp.
    out_->stream->time_base = AVRational{scale, rate};
    out_->stream->avg_frame_rate = AVRational{rate, scale};
    return 1;
}

int CAviWriter::SetFormat(const BitmapInfoHeader& format, const RgbQuad* colors,
                          const AviWriterSettings& settings)
{
    // Allowed once per run, after a successful Create and before the header is written. A failure
    // earlier in the run is passed on unchanged.
    if (!out_ || !out_->stream || result != AVI_WRITE_OK || out_->header_written)
        return fail(result != AVI_WRITE_OK ? result : AVI_WRITE_CREATE);
    const int bits = format.biBitCount;
    const int width = format.biWidth;
    // The sign of the height only gives the row order; the stream and encoder get the absolute
    // height.
    const int height = format.biHeight < 0 ? -format.biHeight : format.biHeight;
    if ((bits != 8 && bits != 24) || width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return fail(AVI_WRITE_CREATE);
    out_->format = format;
    // All 256 entries are packed; with null colors each entry is built from RgbQuad{}.
    if (bits == 8) {
        for (int i = 0; i < 256; ++i) {
            const RgbQuad q = colors ? colors[i] : RgbQuad{};
            out_->palette[i] = 0xFF000000u | static_cast<uint32_t>(q.red) << 16 |
                               static_cast<uint32_t>(q.green) << 8 | q.blue;
        }
    }
    // The packet is needed by both the raw path and the encoder path.
    out_->packet = av_packet_alloc();
    if (!out_->packet)
        return fail(AVI_WRITE_NO_MEMORY);
    AVCodecParameters* par = out_->stream->codecpar;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->width = width;
    par->height = height;
    AVDictionary* options = nullptr;

    // Encoder code 0 stores frames uncompressed, as PAL8 or BGR24 raw video with codec tag 0.
    if (settings.encoder == 0) {
        par->codec_id = AV_CODEC_ID_RAWVIDEO;
        par->codec_tag = 0;
        par->format = bits == 8 ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_BGR24;
        par->bits_per_coded_sample = bits;
        // Full frames are stored as bitmaps are, bottom row first.
        av_dict_set(&options, "flipped_raw_rgb", "1", 0);
        // 40 header bytes plus 256 four-byte colours for 8 bits: 1064 for 8 bits, 40 for 24.
        outputFormatSize = 40 + (bits == 8 ? 1024 : 0);
        // rows holds one bottom-up frame. For width 101 at 8 bits a row is (1 * 101 + 3) & ~3 =
        // 104 bytes. resize can throw, so options are freed here because the header write that
        // frees them is never reached.
        try {
            out_->rows.resize(static_cast<std::size_t>(avi_row_bytes(width, bits)) * height);
        } catch (...) {
            av_dict_free(&options);
            return fail(AVI_WRITE_NO_MEMORY);
        }
    } else {
        // The encoder must be known to FFmpeg by name and must accept the format through
        // query_avi_encoder; info's flags then decide which rate controls apply.
        AviEncoderInfo info;
        const char* name = avi_encoder_codec_name(settings.encoder);
        const AVCodec* codec = name ? avcodec_find_encoder_by_name(name) : nullptr;
        if (!codec || !query_avi_encoder(settings.encoder, format, &info))
            return fail(AVI_WRITE_COMPRESSOR);
        const AVPixelFormat pixel_format = choose_pixel_format(codec, bits);
        out_->encoder = avcodec_alloc_context3(codec);
        if (pixel_format == AV_PIX_FMT_NONE || !out_->encoder)
            return fail(AVI_WRITE_COMPRESSOR);
        AVCodecContext* e = out_->encoder;
        e->width = width;
        e->height = height;
        e->pix_fmt = pixel_format;
        e->time_base = AVRational{out_->scale, out_->rate};
        e->framerate = AVRational{out_->rate, out_->scale};
        e->codec_tag = settings.encoder;
        // With no B-frames, packets leave the encoder in the order the frames went in.
        e->thread_count = 1;
        e->max_b_frames = 0;
        // Temporal encoders get a key frame at least every key_frame_rate frames, or every 600
        // frames when none is given.
        if (info.flags & AVI_ENCODER_TEMPORAL)
            e->gop_size = settings.key_frame_rate > 0 ? settings.key_frame_rate : 600;
        // A data rate takes precedence over quality. Kilobytes per second times 8 * 1024 gives
        // bits per second, so 300 gives 2,457,600.
        if ((info.flags & AVI_ENCODER_CRUNCH) && settings.data_rate > 0) {
            e->bit_rate = static_cast<int64_t>(settings.data_rate) * 8 * 1024;
        } else if ((info.flags & AVI_ENCODER_QUALITY) && settings.quality >= 0) {
            // Fixed quantiser: global_quality is in lambda units, so quality 5000 gives 17 *
            // FF_QP2LAMBDA.
            e->flags |= AV_CODEC_FLAG_QSCALE;
            e->global_quality = FF_QP2LAMBDA * quality_scale(settings.quality);
        }
        // The J formats are full-range YUV, so the encoder is told that range.
        if (pixel_format == AV_PIX_FMT_YUVJ420P || pixel_format == AV_PIX_FMT_YUVJ422P ||
            pixel_format == AV_PIX_FMT_YUVJ444P)
            e->color_range = AVCOL_RANGE_JPEG;
        // The saved settings block is decoded into values that are matched by position to the
        // encoder's option list. Entries beyond the shorter of the two lists are ignored, and a
        // value the codec does not accept is simply not set.
        std::vector<int> values;
        decode_avi_encoder_state(settings.encoder, settings.state.data(), settings.state.size(),
                                 &values);
        const std::vector<AviEncoderOption> encoder_options = avi_encoder_options(settings.encoder);
        for (std::size_t i = 0; i < values.size() && i < encoder_options.size(); ++i)
            av_opt_set_int(e, encoder_options[i].name, values[i], AV_OPT_SEARCH_CHILDREN);
        // Opening fixes the encoder. Its parameters, including any extradata, are then copied into
        // the stream.
        if (avcodec_open2(e, codec, nullptr) < 0)
            return fail(AVI_WRITE_COMPRESSOR_START);
        if (avcodec_parameters_from_context(par, e) < 0)
            return fail(AVI_WRITE_CREATE);
        // The stream header carries the caller's four-character code.
        par->codec_tag = settings.encoder;
        // The format size grows by the codec's extradata; an encoder without extradata gives 40.
        outputFormatSize = 40 + par->extradata_size;

        out_->source = av_frame_alloc();
        out_->encoded = av_frame_alloc();
        if (!out_->source || !out_->encoded)
            return fail(AVI_WRITE_NO_MEMORY);
        // Palette frames reach other formats as 24-bit colour, expanded
        // here through their own colour table.
        out_->source->format = pixel_format == AV_PIX_FMT_PAL8 ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_BGR24;
        out_->source->width = width;
        out_->source->height = height;
        out_->encoded->format = pixel_format;
        out_->encoded->width = width;
        out_->encoded->height = height;
        if (av_frame_get_buffer(out_->source, 0) < 0 || av_frame_get_buffer(out_->encoded, 0) < 0)
            return fail(AVI_WRITE_NO_MEMORY);
        // A scaler is made only when the encoder's format differs from the source's; otherwise
        // WriteFrame sends the source frame straight to the encoder.
        if (pixel_format != out_->source->format) {
            out_->scaler = sws_getContext(width, height,
                                          static_cast<AVPixelFormat>(out_->source->format), width,
                                          height, pixel_format, SWS_BICUBIC, nullptr, nullptr,
                                          nullptr);
            if (!out_->scaler)
                return fail(AVI_WRITE_COMPRESSOR_START);
        }
    }
    // options holds only flipped_raw_rgb for raw output and is empty for encoders; whatever the
    // header write leaves in it is freed next.
    const int written = avformat_write_header(out_->context, &options);
    av_dict_free(&options);
    if (written < 0)
        return fail(AVI_WRITE_CREATE);
    out_->header_written = true;
    return 1;
}

namespace {

// Drains each packet the encoder has ready. EAGAIN (more input needed) and EOF (flush done) both
// count as success. Each packet's timestamps are converted from the encoder's time base to the
// stream's before muxing. key_frame is set from the last packet drained and left unchanged when no
// packet came out.
int write_packets(AviOutput& out, int* key_frame)
{
    for (;;) {
        const int r = avcodec_receive_packet(out.encoder, out.packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return AVI_WRITE_OK;
        if (r < 0)
            return AVI_WRITE_COMPRESS;
        if (key_frame)
            *key_frame = (out.packet->flags & AV_PKT_FLAG_KEY) ? 1 : 0;
        av_packet_rescale_ts(out.packet, out.encoder->time_base, out.stream->time_base);
        out.packet->stream_index = out.stream->index;
        const int w = av_write_frame(out.context, out.packet);
        av_packet_unref(out.packet);
        if (w < 0)
            return AVI_WRITE_WRITE;
    }
}

} // namespace

int CAviWriter::WriteFrame(long index, const uint8_t* bits, int* keyFrame)
{
    // Refused before SetFormat succeeds, after any failure, and for a null buffer or a negative
    // index.
    if (!out_ || !out_->header_written || result != AVI_WRITE_OK || !bits || index < 0)
        return fail(result != AVI_WRITE_OK ? result : AVI_WRITE_WRITE);
    AviOutput& o = *out_;
    const int depth = o.format.biBitCount;
    const int width = o.format.biWidth;
    const bool top_down = o.format.biHeight < 0;
    const int height = top_down ? -o.format.biHeight : o.format.biHeight;
    // For example, width 101 at 8 bits gives 104 bytes, and at 24 bits (303 + 3) & ~3 = 304.
    const int stride = avi_row_bytes(width, depth);
    // Row y counted from the top of the picture.
    auto row = [&](int y) {
        return bits + static_cast<std::ptrdiff_t>(top_down ? y : height - 1 - y) * stride;
    };

    // Raw path: the caller's rows are copied bottom-up into rows whatever their order, because the
    // muxer was told that raw data is flipped.
    if (!o.encoder) {
        for (int y = 0; y < height; ++y)
            std::memcpy(o.rows.data() + static_cast<std::size_t>(height - 1 - y) * stride, row(y),
                        static_cast<std::size_t>(stride));
        av_packet_unref(o.packet);
        // Each frame becomes its own packet of exactly rows.size() bytes, padding included.
        if (av_new_packet(o.packet, static_cast<int>(o.rows.size())) < 0)
            return fail(AVI_WRITE_NO_MEMORY);
        std::memcpy(o.packet->data, o.rows.data(), o.rows.size());
        // The palette goes only with the first 8-bit frame written.
        if (depth == 8 && !o.palette_sent) {
            uint8_t* side = av_packet_new_side_data(o.packet, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE);
            if (!side)
                return fail(AVI_WRITE_NO_MEMORY);
            std::memcpy(side, o.palette, AVPALETTE_SIZE);
            o.palette_sent = true;
        }
        // Raw frames are timed directly by index in the stream time base; each lasts one tick and
        // is a key frame.
        o.packet->pts = o.packet->dts = index;
        o.packet->duration = 1;
        o.packet->flags |= AV_PKT_FLAG_KEY;
        o.packet->stream_index = o.stream->index;
        const int w = av_write_frame(o.context, o.packet);
        av_packet_unref(o.packet);
        if (w < 0)
            return fail(AVI_WRITE_WRITE);
        if (keyFrame)
            *keyFrame = 1;
        ++framesWritten;
        return 1;
    }

    // Frame buffers still referenced elsewhere are replaced with fresh ones before the frames are
    // refilled.
    if (av_frame_make_writable(o.source) < 0 || av_frame_make_writable(o.encoded) < 0)
        return fail(AVI_WRITE_NO_MEMORY);
    // Expansion is needed when an 8-bit source feeds a non-palette encoder. Each index becomes
    // blue, green and red bytes taken from its palette word, which is BGR24 order.
    const bool expand = depth == 8 && o.source->format != AV_PIX_FMT_PAL8;
    // Only pixel bytes are copied and the caller's row padding is dropped; for example, width 101
    // at 8 bits copies 101 of 104 bytes. The source frame's rows run from the top.
    const int row_bytes = depth == 8 ? width : width * 3;
    for (int y = 0; y < height; ++y) {
        uint8_t* to = o.source->data[0] + static_cast<std::ptrdiff_t>(y) * o.source->linesize[0];
        const uint8_t* from = row(y);
        if (!expand) {
            std::memcpy(to, from, static_cast<std::size_t>(row_bytes));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const uint32_t c = o.palette[from[x]];
            to[3 * x] = static_cast<uint8_t>(c & 0xFF);
            to[3 * x + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
            to[3 * x + 2] = static_cast<uint8_t>((c >> 16) & 0xFF);
        }
    }
    // A PAL8 frame carries its palette in data[1].
    if (o.source->format == AV_PIX_FMT_PAL8)
        std::memcpy(o.source->data[1], o.palette, AVPALETTE_SIZE);
    AVFrame* input = o.source;
    // The conversion must return the full height, or the frame counts as failed.
    if (o.scaler) {
        if (sws_scale(o.scaler, o.source->data, o.source->linesize, 0, height, o.encoded->data,
                      o.encoded->linesize) != height)
            return fail(AVI_WRITE_COMPRESS);
        input = o.encoded;
    }
    input->pts = index;
    // pict_type NONE leaves the choice of key frames to the encoder and its gop_size.
    input->pict_type = AV_PICTURE_TYPE_NONE;
    if (avcodec_send_frame(o.encoder, input) < 0)
        return fail(AVI_WRITE_COMPRESS);
    const int r = write_packets(o, keyFrame);
    if (r != AVI_WRITE_OK)
        return fail(r);
    // The count includes frames the encoder has taken in but not yet emitted.
    ++framesWritten;
    return 1;
}

int CAviWriter::Finish(int keep)
{
    // 0 when no run is open, so a second Finish does nothing.
    if (!out_)
        return 0;
    AviOutput& o = *out_;
    // ok starts true only for a keep request on a run with no failure and a written header.
    bool ok = keep && result == AVI_WRITE_OK && o.header_written;
    if (o.header_written) {
        // Sending null starts the encoder's flush, and the remaining packets are written only when
        // the file is to be kept. The trailer is written even for a discarded file; its result can
        // only lower ok.
        if (o.encoder && avcodec_send_frame(o.encoder, nullptr) >= 0 && ok)
            ok = write_packets(o, nullptr) == AVI_WRITE_OK;
        ok = av_write_trailer(o.context) == 0 && ok;
    }
    if (o.file_open) {
        // Closing flushes the buffer, so a write error from any earlier point surfaces here.
        ok = close_file_output(&o.context->pb) == 0 && ok;
        o.file_open = false;
    }
    // The save's commit flushes and syncs the stream and renames the file
    // over the target.
    ok = ok && o.save.commit();
    // out_ and everything it holds are freed whether or not the file was kept.
    delete out_;
    out_ = nullptr;
    if (ok)
        return 1;
    // A failed keep with no earlier error is reported as a write failure; a discard never changes
    // result.
    if (keep && result == AVI_WRITE_OK)
        result = AVI_WRITE_WRITE;
    return 0;
}
