// Picture loading on damaged input: the first byte picks the file's
// extension (Targa and PICT files are recognised by it), the rest is the
// file. Information, an 8-bit and a 24-bit load must fail cleanly or give
// rows of the size the information promised.
#include "platform/imaging/picture_library.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

struct RowCheck {
    int rows = 0;
    int height = 0;
};

int count_rows(PictureBitmap*, const uint8_t*, int line_count, void* user)
{
    auto* check = static_cast<RowCheck*>(user);
    check->rows += line_count;
    return check->rows <= check->height ? 1 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const char* extensions[] = {"bmp", "tga", "pct", "cmp", "png", "pcx", "jpg", "tif"};
    const std::string path = "/tmp/fuzz-picture-" + std::to_string(getpid()) + "." +
                             extensions[data[0] % (sizeof extensions / sizeof *extensions)];
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    PictureFileInfo info;
    if (picture_file_info(path.c_str(), &info) == PICTURE_SUCCESS) {
        for (int bits : {8, 24}) {
            PictureBitmap record;
            picture_bitmap_setup(&record, info.width, info.height, bits);
            RowCheck check{0, info.height};
            if (picture_load_file(path.c_str(), &record, bits, 1, 8, count_rows, &check) ==
                    PICTURE_SUCCESS &&
                check.rows != info.height)
                __builtin_trap();
            picture_bitmap_free(&record);
        }
    }
    std::remove(path.c_str());
    return 0;
}
