/*
 * Decodes a picture file with FFmpeg and converts its first decoded frame into 24-bit BGR rows of
 * a TestPicture. The file is opened with the image2 demuxer, and the first stream's decoder is
 * opened from its parameters. Packets are fed until a frame comes out, then swscale writes that
 * frame into rows picture_row_bytes apart. Every FFmpeg object is freed on each path once the open
 * has succeeded, and the result is true only when all rows were converted.
 */
#include "tests/platform/imaging/ffmpeg_picture_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

bool read_with_ffmpeg(const std::string& path, TestPicture* out)
{
    AVFormatContext* format = nullptr;
    // Naming image2 makes FFmpeg read the file as a still picture instead of probing its format.
    const AVInputFormat* image2 = av_find_input_format("image2");
    if (avformat_open_input(&format, path.c_str(), image2, nullptr) < 0)
        return false;
    bool ok = false;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams > 0) {
        const AVCodecParameters* par = format->streams[0]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
        codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (codec && avcodec_parameters_to_context(codec, par) >= 0 &&
            avcodec_open2(codec, decoder, nullptr) >= 0) {
            bool got = false;
            // Packets are fed until one frame comes out, and each packet is released whether or
            // not it decoded.
            while (!got && av_read_frame(format, packet) >= 0) {
                if (avcodec_send_packet(codec, packet) >= 0)
                    got = avcodec_receive_frame(codec, frame) >= 0;
                av_packet_unref(packet);
            }
            // Sending null drains a frame the decoder still holds after the packets ran out.
            if (!got && avcodec_send_packet(codec, nullptr) >= 0)
                got = avcodec_receive_frame(codec, frame) >= 0;
            if (got) {
                *out = TestPicture{};
                out->width = frame->width;
                out->height = frame->height;
                out->bits = 24;
                out->stride = picture_row_bytes(frame->width, 24);
                out->pixels.assign(static_cast<std::size_t>(out->stride) * frame->height, 0);
                // Width and height are the same in and out, so only the pixel format changes, to
                // BGR24.
                SwsContext* sws = sws_getContext(frame->width, frame->height,
                                                 static_cast<AVPixelFormat>(frame->format),
                                                 frame->width, frame->height, AV_PIX_FMT_BGR24,
                                                 SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                                 nullptr, nullptr, nullptr);
                if (sws) {
                    uint8_t* dst[4] = {out->pixels.data(), nullptr, nullptr, nullptr};
                    int dst_stride[4] = {out->stride, 0, 0, 0};
                    // ok is set only when sws_scale reports all frame->height rows written.
                    ok = sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst,
                                   dst_stride) == frame->height;
                    sws_freeContext(sws);
                }
            }
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return ok;
}
