/*
 * Checks the pure helpers behind the preferences sheet and shows how they fit together. The
 * helpers map between the 216-colour palette grid and cube colours, and map each list item and
 * swatch to a slot in the colour table. Picking a colour reports whether anything changed. A
 * scroll fraction is rounded to a percentage. Applying settings rebuilds only the objects whose
 * point counts changed. Run against a FakeEditor, the tests check which objects get new meshes,
 * the sequence of editor calls, and that a rebuild which runs out of memory keeps the old mesh.
 */
#include "app/dialogs/prefs_rules.h"

#include "core/kernel/memory.h"
#include "core/model/object_cache.h"
#include "tests/app/dialogs/dialog_fixtures.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

namespace {

TEST(PrefsRules, PaletteGridMaths)
{
    // The grid runs in reverse: the top-left cell is the last cube index and the bottom-right cell
    // is index 0.
    EXPECT_EQ(palette_index(0, 0), 215);
    EXPECT_EQ(cube_color(215), make_colorref(255, 255, 255)); // top left white
    EXPECT_EQ(palette_index(17, 11), 0);
    EXPECT_EQ(cube_color(0), make_colorref(0, 0, 0)); // bottom right black
    // An index is read as three base-6 digits, with each digit multiplied by 51 to give a channel:
    // 51 = 1×36 + 2×6 + 3, which gives (51, 102, 153).
    EXPECT_EQ(cube_color(36 + 12 + 3), make_colorref(51, 102, 153));
    EXPECT_EQ(cube_index_of(make_colorref(51, 102, 153)), 51);
    // A channel that is not a multiple of 51 is not in the cube, so the lookup returns -1.
    EXPECT_EQ(cube_index_of(make_colorref(50, 102, 153)), -1);

    // An area of 120 by 180 split into a 12 by 18 grid gives 10 by 10 cells.
    EXPECT_EQ(palette_cell(120, 180, 0, 0), (CellRect{0, 0, 10, 10}));
    // Cell edges scale with integer division: 11×100/12 = 91 and 17×100/18 = 94. The last cell
    // reaches the full width and height.
    EXPECT_EQ(palette_cell(100, 100, 17, 11), (CellRect{91, 94, 100, 100}));

    struct Case {
        int width, height, x, y, index;
    };
    // Moving 10 pixels right steps one index down (214) and 10 pixels down steps a whole row
    // (203). Points outside the area, and an empty area, give -1.
    const Case cases[] = {
        {120, 180, 0, 0, 215},  {120, 180, 119, 179, 0}, {120, 180, 10, 0, 214},
        {120, 180, 0, 10, 203}, {120, 180, 120, 0, -1},  {120, 180, 0, 180, -1},
        {120, 180, -1, 5, -1},  {13, 19, 12, 18, 0},     {0, 0, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(palette_index_at(c.width, c.height, c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST(PrefsRules, ItemsEditTheirPartOfTheTable)
{
    EditorColors table;
    edit_colors_init(&table);
    EXPECT_EQ(&prefs_item_color(table, 0, 2), &table.sets[0].colors[2]);
    EXPECT_EQ(&prefs_item_color(table, 4, 3), &table.sets[4].colors[3]);
    EXPECT_EQ(&prefs_item_color(table, 5, 0), &table.base[COLOR_PICKED]);
    EXPECT_EQ(&prefs_item_color(table, 6, 0), &table.base[COLOR_NORMAL]);
    EXPECT_EQ(&prefs_item_color(table, 7, 0), &table.sets[GRID_COLOR_SET].colors[0]);
    // An item number beyond the list falls back to item 0.
    EXPECT_EQ(&prefs_item_color(table, 42, 1), &table.sets[0].colors[1]); // reads as item 0
    EXPECT_FALSE(prefs_item(6).four_states);
    EXPECT_STREQ(PREFS_ITEMS[6].text, "Background");

    // Picking the colour an entry already has changes nothing.
    EditorColors before = table;
    // The first pick changes the entry and returns true. Picking the same colour again returns
    // false, so no change is flagged.
    EXPECT_TRUE(prefs_pick_color(table, 3, 1, 0));
    EXPECT_EQ(table.sets[3].colors[1], rgb_quad(0, 0, 0));
    EXPECT_EQ(table.sets[3].colors[0], before.sets[3].colors[0]);
    EXPECT_FALSE(prefs_pick_color(table, 3, 1, 0));
}

TEST(PrefsRules, PercentageOfAFraction)
{
    EXPECT_EQ(percentage_of(0.5f), 50);
    // 12.5 rounds up to 13.
    EXPECT_EQ(percentage_of(0.125f), 13);
    EXPECT_EQ(percentage_of(0.0f), 0);
}

TEST(PrefsRules, SettingsRebuildOnlyWhatChanged)
{
    FakeEditor editor;
    Object* sphere = editor.add(SHAPE_SPHERE);
    Object* ground = editor.add(SHAPE_GROUND);
    ASSERT_EQ(alloc_object_cache(sphere), 1);
    PrefsSettings s = prefs_settings_of(editor);

    s.percentage = 20; // only the scroll step: nothing rebuilt
    // Changing only the scroll percentage stores 0.2 as the fraction and returns 0 rebuilt objects
    // without calling the editor.
    EXPECT_EQ(apply_prefs_settings(editor, true, s), 0);
    EXPECT_FLOAT_EQ(editor.fraction, 0.2f);
    EXPECT_TRUE(editor.calls.empty());

    s.sphere_points = 10;
    // New sphere points rebuild only the sphere. Its cache is resized to the new point count, and
    // the ground mesh stays empty.
    EXPECT_EQ(apply_prefs_settings(editor, true, s), 1);
    EXPECT_GT(sphere->point_count, 0);
    EXPECT_EQ(ground->point_count, 0);
    EXPECT_EQ(sphere->cache->point_slots, sphere->point_count);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"restart", "restart", "finish", "redraw"}));

    editor.calls.clear();
    editor.blobs = true;
    sphere->blob = static_cast<BlobAttributes*>(mem_alloc(sizeof(BlobAttributes), MEMF_CLEAR));
    // A sphere with blob attributes is skipped while blobs are shown, so only the ground is
    // rebuilt. In this pass the call log has no "finish".
    s.sphere_points = 12; // shown as a blob: left alone
    s.ground_size = 510;
    editor.shown = false;
    EXPECT_EQ(apply_prefs_settings(editor, true, s), 1);
    EXPECT_GT(ground->point_count, 0);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"restart", "restart", "redraw"}));
}

// A rebuild whose memory runs out is reported and keeps the old mesh.
TEST(PrefsRules, FailedRebuildKeepsTheOldMesh)
{
    int failures = 0;
    // Each pass fails the nth allocation, working through every allocation the rebuild makes until
    // a pass completes without reaching the failure.
    for (int n = 1; n < 1000; n++) {
        FakeEditor editor;
        Object* sphere = editor.add(SHAPE_SPHERE);
        // The first apply builds the six-point mesh that a failed rebuild must keep.
        ASSERT_EQ(apply_prefs_settings(editor, false, PrefsSettings{50, 6, 8, 1000}), 1);
        ASSERT_EQ(alloc_object_cache(sphere), 1);
        const int old_points = sphere->point_count;
        MessageRecorder recorder;
        mem_fail_nth(n);
        int rebuilt = apply_prefs_settings(editor, false, PrefsSettings{50, 9, 8, 1000});
        // When no failure is still pending, the nth allocation was reached and failed during the
        // apply.
        const bool failed = !mem_fail_pending();
        mem_fail_nth(0);
        if (!failed) {
            EXPECT_EQ(rebuilt, 1);
            break;
        }
        failures++;
        // A return of 0 means the failure came before the new mesh was swapped in.
        if (rebuilt == 0) {
            EXPECT_EQ(sphere->point_count, old_points);
            ASSERT_NE(sphere->points, nullptr);
            EXPECT_EQ(recorder.last_text(), "Not enough memory");
        } else {
            // The failure hit the cache update after the swap, which tells
            // the user itself; the new mesh stands.
            EXPECT_GT(sphere->point_count, old_points);
        }
    }
    EXPECT_GT(failures, 0);
}

} // namespace
