// The Bevel/Extrude Parameters dialog's enable rule and the build record
// made from its values.
#include "editors/spline/dialogs/bevel_extrude_rules.h"
#include "geometry/path/bevel_profiles.h"

#include <gtest/gtest.h>

// There are 25 ids in the range. All must be enabled when Extrude It is on, and 23 of them are
// expected to be disabled when it is off.
TEST(BevelExtrudeRules, ExtrudeItEnablesTheTwentyThreeControls)
{
    int following = 0;
    for (int id = 1040; id <= 1064; ++id) {
        const bool on = bevel_control_enabled(id, true);
        const bool off = bevel_control_enabled(id, false);
        EXPECT_TRUE(on) << id;
        following += !off;
    }
    EXPECT_EQ(following, 23);
    // These two stay enabled with the box off.
    for (int id : {int(BEVEL_CHECK_EXTRUDE_IT), int(BEVEL_CHECK_FRONT_FACES)})
        EXPECT_TRUE(bevel_control_enabled(id, false)) << id;
    // BEVEL_RADIO_BACK_FIRST + 5 is a radio id five past the first back radio.
    for (int id : {int(BEVEL_EDIT_EXTRUDE_DEPTH), int(BEVEL_LABEL_EXTRA_WIDTH),
                   int(BEVEL_CHECK_BACK_FACES), int(BEVEL_GROUP_FRONT), BEVEL_RADIO_BACK_FIRST + 5})
        EXPECT_FALSE(bevel_control_enabled(id, false)) << id;
}

TEST(SplineBuildRecord, FromTheDialogsValuesByTable)
{
    struct Case {
        const char* what;
        BevelExtrudeParams p;
        uint16_t flags;
        int front, back;
        float frontPlane, backPlane, width;
    };
    // flat keeps BevelExtrudeParams' defaults. The other three each change only the fields set
    // below.
    BevelExtrudeParams flat;
    BevelExtrudeParams round;
    round.frontBevel = round.backBevel = BEVEL_ROUND;
    round.backFaces = 0;
    BevelExtrudeParams mixed;
    mixed.frontBevel = BEVEL_ROUND2;
    mixed.backBevel = BEVEL_RAISE;
    BevelExtrudeParams flatOnly;
    flatOnly.extrudeIt = 0;
    flatOnly.extrudeDepth = 40;
    // In the no-extrusion row, the depth of 40 has no effect: both planes and the width are 0,
    // with one front ring and no back rings.
    const Case cases[] = {
        {"flat both sides", flat, 0x0b, 2, 2, -10, 10, 5},
        {"round without back faces", round, 0x01, 4, 4, -10, 10, 5},
        {"a sharp profile on one side", mixed, 0x0b, 2, 3, -10, 10, 5},
        {"no extrusion", flatOnly, 0x01, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const SplineBuild b = spline_build_from(c.p);
        EXPECT_EQ(b.flags, c.flags) << c.what;
        EXPECT_EQ(b.frontRings, c.front) << c.what;
        EXPECT_EQ(b.backRings, c.back) << c.what;
        EXPECT_EQ(b.frontPlane, c.frontPlane) << c.what;
        EXPECT_EQ(b.backPlane, c.backPlane) << c.what;
        EXPECT_EQ(b.frontWidth, c.width) << c.what;
        EXPECT_EQ(b.frontBevelWidth, 5.0f) << c.what;
        // The ring total is the front rings plus the back rings in every row.
        EXPECT_EQ(spline_build_rings(b), c.front + c.back) << c.what;
    }
    // An index outside the radios counts as No Bevel.
    BevelExtrudeParams odd;
    // Out-of-range indexes on either side (-1 and 9) each give one ring, the same as the flat
    // rows' No Bevel name.
    odd.frontBevel = -1;
    odd.backBevel = 9;
    const SplineBuild b = spline_build_from(odd);
    EXPECT_EQ(b.frontRings, 1);
    EXPECT_EQ(b.backRings, 1);
    EXPECT_STREQ(bevel_profile_name(9), "No Bevel");
}
