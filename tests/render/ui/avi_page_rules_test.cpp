// The AVI File page's controls: each follows "Generate AVI file" and what
// the chosen compressor can do.
#include "render/ui/avi_page_rules.h"

#include "platform/video/avi_encoders.h"

#include <gtest/gtest.h>

namespace {

// One row of the enable table: `generate` is the Generate AVI file box, `flags`, `about` and
// `configure` fill the compressor's AviEncoderInfo, and `expected` holds the six enable states
// compared below.
struct EnableCase {
    const char* what;
    bool generate;
    bool known; // false: Full Frames
    int flags;
    int about, configure;
    AviPageEnable expected;
};

TEST(AviPageRules, ControlsFollowTheCompressorsAbilities)
{
    // All three ability flags together; the one-flag rows check that each flag alone enables only
    // its own control.
    constexpr int all = AVI_ENCODER_QUALITY | AVI_ENCODER_CRUNCH | AVI_ENCODER_TEMPORAL;
    const EnableCase cases[] = {
        {"off", false, true, all, 1, 1, {false, false, false, false, false, false}},
        {"full frames", true, false, all, 1, 1, {true, false, false, false, false, false}},
        {"every ability", true, true, all, 1, 1, {true, true, true, true, true, true}},
        {"quality only",
         true,
         true,
         AVI_ENCODER_QUALITY,
         0,
         0,
         {true, false, false, true, false, false}},
        {"key frames only",
         true,
         true,
         AVI_ENCODER_TEMPORAL,
         0,
         1,
         {true, false, true, false, true, false}},
        {"data rate only",
         true,
         true,
         AVI_ENCODER_CRUNCH,
         1,
         0,
         {true, true, false, false, false, true}},
        {"no abilities", true, true, 0, 0, 0, {true, false, false, false, false, false}},
    };
    for (const EnableCase& c : cases) {
        SCOPED_TRACE(c.what);
        AviEncoderInfo info;
        info.flags = c.flags;
        info.has_about = c.about;
        info.has_configure = c.configure;
        // When `known` is false the info is passed as null, which the "full frames" row expects to
        // leave only the name and compressor enabled; with generate off, nothing is enabled
        // whatever the info holds.
        const AviPageEnable e = avi_page_enable(c.generate, c.known ? &info : nullptr);
        EXPECT_EQ(e.nameAndCompressor, c.expected.nameAndCompressor);
        EXPECT_EQ(e.about, c.expected.about);
        EXPECT_EQ(e.configure, c.expected.configure);
        EXPECT_EQ(e.quality, c.expected.quality);
        EXPECT_EQ(e.keyFrames, c.expected.keyFrames);
        EXPECT_EQ(e.dataRate, c.expected.dataRate);
    }
}

} // namespace
