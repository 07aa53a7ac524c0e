// The texture module files as the program loads them: descriptors equal to
// their tables, a 64 x 64 swatch of each against its golden picture, and
// their pages handed over in order with the values kept.
#include "platform/ui/controls/color_model.h"
#include "platform/ui/controls/num_edit.h"
#include "render/modules/texture_loader.h"
#include "tests/modules/fake_texture_host.h"
#include "tests/modules/textures/module_pages_fixture.h"
#include "tests/support/golden_image.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// kinds is compared as 16 raw bytes. axes_size fills the last three floats of the axes. pages
// lists the page titles in the order they join.
struct Descriptor {
    const char* file;
    const char* name;
    uint8_t kinds[16];
    float defaults[16];
    double swatch_scale; // texture units per swatch pixel
    std::vector<std::string> pages;
    float axes_size = 32.0f;
    // Changes to the defaults for the swatch, where they show little.
    std::vector<std::pair<int, float>> swatch_changes = {};
};

// Only embers and twigs use an axes size of 50. swatch_changes are applied only when the swatch is
// rendered.
const Descriptor descriptors[] = {
    {"scratch",
     "Scratches",
     {8, 8, 8, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 0, 0, 0x10},
     {30, 1, 0.35f, 0.3f, 1, 4, 0.2f, -0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 0.6f, 0},
     0.1,
     {"Color", "Size", "Controls", "Noise", "Info"}},
    {"peened",
     "Peened",
     {8, 8, 8, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 0, 0, 0x10},
     {2, 2, 2, 0.5f, 1, 4, 0.2f, -0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 1, 0},
     0.15,
     {"Color", "Size", "Controls", "Noise", "Info"}},
    {"pebbled",
     "Pebbles",
     {8, 8, 8, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 0, 0, 0x10},
     {2, 2, 2, 0.5f, 1, 4, 0.2f, 0.3f, 0, 0.5f, 0, 0, 0, 0.6f, 1, 0},
     0.15,
     {"Color", "Size", "Controls", "Noise", "Info"}},
    {"fuzz",
     "Fuzz",
     {8, 8, 8, 0, 0, 0, 0, 0, 0, 1, 2, 4, 0, 0, 0x10, 0x10},
     {30, 1, 0.35f, 0.3f, 1, 4, 0.2f, 0.7f, 0.6f, 255, 0, 255, 0, 0, 0, 0},
     0.1,
     {"Color", "Size", "Controls", "Noise", "Info"}},
    {"masonry",
     "Masonry",
     {8, 8, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 1, 2, 4, 0x10},
     {30, 10, 1, 0.04f, 0.05f, 0.03f, 1, 1, 0.5f, 127, 0, 0, 80, 0, 0, 0},
     1.5,
     {"Color", "Size", "Controls", "Info"}},
    {"brushed",
     "Brushed",
     {8, 8, 8, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 0, 0, 0x10},
     {60, 2, 2, 0.2f, 6, 5, 0.2f, -0.1f, 0.45f, 0.55f, -1, 0, 0, 0.6f, 1, 0},
     0.5,
     {"Color", "Size", "Controls", "Noise", "Info"},
     32.0f,
     {{10, 40}, {11, 40}, {12, 70}, {7, -0.5f}}}, // paint and deeper grooves
    {"embers",
     "Embers",
     {0, 0, 1, 2, 4, 0, 0, 0, 1, 2, 4, 0, 0, 0, 0, 0},
     {4, 0.3f, 127, 0, 0, 0, 3, 0, 0, 0, 0, 1, 1, 0.2f, 5, 0},
     1.25,
     {"Color", "Size", "Animate", "Noise", "Info"},
     50.0f,
     {{15, 0.5f}, {2, 255}, {3, 120}, {4, 20}}}, // a glow, raised
    {"twigs",
     "Twigs",
     {0, 0, 1, 2, 4, 1, 2, 4, 1, 2, 4, 0, 0, 0, 0, 0},
     {4, 0.3f, 127, 0, 0, 0, 0, 0, 0, 0, 0, 0.2f, 5, 0, 0, 0.5f},
     1.25,
     {"Color", "Size", "Noise", "Info"},
     50.0f},
};

std::unique_ptr<TextureModule> load(const char* file)
{
    return load_texture_module(std::string(file) + ".qtx", nullptr, true);
}

TEST(TextureModules, DescriptorsAreTheirTables)
{
    for (const Descriptor& d : descriptors) {
        auto module = load(d.file);
        ASSERT_TRUE(module) << d.file;
        // Each module must be a surface texture with no init or terminate hook, and with all four
        // page and evaluate entry points set.
        EXPECT_STREQ(module->name, d.name);
        EXPECT_EQ(module->mode, TEXTURE_MODE_SURFACE);
        EXPECT_EQ(module->init, nullptr);
        EXPECT_EQ(module->terminate, nullptr);
        ASSERT_TRUE(module->evaluate && module->create_pages && module->destroy_pages &&
                    module->read_values);
        EXPECT_EQ(0, std::memcmp(module->kinds, d.kinds, 16)) << d.file;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(module->defaults->values[i], d.defaults[i]) << d.file << " slot " << i;
        const TextureAxes& axes = *module->axes;
        const float size = d.axes_size;
        const float expected_axes[15] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, size, size, size};
        // Compared as raw bytes, so the axes must begin with these 15 floats in this order: three
        // zeros, the three unit axes, then the size three times.
        EXPECT_EQ(0, std::memcmp(&axes, expected_axes, sizeof expected_axes)) << d.file;
        // The answer is the same record on every call.
        const char* error = nullptr;
        // Two calls must return the same pointer. Changing either number of the pair 112, 1 gives
        // null.
        EXPECT_EQ(module->inquire(112, 1, &error), module->inquire(112, 1, &error));
        EXPECT_EQ(module->inquire(112, 2, &error), nullptr);
        EXPECT_EQ(module->inquire(111, 1, &error), nullptr);
    }
}

// The swatch: a flat grey square facing the viewer, lit from the upper
// left, the texture over it at one point per pixel.
QImage render_swatch(const TextureModule& module, const Descriptor& d)
{
    QImage image(64, 64, QImage::Format_RGB32);
    TextureParams params = *module.defaults;
    for (const auto& [slot, value] : d.swatch_changes)
        params.values[slot] = value;
    TextureAxes axes = *module.axes;
    // The light is not of unit length: its length is sqrt(0.999824), about 0.99991, so the dot
    // product is divided by it.
    const double light[3] = {-0.4, 0.5, 0.768};
    const double length =
        std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            TextureSample s{};
            s.normal[2] = 1.0f;
            s.color[0] = 0.85f, s.color[1] = 0.8f, s.color[2] = 0.7f;
            for (int i = 0; i < 3; ++i)
                s.reflect[i] = 0.5f;
            // Pixel centres sit at -31.5..31.5, with y flipped so that up is positive. For
            // example, scratch at 0.1 spans 6.4 units, and masonry at 1.5 spans 96.
            const float point[3] = {float((x - 31.5) * d.swatch_scale),
                                    float((31.5 - y) * d.swatch_scale), 0.1f};
            module.evaluate(&params, &s, point, &axes);
            // Normals that face away get lit 0, so the shade never drops below 0.3.
            const double lit = std::max(
                0.0, (s.normal[0] * light[0] + s.normal[1] * light[1] + s.normal[2] * light[2]) /
                         length);
            // For the flat normal (0, 0, 1), lit is about 0.768, which gives a shade of about
            // 0.838.
            const double shade = 0.3 + 0.7 * lit;
            int rgb[3];
            for (int i = 0; i < 3; ++i)
                rgb[i] = std::clamp(int(s.color[i] * shade * 255.0 + 0.5), 0, 255);
            image.setPixel(x, y, qRgb(rgb[0], rgb[1], rgb[2]));
        }
    return image;
}

TEST(TextureModules, SwatchesMatchTheirGoldenPictures)
{
    for (const Descriptor& d : descriptors) {
        auto module = load(d.file);
        ASSERT_TRUE(module) << d.file;
        // A few pixels on a cell's very edge may fall either way.
        EXPECT_TRUE(matches_golden_png(render_swatch(*module, d),
                                       std::string("modules/textures/") + d.file + "_swatch", 2, 6))
            << d.file;
    }
}

TEST(TextureModules, PagesJoinInOrderAndGiveTheDefaultsBack)
{
    for (const Descriptor& d : descriptors) {
        auto module = load(d.file);
        ASSERT_TRUE(module);
        FakeHost fake;
        const TextureHost host = fake.record();
        TextureParams params = *module->defaults;
        // The pages are built through the module's own cookie. The fake host logs each page as it
        // joins.
        void* holder = module->create_pages(module->cookie, &host, &params);
        ASSERT_TRUE(holder) << d.file;
        std::vector<std::string> expected;
        for (const std::string& title : d.pages)
            expected.push_back("add " + title);
        EXPECT_EQ(fake.log, expected) << d.file;
        TextureParams back{};
        module->read_values(holder, &back);
        // The whole block is compared byte for byte against the defaults.
        EXPECT_EQ(0, std::memcmp(&back, module->defaults, sizeof back)) << d.file;
        module->destroy_pages(holder);
    }
}

TEST_F(ModulePagesInSheet, FuzzControlsEditTheirSlots)
{
    open("fuzz");
    ASSERT_TRUE(sheet.SetActivePage(2));
    QWidget* controls = page_widget(2);
    ASSERT_TRUE(controls);
    struct Field {
        int edit, slot;
        const char* text;
    };
    // Each entry pairs an edit id with the slot it writes and the text to type.
    const Field fields[] = {
        {1737, 8, "0.25"}, {1740, 7, "0.5"}, {1006, 12, "0.75"}, {1742, 13, "1"}};
    for (const Field& f : fields) {
        auto* edit = controls->findChild<CNumEdit*>(QString("edit%1").arg(f.edit));
        ASSERT_TRUE(edit) << f.edit;
        edit->setText(f.text);
        // Each edit is committed directly, without being typed.
        edit->Commit();
    }
    ASSERT_TRUE(sheet.SetActivePage(0));
    auto* swatch = page_widget(0)->findChild<QPushButton*>("control1727");
    ASSERT_TRUE(swatch);
    // The swatch shows fuzz's default slots 9 to 11, which are 255, 0, 255.
    EXPECT_EQ(host->get_swatch_color(swatch), make_colorref(255, 0, 255));
    confirm();
    for (const Field& f : fields)
        EXPECT_FLOAT_EQ(params.values[f.slot], float(std::atof(f.text))) << f.slot;
    // The colour slots not touched by any edit must come back unchanged.
    EXPECT_EQ(params.values[9], 255.0f);
    EXPECT_EQ(params.values[11], 255.0f);
}

TEST_F(ModulePagesInSheet, InfoTextDescribesTheTexture)
{
    for (const Descriptor& d : descriptors) {
        open(d.file);
        // The Info page is the last one, so its index comes from the descriptor's page titles.
        const int last = int(d.pages.size()) - 1;
        ASSERT_TRUE(sheet.SetActivePage(last));
        QWidget* page = page_widget(last);
        ASSERT_TRUE(page);
        auto* text = page->findChild<QPlainTextEdit*>();
        ASSERT_TRUE(text);
        const QString info = text->toPlainText();
        // The text must begin with the module's name and be longer than 700 but shorter than 2100
        // characters.
        EXPECT_TRUE(info.startsWith(d.name)) << d.file;
        EXPECT_GT(info.size(), 700) << d.file;
        EXPECT_LT(info.size(), 2100) << d.file;
    }
    // Counted across all modules, no message may be reported.
    EXPECT_EQ(messages.count(), 0u);
}

} // namespace
