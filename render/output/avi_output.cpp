/*
 * Writes a render's frames into an AVI through CAviWriter, with the file name and encoder choices
 * held in public fields. Open creates the file for 24-bit bottom-up frames, WriteFrame checks each
 * picture and passes its bits at the given index, and Close finishes the file. Failures go through
 * Fail, which boxes render_avi_message for writer_->result and then calls Close(0). writer_ is
 * then null, so later WriteFrame calls return 1 without writing anything.
 */
#include "render/output/avi_output.h"

#include "core/kernel/messages.h"
#include "display/offscreen_bitmap.h"

#include <new>

const char* render_avi_message(int result)
{
    // COMPRESSOR_START and COMPRESS share one text; NO_LIBRARY, CREATE and any unknown code all
    // get the creation message.
    switch (result) {
    case AVI_WRITE_NO_MEMORY:
        return "Memory allocation failed";
    case AVI_WRITE_COMPRESSOR:
        return "Video compressor failed.";
    case AVI_WRITE_COMPRESSOR_START:
    case AVI_WRITE_COMPRESS:
        return "Video compressor failed";
    case AVI_WRITE_WRITE:
        return "AVI write failed";
    case AVI_WRITE_NO_LIBRARY:
    case AVI_WRITE_CREATE:
    default:
        return "Failed to create AVI file";
    }
}

CRenderAviOutput::~CRenderAviOutput()
{
    Close(0);
}

int CRenderAviOutput::Fail(void* messageWindow)
{
    // A null writer_ can only mean its allocation failed, so that case is reported as a memory
    // failure.
    const int result = writer_ ? writer_->result : AVI_WRITE_NO_MEMORY;
    if (messageWindow)
        error_box(messageWindow, render_avi_message(result));
    Close(0);
    return 0;
}

int CRenderAviOutput::Open(int32_t width, int32_t height, void* messageWindow)
{
    // Any file left open by an earlier run is closed and not kept.
    Close(0);
    // An empty name means no AVI output: this returns 1 with no writer, so every WriteFrame does
    // nothing.
    if (aviName.empty())
        return 1;
    frameFormat = BitmapInfoHeader{};
    frameFormat.biWidth = width;
    frameFormat.biHeight = height;
    frameFormat.biBitCount = 24;
    // Rows are padded to four bytes: width 101 gives 303 bytes, rounded up to 304, times the
    // height.
    frameFormat.biSizeImage = uint32_t(((width * 3 + 3) & ~3)) * uint32_t(height);

    writer_.reset(new (std::nothrow) CAviWriter());
    if (!writer_) {
        if (messageWindow)
            error_box(messageWindow, render_avi_message(AVI_WRITE_NO_MEMORY));
        return 0;
    }
    AviWriterSettings settings;
    settings.encoder = compressorHandler;
    if (compressorHandler) {
        settings.quality = quality;
        settings.key_frame_rate = keyFrameOn ? keyFrameRate : 0;
        settings.data_rate = dataRateOn ? dataRate : 0;
        settings.state = compressorState;
    }
    // A non-positive size skips Create and leaves the result OK, which is then turned into
    // AVI_WRITE_CREATE so the message reads "Failed to create AVI file".
    if (width <= 0 || height <= 0 || !writer_->Create(aviName.c_str(), RENDER_AVI_RATE, 1)) {
        if (writer_->result == AVI_WRITE_OK)
            writer_->result = AVI_WRITE_CREATE;
        return Fail(messageWindow);
    }
    if (!writer_->SetFormat(frameFormat, nullptr, settings))
        return Fail(messageWindow);
    return 1;
}

int CRenderAviOutput::WriteFrame(long index, const COffscreenBitmap& image, void* messageWindow)
{
    if (!writer_)
        return 1;
    // A wrong depth, a wrong size, a top-down picture or missing bits is marked as a write failure
    // before Fail runs.
    if (image.BitCount() != 24 || image.Width() != frameFormat.biWidth ||
        image.Height() != frameFormat.biHeight || image.dib.IsTopDown() || !image.bits) {
        writer_->result = AVI_WRITE_WRITE;
        return Fail(messageWindow);
    }
    if (!writer_->WriteFrame(index, image.bits))
        return Fail(messageWindow);
    return 1;
}

void CRenderAviOutput::Close(int completed)
{
    if (!writer_)
        return;
    // The file is kept only when completed is set; writer_ is then reset, so a second Close
    // returns at once.
    writer_->Finish(completed);
    writer_.reset();
}
