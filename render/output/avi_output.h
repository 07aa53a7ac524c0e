// The AVI file of a render: every finished frame is appended at its index in
// the frame list, as a full frame or through a video encoder, at 30 frames a
// second. The file is kept only when the render completes; a failed or
// cancelled render leaves no file behind.
#pragma once

#include "platform/video/avi_writer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COffscreenBitmap;

// Frames per second of a rendered AVI.
constexpr int RENDER_AVI_RATE = 30;

class CRenderAviOutput {
public:
    CRenderAviOutput() = default;
    ~CRenderAviOutput();
    CRenderAviOutput(const CRenderAviOutput&) = delete;
    CRenderAviOutput& operator=(const CRenderAviOutput&) = delete;

    // Opens the file for frames of width x height (24 bits, bottom-up) when
    // aviName is set; 1 when open (or nothing to open), else 0 after telling
    // the message window and closing everything.
    int Open(int32_t width, int32_t height, void* messageWindow);
    // Appends the image (24 bits, the size given to Open) at position
    // `index`; 0 after telling the message window and closing (the file is
    // deleted).
    int WriteFrame(long index, const COffscreenBitmap& image, void* messageWindow);
    // Closes the file, keeping it only when `completed`. Closing twice is
    // harmless.
    void Close(int completed);
    int IsOpen() const { return writer_ != nullptr; }

    std::string aviName;                  // empty: no AVI output
    uint32_t compressorHandler = 0;       // encoder's four-character code; 0 full frames
    int32_t quality = -1;                 // encoder quality 0..10000
    int32_t keyFrameRate = 0;             // a key frame every n frames
    int32_t dataRate = 0;                 // kilobytes a second
    int32_t dataRateOn = 0;               // pass dataRate to the encoder
    int32_t keyFrameOn = 0;               // pass keyFrameRate to the encoder
    std::vector<uint8_t> compressorState; // the encoder's own settings, may be empty

    BitmapInfoHeader frameFormat; // the frames' format, filled by Open

private:
    // Tells the user what failed, closes and deletes the file; returns 0.
    int Fail(void* messageWindow);

    std::unique_ptr<CAviWriter> writer_;
};

// The message of a failed AVI step of a render.
const char* render_avi_message(int result);
