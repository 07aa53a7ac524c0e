// The attribute sheet's surface values: the light conversions and the light
// word, the refraction byte, and loading and storing an object's attributes.
#include "render/ui/attrib_values.h"

#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "tests/render/ui/attrib_test_objects.h"

#include <gtest/gtest.h>

namespace {

struct LightCase {
    float in[3];
    AttribColor colour;
    double intensity;
    int negative;
    float out[3];
};

TEST(AttribLight, FloatsBecomeColourAndIntensityAndBack)
{
    const LightCase cases[] = {
        // The largest value is the intensity; the colour is each value's share.
        {{100, 50, 0}, 0x000080ff, 100.0, 0, {100.0f, 50.196f, 0.0f}},
        // Equal values: white at that intensity.
        {{70, 70, 70}, 0x00ffffff, 70.0, 0, {70.0f, 70.0f, 70.0f}},
        {{0, 0, 0}, 0x00ffffff, 0.0, 0, {0, 0, 0}},
        // Negative parts of a mixed light count as 0.
        {{-20, 100, 50}, 0x0080ff00, 100.0, 0, {0.0f, 100.0f, 50.196f}},
        // A darkening light shows its magnitudes and keeps its sign.
        {{-100, -50, 0}, 0x000080ff, 100.0, 1, {-100.0f, -50.196f, 0.0f}},
        {{-30, -30, -30}, 0x00ffffff, -30.0, 0, {-30.0f, -30.0f, -30.0f}},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in[0] << " " << c.in[1] << " " << c.in[2]);
        AttribValues v;
        light_from_floats(c.in, v);
        EXPECT_EQ(v.lightColor, c.colour);
        EXPECT_DOUBLE_EQ(v.intensity, c.intensity);
        EXPECT_EQ(v.negativeLight, c.negative);
        float out[3];
        light_to_floats(v, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.out[i], 0.001f);
    }
}

TEST(AttribLight, WordBitsReadAndWrittenKeepingTheOthers)
{
    struct Case {
        uint16_t lamp;
        int source, shadows, soft, flare, direction, shape, falloff;
    };
    const Case cases[] = {
        {0x0000, 0, 0, 0, 0, 0, 0, 0},
        {0x0001, 1, 0, 0, 0, 0, 0, 0},
        {0x0002, 1, 0, 0, 0, 1, 0, 0},
        {0x0185, 1, 1, 1, 0, 0, 1, 0},
        {0x0058, 0, 0, 0, 1, 0, 2, 2},
        // Shape and falloff 3 are read as none.
        {0x006d, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lamp);
        AttribValues v;
        load_light_word(c.lamp, v);
        EXPECT_EQ(v.lightSource, c.source);
        EXPECT_EQ(v.castsShadows, c.shadows);
        EXPECT_EQ(v.softShadows, c.soft);
        EXPECT_EQ(v.noLensFlare, c.flare);
        EXPECT_EQ(v.directionality, c.direction);
        EXPECT_EQ(v.shape, c.shape);
        EXPECT_EQ(v.falloff, c.falloff);
        // Bits the sheet does not show survive a store.
        const uint16_t stored = store_light_word(uint16_t(c.lamp | 0xc200), v);
        EXPECT_EQ(stored & 0xfe00, 0xc200);
        AttribValues again;
        load_light_word(stored, again);
        EXPECT_EQ(again.lightSource, c.source);
        EXPECT_EQ(again.directionality, c.direction);
        EXPECT_EQ(again.shape, c.shape);
        EXPECT_EQ(again.falloff, c.falloff);
    }
    AttribValues off;
    off.lightSource = 0;
    off.directionality = 1;
    EXPECT_EQ(store_light_word(0x0002, off) & 0x0003, 0);
}

TEST(AttribRefraction, IndexAndByte)
{
    const std::pair<double, int> cases[] = {{1.0, 0},   {1.33, 33}, {1.22, 22}, {3.55, 255},
                                            {4.0, 255}, {0.5, 0},   {1.006, 1}};
    for (const auto& [index, byte] : cases)
        EXPECT_EQ(refraction_byte(index), byte) << index;
    EXPECT_DOUBLE_EQ(refraction_index(255), 3.55);
    EXPECT_DOUBLE_EQ(refraction_index(0), 1.0);
}

TEST(AttribValuesObject, LoadsOwnAndOtherObjects)
{
    Object* o = make_triangle_object();
    o->color[1] = 10, o->color[2] = 20, o->color[3] = 30;
    o->properties[PROPERTY_QUICKDRAW] = 7;
    o->properties[PROPERTY_REFRACTION] = 33;
    o->properties[PROPERTY_PHONG] = 1;
    set_name_field(o->name, "PLATE");

    AttribValues own;
    load_attrib_values(o, ATTRIB_LOAD_OWN, own);
    EXPECT_EQ(own.color, 0x001e140au);
    EXPECT_EQ(own.quickdraw, 2); // above 2 reads as 2
    EXPECT_DOUBLE_EQ(own.refraction, 1.33);
    EXPECT_EQ(own.name, "PLATE");
    EXPECT_EQ(own.hasFaces, 1);
    EXPECT_EQ(own.colorAllFaces, 0);
    EXPECT_EQ(own.reflectAllFaces, 0);

    // Another object's attributes leave name and quickdraw, and check the
    // all-faces boxes when the sheet's own object has faces.
    Object* bare = new_object();
    AttribValues other;
    load_attrib_values(o, ATTRIB_LOAD_OWN, other);
    other.name = "KEEP";
    other.quickdraw = 1;
    load_attrib_values(bare, ATTRIB_LOAD_OTHER, other);
    EXPECT_EQ(other.hasFaces, 1);
    EXPECT_EQ(other.name, "KEEP");
    EXPECT_EQ(other.quickdraw, 1);
    EXPECT_EQ(other.colorAllFaces, 1);
    EXPECT_EQ(other.reflectAllFaces, 1);
    EXPECT_EQ(other.filterAllFaces, 1);
    // A sheet whose object has no faces leaves them off.
    AttribValues faceless;
    load_attrib_values(bare, ATTRIB_LOAD_OWN, faceless);
    load_attrib_values(o, ATTRIB_LOAD_OTHER, faceless);
    EXPECT_EQ(faceless.colorAllFaces, 0);
    EXPECT_EQ(faceless.reflectAllFaces, 0);
    free_object(bare, nullptr);
    free_object(o, nullptr);
}

TEST(AttribValuesObject, StoreWritesFaceListsOnlyWhenAsked)
{
    Object* o = make_triangle_object();
    AttribValues v;
    load_attrib_values(o, ATTRIB_LOAD_OWN, v);
    v.color = 0x00332211;
    v.reflect = 0x00665544;
    v.phong = 1;
    v.refraction = 1.22;
    v.name = "A_NAME_LONGER_THAN_SEVENTEEN";
    store_attrib_values(v, o, false);
    EXPECT_EQ(o->color[1], 0x11);
    EXPECT_EQ(o->properties[PROPERTY_PHONG], 1);
    EXPECT_EQ(o->properties[PROPERTY_REFRACTION], 22);
    EXPECT_EQ(std::string(o->name), "A_NAME_LONGER_THA");
    EXPECT_NE(o->face_colors[0], 0x11); // boxes off: faces keep their colours

    v.colorAllFaces = 1;
    store_attrib_values(v, o, false);
    EXPECT_EQ(o->face_colors[0], 0x11);
    EXPECT_EQ(o->face_colors[2], 0x33);
    EXPECT_NE(o->face_reflects[0], 0x44);

    // A stripped sample: every list recoloured, Phong off.
    store_attrib_values(v, o, true);
    EXPECT_EQ(o->face_reflects[0], 0x44);
    EXPECT_EQ(o->properties[PROPERTY_PHONG], 0);
    free_object(o, nullptr);
}

} // namespace
