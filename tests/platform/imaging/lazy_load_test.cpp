// The imaging library is not loaded with the program: it joins the process
// at the first picture operation. This binary links the picture library and
// nothing of the imaging library.
#include "platform/imaging/picture_library.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <link.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int imaging_objects_loaded()
{
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* user) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("libMagick") != std::string::npos)
                ++*static_cast<int*>(user);
            return 0;
        },
        &count);
    return count;
}

// Whether the imaging library has been started in this process: it is
// loaded with the codec library, and started before it reads any file.
bool imaging_library_started()
{
    std::string core;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* user) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("libMagickCore") != std::string::npos)
                *static_cast<std::string*>(user) = name;
            return 0;
        },
        &core);
    if (core.empty())
        return false;
    void* handle = dlopen(core.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    using Started = int (*)();
    auto started = reinterpret_cast<Started>(dlsym(handle, "IsMagickCoreInstantiated"));
    const bool result = started && started() != 0;
    dlclose(handle);
    return result;
}

std::string be16(unsigned v)
{
    return {char((v >> 8) & 0xFF), char(v & 0xFF)};
}

std::string be32(uint32_t v)
{
    return be16(v >> 16) + be16(v & 0xFFFF);
}

// A PSD (version 1) or PSB (version 2) header of three 8-bit channels of
// the given size, empty sections and raw data, and a few bytes of pixels.
std::string psd_header(unsigned version, uint32_t width, uint32_t height)
{
    return "8BPS" + be16(version) + std::string(6, '\0') + be16(3) + be32(height) + be32(width) +
           be16(8) + be16(3) + be32(0) + be32(0) + (version == 2 ? be32(0) : "") + be32(0) +
           be16(0) + std::string(1000, '\0');
}

int no_rows(PictureBitmap*, const uint8_t*, int, void*)
{
    return 0;
}

// Headers that claim more pixels than the program takes are refused as too
// large from the file's bytes, before the imaging library reads them (its
// header read takes seconds at these sizes); a picture of a size within the
// limits still goes to it. Each file is tried in a process of its own, which
// tells by its exit code what it found.
TEST(PictureLazyLoad, HugePsdHeadersAreRefusedBeforeTheImagingLibraryStarts)
{
    const std::string dir = scratch_dir("lazy-psd");
    const struct {
        const char* name;
        unsigned version;
        uint32_t side;
        int result;
        bool library_started;
    } cases[] = {
        {"claims30000.psd", 1, 30000, PICTURE_ERR_TOO_LARGE, false},
        {"claims65535.psb", 2, 65535, PICTURE_ERR_TOO_LARGE, false},
        {"claims100000.psb", 2, 100000, PICTURE_ERR_TOO_LARGE, false},
        {"small.psd", 1, 2, PICTURE_SUCCESS, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir + "/" + c.name;
        std::ofstream(file, std::ios::binary) << psd_header(c.version, c.side, c.side);
        const pid_t child = fork();
        if (child == 0) {
            PictureFileInfo info;
            int failed = picture_file_info(file.c_str(), &info) != c.result ? 1 : 0;
            PictureBitmap record;
            picture_bitmap_setup(&record, int(c.side), int(c.side), 24);
            if (c.result != PICTURE_SUCCESS &&
                picture_load_file(file.c_str(), &record, 24, 1, 0, no_rows, nullptr) != c.result)
                failed |= 2;
            if (imaging_library_started() != c.library_started)
                failed |= 4;
            _exit(failed);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "file information";
        EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "load";
        EXPECT_EQ(WEXITSTATUS(status) & 4, 0)
            << "the imaging library was started: " << c.library_started;
    }
}

TEST(PictureLazyLoad, TheImagingLibraryArrivesWithTheFirstPicture)
{
    EXPECT_EQ(imaging_objects_loaded(), 0);
    PictureBitmap record;
    picture_bitmap_setup(&record, 4, 4, 24);
    EXPECT_EQ(imaging_objects_loaded(), 0);
    PictureFileInfo info;
    EXPECT_EQ(picture_file_info("/nonexistent/picture.png", &info), PICTURE_ERR_OPEN);
    EXPECT_GT(imaging_objects_loaded(), 0);
}

} // namespace
