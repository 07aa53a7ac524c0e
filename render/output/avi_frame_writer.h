// The AVI file of a run of frames, a render's or an animation preview's:
// begin (file, frame format, encoder settings, frame count), the frames at
// their stream positions, and an end that keeps the file or deletes it.
// Every failure tells the user once, in the words of the run's kind, and
// ends the run with the file deleted, so a failed or cancelled run leaves no
// partial file behind.
#pragma once

#include "platform/video/avi_writer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COffscreenBitmap;

// Frames per second of every AVI file the program writes.
constexpr int AVI_FRAME_RATE = 30;

// The encoder settings of a run, as the "AVI File" dialog and the render
// settings give them.
struct AviFrameSettings {
    uint32_t compressor = 0;    // four-character code; 0 writes full frames
    int quality = 10000;        // 0..10000
    int dataRateOn = 0;         // pass dataRate to the encoder
    int dataRate = 300;         // kilobytes a second
    int keyFramesOn = 0;        // pass keyFrameInterval to the encoder
    int keyFrameInterval = 15;  // frames between key frames
    std::vector<uint8_t> state; // the encoder's own settings, may be empty
};

// Whose run it is, which decides how a failure is told: a render boxes it
// to its message window (a quiet render, without one, tells nothing); an
// animation preview tells it in the program's box and, when the encoder
// does not start, how to get past that.
enum AviRunKind {
    AVI_RUN_RENDER,
    AVI_RUN_PREVIEW,
};

// The message of a failed step (AviWriteResult) of a run of the kind.
const char* avi_write_message(int result, AviRunKind kind);

class CAviFrameWriter {
public:
    explicit CAviFrameWriter(AviRunKind kind = AVI_RUN_PREVIEW,
                             const VideoLibrary* library = nullptr);
    ~CAviFrameWriter();
    CAviFrameWriter(const CAviFrameWriter&) = delete;
    CAviFrameWriter& operator=(const CAviFrameWriter&) = delete;

    // Starts a run of `total` frames of `format` (24 bits, or 8 bits with
    // `colors`; a negative height means top-down rows) into `fileName`. The
    // file always holds bottom-up frames. 1, or 0 after the message, with
    // nothing left on disk.
    int Begin(const BitmapInfoHeader& format, const RgbQuad* colors, long total,
              AviFrameSettings settings, const std::string& fileName);
    // Writes the next frame: rows of the format given to Begin, in its row
    // order. 1, or 0 after the message, the run ended and the file deleted.
    int WriteFrame(const uint8_t* bits);
    // Writes a frame at a stream position (a render writes each frame at its
    // index in the frame list).
    int WriteFrameAt(long index, const uint8_t* bits);
    // Writes a picture at a stream position. A picture whose size, depth or
    // row order is not the run's ends the run with "AVI write failed".
    int WriteImage(long index, const COffscreenBitmap& image);
    // Ends the run after a step outside the writer failed (the frame could
    // not be had): tells the result's message and deletes the file. 0.
    int Abandon(int result);
    // Ends the run, keeping the file when asked; harmless when not writing.
    // 1 when the file was kept; a file that could not be finished is told
    // and deleted.
    int End(int keep);

    int Writing() const { return writing_; }
    long Total() const { return total_; }
    long NextFrame() const { return nextFrame_; }
    long KeyFrames() const { return keyFrames_; }
    // The stream's format size: 1064 bytes for 8-bit full frames.
    long OutputFormatSize() const { return outputFormatSize_; }
    // The stream header's quality: the chosen one with an encoder, -1 without.
    int StreamQuality() const { return streamQuality_; }
    // The frames' format as the file holds them (bottom-up).
    const BitmapInfoHeader& FrameFormat() const { return frameFormat_; }
    const AviFrameSettings& Settings() const { return settings_; }

    // The window a render's failures are boxed to; null keeps a render
    // quiet. A preview's go to the program's box.
    void* messageWindow = nullptr;

private:
    void Tell(int result) const;

    AviRunKind kind_;
    const VideoLibrary* library_;
    std::unique_ptr<CAviWriter> writer_;
    AviFrameSettings settings_;
    BitmapInfoHeader frameFormat_; // bottom-up
    int topDown_ = 0;              // the rows given come top row first
    long total_ = 0;
    long nextFrame_ = 0;
    long keyFrames_ = 0;
    long outputFormatSize_ = 0;
    int streamQuality_ = -1;
    int writing_ = 0;
};
