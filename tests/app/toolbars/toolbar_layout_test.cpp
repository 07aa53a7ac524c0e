/*
 * Checks the toolbar tables and the loading and saving of toolbar layouts through a Profile. Each
 * test writes sections such as "Detail_ToolBar2" or "Spline_DockState-Summary", runs
 * load_toolbar_layouts for one editor kind and compares the resulting ToolBarSet's layouts,
 * buttons and dock state. An empty profile yields each editor's predefined bars, and oversized
 * counts are bounded by the keys or sections actually present. Saving fewer bars deletes stale bar
 * and dock sections, and a save followed by a load keeps a user bar with its dock entry.
 */
#include "app/toolbars/toolbar_layout.h"
#include "app/toolbars/toolbar_tables.h"
#include "platform/base/profile.h"

#include <gtest/gtest.h>

namespace {

// The match is exact, so the name must be spelled as sections() reports it.
bool has_section(const Profile& profile, const std::string& name)
{
    for (const std::string& section : profile.sections())
        if (section == name)
            return true;
    return false;
}

// Keeps set order, so comparing whole vectors checks both the names and their order.
std::vector<std::string> titles(const ToolBarSet& set)
{
    std::vector<std::string> result;
    for (const auto& layout : set.layouts)
        result.push_back(layout->title);
    return result;
}

TEST(ToolbarTables, StripAndListsAreConsistent)
{
    // The strip holds 259 images, from 32772 at index 0 to 32837 at index 258; 0 and commands
    // outside the strip give -1.
    EXPECT_EQ(image_order().size(), 259u);
    EXPECT_EQ(image_index(32772), 0);
    EXPECT_EQ(image_index(32837), 258);
    EXPECT_EQ(image_index(0), -1);
    EXPECT_EQ(image_index(12345), -1);
    const struct {
        int kind;
        size_t available;
    } kinds[] = {
        {EDITOR_DETAIL, 190}, {EDITOR_STAGE, 122}, {EDITOR_SPLINE, 92}, {EDITOR_FORMS, 64}};
    for (const auto& k : kinds) {
        EXPECT_EQ(available_buttons(k.kind).size(), k.available);
        // Every button an editor may offer must have an image in the strip.
        for (uint16_t command : available_buttons(k.kind))
            EXPECT_GE(image_index(command), 0) << command;
        for (int id : {ID_TOOLBAR_EDITOR, ID_TOOLBAR_COMMON, ID_TOOLBAR_INTERACTIVE})
            for (uint16_t command : default_buttons(k.kind, id))
                EXPECT_TRUE(command == 0 || image_index(command) >= 0) << command;
    }
    EXPECT_EQ(default_buttons(EDITOR_DETAIL, ID_TOOLBAR_INTERACTIVE).size(), 18u);
    EXPECT_EQ(default_buttons(EDITOR_STAGE, ID_TOOLBAR_INTERACTIVE).size(), 12u);
    EXPECT_EQ(default_buttons(EDITOR_SPLINE, ID_TOOLBAR_EDITOR).size(), 16u);
    EXPECT_EQ(default_buttons(EDITOR_STAGE, ID_TOOLBAR_EDITOR).size(), 10u);
}

TEST(ToolbarLayout, EmptyProfileGivesThePredefinedBars)
{
    const struct {
        int kind;
        std::vector<std::string> titles;
        size_t editorButtons;
    } cases[] = {
        {EDITOR_DETAIL, {"Detail", "Common", "Interactive"}, 25},
        {EDITOR_SPLINE, {"Spline", "Common", "Interactive"}, 16},
        {EDITOR_FORMS, {"Forms", "Common"}, 10},
        {EDITOR_STAGE, {"Stage", "Common", "Interactive"}, 10},
    };
    for (const auto& c : cases) {
        Profile profile;
        ToolBarSet set;
        // With no sections present, each kind falls back to its predefined bars.
        load_toolbar_layouts(profile, c.kind, set);
        ASSERT_EQ(titles(set), c.titles) << c.kind;
        // In every kind, bar 0 is the editor bar docked at the top and bar 1 is the Common bar
        // with 14 buttons on the right.
        EXPECT_EQ(set.layouts[0]->barType, TOOLBAR_EDITOR);
        EXPECT_EQ(set.layouts[0]->id, ID_TOOLBAR_EDITOR);
        EXPECT_EQ(set.layouts[0]->dockBarId, ID_DOCKBAR_TOP);
        EXPECT_EQ(set.layouts[0]->buttons.size(), c.editorButtons);
        EXPECT_EQ(set.layouts[1]->barType, TOOLBAR_COMMON);
        EXPECT_EQ(set.layouts[1]->dockBarId, ID_DOCKBAR_RIGHT);
        EXPECT_EQ(set.layouts[1]->buttons.size(), 14u);
        // Forms has only two bars, so the checks on a third bar are skipped for it.
        if (set.layouts.size() > 2) {
            EXPECT_EQ(set.layouts[2]->dockBarId, ID_DOCKBAR_LEFT);
            EXPECT_EQ(set.layouts[2]->buttons.size(), c.kind == EDITOR_DETAIL ? 18u : 12u);
        }
        // No DockState-Summary section exists, so no dock state is built.
        EXPECT_FALSE(set.dockState);
    }
}

TEST(ToolbarLayout, CountBeyondTheButtonKeysIsCut)
{
    Profile profile;
    // Count says 5 but only Button1 to Button3 exist, so three buttons load; the 0 in Button2 is
    // kept as a separator.
    profile.write_int("Detail_ToolBar2", "Count", 5);
    profile.write_int("Detail_ToolBar2", "Button1", 32899);
    profile.write_int("Detail_ToolBar2", "Button2", 0);
    profile.write_int("Detail_ToolBar2", "Button3", 32789);
    ToolBarSet set;
    load_toolbar_layouts(profile, EDITOR_DETAIL, set);
    ASSERT_EQ(set.layouts.size(), 3u);
    EXPECT_EQ(set.layouts[1]->buttons, (std::vector<uint16_t>{32899, 0, 32789}));
    EXPECT_EQ(set.layouts[1]->title, "Common"); // no Title key: the default
}

TEST(ToolbarLayout, MissingFirstButtonFallsBackOrDrops)
{
    Profile profile;
    // Bar 1 has a Count and a Title but no Button1: as a predefined bar it keeps the title "Mine"
    // and takes its 25 default buttons. Bar 4, a user bar with no Button1, is dropped instead.
    profile.write_int("Detail_ToolBar1", "Count", 5);
    profile.write_string("Detail_ToolBar1", "Title", "Mine");
    profile.write_int("Detail_ToolBar4", "Count", 5); // a user bar without buttons
    profile.write_int("Detail_ToolBar5", "Count", 1);
    profile.write_int("Detail_ToolBar5", "Button1", 32786);
    ToolBarSet set;
    load_toolbar_layouts(profile, EDITOR_DETAIL, set);
    // Bar 4 is dropped, which ends the list before bar 5.
    ASSERT_EQ(titles(set), (std::vector<std::string>{"Mine", "Common", "Interactive"}));
    EXPECT_EQ(set.layouts[0]->buttons.size(), 25u);
}

// A damaged profile with an enormous Count costs nothing beyond its keys.
TEST(ToolbarLayout, HugeCountIsBoundedByTheKeys)
{
    Profile profile;
    // Count at INT_MAX still reads only Button1 and Button2; the ID key 59440 makes this a user
    // bar, and with no Title key its title is empty.
    profile.write_int("Stage_ToolBar4", "Count", 2147483647);
    profile.write_int("Stage_ToolBar4", "Button1", 32786);
    profile.write_int("Stage_ToolBar4", "Button2", 99999); // no such command: a separator
    profile.write_int("Stage_ToolBar4", "ID", 59440);
    ToolBarSet set;
    load_toolbar_layouts(profile, EDITOR_STAGE, set);
    // Three predefined Stage bars plus the user bar.
    ASSERT_EQ(set.layouts.size(), 4u);
    EXPECT_EQ(set.layouts[3]->buttons, (std::vector<uint16_t>{32786, 0}));
    EXPECT_EQ(set.layouts[3]->barType, TOOLBAR_USER);
    EXPECT_EQ(set.layouts[3]->title, "");
}

TEST(ToolbarLayout, SavingFewerBarsDeletesStaleSections)
{
    Profile profile;
    // Five bar sections and two dock bar sections are seeded, so the save has stale sections to
    // remove.
    for (int n = 1; n <= 5; ++n)
        profile.write_int(toolbar_section(EDITOR_DETAIL, n), "Count", 0);
    profile.write_int("Detail_DockState-Summary", "Bars", 2);
    profile.write_int("Detail_DockState-Bar0", "BarID", 59424);
    profile.write_int("Detail_DockState-Bar1", "BarID", 59425);

    ToolBarSet set;
    Profile empty;
    // Loading from a separate empty profile gives the three predefined Detail bars and no dock
    // state, so the save writes only ToolBar1 to ToolBar3.
    load_toolbar_layouts(empty, EDITOR_DETAIL, set);
    save_toolbar_layouts(profile, EDITOR_DETAIL, set);
    EXPECT_TRUE(has_section(profile, "Detail_ToolBar3"));
    EXPECT_FALSE(has_section(profile, "Detail_ToolBar4"));
    EXPECT_FALSE(has_section(profile, "Detail_ToolBar5"));
    // The loaded set has no dock state, so every DockState section is removed.
    EXPECT_FALSE(has_section(profile, "Detail_DockState-Summary"));
    EXPECT_FALSE(has_section(profile, "Detail_DockState-Bar0"));
    EXPECT_FALSE(has_section(profile, "Detail_DockState-Bar1"));
    EXPECT_EQ(profile.get_int("Detail_ToolBar1", "Count", -1), 25);
    // Button25 is the last of the editor bar's 25 default buttons.
    EXPECT_EQ(profile.get_int("Detail_ToolBar1", "Button25", -1), 33015);
    EXPECT_EQ(profile.get_string("Detail_ToolBar2", "Title", ""), "Common");
    EXPECT_EQ(profile.get_int("Detail_ToolBar3", "ID", 0), ID_TOOLBAR_INTERACTIVE);
}

TEST(ToolbarLayout, UserBarsAndDockStateSurviveSaveAndLoad)
{
    // Forms has two predefined bars, so there the user bar loads back as the third.
    for (int kind : {EDITOR_DETAIL, EDITOR_FORMS}) {
        Profile profile;
        ToolBarSet set;
        load_toolbar_layouts(profile, kind, set);
        const size_t predefined = set.layouts.size();
        auto user = std::make_unique<ToolBarLayout>();
        user->title = "Mine";
        user->id = 59440;
        user->editorKind = kind;
        user->rmb = RMB_OTHER_MODES;
        user->buttons = {32786, 0, 32789};
        set.layouts.push_back(std::move(user));
        // The editor bar's buttons are replaced so the reload shows saved buttons rather than
        // defaults.
        set.layouts[0]->buttons = {32982};
        set.dockState = std::make_unique<DockState>();
        set.dockState->bars.push_back({59440, false, ID_DOCKBAR_BOTTOM, true, 30, 40, 1});
        save_toolbar_layouts(profile, kind, set);

        ToolBarSet again;
        load_toolbar_layouts(profile, kind, again);
        ASSERT_EQ(again.layouts.size(), predefined + 1) << kind;
        const ToolBarLayout& back = *again.layouts.back();
        EXPECT_EQ(back.title, "Mine");
        EXPECT_EQ(back.id, 59440);
        EXPECT_EQ(back.barType, TOOLBAR_USER);
        // The layout's own dockBarId reads back as the top.
        EXPECT_EQ(back.dockBarId, ID_DOCKBAR_TOP);
        EXPECT_EQ(back.rmb, RMB_OTHER_MODES);
        EXPECT_EQ(back.buttons, (std::vector<uint16_t>{32786, 0, 32789}));
        EXPECT_EQ(again.layouts[0]->buttons, (std::vector<uint16_t>{32982}));
        ASSERT_TRUE(again.dockState);
        ASSERT_EQ(again.dockState->bars.size(), 1u);
        const DockBarState& bar = again.dockState->bars[0];
        EXPECT_EQ(bar.barId, 59440);
        EXPECT_FALSE(bar.visible);
        EXPECT_TRUE(bar.floating);
        EXPECT_EQ(bar.x, 30);
        EXPECT_EQ(bar.y, 40);
        EXPECT_EQ(bar.line, 1);
    }
}

TEST(ToolbarLayout, DockStateCountIsBoundedBySections)
{
    Profile profile;
    // Bars claims a billion, but only the Bar0 section exists, so one entry loads.
    profile.write_int("Spline_DockState-Summary", "Bars", 1000000000);
    profile.write_int("Spline_DockState-Bar0", "BarID", 59424);
    ToolBarSet set;
    load_toolbar_layouts(profile, EDITOR_SPLINE, set);
    ASSERT_TRUE(set.dockState);
    EXPECT_EQ(set.dockState->bars.size(), 1u);
}

} // namespace
