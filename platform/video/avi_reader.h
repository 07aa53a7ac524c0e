// The reader of the first video stream of one AVI file: its information,
// the frame format in force at a frame (bitmap header and colour table), and
// frames decoded to 24 or 8 bits in the row order the caller asks for.
// Frame numbers are 1-based: frame n is stream position dwStart + n - 1.
#pragma once

#include "platform/video/avi_types.h"
#include "platform/video/video_library.h"

#include <cstdint>
#include <vector>

struct AviFile;
struct AviStream;
struct AviDecoder;

class CAviReader {
public:
    // Reads through the process's binding table, or through `library` when
    // one is given.
    explicit CAviReader(const VideoLibrary* library = nullptr);
    ~CAviReader();
    CAviReader(const CAviReader&) = delete;
    CAviReader& operator=(const CAviReader&) = delete;

    int Open(const char* fileName);
    int ReadFormat(long frameNumber);
    // `wanted` asks for 24 or 8 bits (8 only from a palettised stream) and
    // the row order by the sign of its height; null takes the stream's own
    // depth, bottom-up.
    int OpenDecompressor(const BitmapInfoHeader* wanted, int size);
    int GetFrame(long frameNumber);
    void Close(int keepFile);
    // Tells the user what `error` means, owned by `parentWindow`; returns 1.
    int ReportError(void* parentWindow, const char* fileName) const;

    // The last decoded frame as a packed bitmap (header, colour table for
    // 8 bits, rows); valid until the next GetFrame or the decompressor's
    // close. Null when none.
    const uint8_t* frame = nullptr;
    uint32_t error = 0;
    // The stream format valid at formatFrame: header and colour table.
    std::vector<uint8_t> format;
    long formatSize = 0;
    long formatFrame = -1;
    AviStreamInfo info;
    AviFile* file = nullptr;
    AviStream* stream = nullptr;
    AviDecoder* getFrame = nullptr;
    long formatCapacity = 0;
    int initialised = 0;

private:
    const VideoLibrary* library_;
};

// The text of a reader's error code.
const char* avi_error_text(uint32_t error);

// The frame count of the file's first video stream, or 0 when the file
// cannot be opened (nothing is reported).
long avi_frame_count(const char* fileName);
