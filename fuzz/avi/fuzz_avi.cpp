// AVI reading on damaged input: open, the format of the first frames, and
// those frames decoded at the stream's own depth and at 24 bits top-down.
// Every frame given must be a whole bitmap of the stream's size.
#include "platform/video/avi_reader.h"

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
    volatile uint8_t last = reader.frame[sizeof h + (h.biBitCount == 8 ? 1024 : 0) +
                                         static_cast<std::size_t>(avi_row_bytes(h.biWidth, h.biBitCount)) * height - 1];
    (void)last;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = "/tmp/fuzz-avi-" + std::to_string(getpid()) + ".avi";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CAviReader reader;
    if (reader.Open(path.c_str())) {
        const long frames = std::min<long>(reader.info.dwLength, 3);
        for (long n = 1; n <= frames; ++n) {
            reader.ReadFormat(n);
            if (reader.GetFrame(n))
                check_frame(reader);
        }
        BitmapInfoHeader wanted;
        wanted.biWidth = reader.info.rcFrame.right;
        wanted.biHeight = -reader.info.rcFrame.bottom;
        wanted.biBitCount = 24;
        if (reader.OpenDecompressor(&wanted, 0) && reader.GetFrame(1))
            check_frame(reader);
    }
    std::remove(path.c_str());
    return 0;
}
