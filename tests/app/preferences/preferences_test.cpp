/*
 * Checks that load_preferences reads each profile section into Preferences and corrects bad
 * values, and that save_preferences writes the sections in a fixed order and removes stale keys. A
 * field survives a save and a load unchanged. Some absent keys keep the value already in the
 * struct, while others are reset. Colour channels are rounded onto the 51-step cube. Window
 * placements are kept only when both width and height are positive. Saving rewrites the sections
 * it owns but leaves sections it does not own untouched.
 */
#include "app/preferences/preferences.h"

#include "platform/base/profile.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// The loader writes onto a copy of start, so any field its text never sets shows either start's
// value or a reset done by the loader.
Preferences loaded_from(const std::string& text, const Preferences& start = Preferences())
{
    Profile profile;
    profile.parse(text);
    Preferences prefs = start;
    load_preferences(prefs, profile);
    return prefs;
}

TEST(LoadPreferences, AnEmptyProfileGivesTheDefaults)
{
    Preferences prefs;
    prefs.directories[DIR_AVI] = "/left/over";
    prefs.last_project = "/old.qst";
    Profile empty;
    load_preferences(prefs, empty);
    // An empty profile clears even the directory and the last project set beforehand, so these
    // fields are reset rather than kept.
    EXPECT_EQ(prefs, Preferences());

    const Preferences d;
    EXPECT_EQ(d.sphere_points, 8);
    EXPECT_EQ(d.ground_points, 12);
    EXPECT_EQ(d.ground_size, 1000.0f);
    EXPECT_EQ(d.scroll_fraction, 0.5f);
    EXPECT_EQ(d.persp_mode, 0);
    EXPECT_EQ(d.persp_lines, 1);
    EXPECT_EQ(d.zoom, 1.0);
    EXPECT_EQ(d.zoom_ratio, 1.0);
    EXPECT_EQ(d.view_dist, 800.0);
    EXPECT_EQ(d.grid_size, 20.0);
    EXPECT_EQ(d.grid_on, 1);
    EXPECT_EQ(d.camera_view, 0);
    // Width and height -1 with a zero position stand for "no saved placement".
    EXPECT_EQ(d.main_window, (WindowPlacement{-1, -1, 0, 0, 0}));
    EXPECT_EQ(d.action_dialog, (WindowPlacement{-1, -1, 0, 0, 0}));
    EditorColors colors;
    edit_colors_init(&colors);
    EXPECT_EQ(d.colors, colors);
}

// Each stored value with what it loads as.
TEST(LoadPreferences, EveryKeyWithItsCorrections)
{
    using Check = std::function<void(const Preferences&)>;
    struct Case {
        std::string text;
        Check check;
    };
    // Every field set here differs from its default, which lets each case tell a kept value from a
    // reset.
    Preferences custom;
    custom.persp_mode = 2;
    custom.persp_lines = 0;
    custom.zoom = 3.0;
    custom.zoom_ratio = 2.0;
    custom.view_dist = 650.0;
    custom.grid_size = 5.0;
    custom.grid_on = 0;
    custom.camera_view = 3;

    const Case cases[] = {
        {"[Preferences]\nSpherePoints=16\nGroundPoints=24\n",
         [](auto& p) {
             EXPECT_EQ(p.sphere_points, 16);
             EXPECT_EQ(p.ground_points, 24);
         }},
        {"[Preferences]\nSpherePoints=many\n", [](auto& p) { EXPECT_EQ(p.sphere_points, 8); }},
        {"[Preferences]\nGroundSize=1500\n", [](auto& p) { EXPECT_EQ(p.ground_size, 1500.0f); }},
        {"[Preferences]\nGroundSize=250.500000\n",
         [](auto& p) { EXPECT_EQ(p.ground_size, 250.5f); }},
        {"[Preferences]\nGroundSize=wide\n", [](auto& p) { EXPECT_EQ(p.ground_size, 1000.0f); }},
        {"[Preferences]\nScrollPercent=33\n",
         [](auto& p) { EXPECT_EQ(p.scroll_fraction, static_cast<float>(33 * 0.01)); }},
        // Colours: channels round to the colour cube.
        {"[Colors]\nEdges0=" + std::to_string(26 | 26 << 8 | 26 << 16) + "\n",
         [](auto& p) { EXPECT_EQ(p.colors.sets[0].colors[COLOR_NORMAL], rgb_quad(51, 51, 51)); }},
        {"[Colors]\nEdges0=" + std::to_string(25 | 25 << 8 | 25 << 16) + "\n",
         [](auto& p) { EXPECT_EQ(p.colors.sets[0].colors[COLOR_NORMAL], rgb_quad(0, 0, 0)); }},
        {"[Colors]\nPAxes2=" + std::to_string(250 | 128 << 8 | 77 << 16) + "\n",
         [](auto& p) {
             EXPECT_EQ(p.colors.sets[4].colors[COLOR_HIGHLIGHTED], rgb_quad(255, 153, 102));
         }},
        {"[Colors]\nAxes3=pink\n",
         [](auto& p) {
             EXPECT_EQ(p.colors.sets[1].colors[COLOR_PICKED_HIGHLIGHTED], rgb_quad(153, 255, 153));
         }},
        {"[Colors]\nGrid=" + std::to_string(204 | 204 << 8 | 204 << 16) + "\n",
         [](auto& p) {
             for (const RgbQuad& c : p.colors.sets[GRID_COLOR_SET].colors)
                 EXPECT_EQ(c, rgb_quad(204, 204, 204));
         }},
        {"[Colors]\nActive=" + std::to_string(255) + "\nBackground=" + std::to_string(51 << 16) +
             "\n",
         [](auto& p) {
             EXPECT_EQ(p.colors.base[COLOR_NORMAL], rgb_quad(0, 0, 51));
             for (int use = COLOR_PICKED; use <= COLOR_PICKED_HIGHLIGHTED; ++use)
                 EXPECT_EQ(p.colors.base[use], rgb_quad(255, 0, 0));
         }},
        // Editors: missing keys keep the field's value; corrections.
        {"",
         [](auto& p) {
             EXPECT_EQ(p.persp_mode, 2);
             EXPECT_EQ(p.persp_lines, 0);
             EXPECT_EQ(p.zoom, 3.0);
             EXPECT_EQ(p.zoom_ratio, 2.0);
             EXPECT_EQ(p.view_dist, 650.0);
             EXPECT_EQ(p.grid_size, 5.0);
             EXPECT_EQ(p.grid_on, 0);
             EXPECT_EQ(p.camera_view, 3);
         }},
        {"[Editors]\nPerspMode=7\n", [](auto& p) { EXPECT_EQ(p.persp_mode, 0); }},
        {"[Editors]\nPerspMode=-1\n", [](auto& p) { EXPECT_EQ(p.persp_mode, 0); }},
        {"[Editors]\nPerspMode=4\nPerspLines=1\n",
         [](auto& p) {
             EXPECT_EQ(p.persp_mode, 4);
             EXPECT_EQ(p.persp_lines, 1);
         }},
        {"[Editors]\nZoom=0\n", [](auto& p) { EXPECT_EQ(p.zoom, 1.0); }},
        {"[Editors]\nZoom=-2.5\n", [](auto& p) { EXPECT_EQ(p.zoom, 1.0); }},
        {"[Editors]\nZoom=2.500000\n", [](auto& p) { EXPECT_EQ(p.zoom, 2.5); }},
        {"[Editors]\nZoom=0.1\n", [](auto& p) { EXPECT_EQ(p.zoom, static_cast<double>(0.1f)); }},
        {"[Editors]\nZoomRatio=0\n", [](auto& p) { EXPECT_EQ(p.zoom_ratio, 1.0); }},
        {"[Editors]\nViewDist=far\n", [](auto& p) { EXPECT_EQ(p.view_dist, 650.0); }},
        {"[Editors]\nViewDist=-1\n", [](auto& p) { EXPECT_EQ(p.view_dist, 800.0); }},
        {"[Editors]\nViewDist=nan\n", [](auto& p) { EXPECT_EQ(p.view_dist, 650.0); }},
        {"[Editors]\nGridSize=-3\nGridOn=1\n",
         [](auto& p) {
             EXPECT_EQ(p.grid_size, -3.0);
             EXPECT_EQ(p.grid_on, 1);
         }},
        {"[Stage]\nLastProject=/projects/walk.qst\nCameraView=1\n",
         [](auto& p) {
             EXPECT_EQ(p.last_project, "/projects/walk.qst");
             EXPECT_EQ(p.camera_view, 1);
         }},
        // Placements: only a real size keeps the place.
        {"[SolvaneScreen]\nWidth=0\nHeight=600\nLeft=10\nTop=20\nMaximized=1\n",
         [](auto& p) {
             EXPECT_EQ(p.main_window, (WindowPlacement{-1, -1, 0, 0, 0}));
             EXPECT_FALSE(p.show_maximized);
         }},
        {"[SolvaneScreen]\nWidth=800\nHeight=600\nLeft=10\nTop=20\nMaximized=1\n",
         [](auto& p) {
             EXPECT_EQ(p.main_window, (WindowPlacement{800, 600, 10, 20, 1}));
             EXPECT_TRUE(p.show_maximized);
         }},
        {"[SolvaneScreen]\nWidth=800\nHeight=600\n",
         [](auto& p) {
             EXPECT_EQ(p.main_window, (WindowPlacement{800, 600, 0, 0, 0}));
             EXPECT_FALSE(p.show_maximized);
         }},
        {"[ActionDialog]\nWidth=300\nHeight=-5\nLeft=7\n",
         [](auto& p) {
             EXPECT_EQ(p.action_dialog, (WindowPlacement{-1, -1, 0, 0, 0}));
         }},
        {"[ActionDialog]\nWidth=300\nHeight=200\nLeft=-7\nTop=9\nMaximized=2\n",
         [](auto& p) {
             EXPECT_EQ(p.action_dialog, (WindowPlacement{300, 200, -7, 9, 2}));
             EXPECT_FALSE(p.show_maximized);
         }},
        {"[Directories]\nObject=/o\nStaging=/s\nSpline=/sp\nForms=/f\nAttribute=/a\n"
         "Texture=/t\nFX=/fx\nAVI=/avi\nImage=/i\n",
         [](auto& p) {
             const std::array<std::string, DIRECTORY_KINDS> expected = {
                 "/o", "/s", "/sp", "/f", "/a", "/t", "/fx", "/avi", "/i"};
             EXPECT_EQ(p.directories, expected);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.check(loaded_from(c.text, custom));
    }
}

// Saving defaults writes the sections in a fixed order, each with its keys in a fixed order.
// Colour keys run through sets 0 to 4 with four uses each, then Active, Grid and Background.
TEST(SavePreferences, WritesEverySectionInOrder)
{
    Preferences prefs;
    Profile profile;
    save_preferences(prefs, profile);
    EXPECT_EQ(profile.sections(),
              (std::vector<std::string>{"Preferences", "Colors", "Editors", "Stage",
                                        "SolvaneScreen", "ActionDialog"}));
    EXPECT_EQ(
        profile.keys("Preferences"),
        (std::vector<std::string>{"SpherePoints", "GroundPoints", "GroundSize", "ScrollPercent"}));
    EXPECT_EQ(profile.keys("Colors"),
              (std::vector<std::string>{
                  "Edges0", "Edges1", "Edges2", "Edges3", "Axes0",  "Axes1",  "Axes2",     "Axes3",
                  "Group0", "Group1", "Group2", "Group3", "Point0", "Point1", "Point2",    "Point3",
                  "PAxes0", "PAxes1", "PAxes2", "PAxes3", "Active", "Grid",   "Background"}));
    EXPECT_EQ(profile.keys("Editors"),
              (std::vector<std::string>{"PerspMode", "PerspLines", "Zoom", "ZoomRatio", "ViewDist",
                                        "GridSize", "GridOn"}));
    EXPECT_EQ(profile.keys("Stage"), (std::vector<std::string>{"LastProject", "CameraView"}));
    // Not maximised: no Maximized key; no directory used: no Directories.
    const std::vector<std::string> placement = {"Width", "Height", "Left", "Top"};
    EXPECT_EQ(profile.keys("SolvaneScreen"), placement);
    EXPECT_EQ(profile.keys("ActionDialog"), placement);
    EXPECT_TRUE(profile.keys("Directories").empty());

    struct Value {
        const char* section;
        const char* key;
        const char* text;
    };
    // Colours are written as integers with red in the low byte: the default (0, 0, 153) is 153 ×
    // 65536 = 10027008. Floats are written with six decimals.
    const Value values[] = {
        {"Preferences", "SpherePoints", "8"},   {"Preferences", "GroundSize", "1000.000000"},
        {"Preferences", "ScrollPercent", "50"}, {"Colors", "Edges0", "10027008"},
        {"Colors", "Active", "16777215"},       {"Colors", "Grid", "10066329"},
        {"Colors", "Background", "6710886"},    {"Editors", "Zoom", "1.000000"},
        {"Editors", "ViewDist", "800.000000"},  {"Editors", "GridSize", "20.000000"},
        {"Stage", "LastProject", ""},           {"SolvaneScreen", "Width", "-1"},
    };
    for (const Value& v : values)
        EXPECT_EQ(profile.get_string(v.section, v.key, "(missing)"), v.text) << v.key;
}

TEST(SavePreferences, StaleKeysVanishAndOtherSectionsStay)
{
    Profile profile;
    // Obsolete is a key the loader does not know, and the toolbar section is one save does not
    // own.
    profile.parse("[Editors]\nObsolete=1\nZoom=9\n[Directories]\nObject=/old\nImage=/pics\n"
                  "[SolvaneScreen]\nMaximized=1\n[Detail_ToolBar0]\nBarID=59392\n");
    Preferences prefs;
    load_preferences(prefs, profile);
    prefs.directories[DIR_OBJECT].clear();
    prefs.main_window = WindowPlacement{640, 480, 5, 6, 0};
    save_preferences(prefs, profile);
    // Saving rewrites each section it owns, so unknown keys and the cleared Object directory are
    // gone, while the toolbar section is left as it was.
    EXPECT_FALSE(profile.key_exists("Editors", "Obsolete"));
    EXPECT_EQ(profile.get_string("Editors", "Zoom"), "9.000000");
    EXPECT_EQ(profile.keys("Directories"), std::vector<std::string>{"Image"});
    EXPECT_FALSE(profile.key_exists("SolvaneScreen", "Maximized"));
    EXPECT_EQ(profile.get_int("Detail_ToolBar0", "BarID", 0), 59392);

    prefs.action_dialog = WindowPlacement{300, 200, 1, 2, 5};
    save_preferences(prefs, profile);
    // The action dialog's Maximized value of 5 is written back as 1.
    EXPECT_EQ(profile.get_int("ActionDialog", "Maximized", 0), 1);
}

TEST(SavePreferences, EveryFieldSurvivesASaveAndALoad)
{
    Preferences prefs;
    prefs.sphere_points = 20;
    prefs.ground_points = 30;
    // A fractional ground size is written with six decimals.
    prefs.ground_size = 1234.5f; // its fraction is kept
    prefs.scroll_fraction = 0.33f;
    for (int set = 0; set < EDITOR_COLOR_SETS; ++set)
        for (int use = 0; use < 4; ++use)
            prefs.colors.sets[set].colors[use] =
                set == GRID_COLOR_SET ? rgb_quad(51, 102, 153) : rgb_quad(set * 51, use * 51, 255);
    prefs.colors.base[COLOR_NORMAL] = rgb_quad(0, 51, 0);
    for (int use = COLOR_PICKED; use <= COLOR_PICKED_HIGHLIGHTED; ++use)
        prefs.colors.base[use] = rgb_quad(204, 0, 0);
    prefs.main_window = WindowPlacement{1024, 768, -4, 12, 1};
    prefs.show_maximized = true;
    prefs.action_dialog = WindowPlacement{320, 240, 50, 60, 0};
    prefs.last_project = "/home/user/Projects/Walk Cycle.qst";
    prefs.camera_view = 1;
    prefs.persp_mode = 3;
    prefs.persp_lines = 0;
    prefs.grid_size = 12.5;
    prefs.grid_on = 0;
    prefs.zoom = 2.25;
    prefs.zoom_ratio = 0.5;
    prefs.view_dist = 1600.0;
    for (int kind = 0; kind < DIRECTORY_KINDS; ++kind)
        prefs.directories[kind] = "/data/" + std::to_string(kind);
    // An empty directory is not written, and it reads back empty.
    prefs.directories[DIR_SPLINE].clear();

    Profile profile;
    save_preferences(prefs, profile);
    EXPECT_EQ(profile.get_string("Preferences", "GroundSize"), "1234.500000");
    // 0.33 is written as the whole percentage 33, which reloads to the same fraction.
    EXPECT_EQ(profile.get_int("Preferences", "ScrollPercent", 0), 33);
    EXPECT_FALSE(profile.key_exists("Directories", "Spline"));
    Profile reread;
    reread.parse(profile.to_text());
    Preferences loaded;
    load_preferences(loaded, reread);
    // Loading the text written by the save gives back an equal struct.
    EXPECT_EQ(loaded, prefs);
}

} // namespace
