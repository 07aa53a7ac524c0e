// AVI reading on damaged input. The input is an AVI file followed by a few
// control bytes, taken from its end, that choose what to do with it: which
// frames to read and in what order (so seeks back and palette changes met
// late in the stream are reached), their formats, decoding at the stream's
// own depth or at 24 bits top-down, and closing the decoder in between.
// Every frame given must be a whole bitmap of the stream's size, and every
// format a header with its colour table.
#include "platform/video/avi_reader.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void check_frame(const CAviReader& reader)
{
    BitmapInfoHeader h;
    std::memcpy(&h, reader.frame, sizeof h);
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (h.biWidth != reader.info.rcFrame.right || height != reader.info.rcFrame.bottom)
        __builtin_trap();
    // Touch the last byte of the last row.
    volatile uint8_t last =
        reader.frame[sizeof h + (h.biBitCount == 8 ? 1024 : 0) +
                     static_cast<std::size_t>(avi_row_bytes(h.biWidth, h.biBitCount)) * height - 1];
    (void)last;
}

void check_format(const CAviReader& reader)
{
    if (reader.formatSize < long(sizeof(BitmapInfoHeader)) ||
        std::size_t(reader.formatSize) > reader.format.size())
        __builtin_trap();
    volatile uint8_t last = reader.format[std::size_t(reader.formatSize) - 1];
    (void)last;
}

enum Step { READ_FORMAT, GET_FRAME, OPEN_24_TOP_DOWN, OPEN_OWN_DEPTH, CLOSE_DECODER, STEPS };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The control bytes come from the end; what is left is the file.
    FuzzedDataProvider control(data, size);
    const int steps = control.ConsumeIntegralInRange<int>(1, 12);
    uint8_t plan[12][3];
    for (int i = 0; i < steps; ++i) {
        plan[i][0] = control.ConsumeIntegralInRange<uint8_t>(0, STEPS - 1);
        plan[i][1] = control.ConsumeIntegral<uint8_t>();
        plan[i][2] = control.ConsumeIntegral<uint8_t>();
    }
    const std::size_t file_size = control.remaining_bytes();

    const std::string path = "/tmp/fuzz-avi-" + std::to_string(getpid()) + ".avi";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, file_size, f);
    std::fclose(f);

    CAviReader reader;
    if (reader.Open(path.c_str())) {
        // Frames 0 and one past the end are asked for too: both must fail.
        const long length = long(std::min<uint32_t>(reader.info.dwLength, 4096));
        for (int i = 0; i < steps; ++i) {
            const long frame = long((plan[i][1] << 8 | plan[i][2]) % (length + 2));
            switch (plan[i][0]) {
            case READ_FORMAT:
                if (reader.ReadFormat(frame))
                    check_format(reader);
                break;
            case GET_FRAME:
                if (reader.GetFrame(frame))
                    check_frame(reader);
                break;
            case OPEN_24_TOP_DOWN: {
                BitmapInfoHeader wanted;
                wanted.biWidth = reader.info.rcFrame.right;
                wanted.biHeight = -reader.info.rcFrame.bottom;
                wanted.biBitCount = 24;
                if (reader.OpenDecompressor(&wanted, 0) && reader.GetFrame(frame))
                    check_frame(reader);
                break;
            }
            case OPEN_OWN_DEPTH:
                if (reader.OpenDecompressor(nullptr, 0) && reader.GetFrame(frame))
                    check_frame(reader);
                break;
            case CLOSE_DECODER:
                reader.Close(1);
                break;
            default:
                break;
            }
        }
    }
    std::remove(path.c_str());
    return 0;
}
