/*
 * Holds the sixteen image file types and the pure conversions and checks behind the render
 * settings pages. These cover type lookup by writer code, the Browse filter and default extension,
 * slider positions, frame range text in both directions, range checks and the flat frame list,
 * preset sizes, and the OK checks of the Image Files and AVI pages. Nothing here touches widgets:
 * the sheets read and write RenderSheetValues through these functions. check_image_files_page also
 * writes the completed image name back into the values it checks.
 */
#include "render/driver/render_settings.h"

#include "render/driver/frame_names.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The type boxes and the Browse filter list the types in this order, and image_file_type_index
// returns positions in it.
constexpr ImageFileType kTypes[IMAGE_FILE_TYPE_COUNT] = {
    {"TGA 24 (.TGA)", "TGA 24 (*.tga)", "*.tga", 4},
    {"TIFF 24 (.TIF)", "TIFF 24 (*.tif)", "*.tif", 3},
    {"Windows BMP 24 (.BMP)", "Windows BMP 24 (*.bmp)", "*.bmp", 6},
    {"LEAD 24 (.CMP)", "LEAD 24 (*.cmp)", "*.cmp", 5},
    {"JFIF 4:4:4 (.JPG)", "JFIF 4:4:4 (*.jpg)", "*.jpg", 10},
    {"JTIF 4:4:4 (.JPG)", "JTIF 4:4:4 (*.jpg)", "*.jpg", 11},
    {"JFIF 4:2:2 (.JPG)", "JFIF 4:2:2 (*.jpg)", "*.jpg", 23},
    {"JTIF 4:2:2 (.JPG)", "JTIF 4:2:2 (*.jpg)", "*.jpg", 24},
    {"JFIF 4:1:1 (.JPG)", "JFIF 4:1:1 (*.jpg)", "*.jpg", 21},
    {"JTIF 4:1:1 (.JPG)", "JTIF 4:1:1 (*.jpg)", "*.jpg", 22},
    {"CompuServe PNG 24 (.PNG)", "CompuServe PNG 24 (*.png)", "*.png", 75},
    {"PhotoShop PSD 24 (.PSD)", "PhotoShop PSD 24 (*.psd)", "*.psd", 76},
    {"Windows Metafile 24 (.WMF)", "Windows Metafile 24 (*.wmf)", "*.wmf", 15},
    {"Macintosh PICTURE 24 (.PCT)", "Macintosh PICTURE 24 (*.pct)", "*.pct", 56},
    {"SUN Raster 24 (.RAS)", "SUN Raster 24 (*.ras)", "*.ras", 55},
    {"PCX 24 (.PCX)", "PCX 24 (*.pcx)", "*.pcx", 1},
};

} // namespace

const ImageFileType* image_file_types()
{
    return kTypes;
}

// Linear search by writer code. The codes in kTypes are distinct, so the first match is the only
// one, and a code not in the table, such as 0, gives -1.
int image_file_type_index(int format)
{
    for (int i = 0; i < IMAGE_FILE_TYPE_COUNT; ++i)
        if (kTypes[i].format == format)
            return i;
    return -1;
}

// These codes are those of the LEAD row and the six JPEG rows of kTypes; any other code, including
// one outside the table, gives false.
bool image_type_compressed(int format)
{
    switch (format) {
    case 5:
    case 10:
    case 11:
    case 21:
    case 22:
    case 23:
    case 24:
        return true;
    default:
        return false;
    }
}

// Each type adds "filter|pattern|", and the last "|" closes the list, so the text ends "...|PCX 24
// (*.pcx)|*.pcx||".
std::string image_file_filter()
{
    std::string filter;
    for (const ImageFileType& t : kTypes)
        filter += std::string(t.filter) + "|" + t.pattern + "|";
    return filter + "|";
}

// Only a five-character "*.xyz" pattern yields an extension: "*.tga" gives "tga", while null,
// "*.jpeg" or "tga" give an empty string.
std::string image_default_extension(const char* pattern)
{
    if (!pattern || std::strlen(pattern) != 5 || pattern[0] != '*' || pattern[1] != '.')
        return {};
    return std::string(pattern + 2);
}

// Example with LIGHT_ANGLE_SCALE: 45.4 gives p = 225.4 and position 225, and -200 gives a negative
// p and position 0. 190 gives 370, which is clamped to 360. A NaN value fails p > 0 and gives 0.
int slider_position(const SliderScale& s, double value)
{
    const double p = (value - s.base) / s.step;
    if (!(p > 0.0))
        return 0;
    if (p >= s.positions)
        return s.positions;
    return int(p + 0.5);
}

// {1, 10, 1} gives "1-10" and {1, 10, 2} gives "1-10, step 2"; parse_frame_range reads both forms
// back.
std::string frame_range_text(const FrameRange& range)
{
    char text[64];
    if (range.step == 1)
        std::snprintf(text, sizeof text, "%d-%d", range.first, range.last);
    else
        std::snprintf(text, sizeof text, "%d-%d, step %d", range.first, range.last, range.step);
    return text;
}

// sscanf stops at the first mismatch: "1-10" fills two numbers and takes step 1, while "5" fills
// one and fails, leaving *range untouched. Values are not range-checked here.
bool parse_frame_range(const std::string& text, FrameRange* range)
{
    FrameRange r;
    const int n = std::sscanf(text.c_str(), "%d-%d, step %d", &r.first, &r.last, &r.step);
    if (n < 2)
        return false;
    if (n == 2)
        r.step = 1;
    *range = r;
    return true;
}

// Step is held to the same 1..frameCount bound as the frames. With 30 frames, {1, 40, 1} gives 1
// and {0, 40, 1} gives 0.
int check_frame_range(const FrameRange& range, int frameCount)
{
    const int values[3] = {range.first, range.last, range.step};
    for (int i = 0; i < 3; ++i)
        if (values[i] < 1 || values[i] > frameCount)
            return i;
    return -1;
}

std::string frame_range_message(int frameCount)
{
    char text[80];
    std::snprintf(text, sizeof text, "Please enter a number between %d and %d", 1, frameCount);
    return text;
}

// A step below 1 counts as 1, so each loop ends. {5, 1, 2} gives 5, 3, 1 and {1, 6, 2} gives 1, 3,
// 5; frames repeated across ranges are kept.
std::vector<int> frames_of_ranges(const std::vector<FrameRange>& ranges)
{
    std::vector<int> frames;
    for (const FrameRange& r : ranges) {
        const int step = r.step < 1 ? 1 : r.step;
        if (r.first <= r.last)
            for (int f = r.first; f <= r.last; f += step)
                frames.push_back(f);
        else
            for (int f = r.first; f >= r.last; f -= step)
                frames.push_back(f);
    }
    return frames;
}

// Choice 3 (Custom), or any other value outside 0..2, returns false and leaves width and height as
// they were.
bool preset_size(int choice, int* width, int* height)
{
    static const int sizes[3][2] = {{320, 240}, {480, 360}, {640, 480}};
    if (choice < 0 || choice > 2)
        return false;
    *width = sizes[choice][0];
    *height = sizes[choice][1];
    return true;
}

// A page whose saving is off passes unchecked. When a message comes back, imageName keeps its old
// text; it is replaced only when completion succeeds.
const char* check_image_files_page(RenderSheetValues& values)
{
    if (!values.saveImages)
        return nullptr;
    std::string completed;
    if (const char* message = complete_frame_file_name(values.imageName, &completed))
        return message;
    values.imageName = completed;
    return nullptr;
}

// The name is checked first. Key-frame and data-rate values count only when their box is on, so a
// zero rate with the box off passes.
const char* check_avi_page(const RenderSheetValues& values)
{
    if (!values.makeAvi)
        return nullptr;
    if (values.aviName.empty())
        return "Please specify a filename";
    if ((values.keyFrameOn && values.keyFrames <= 0) || (values.dataRateOn && values.dataRate <= 0))
        return "Please enter a number greater than zero";
    return nullptr;
}
