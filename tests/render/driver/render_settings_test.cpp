/*
 * Checks the helpers behind the render settings sheets against fixed values. These cover the table
 * of image file types and their format codes, and the browse filter built from that table. They
 * also cover the reversed slider conversions, frame range text, checks and expansion, and the
 * checks each page runs on OK. The last tests confirm that the sheet defaults match a new scene's
 * records and cover the quick render slider scales.
 */
#include "render/driver/render_settings.h"

#include "core/model/scene.h"

#include <gtest/gtest.h>

TEST(RenderSettings, SixteenTypesWithTheirCodesAndCompression)
{
    // Codes are listed in table order: entry i of image_file_types() carries codes[i], and
    // image_file_type_index maps a code back to i, giving -1 for a code such as 99 that no entry
    // has.
    const int codes[IMAGE_FILE_TYPE_COUNT] = {4,  3,  6,  5,  10, 11, 23, 24,
                                              21, 22, 75, 76, 15, 56, 55, 1};
    for (int i = 0; i < IMAGE_FILE_TYPE_COUNT; ++i) {
        EXPECT_EQ(image_file_types()[i].format, codes[i]);
        EXPECT_EQ(image_file_type_index(codes[i]), i);
    }
    EXPECT_EQ(image_file_type_index(99), -1);
    // The compressed codes are those of the LEAD row (5) and the six JFIF/JTIF rows (10, 11, 23,
    // 24, 21, 22); every other type is stored uncompressed.
    for (int code : {5, 10, 11, 21, 22, 23, 24})
        EXPECT_TRUE(image_type_compressed(code)) << code;
    for (int code : {4, 3, 6, 75, 76, 15, 56, 55, 1})
        EXPECT_FALSE(image_type_compressed(code)) << code;
}

TEST(RenderSettings, BrowseFilterAndDefaultExtension)
{
    // Each type adds "description|pattern|" in table order, and one more "|" closes the list, so
    // the string ends in "||".
    EXPECT_EQ(
        image_file_filter(),
        "TGA 24 (*.tga)|*.tga|TIFF 24 (*.tif)|*.tif|Windows BMP 24 (*.bmp)|*.bmp|LEAD 24 "
        "(*.cmp)|*.cmp|JFIF 4:4:4 (*.jpg)|*.jpg|JTIF 4:4:4 (*.jpg)|*.jpg|JFIF 4:2:2 "
        "(*.jpg)|*.jpg|JTIF 4:2:2 (*.jpg)|*.jpg|JFIF 4:1:1 (*.jpg)|*.jpg|JTIF 4:1:1 "
        "(*.jpg)|*.jpg|CompuServe PNG 24 (*.png)|*.png|PhotoShop PSD 24 (*.psd)|*.psd|Windows "
        "Metafile 24 (*.wmf)|*.wmf|Macintosh PICTURE 24 (*.pct)|*.pct|SUN Raster 24 "
        "(*.ras)|*.ras|PCX 24 (*.pcx)|*.pcx||");
    // The extension is the table pattern without its "*."; a pattern the table lacks, such as
    // *.jpeg, or the all-files *.*, gives an empty string.
    EXPECT_EQ(image_default_extension("*.psd"), "psd");
    EXPECT_EQ(image_default_extension("*.jpeg"), "");
    EXPECT_EQ(image_default_extension("*.*"), "");
}

TEST(RenderSettings, SliderConversions)
{
    // Quality runs against the slider: the right end is quality 2, the left end 255, and
    // slider_of_quality(2) gives 255.
    EXPECT_EQ(quality_of_slider(QUALITY_SLIDER_MAX), 2);   // right end
    EXPECT_EQ(quality_of_slider(QUALITY_SLIDER_MIN), 255); // left end
    EXPECT_EQ(slider_of_quality(2), 255);
    // The threshold slider is reversed too: 255 ("Best") is threshold 0 and 0 ("Off") is 255.
    EXPECT_EQ(threshold_of_slider(255), 0); // "Best"
    EXPECT_EQ(threshold_of_slider(0), 255); // "Off"
    // List indices run opposite to mode numbers, so index 0 is mode 5 and index 5 is mode 0.
    EXPECT_EQ(render_mode_of_index(0), 5);  // Trace
    EXPECT_EQ(render_mode_of_index(5), 0);  // B/W Wire
}

TEST(RenderSettings, FrameRangeTextsReadBack)
{
    // Each text must parse back to the same three fields; a step of 1 is left out of the text, any
    // other step is appended as ", step N", and From may exceed To.
    struct Case {
        FrameRange range;
        const char* text;
    } cases[] = {
        {{1, 30, 1}, "1-30"},
        {{5, 2, 3}, "5-2, step 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame_range_text(c.range), c.text);
        FrameRange back;
        ASSERT_TRUE(parse_frame_range(c.text, &back));
        EXPECT_EQ(back.first, c.range.first);
        EXPECT_EQ(back.last, c.range.last);
        EXPECT_EQ(back.step, c.range.step);
    }
    FrameRange r;
    // Text with no numbers in it is refused.
    EXPECT_FALSE(parse_frame_range("x", &r));
}

TEST(RenderSettings, FrameRangeChecksFromToStepInOrder)
{
    // The result is -1 when From, To and Step all lie in 1..frame count, else the index of the
    // first bad field. {0, 11, 0} reports 0 although all three are bad, {1, 11, 0} reports To
    // before the zero step, and {1, 10, 11} fails on a step above 10.
    EXPECT_EQ(check_frame_range({1, 10, 1}, 10), -1);
    EXPECT_EQ(check_frame_range({10, 1, 2}, 10), -1); // From need not be below To
    EXPECT_EQ(check_frame_range({0, 11, 0}, 10), 0);
    EXPECT_EQ(check_frame_range({1, 11, 0}, 10), 1);
    EXPECT_EQ(check_frame_range({1, 10, 11}, 10), 2);
    EXPECT_EQ(frame_range_message(10), "Please enter a number between 1 and 10");
    // Ranges expand in list order, each from its From toward its To: 1..5 step 2 gives 1, 3, 5,
    // and 9..7 counts down to 9, 8, 7.
    EXPECT_EQ(frames_of_ranges({{1, 5, 2}, {9, 7, 1}}), (std::vector<int>{1, 3, 5, 9, 8, 7}));
}

TEST(RenderSettings, PagesCheckedOnOk)
{
    RenderSheetValues v;
    // With saving on, the name gets the four-digit frame number 0000 before its extension, and a
    // name without an extension is refused; with saving off the name is not checked.
    v.saveImages = 1;
    v.imageName = "render.tga";
    EXPECT_EQ(check_image_files_page(v), nullptr);
    EXPECT_EQ(v.imageName, "render0000.tga");
    v.imageName = "render";
    EXPECT_STREQ(check_image_files_page(v), "Bad filename specified");
    v.saveImages = 0;
    EXPECT_EQ(check_image_files_page(v), nullptr);

    // Making an AVI needs a file name, and with key frames on the interval must be above zero.
    v.makeAvi = 1;
    EXPECT_STREQ(check_avi_page(v), "Please specify a filename");
    v.aviName = "a.avi";
    v.keyFrameOn = 1;
    v.keyFrames = 0;
    EXPECT_STREQ(check_avi_page(v), "Please enter a number greater than zero");
    v.keyFrames = 15;
    EXPECT_EQ(check_avi_page(v), nullptr);
}

TEST(RenderSettings, DefaultsAreTheSceneRecords)
{
    RenderGeneralValues g;
    EXPECT_EQ(g.threshold, 32);
    EXPECT_EQ(g.rayLimit, 20);
    // One set of anti-aliasing defaults: a new scene's and the sheets'.
    const CScene scene;
    // settings16 entries 1, 2, 3 and 5 hold threshold, ray limit, resolve depth and soft shadow,
    // while entry 0 is the inverse of betterAntiAlias: 0 when it is on.
    EXPECT_EQ(g.threshold, scene.settings16[1]);
    EXPECT_EQ(g.rayLimit, scene.settings16[2]);
    EXPECT_EQ(g.resolveDepth, scene.settings16[3]);
    EXPECT_EQ(g.softShadow, scene.settings16[5]);
    EXPECT_EQ(g.betterAntiAlias ? 0 : 1, scene.settings16[0]);
    EXPECT_EQ(g.modeIndex, 1);
    int w = 0, h = 0;
    // Preset 1 is 480 by 360; preset 3 has no size and returns false.
    ASSERT_TRUE(preset_size(1, &w, &h));
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 360);
    EXPECT_FALSE(preset_size(3, &w, &h));
}

TEST(RenderSettings, QuickRenderSliderScales)
{
    // The light angle is position minus 180, so 0..360 spans -180..180. Star size is 1 plus a
    // tenth of the position, so 40 gives 5.
    EXPECT_DOUBLE_EQ(slider_value(LIGHT_ANGLE_SCALE, 0), -180.0);
    EXPECT_DOUBLE_EQ(slider_value(LIGHT_ANGLE_SCALE, 360), 180.0);
    EXPECT_DOUBLE_EQ(slider_value(STAR_SIZE_SCALE, 0), 1.0);
    EXPECT_NEAR(slider_value(STAR_SIZE_SCALE, 40), 5.0, 1e-9);
    EXPECT_NEAR(slider_value(DEFOCUS_SCALE, 500), 50.0, 1e-9);
    EXPECT_EQ(slider_position(LIGHT_ANGLE_SCALE, 0.0), 180);
    // Positions are rounded: 2.56 is 15.6 steps of a tenth above 1 and lands on 16. A density of
    // -1.0, below the scale, lands at 0.
    EXPECT_EQ(slider_position(STAR_SIZE_SCALE, 2.56), 16);
    EXPECT_EQ(slider_position(STAR_DENSITY_SCALE, 7.0), 100);
    EXPECT_EQ(slider_position(STAR_DENSITY_SCALE, -1.0), 0);
}
