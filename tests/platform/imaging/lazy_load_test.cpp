// The imaging library is not loaded with the program: it joins the process
// at the first picture operation. This binary links the picture library and
// nothing of the imaging library.
#include "platform/imaging/picture_library.h"

#include <gtest/gtest.h>

#include <link.h>
#include <string>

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
