/*
 * Wraps one CAviWriter run. Begin checks the frame format, builds a positive-height frame format
 * and the encoder settings, then creates the writer. WriteFrame numbers the frames and counts key
 * frames, and End finishes and drops the writer. Fail shows the message for a result and ends
 * without keeping, so after any failed step writing_ is 0 and WriteFrame refuses further frames.
 */
#include "editors/common/dialogs/avi_frame_writer.h"

#include "core/kernel/messages.h"
#include "render/output/avi_output.h"

#include <new>

const char* avi_frame_writer_message(int result)
{
    // The render output's texts, but a compressor that will not start is
    // told how to get past it.
    if (result == AVI_WRITE_COMPRESSOR_START)
        return "Video compressor failed to initialize.\nTry making every frame a key frame.";
    return render_avi_message(result);
}

AviFrameWriter::AviFrameWriter(const VideoLibrary* library) : library_(library) {}

AviFrameWriter::~AviFrameWriter()
{
    // Destroying the object mid-run finishes the writer without keeping the file.
    End(0);
}

int AviFrameWriter::Fail(int result)
{
    error_message(avi_frame_writer_message(result));
    End(0);
    return 0;
}

int AviFrameWriter::Begin(const BitmapInfoHeader& format, const RgbQuad* colors, long total,
                          AviFrameSettings settings, const std::string& fileName)
{
    // Any earlier run is ended unkept first, so Begin may be called again on the same object.
    End(0);
    settings_ = std::move(settings);
    total_ = total;
    nextFrame_ = 0;
    keyFrames_ = 0;
    const int bitCount = format.biBitCount;
    const int32_t width = format.biWidth;
    // Top-down rows come as a negative height. For example, -480 gives 480 here, and the sign is
    // restored only in `given`.
    const int32_t height = format.biHeight < 0 ? -format.biHeight : format.biHeight;
    // Only 24-bit frames, or 8-bit frames with a palette, are accepted, with positive sizes and at
    // least one frame.
    if ((bitCount != 24 && bitCount != 8) || width <= 0 || height <= 0 || total <= 0 ||
        (bitCount == 8 && !colors))
        return Fail(AVI_WRITE_CREATE);

    frameFormat_ = BitmapInfoHeader{};
    frameFormat_.biWidth = width;
    frameFormat_.biHeight = height;
    frameFormat_.biBitCount = static_cast<uint16_t>(bitCount);
    frameFormat_.biSizeImage = static_cast<uint32_t>(avi_row_bytes(width, bitCount)) * height;
    // The file writer takes top-down rows (a negative height) as they come
    // and stores them bottom-up; the frame format shown stays positive.
    BitmapInfoHeader given = frameFormat_;
    if (format.biHeight < 0)
        given.biHeight = -height;

    AviWriterSettings ws;
    ws.encoder = settings_.compressor;
    if (settings_.compressor) {
        ws.quality = settings_.quality;
        // A switched-off option is passed to the encoder as 0.
        ws.key_frame_rate = settings_.keyFramesOn ? settings_.keyFrameInterval : 0;
        ws.data_rate = settings_.dataRateOn ? settings_.dataRate : 0;
        ws.state = settings_.state;
    }
    streamQuality_ = settings_.compressor ? settings_.quality : -1;

    writer_.reset(new (std::nothrow) CAviWriter(library_));
    if (!writer_)
        return Fail(AVI_WRITE_NO_MEMORY);
    if (!writer_->Create(fileName.c_str(), PREVIEW_AVI_RATE, 1))
        return Fail(writer_->result != AVI_WRITE_OK ? writer_->result : AVI_WRITE_CREATE);
    if (!writer_->SetFormat(given, colors, ws))
        return Fail(writer_->result != AVI_WRITE_OK ? writer_->result : AVI_WRITE_CREATE);
    outputFormatSize_ = writer_->OutputFormatSize();
    writing_ = 1;
    return 1;
}

int AviFrameWriter::WriteFrame(const uint8_t* bits)
{
    if (!writing_)
        return 0;
    if (!bits)
        return Fail(AVI_WRITE_WRITE);
    int key = 0;
    if (!writer_->WriteFrame(nextFrame_, bits, &key))
        return Fail(writer_->result != AVI_WRITE_OK ? writer_->result : AVI_WRITE_WRITE);
    if (key)
        ++keyFrames_;
    ++nextFrame_;
    return 1;
}

int AviFrameWriter::End(int keep)
{
    // Whether a run was under way decides whether a kept file is expected. End after a Fail, or
    // with no run, keeps nothing and reports nothing.
    const int wasWriting = writing_;
    writing_ = 0;
    int kept = 0;
    if (writer_) {
        kept = writer_->Finish(keep && wasWriting);
        writer_.reset();
    }
    // The encoder's settings block is dropped at every end.
    settings_.state.clear();
    // A file that could not be finished is gone; the run must not pass for
    // a success.
    if (keep && wasWriting && !kept)
        error_message(avi_frame_writer_message(AVI_WRITE_WRITE));
    return kept;
}
