// The pages of the embers, twigs, brushed and masonry module files in a
// sheet: their labels and shown values, that showing every page and
// confirming changes nothing, and that edits and colours come back in their
// own slots.
#include "platform/ui/controls/color_model.h"
#include "tests/modules/textures/module_pages_fixture.h"

#include <QLabel>
#include <QTest>

namespace {

// One number field. edit_id is found by the object name "edit<id>", and `shown` is its text with
// the module's defaults.
struct Field {
    int page; // sheet position
    const char* label;
    int edit_id;
    const char* shown; // with the defaults
};

// One colour button, found as "control<id>". red_slot is the first of three consecutive slots for
// red, green and blue.
struct Swatch {
    int page;
    const char* label;
    int control_id;
    int red_slot;
};

// page_count must equal the number of pages in the sheet after open().
struct ModulePages {
    const char* file;
    int page_count;
    std::vector<Field> fields;
    std::vector<Swatch> swatches;
};

// In embers, slot 6 defaults to 3 while its field shows 1. In brushed, red slot 10 defaults to -1,
// which is switched-off paint.
const ModulePages modules[] = {
    {"embers",
     5,
     {
         {0, "&Reflect Adjust", 1006, "0"},
         {1, "Branch &Size", 1730, "0.3"},
         {1, "Branch &Count", 1733, "4"},
         {2, "&Bump Adjust", 1731, "0"},
         {2, "&Travel Magnitude Adjust", 1009, "1"}, // 3 shows at the top
         {2, "&Distance Traveled", 1734, "0"},
         {3, "Magnitude &1", 1004, "1"},
         {3, "&Velocity 1", 1742, "1"},
         {3, "Magnitude &2", 1745, "0.2"},
         {3, "V&elocity 2", 1748, "5"},
     },
     {{0, "&Color", 1727, 2}, {0, "&Filter", 1729, 8}}},
    {"twigs",
     4,
     {
         {1, "&Branches", 1730, "4"},
         {1, "Branch &Width", 1733, "0.3"},
         {1, "Branch &Adjust", 1734, "0.5"},
         {2, "Magnitude &1", 1004, "0.2"},
         {2, "&Velocity 1", 1742, "5"},
         {2, "Magnitude &2", 1745, "0"},
         {2, "V&elocity 2", 1748, "0"},
     },
     {{0, "Branch Color", 1727, 2},
      {0, "Branch &Reflect", 1728, 5},
      {0, "Branch &Filter", 1729, 8}}},
    {"brushed",
     5,
     {
         {0, "Color Cli&p", 1005, "0.6"},
         {0, "&Dispersion", 1007, "1"},
         {1, "&X Size", 1730, "60"},
         {1, "&Y Size", 1733, "2"},
         {1, "&Z Size", 1736, "2"},
         {1, "&Bump Size", 1739, "-0.1"},
         {2, "&Top Clip", 1009, "0.45"},
         {2, "&Bottom Clip", 1731, "0.55"},
         {3, "Magnitude &1", 1004, "0.2"},
         {3, "&Velocity 1", 1742, "6"},
         {3, "Magnitude &2", 1745, "5"},
         {3, "V&elocity 2", 1748, "0.2"},
     },
     {{0, "Bump &Color", 1727, 10}}},
    {"masonry",
     4,
     {
         {1, "&X Size", 1730, "30"},
         {1, "&Y Size", 1733, "10"},
         {1, "&Mortar Width", 1736, "0.04"},
         {1, "&Edge Width", 1739, "0.05"},
         {2, "&Bump Adjust", 1006, "1"},
         {2, "&Size Disturb", 1744, "0.03"},
         {2, "Brick &Dirt", 1740, "1"},
         {2, "&Mortar Dirt", 1742, "1"},
         {2, "Stager &Adjust", 1738, "0.5"},
     },
     {{0, "Brick Color &1", 1727, 9}, {0, "Brick Color &2", 1729, 12}}},
};

// The label whose buddy is the control.
std::string label_of(QWidget* page, QWidget* control)
{
    // Returns the text of the first label whose buddy is the control, mnemonic '&' included.
    // Returns an empty string when no label has it.
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->buddy() == control)
            return label->text().toStdString();
    return {};
}

TEST_F(ModulePagesInSheet, FieldsShowTheirValuesAndOkChangesNothing)
{
    // Each module is reopened in the same fixture; open() closes the previous module's pages
    // first.
    for (const ModulePages& m : modules) {
        SCOPED_TRACE(m.file);
        open(m.file);
        ASSERT_EQ(sheet.GetPageCount(), m.page_count);
        for (int i = 0; i < m.page_count; ++i)
            ASSERT_TRUE(sheet.SetActivePage(i));
        for (const Field& f : m.fields) {
            CNumEdit* edit = number_edit(f.page, f.edit_id);
            ASSERT_TRUE(edit) << f.label;
            EXPECT_EQ(label_of(page_widget(f.page), edit), f.label);
            EXPECT_EQ(edit->text().toStdString(), f.shown) << f.label;
        }
        for (const Swatch& s : m.swatches) {
            QPushButton* button = swatch_button(s.page, s.control_id);
            ASSERT_TRUE(button) << s.label;
            EXPECT_EQ(label_of(page_widget(s.page), button), s.label);
            const float* rgb = params.values + s.red_slot;
            // A red value at or below zero shows as 0. For brushed, -1 gives a black red channel,
            // while green and blue are converted as they are.
            EXPECT_EQ(host->get_swatch_color(button),
                      make_colorref(rgb[0] > 0 ? int(rgb[0]) : 0, int(rgb[1]), int(rgb[2])));
        }
        // Every page shown, nothing changed: the block comes back as it
        // went in, the travel magnitude of 3 above its field too, and the
        // switched-off paint of brushed.
        confirm();
        // params began as a copy of the defaults, so after showing every page and confirming, each
        // slot must equal its default again.
        for (int i = 0; i < TEXTURE_PARAM_COUNT; ++i)
            EXPECT_EQ(params.values[i], module->defaults->values[i]) << i;
        EXPECT_EQ(messages.count(), 0u);
    }
}

TEST_F(ModulePagesInSheet, EditsAndColoursComeBackInTheirSlots)
{
    struct Edit {
        const char* file;
        int page, edit_id;
        const char* typed;
        int slot;
        float expected;
    };
    // Clamped cases: a Branch Count of 300 comes back as 255, Branches typed as 1 comes back as 2,
    // and a Bottom Clip of 2 comes back as 1.73.
    const Edit edits[] = {
        {"embers", 2, 1734, "0.25", 5, 0.25f}, // Distance Traveled
        {"embers", 2, 1009, "0.5", 6, 0.5f},   // travel: a new value is taken
        {"embers", 1, 1733, "300", 0, 255.0f}, // Branch Count stops at 255
        {"twigs", 1, 1730, "1", 0, 2.0f},      // Branches start at 2
        {"twigs", 1, 1734, "-0.75", 15, -0.75f}, {"brushed", 1, 1739, "-0.4", 7, -0.4f},
        {"brushed", 2, 1731, "2", 9, 1.73f}, // Bottom Clip stops at 1.73
        {"masonry", 2, 1738, "0.3", 8, 0.3f},    {"masonry", 1, 1736, "0.1", 3, 0.1f},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(std::string(e.file) + " " + e.typed);
        const ModulePages* pages = nullptr;
        // Finds the module's table entry by file name, so its swatch list can be used.
        for (const ModulePages& m : modules)
            if (std::string(m.file) == e.file)
                pages = &m;
        ASSERT_TRUE(pages);
        open(e.file);
        ASSERT_TRUE(sheet.SetActivePage(e.page));
        CNumEdit* field = number_edit(e.page, e.edit_id);
        ASSERT_TRUE(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, e.typed);
        // Each swatch gets a colour of its own.
        ASSERT_TRUE(sheet.SetActivePage(0));
        // Each swatch gets a different offset n, so colours written to the wrong slots are caught.
        int n = 0;
        for (const Swatch& s : pages->swatches) {
            host->set_swatch_color(swatch_button(0, s.control_id),
                                   make_colorref(10 + n, 20 + n, 30 + n));
            ++n;
        }
        confirm();
        EXPECT_FLOAT_EQ(params.values[e.slot], e.expected);
        n = 0;
        for (const Swatch& s : pages->swatches) {
            EXPECT_EQ(params.values[s.red_slot], 10.0f + n);
            EXPECT_EQ(params.values[s.red_slot + 1], 20.0f + n);
            EXPECT_EQ(params.values[s.red_slot + 2], 30.0f + n);
            ++n;
        }
        // The edited set is the typed slot plus three slots per swatch. Every other slot must
        // still hold its default.
        for (int i = 0; i < TEXTURE_PARAM_COUNT; ++i) {
            bool edited = i == e.slot;
            for (const Swatch& s : pages->swatches)
                edited = edited || (i >= s.red_slot && i < s.red_slot + 3);
            if (!edited) {
                EXPECT_EQ(params.values[i], module->defaults->values[i]) << i;
            }
        }
    }
}

} // namespace
