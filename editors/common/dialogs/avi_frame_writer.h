// Writes the frames of an animation preview into an AVI file: begin (file,
// frame format, encoder settings, frame count), one frame per step, and an
// end that keeps the file or deletes it. Every failure tells the user once
// and ends the run with the file deleted, so a failed or cancelled run leaves
// no partial file behind.
#pragma once

#include "platform/video/avi_writer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Frames per second of a preview.
constexpr int PREVIEW_AVI_RATE = 30;

// What the "AVI File" dialog hands to the writer.
struct AviFrameSettings {
    uint32_t compressor = 0;    // four-character code; 0 writes full frames
    int quality = 10000;        // 0..10000
    int dataRateOn = 0;         // pass dataRate to the encoder
    int dataRate = 300;         // kilobytes a second
    int keyFramesOn = 0;        // pass keyFrameInterval to the encoder
    int keyFrameInterval = 15;  // frames between key frames
    std::vector<uint8_t> state; // the encoder's own settings, may be empty
};

class AviFrameWriter {
public:
    explicit AviFrameWriter(const VideoLibrary* library = nullptr);
    ~AviFrameWriter();
    AviFrameWriter(const AviFrameWriter&) = delete;
    AviFrameWriter& operator=(const AviFrameWriter&) = delete;

    // Starts a run of `total` frames of `format` (24 bits, or 8 bits with
    // `colors`; a negative height means top-down rows) into `fileName`. The
    // file always holds bottom-up frames. 1, or 0 after the message, with
    // nothing left on disk.
    int Begin(const BitmapInfoHeader& format, const RgbQuad* colors, long total,
              AviFrameSettings settings, const std::string& fileName);
    // Writes the next frame: rows of the format given to Begin, in its row
    // order. 1, or 0 after the message, the run ended and the file deleted.
    int WriteFrame(const uint8_t* bits);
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
    const BitmapInfoHeader& FrameFormat() const { return frameFormat_; }
    const AviFrameSettings& Settings() const { return settings_; }

private:
    int Fail(int result);

    const VideoLibrary* library_;
    std::unique_ptr<CAviWriter> writer_;
    AviFrameSettings settings_;
    BitmapInfoHeader frameFormat_; // bottom-up
    long total_ = 0;
    long nextFrame_ = 0;
    long keyFrames_ = 0;
    long outputFormatSize_ = 0;
    int streamQuality_ = -1;
    int writing_ = 0;
};

// The message of a failed step of the writer.
const char* avi_frame_writer_message(int result);
