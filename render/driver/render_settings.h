// The values of the render settings sheets and the rules their pages keep,
// apart from the widgets: the sixteen image file types, quality and slider
// conversions, frame range texts, and the records the sheets remember for
// the rest of the run. The anti-aliasing defaults are the scene record's
// (threshold 32, ray limit 20), for a new scene and for the sheets alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One image file type of the type boxes, in their order.
struct ImageFileType {
    const char* label;   // "TGA 24 (.TGA)"
    const char* filter;  // "TGA 24 (*.tga)"
    const char* pattern; // "*.tga"
    int format;          // the picture writer's code
};
constexpr int IMAGE_FILE_TYPE_COUNT = 16;
const ImageFileType* image_file_types();
// The index of the type with that code, or -1.
int image_file_type_index(int format);
// Whether the type takes a compression quality (LEAD and the JPEG types).
bool image_type_compressed(int format);
// The Browse filter of the sixteen types ("label|pattern|...||").
std::string image_file_filter();
// The extension Browse proposes: the pattern's three letters when it is
// "*.xyz", else empty.
std::string image_default_extension(const char* pattern);

// Quality slider: positions 2..255, page 26; quality = 257 - position.
constexpr int QUALITY_SLIDER_MIN = 2;
constexpr int QUALITY_SLIDER_MAX = 255;
constexpr int QUALITY_SLIDER_PAGE = 26;
inline int quality_of_slider(int position)
{
    return 257 - position;
}
inline int slider_of_quality(int quality)
{
    return 257 - quality;
}
// Anti-alias threshold slider, reversed: position 0 "Off" stores 255.
inline int threshold_of_slider(int position)
{
    return 255 - position;
}

// A number edited with a slider: position p stands for base + p x step.
struct SliderScale {
    double base;
    double step;
    int positions; // 0..positions
};
constexpr SliderScale LIGHT_ANGLE_SCALE{-180.0, 1.0, 360};
constexpr SliderScale DEFOCUS_SCALE{0.0, 0.1, 500};
constexpr SliderScale STAR_DENSITY_SCALE{0.0, 0.01, 100};
constexpr SliderScale STAR_SIZE_SCALE{1.0, 0.1, 40};
constexpr SliderScale STAR_COLOR_SCALE{0.0, 0.01, 100};
inline double slider_value(const SliderScale& s, int position)
{
    return s.base + position * s.step;
}
// The nearest position of a value, kept within the slider.
int slider_position(const SliderScale& s, double value);

// A frame range of the Frames page.
struct FrameRange {
    int first = 1;
    int last = 1;
    int step = 1;
};
// "%d-%d" for step 1, else "%d-%d, step %d".
std::string frame_range_text(const FrameRange& range);
// Reads a list entry back; an entry with two numbers has step 1.
bool parse_frame_range(const std::string& text, FrameRange* range);
// Checks From, To and Step against 1..frameCount in that order: -1 when all
// hold, else the index (0 From, 1 To, 2 Step) of the first that does not.
int check_frame_range(const FrameRange& range, int frameCount);
// The message of a value outside 1..frameCount.
std::string frame_range_message(int frameCount);
// The frame numbers of the ranges in list order (a range whose first frame
// lies past its last counts down).
std::vector<int> frames_of_ranges(const std::vector<FrameRange>& ranges);

// The render mode of a render-mode radio index: 0 "&Trace" gives 5, 5
// "B/W W&ire" gives 0.
inline int render_mode_of_index(int index)
{
    return 5 - index;
}

// The values of the General, Anti-Alias and Options pages, shared by both
// sheets.
struct RenderGeneralValues {
    int sizeChoice = 0; // 320x240, 480x360, 640x480, Custom
    int width = 320;
    int height = 240;
    int aspectX = 1;
    int aspectY = 1;
    int modeIndex = 1; // Scanline
    int threshold = 32;
    int betterAntiAlias = 0;
    int rayLimit = 20;
    int resolveDepth = 8;
    int softShadow = 45;
    int spherePoints = 12;
    int groundPoints = 12;
    uint32_t genlockColor = 0x000000;
    uint32_t lineColor = 0xffffff;
    int showLines = 0;
};
// Width and height of a preset size choice (0..2); false for Custom.
bool preset_size(int choice, int* width, int* height);

// The values the project render sheet remembers.
struct RenderSheetValues {
    bool valid = false;
    std::vector<FrameRange> ranges;
    RenderGeneralValues general;
    int saveImages = 0;
    int skipExisting = 0;
    std::string imageName;
    int imageFormat = 6;
    int imageQuality = 2;
    int makeAvi = 0;
    std::string aviName;
    uint32_t compressor = 0; // four-character code, 0 full frames
    int aviQuality = 10000;
    int keyFrameOn = 0;
    int keyFrames = 15;
    int dataRateOn = 0;
    int dataRate = 300;
    std::vector<uint8_t> compressorState;
    int fields = 0;
    int reverseFields = 0;
    int blurImages = 0; // 0..100
    int shutter = 50;   // slider 0..100, time = position x 0.01
};

// Checks the Image Files page on OK: null, or the message that keeps the
// sheet open; the completed name goes back into values.imageName.
const char* check_image_files_page(RenderSheetValues& values);
// Checks the AVI page on OK.
const char* check_avi_page(const RenderSheetValues& values);
