// The built sunglare and starglare modules run through the program's effect
// host over small black frames: their descriptors, the golden pictures of
// one light, what hides a light or leaves it out, and the damaged settings
// that must neither hang nor read what is not there.
#include "core/model/bar.h"
#include "core/model/object.h"
#include "modules/api/fx_module.h"
#include "platform/base/shared_library.h"
#include "render/modules/module_path.h"
#include "tests/modules/lens_flare/flare_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

int window_anchor;
void* const window = &window_anchor;

constexpr uint8_t HALO = 0x01, FAR_SIDE = 0x02, NEAR_SIDE = 0x04, STAR = 0x08;
const Vector LIGHT_AT{20.0f, 100.0f, 10.0f};

// --- Descriptors ----------------------------------------------------------------

TEST(LensFlareDescriptor, BothVersionsDescribeTheirFields)
{
    const uint8_t codes[10] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 1};
    const int32_t defaults[10] = {5, 5, 6553, 19660, 1310, 13107, 5 * 65536, 32768, 3763, 8};
    struct Case {
        const char* file;
        uint32_t fields;
    };
    for (const Case& c : {Case{"sunglare.qfx", 9}, Case{"starglare.qfx", 10}}) {
        SCOPED_TRACE(c.file);
        FxModule module;
        ASSERT_TRUE(fx_load_module(module, c.file));
        EXPECT_EQ(module.kind, FX_KIND_GLOBAL);
        EXPECT_NE(module.edit, nullptr);
        EXPECT_NE(module.init, nullptr);
        EXPECT_NE(module.render_frame, nullptr);
        EXPECT_NE(module.free, nullptr);
        EXPECT_EQ(module.initial_flags, HALO);
        ASSERT_EQ(module.field_count, c.fields);
        EXPECT_EQ(std::vector<uint8_t>(module.codes, module.codes + c.fields),
                  std::vector<uint8_t>(codes, codes + c.fields));
        EXPECT_EQ(std::vector<int32_t>(module.defaults, module.defaults + c.fields),
                  std::vector<int32_t>(defaults, defaults + c.fields));

        // Only version 64 gets the descriptor.
        SharedLibrary library;
        ASSERT_TRUE(library.load(module_file_path(c.file, default_module_directory())));
        auto inquire = reinterpret_cast<InquireFxFn>(library.symbol(FX_ENTRY_NAME));
        ASSERT_NE(inquire, nullptr);
        for (int32_t version : {0, 63, 65, 112})
            EXPECT_EQ(inquire(version), nullptr) << version;
        EXPECT_NE(inquire(64), nullptr);
    }
}

TEST(LensFlareDescriptor, NewEntryHoldsTheDefaultsBigEndian)
{
    for (const char* file : {"sunglare.qfx", "starglare.qfx"}) {
        BarPtr entry = new_flare_entry(file);
        ASSERT_TRUE(entry) << file;
        const uint32_t count = std::strcmp(file, "sunglare.qfx") == 0 ? 9 : 10;
        EXPECT_EQ(entry->size, FX_BLOCK_HEADER_SIZE + 4 * count);
        EXPECT_EQ(entry->type >> 8, HALO);
        const auto* bytes = reinterpret_cast<const uint8_t*>(fx_fields(entry.get()));
        // Min Flare Intensity 0.1 is held as 6553 = 00 00 19 99.
        EXPECT_EQ(std::vector<uint8_t>(bytes + 8, bytes + 12),
                  (std::vector<uint8_t>{0x00, 0x00, 0x19, 0x99}));
    }
}

// --- Drawing ------------------------------------------------------------------------

class LensFlare : public testing::Test {
protected:
    void SetUp() override
    {
        fx_init_services(host);
        host.window = window;
    }
    // Runs a new entry of the module with the flags (and any other
    // settings) over the frame, with the objects of the scene.
    FlareRun RunOn(const FlareScene& on, const char* file, uint8_t flags, FlareFrame& into,
                   void (*adjust)(Bar*) = nullptr)
    {
        BarPtr entry = new_flare_entry(file);
        EXPECT_TRUE(entry);
        if (!entry)
            return {};
        set_flare_flags(entry.get(), flags);
        if (adjust)
            adjust(entry.get());
        return run_flare(entry.get(), &on.objects, into, host);
    }
    FlareRun Run(const char* file, uint8_t flags, FlareFrame& into, void (*adjust)(Bar*) = nullptr)
    {
        return RunOn(scene, file, flags, into, adjust);
    }
    // Every call that drew set one row inside the frame as dirty.
    static void ExpectRowsInside(const FlareRun& run, const FlareFrame& frame)
    {
        for (const auto& d : run.dirty) {
            if (d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 0)
                continue; // a call that drew nothing
            EXPECT_GE(d[0], 0);
            EXPECT_LT(d[0], d[2]);
            EXPECT_LE(d[2], frame.width);
            EXPECT_GE(d[1], 0);
            EXPECT_EQ(d[3], d[1] + 1);
            EXPECT_LE(d[3], frame.height);
        }
    }

    MessageRecorder messages;
    FxHost host{};
    FlareScene scene;
};

TEST_F(LensFlare, SunglareOfOneLightMatchesItsGolden)
{
    scene.AddLight(LIGHT_AT);
    FlareFrame frame;
    const FlareRun run = Run("sunglare.qfx", HALO, frame);
    ASSERT_EQ(run.started, 1);
    EXPECT_TRUE(run.finished);
    ExpectRowsInside(run, frame);
    EXPECT_TRUE(matches_flare_golden(frame, "sunglare"));
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(LensFlare, StarglareOfOneLightMatchesItsGolden)
{
    scene.AddLight(LIGHT_AT);
    FlareFrame frame;
    const FlareRun run = Run("starglare.qfx", HALO | STAR, frame);
    ASSERT_EQ(run.started, 1);
    EXPECT_TRUE(run.finished);
    ExpectRowsInside(run, frame);
    EXPECT_TRUE(matches_flare_golden(frame, "starglare"));
}

// The same frame twice gives the same picture: the discs come from the seed.
TEST_F(LensFlare, SameSeedSamePictureOtherSeedOtherPicture)
{
    scene.AddLight(LIGHT_AT);
    FlareFrame first, second, reseeded;
    Run("starglare.qfx", HALO | STAR, first);
    Run("starglare.qfx", HALO | STAR, second);
    Run("starglare.qfx", HALO | STAR, reseeded, [](Bar* e) { set_flare_field(e, 8, 1); });
    EXPECT_EQ(first.pixels, second.pixels);
    EXPECT_NE(first.pixels, reseeded.pixels);
}

// Each side setting keeps the disc centres on its side of the frame centre:
// the near side toward the light (right of the centre here), the far side
// away from it, both sides on either.
TEST_F(LensFlare, SideFlagsPutTheDiscsOnTheirSide)
{
    scene.AddLight(LIGHT_AT);
    struct Case {
        uint8_t flags;
        int side; // 1 right of the centre, -1 left, 0 both
    };
    for (const Case& c : {Case{NEAR_SIDE, 1}, Case{FAR_SIDE, -1}, Case{0, 0}}) {
        SCOPED_TRACE(int(c.flags));
        FlareFrame frame;
        Run("sunglare.qfx", c.flags, frame, [](Bar* e) { set_flare_field(e, 5, 3276); });
        double sum = 0.0;
        int right = 0, left = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const auto p = frame.At(x, y);
                const int weight = p[0] + p[1] + p[2];
                sum += weight * (x + 0.5 - frame.width / 2.0);
                if (weight)
                    (x >= frame.width / 2 ? right : left)++;
            }
        if (c.side == 0) {
            EXPECT_GT(right, 0);
            EXPECT_GT(left, 0);
        } else {
            EXPECT_GT(sum * c.side, 0.0);
        }
    }
}

// Lights the camera does not see, or that are hidden, draw nothing: the
// first call already says the frame's effect is complete.
TEST_F(LensFlare, HiddenOrLeftOutLightsDrawNothing)
{
    struct Case {
        const char* what;
        void (*set_up)(FlareScene&);
    };
    const Case cases[] = {
        {"no light", [](FlareScene&) {}},
        {"behind the camera",
         [](FlareScene& s) {
             s.AddLight({20, -100, 10});
         }},
        {"on the camera plane",
         [](FlareScene& s) {
             s.AddLight({20, 0.00005f, 10});
         }},
        {"left out of flares", [](FlareScene& s) { s.AddLight(LIGHT_AT)->lamp |= 0x10; }},
        {"not a light", [](FlareScene& s) { s.AddLight(LIGHT_AT)->lamp = 0x80; }},
        {"behind a black face",
         [](FlareScene& s) {
             const uint8_t black[3] = {0, 0, 0};
             s.AddLight(LIGHT_AT);
             s.AddTriangle(50.0f, black);
         }},
        {"behind an opaque face",
         [](FlareScene& s) {
             const uint8_t clear[3] = {255, 255, 255};
             s.AddLight(LIGHT_AT);
             s.AddTriangle(50.0f, clear)->properties[PROPERTY_SHININESS] = 1;
         }},
        {"behind a sphere",
         [](FlareScene& s) {
             s.AddLight(LIGHT_AT);
             Object* ball = s.AddLight({10, 50, 5});
             ball->lamp = 0;
             ball->type = SHAPE_SPHERE;
             ball->size.x = 3.0f;
         }},
        {"below a ground",
         [](FlareScene& s) {
             s.AddLight(LIGHT_AT);
             Object* ground = s.AddLight({0, 0, 5});
             ground->lamp = 0;
             ground->type = SHAPE_GROUND;
         }},
        {"seen by a camera without a width",
         [](FlareScene& s) {
             s.AddLight(LIGHT_AT);
             s.camera->size.x = 0.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlareScene fresh;
        c.set_up(fresh);
        FlareFrame frame;
        const FlareRun run = RunOn(fresh, "starglare.qfx", HALO | STAR, frame);
        EXPECT_EQ(run.started, 1);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.calls, 1);
        EXPECT_TRUE(frame.IsBlack());
    }
}

// Objects between the camera and the light filter its colour; fog, objects
// off the line and grounds beside the line leave it as it is.
TEST_F(LensFlare, FiltersTintTheFlareAndFogNeverBlocks)
{
    scene.AddLight(LIGHT_AT);
    FlareFrame open;
    Run("sunglare.qfx", HALO, open);

    struct Case {
        const char* what;
        void (*set_up)(FlareScene&);
        bool same; // the same picture as without the object
    };
    const Case cases[] = {
        {"fog",
         [](FlareScene& s) {
             const uint8_t black[3] = {0, 0, 0};
             s.AddTriangle(50.0f, black)->fog_length = 5.0f;
         },
         true},
        {"a face behind the light",
         [](FlareScene& s) {
             const uint8_t black[3] = {0, 0, 0};
             s.AddTriangle(150.0f, black);
         },
         true},
        {"a ground above both",
         [](FlareScene& s) {
             Object* ground = s.AddLight({0, 0, 50});
             ground->lamp = 0;
             ground->type = SHAPE_GROUND;
         },
         true},
        {"a magenta face",
         [](FlareScene& s) {
             const uint8_t magenta[3] = {255, 0, 255};
             s.AddTriangle(50.0f, magenta);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlareScene fresh;
        fresh.AddLight(LIGHT_AT);
        c.set_up(fresh);
        FlareFrame frame;
        RunOn(fresh, "sunglare.qfx", HALO, frame);
        EXPECT_EQ(frame.pixels == open.pixels, c.same);
        if (c.same)
            continue;
        // Magenta passes red and blue only.
        bool red = false, green = false;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                red = red || frame.At(x, y)[2] != 0;
                green = green || frame.At(x, y)[1] != 0;
            }
        EXPECT_TRUE(red);
        EXPECT_FALSE(green);
    }
}

TEST_F(LensFlare, WithoutDiscsOnlyTheHaloIsDrawn)
{
    scene.AddLight(LIGHT_AT);
    const auto no_discs = [](Bar* e) {
        set_flare_field(e, 0, 0);
        set_flare_field(e, 1, 0);
    };
    FlareFrame halo;
    Run("sunglare.qfx", HALO, halo, no_discs);
    // The light sits at (0.2 + 0.5) x 64 = 44.8 across and (0.1333 + 0.5) x 48
    // = 30.4 up; its halo is 10 / 100 of the width, 6.4 pixels.
    int lit = 0;
    for (int y = 0; y < halo.height; ++y)
        for (int x = 0; x < halo.width; ++x) {
            const auto p = halo.At(x, y);
            if (!p[0] && !p[1] && !p[2])
                continue;
            ++lit;
            EXPECT_LT(std::hypot(x - 44.8, (halo.height - 1 - y) - 30.4), 6.4) << x << "," << y;
        }
    EXPECT_GT(lit, 50);

    FlareFrame nothing;
    const FlareRun run = Run("sunglare.qfx", 0, nothing, no_discs);
    EXPECT_TRUE(run.finished);
    EXPECT_TRUE(nothing.IsBlack());
}

// A light far outside the view has its halo and star off the frame: they
// are passed over without drawing, and the effect still completes.
TEST_F(LensFlare, ElementsOffTheFrameAreSkipped)
{
    scene.AddLight({300.0f, 100.0f, 10.0f});
    FlareFrame frame;
    const FlareRun run = Run("starglare.qfx", HALO | STAR, frame, [](Bar* e) {
        set_flare_field(e, 0, 0);
        set_flare_field(e, 1, 0);
    });
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.calls, 4); // the light, its halo, its star, no more lights
    EXPECT_TRUE(frame.IsBlack());
}

// Channels saturate: a second flare over the first only brightens, up to 255.
TEST_F(LensFlare, ChannelsSaturateAndNeverWrap)
{
    scene.AddLight(LIGHT_AT, 10.0f, {3000.0f, 3000.0f, 3000.0f});
    FlareFrame once;
    Run("starglare.qfx", HALO | STAR, once);
    FlareFrame twice = once;
    Run("starglare.qfx", HALO | STAR, twice);
    int full = 0;
    for (std::size_t i = 0; i < once.pixels.size(); ++i) {
        EXPECT_GE(twice.pixels[i], once.pixels[i]) << i;
        full += twice.pixels[i] == 255;
    }
    EXPECT_GT(full, 0);
}

// Pixel aspect parts below 1 mean square pixels; others stretch the flare.
TEST_F(LensFlare, PixelAspectBelowOneMeansSquarePixels)
{
    scene.AddLight(LIGHT_AT);
    BarPtr entry = new_flare_entry("sunglare.qfx");
    ASSERT_TRUE(entry);
    FlareFrame square, zero, wide;
    run_flare(entry.get(), &scene.objects, square, host, 1000000, 1, 1);
    run_flare(entry.get(), &scene.objects, zero, host, 1000000, 0, 5);
    run_flare(entry.get(), &scene.objects, wide, host, 1000000, 2, 1);
    EXPECT_EQ(zero.pixels, square.pixels);
    EXPECT_NE(wide.pixels, square.pixels);
}

TEST_F(LensFlare, WithoutACameraTheEffectReportsAndDoesNotRun)
{
    FlareScene none;
    std::memset(none.camera->name, 0, sizeof none.camera->name);
    std::strcpy(none.camera->name, "CAMERA2");
    none.AddLight(LIGHT_AT);
    FlareFrame frame;
    const FlareRun run = RunOn(none, "sunglare.qfx", HALO, frame);
    EXPECT_EQ(run.started, 0);
    EXPECT_TRUE(frame.IsBlack());
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.messages()[0].text, "Error: couldn't find camera");
    EXPECT_EQ(messages.messages()[1].text, "FX module failed: sunglare.qfx");
}

// --- Damaged settings -------------------------------------------------------------

TEST_F(LensFlare, DamagedSettingsNeitherHangNorDrawWhatIsNotThere)
{
    scene.AddLight(LIGHT_AT);
    FlareFrame plain_sun;
    Run("sunglare.qfx", HALO, plain_sun);
    FlareFrame starless;
    Run("starglare.qfx", HALO, starless);
    FlareFrame hundred;
    Run("sunglare.qfx", HALO, hundred, [](Bar* e) {
        set_flare_field(e, 0, 100);
        set_flare_field(e, 1, 0);
    });

    struct Case {
        const char* what;
        const char* file;
        uint8_t flags;
        void (*adjust)(Bar*);
        const FlareFrame* same_as; // null: only that it finishes
    };
    const Case cases[] = {
        // No spacing: each disc's offset is drawn once, not until it is non-zero.
        {"spacing 0", "sunglare.qfx", HALO, [](Bar* e) { set_flare_field(e, 6, 0); }, nullptr},
        {"spacing 0, near side", "starglare.qfx", HALO | STAR | NEAR_SIDE,
         [](Bar* e) { set_flare_field(e, 6, 0); }, nullptr},
        {"star of 0 points", "starglare.qfx", HALO | STAR, [](Bar* e) { set_flare_field(e, 9, 0); },
         &starless},
        {"star of -5 points", "starglare.qfx", HALO | STAR,
         [](Bar* e) { set_flare_field(e, 9, -5); }, &starless},
        // The first version has nine fields: its star bit means nothing and
        // it reads no tenth field (the sanitizer sees any read past them).
        {"star bit in the first version", "sunglare.qfx", HALO | STAR, nullptr, &plain_sun},
        // Counts past the dialog's limit draw no more discs than it allows.
        {"a million round discs", "sunglare.qfx", HALO,
         [](Bar* e) {
             set_flare_field(e, 0, 1000000);
             set_flare_field(e, 1, 0);
         },
         &hundred},
        {"negative disc counts", "sunglare.qfx", 0,
         [](Bar* e) {
             set_flare_field(e, 0, -3);
             set_flare_field(e, 1, INT32_MIN);
         },
         nullptr},
        {"sizes below zero", "starglare.qfx", HALO | STAR,
         [](Bar* e) {
             set_flare_field(e, 4, -65536);
             set_flare_field(e, 5, -65536);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlareFrame frame;
        const FlareRun run = Run(c.file, c.flags, frame, c.adjust);
        EXPECT_EQ(run.started, 1);
        EXPECT_TRUE(run.finished);
        ExpectRowsInside(run, frame);
        if (c.same_as) {
            EXPECT_EQ(frame.pixels, c.same_as->pixels);
        }
    }
}

// A light just in front of the camera plane lands millions of frame widths
// off the centre with a halo as large: its boxes are clamped to the frame
// before they become pixel numbers.
TEST_F(LensFlare, LightNearTheCameraPlaneIsClampedToTheFrame)
{
    for (const Vector at : {Vector{50.0f, 0.00011f, 0.0f}, Vector{0.0f, 0.00011f, 0.0f},
                            Vector{-1e30f, 0.001f, 1e30f}}) {
        SCOPED_TRACE(at.x);
        FlareScene near;
        near.AddLight(at);
        FlareFrame frame;
        const FlareRun run = RunOn(near, "starglare.qfx", HALO | STAR, frame);
        EXPECT_EQ(run.started, 1);
        EXPECT_TRUE(run.finished);
        ExpectRowsInside(run, frame);
    }
}

} // namespace
