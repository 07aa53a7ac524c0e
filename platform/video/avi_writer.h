// The AVI writer: a file with one video stream at a frame rate, a frame
// format (24 bits, or 8 bits with a colour table), frames written as they
// are (full frames, every one a key frame) or through an encoder, and a
// finish that keeps the file or deletes it. The file is written beside its
// name and takes the name only when it is kept, so a failed or cancelled run
// leaves no partial file and an older file of that name stays as it was.
#pragma once

#include "platform/video/avi_types.h"
#include "platform/video/video_library.h"

#include <cstdint>
#include <string>
#include <vector>

// Which step failed; each caller tells the user in its own words.
enum AviWriteResult {
    AVI_WRITE_OK = 0,
    AVI_WRITE_NO_LIBRARY,        // the video library is not bound or has no AVI writer
    AVI_WRITE_NO_MEMORY,         // a buffer could not be had
    AVI_WRITE_COMPRESSOR,        // the encoder is not there or refuses the format
    AVI_WRITE_CREATE,            // the file, its stream or its format
    AVI_WRITE_COMPRESSOR_START,  // the encoder did not start
    AVI_WRITE_COMPRESS,          // the encoder gave no data for a frame
    AVI_WRITE_WRITE,             // a frame or the file's end could not be written
};

struct AviWriterSettings {
    uint32_t encoder = 0;        // four-character code; 0 writes full frames
    int quality = -1;            // 0..10000 for encoders that take one, -1 for the default
    int key_frame_rate = 0;      // frames between key frames, 0 for the encoder's choice
    int data_rate = 0;           // kilobytes per second, 0 for none
    std::vector<uint8_t> state;  // the encoder's settings block, may be empty
};

struct AviOutput;

class CAviWriter {
public:
    explicit CAviWriter(const VideoLibrary* library = nullptr);
    ~CAviWriter();
    CAviWriter(const CAviWriter&) = delete;
    CAviWriter& operator=(const CAviWriter&) = delete;

    // Creates the file and its video stream at rate / scale frames per
    // second. 1 or 0.
    int Create(const char* fileName, int rate, int scale = 1);
    // Sets the frames' format (`colors` holds 256 entries for 8 bits) and
    // the encoder, and starts the stream. 1 or 0.
    int SetFormat(const BitmapInfoHeader& format, const RgbQuad* colors,
                  const AviWriterSettings& settings);
    // Writes one frame at stream position `index`: rows of the format's
    // size, padded to 4 bytes, in the format's row order (a negative height
    // means top row first). `keyFrame`, when given, tells whether the frame
    // became a key frame. 1 or 0.
    int WriteFrame(long index, const uint8_t* bits, int* keyFrame = nullptr);
    // Ends the file; keeps it under its name when `keep` is set and nothing
    // failed, else deletes it. Closing twice is harmless. 1 when the file
    // was kept.
    int Finish(int keep);

    // Size of the stream's format: the header and, for 8 bits, 256 colours
    // (1064 bytes) when writing full frames.
    long OutputFormatSize() const { return outputFormatSize; }
    long FramesWritten() const { return framesWritten; }

    int result = AVI_WRITE_OK;

private:
    int fail(int code);

    const VideoLibrary* library_;
    AviOutput* out_ = nullptr;
    std::string fileName_;
    long outputFormatSize = 0;
    long framesWritten = 0;
};
