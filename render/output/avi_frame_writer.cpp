/*
 * Drives one CAviWriter through a single run of frames. Begin checks the frame format, builds the
 * bottom-up frame format and the encoder settings, creates the file and marks the run as writing.
 * WriteFrame, WriteFrameAt and WriteImage pass frames at stream positions, and End finishes,
 * keeping the file or deleting it. A failing step goes through Abandon, which tells the message
 * through Tell and calls End(0); writer_ is then gone and writing_ is 0, so later writes return 0
 * silently. Messages come from kFailures by result code, with preview wording where it is given.
 */
#include "render/output/avi_frame_writer.h"

#include "core/kernel/messages.h"
#include "display/offscreen_bitmap.h"

#include <new>

namespace {

// What a failed step tells; a preview's text stands beside the render's
// where the two differ.
struct AviFailureText {
    int result;
    const char* text;
    const char* previewText; // null: the same as text
};

// Each row maps a result code to render text, with optional preview text. For example,
// AVI_WRITE_COMPRESSOR_START gives the two-line key-frame advice in a preview and "Video
// compressor failed" in a render.
constexpr AviFailureText kFailures[] = {
    {AVI_WRITE_NO_MEMORY, "Memory allocation failed", nullptr},
    {AVI_WRITE_COMPRESSOR, "Video compressor failed.", nullptr},
    {AVI_WRITE_COMPRESSOR_START, "Video compressor failed",
     "Video compressor failed to initialize.\nTry making every frame a key frame."},
    {AVI_WRITE_COMPRESS, "Video compressor failed", nullptr},
    {AVI_WRITE_WRITE, "AVI write failed", nullptr},
};

// The video library missing, the file, its stream or its format.
constexpr const char* kCreateFailed = "Failed to create AVI file";

} // namespace

const char* avi_write_message(int result, AviRunKind kind)
{
    for (const AviFailureText& row : kFailures) {
        if (row.result == result)
            return kind == AVI_RUN_PREVIEW && row.previewText ? row.previewText : row.text;
    }
    // Any code missing from the table, AVI_WRITE_CREATE among them, gets the creation message.
    return kCreateFailed;
}

CAviFrameWriter::CAviFrameWriter(AviRunKind kind, const VideoLibrary* library)
    : kind_(kind), library_(library)
{
}

CAviFrameWriter::~CAviFrameWriter()
{
    // Destruction ends any run without keeping its file.
    End(0);
}

void CAviFrameWriter::Tell(int result) const
{
    const char* text = avi_write_message(result, kind_);
    // A preview always uses the program's box; a render is told only when messageWindow is set.
    if (kind_ == AVI_RUN_PREVIEW)
        error_message(text);
    else if (messageWindow)
        error_box(messageWindow, text);
}

int CAviFrameWriter::Abandon(int result)
{
    // The message is told first; End(0) then tells nothing more, because its own message needs
    // keep to be set.
    Tell(result);
    End(0);
    return 0;
}

int CAviFrameWriter::Begin(const BitmapInfoHeader& format, const RgbQuad* colors, long total,
                           AviFrameSettings settings, const std::string& fileName)
{
    // Any run already in progress is ended unkept, so calling Begin again starts afresh.
    End(0);
    settings_ = std::move(settings);
    total_ = total;
    nextFrame_ = 0;
    keyFrames_ = 0;
    const int bitCount = format.biBitCount;
    const int32_t width = format.biWidth;
    // A height of -480 gives height 480 with topDown_ 1; the stored format always has the positive
    // height.
    const int32_t height = format.biHeight < 0 ? -format.biHeight : format.biHeight;
    topDown_ = format.biHeight < 0 ? 1 : 0;
    // Bad input is refused before anything is created, with the message "Failed to create AVI
    // file".
    if ((bitCount != 24 && bitCount != 8) || width <= 0 || height <= 0 || total <= 0 ||
        (bitCount == 8 && !colors))
        return Abandon(AVI_WRITE_CREATE);

    frameFormat_ = BitmapInfoHeader{};
    frameFormat_.biWidth = width;
    frameFormat_.biHeight = height;
    frameFormat_.biBitCount = static_cast<uint16_t>(bitCount);
    frameFormat_.biSizeImage = static_cast<uint32_t>(avi_row_bytes(width, bitCount)) * height;
    // The file writer takes top-down rows (a negative height) as they come
    // and stores them bottom-up; the frame format shown stays positive.
    BitmapInfoHeader given = frameFormat_;
    if (topDown_)
        given.biHeight = -height;

    AviWriterSettings ws;
    ws.encoder = settings_.compressor;
    // Without a compressor, ws keeps its defaults and the quality, key-frame, data-rate and state
    // settings are not passed.
    if (settings_.compressor) {
        ws.quality = settings_.quality;
        // A switched-off option is passed as 0.
        ws.key_frame_rate = settings_.keyFramesOn ? settings_.keyFrameInterval : 0;
        ws.data_rate = settings_.dataRateOn ? settings_.dataRate : 0;
        ws.state = settings_.state;
    }
    streamQuality_ = settings_.compressor ? settings_.quality : -1;

    // A failed allocation leaves writer_ null, which is told as "Memory allocation failed".
    writer_.reset(new (std::nothrow) CAviWriter(library_));
    if (!writer_)
        return Abandon(AVI_WRITE_NO_MEMORY);
    if (!writer_->Create(fileName.c_str(), AVI_FRAME_RATE, 1))
        return Abandon(writer_->result != AVI_WRITE_OK ? writer_->result : AVI_WRITE_CREATE);
    if (!writer_->SetFormat(given, colors, ws))
        return Abandon(writer_->result != AVI_WRITE_OK ? writer_->result : AVI_WRITE_CREATE);
    outputFormatSize_ = writer_->OutputFormatSize();
    writing_ = 1;
    return 1;
}

// The position follows the last frame written: after WriteFrameAt(5, ...), this call writes at 6.
int CAviFrameWriter::WriteFrame(const uint8_t* bits)
{
    return WriteFrameAt(nextFrame_, bits);
}

int CAviFrameWriter::WriteFrameAt(long index, const uint8_t* bits)
{
    if (!writing_)
        return 0;
    if (!bits || index < 0)
        return Abandon(AVI_WRITE_WRITE);
    int key = 0;
    if (!writer_->WriteFrame(index, bits, &key))
        return Abandon(writer_->result != AVI_WRITE_OK ? writer_->result : AVI_WRITE_WRITE);
    // Key frames are counted only when the writer reports one.
    if (key)
        ++keyFrames_;
    nextFrame_ = index + 1;
    return 1;
}

int CAviFrameWriter::WriteImage(long index, const COffscreenBitmap& image)
{
    if (!writing_)
        return 0;
    // Depth, width, height and row order must all match Begin's format; a top-down picture given
    // to a bottom-up run ends that run.
    if (image.BitCount() != frameFormat_.biBitCount || image.Width() != frameFormat_.biWidth ||
        image.Height() != frameFormat_.biHeight || (image.dib.IsTopDown() ? 1 : 0) != topDown_)
        return Abandon(AVI_WRITE_WRITE);
    return WriteFrameAt(index, image.bits);
}

int CAviFrameWriter::End(int keep)
{
    // The writing flag is captured before it is cleared, so a file is kept only when asked for and
    // the run was live. A second End has nothing left to finish.
    const int wasWriting = writing_;
    writing_ = 0;
    int kept = 0;
    if (writer_) {
        kept = writer_->Finish(keep && wasWriting);
        writer_.reset();
    }
    // The encoder's own state is dropped with the run; Settings() then returns it empty.
    settings_.state.clear();
    // A file that could not be finished is gone; the run must not pass for
    // a success.
    if (keep && wasWriting && !kept)
        Tell(AVI_WRITE_WRITE);
    return kept;
}
