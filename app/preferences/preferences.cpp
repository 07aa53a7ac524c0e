/*
 * Moves the Preferences record to and from the profile, section by section. Colours go through the
 * kColorKeys table, where each key is tied to one entry of the EditorColors record. Loading copies
 * the picked base colour and the grid's normal colour into the entries that no key fills, and
 * saving writes only the keyed entries. Every colour read is rounded to the six-level colour cube.
 * Saving deletes each section before writing it, so a key that is no longer written, such as
 * Maximized or an empty directory, reads back as its default.
 */
#include "app/preferences/preferences.h"

#include "platform/base/profile.h"

#include <limits>

namespace {

// Red goes in the low byte: colorref(0, 0, 153) is 153 << 16.
constexpr uint32_t colorref(int red, int green, int blue)
{
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue) << 16;
}

// A colour key fills colour `use` of set `set` (or of the base colours when
// `set` is -1); the keys that fill a whole group are copied afterwards.
struct ColorKey {
    const char* key;
    int set;
    int use;
    uint32_t default_colorref;
};

constexpr int kBase = -1;

// Base colours other than normal and picked, and grid colours other than normal, have no key of
// their own; loading rebuilds them from "Active" and "Grid", and saving never writes them.
constexpr ColorKey kColorKeys[] = {
    {"Edges0", 0, COLOR_NORMAL, colorref(0, 0, 153)},
    {"Edges1", 0, COLOR_PICKED, colorref(0, 0, 255)},
    {"Edges2", 0, COLOR_HIGHLIGHTED, colorref(102, 102, 204)},
    {"Edges3", 0, COLOR_PICKED_HIGHLIGHTED, colorref(153, 153, 255)},
    {"Axes0", 1, COLOR_NORMAL, colorref(0, 153, 0)},
    {"Axes1", 1, COLOR_PICKED, colorref(0, 255, 0)},
    {"Axes2", 1, COLOR_HIGHLIGHTED, colorref(102, 204, 102)},
    {"Axes3", 1, COLOR_PICKED_HIGHLIGHTED, colorref(153, 255, 153)},
    {"Group0", 2, COLOR_NORMAL, colorref(153, 0, 0)},
    {"Group1", 2, COLOR_PICKED, colorref(255, 0, 0)},
    {"Group2", 2, COLOR_HIGHLIGHTED, colorref(204, 102, 102)},
    {"Group3", 2, COLOR_PICKED_HIGHLIGHTED, colorref(255, 153, 153)},
    {"Point0", 3, COLOR_NORMAL, colorref(153, 153, 0)},
    {"Point1", 3, COLOR_PICKED, colorref(255, 255, 0)},
    {"Point2", 3, COLOR_HIGHLIGHTED, colorref(204, 102, 102)},
    {"Point3", 3, COLOR_PICKED_HIGHLIGHTED, colorref(255, 153, 153)},
    {"PAxes0", 4, COLOR_NORMAL, colorref(153, 0, 153)},
    {"PAxes1", 4, COLOR_PICKED, colorref(255, 0, 255)},
    {"PAxes2", 4, COLOR_HIGHLIGHTED, colorref(204, 102, 204)},
    {"PAxes3", 4, COLOR_PICKED_HIGHLIGHTED, colorref(255, 153, 255)},
    {"Active", kBase, COLOR_PICKED, colorref(255, 255, 255)},
    {"Grid", GRID_COLOR_SET, COLOR_NORMAL, colorref(153, 153, 153)},
    {"Background", kBase, COLOR_NORMAL, colorref(102, 102, 102)},
};

// Indexed by DirectoryKind, so the order must follow the enum.
constexpr const char* kDirectoryKeys[DIRECTORY_KINDS] = {
    "Object", "Staging", "Spline", "Forms", "Attribute", "Texture", "FX", "AVI", "Image",
};

RgbQuad& color_entry(EditorColors& colors, const ColorKey& key)
{
    return key.set == kBase ? colors.base[key.use] : colors.sets[key.set].colors[key.use];
}

const RgbQuad& color_entry(const EditorColors& colors, const ColorKey& key)
{
    // The const_cast only shares the lookup; the reference returned is const.
    return color_entry(const_cast<EditorColors&>(colors), key);
}

void load_colors(EditorColors& colors, const Profile& profile)
{
    // The copies below must follow this loop, since they read the entries it fills.
    for (const ColorKey& key : kColorKeys)
        color_entry(colors, key) = profile_get_color(profile, key.key, key.default_colorref);
    // "Active" stands for the picked, highlighted and both base colours,
    // "Grid" for all four colours of the grid's set.
    colors.base[COLOR_HIGHLIGHTED] = colors.base[COLOR_PICKED];
    colors.base[COLOR_PICKED_HIGHLIGHTED] = colors.base[COLOR_PICKED];
    for (int use = COLOR_PICKED; use <= COLOR_PICKED_HIGHLIGHTED; ++use)
        colors.sets[GRID_COLOR_SET].colors[use] = colors.sets[GRID_COLOR_SET].colors[COLOR_NORMAL];
}

// Only a placement with a real size keeps its place; anything else is no
// placement at all.
void load_placement(WindowPlacement& placement, const Profile& profile, const char* section)
{
    placement.width = profile.get_int(section, "Width", -1);
    placement.height = profile.get_int(section, "Height", -1);
    // Left, Top and Maximized are read only for a placement with a real size; a width of 0 or a
    // missing Height resets all five fields.
    if (placement.width > 0 && placement.height > 0) {
        placement.left = profile.get_int(section, "Left", 0);
        placement.top = profile.get_int(section, "Top", 0);
        placement.maximized = profile.get_int(section, "Maximized", 0);
    } else {
        placement = WindowPlacement{};
    }
}

void save_placement(const WindowPlacement& placement, Profile& profile, const char* section)
{
    // Deleting first drops a stale Maximized key, which then reads back as 0.
    profile.delete_section(section);
    profile.write_int(section, "Width", placement.width);
    profile.write_int(section, "Height", placement.height);
    profile.write_int(section, "Left", placement.left);
    profile.write_int(section, "Top", placement.top);
    if (placement.maximized)
        profile.write_int(section, "Maximized", 1);
}

// Truncates toward zero like a C cast, but keeps values beyond the integer
// range (which no valid setting has) from being undefined.
int truncate_to_int(double value)
{
    // The negated tests also catch NaN, which returns the minimum; in range, 50.5 truncates to 50
    // and -0.7 to 0.
    if (!(value > static_cast<double>(std::numeric_limits<int>::min()) - 1.0))
        return std::numeric_limits<int>::min();
    if (!(value < static_cast<double>(std::numeric_limits<int>::max()) + 1.0))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace

const char* directory_key(DirectoryKind kind)
{
    // An out-of-range kind gets an empty key.
    return (kind >= 0 && kind < DIRECTORY_KINDS) ? kDirectoryKeys[kind] : "";
}

uint8_t round_to_color_cube(int channel)
{
    if (channel < 0)
        channel = 0;
    if (channel > 255)
        channel = 255;
    // Clamps to 0..255, then rounds to the nearest multiple of 51: 100 gives 125 / 51 = 2, so 102;
    // 25 gives 0 and 26 gives 51.
    return static_cast<uint8_t>((channel + 25) / 51 * 51);
}

uint32_t colorref_from_quad(RgbQuad color)
{
    return colorref(color.red, color.green, color.blue);
}

RgbQuad quad_from_colorref(uint32_t value)
{
    // Bits above the blue byte are ignored.
    return rgb_quad(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

RgbQuad profile_get_color(const Profile& profile, std::string_view key, uint32_t default_colorref)
{
    // The default goes through the same rounding, so a default that is off the cube comes back
    // rounded too.
    const uint32_t value = static_cast<uint32_t>(
        profile.get_int(kColorsSection, key, static_cast<int>(default_colorref)));
    const RgbQuad read = quad_from_colorref(value);
    return rgb_quad(round_to_color_cube(read.red), round_to_color_cube(read.green),
                    round_to_color_cube(read.blue));
}

void profile_write_color(Profile& profile, std::string_view key, RgbQuad color)
{
    profile.write_int(kColorsSection, key, static_cast<int>(colorref_from_quad(color)));
}

void load_preferences(Preferences& prefs, const Profile& profile)
{
    // These keys fall back to fixed numbers, while the Editors and Stage keys below fall back to
    // whatever the record already holds.
    prefs.sphere_points = profile.get_int(kPreferencesSection, "SpherePoints", 8);
    prefs.ground_points = profile.get_int(kPreferencesSection, "GroundPoints", 12);
    // Written with its fraction; a whole number from older profiles reads the same.
    prefs.ground_size =
        static_cast<float>(profile_get_double(profile, kPreferencesSection, "GroundSize", 1000.0));
    prefs.scroll_fraction =
        static_cast<float>(profile.get_int(kPreferencesSection, "ScrollPercent", 50) * 0.01);

    load_colors(prefs.colors, profile);

    prefs.persp_mode = profile.get_int(kEditorsSection, "PerspMode", prefs.persp_mode);
    prefs.persp_lines = profile.get_int(kEditorsSection, "PerspLines", prefs.persp_lines);
    prefs.zoom = profile_get_double(profile, kEditorsSection, "Zoom", prefs.zoom);
    prefs.zoom_ratio = profile_get_double(profile, kEditorsSection, "ZoomRatio", prefs.zoom_ratio);
    prefs.view_dist = profile_get_double(profile, kEditorsSection, "ViewDist", prefs.view_dist);
    prefs.grid_size = profile_get_double(profile, kEditorsSection, "GridSize", prefs.grid_size);
    prefs.grid_on = profile.get_int(kEditorsSection, "GridOn", prefs.grid_on);
    // persp_lines, grid_size and grid_on are kept as read.
    if (prefs.persp_mode < 0 || prefs.persp_mode > 4)
        prefs.persp_mode = 0;
    if (prefs.zoom <= 0.0)
        prefs.zoom = 1.0;
    if (prefs.zoom_ratio <= 0.0)
        prefs.zoom_ratio = 1.0;
    if (prefs.view_dist <= 0.0)
        prefs.view_dist = 800.0;

    prefs.last_project = profile.get_string(kStageSection, "LastProject", "");
    prefs.camera_view = profile.get_int(kStageSection, "CameraView", prefs.camera_view);

    load_placement(prefs.main_window, profile, kMainWindowSection);
    // A maximized main window sets show_maximized, but a window that is not maximized leaves it as
    // it was.
    if (prefs.main_window.maximized)
        prefs.show_maximized = true;
    load_placement(prefs.action_dialog, profile, kActionDialogSection);

    for (int kind = 0; kind < DIRECTORY_KINDS; ++kind)
        prefs.directories[kind] = profile.get_string(kDirectoriesSection, kDirectoryKeys[kind], "");
}

void save_preferences(const Preferences& prefs, Profile& profile)
{
    profile.delete_section(kPreferencesSection);
    profile.write_int(kPreferencesSection, "SpherePoints", prefs.sphere_points);
    profile.write_int(kPreferencesSection, "GroundPoints", prefs.ground_points);
    profile_write_double(profile, kPreferencesSection, "GroundSize", prefs.ground_size);
    profile.write_int(kPreferencesSection, "ScrollPercent",
                      truncate_to_int(static_cast<double>(prefs.scroll_fraction) * 100.0 + 0.5));

    profile.delete_section(kColorsSection);
    for (const ColorKey& key : kColorKeys)
        profile_write_color(profile, key.key, color_entry(prefs.colors, key));

    profile.delete_section(kEditorsSection);
    profile.write_int(kEditorsSection, "PerspMode", prefs.persp_mode);
    profile.write_int(kEditorsSection, "PerspLines", prefs.persp_lines);
    profile_write_double(profile, kEditorsSection, "Zoom", prefs.zoom);
    profile_write_double(profile, kEditorsSection, "ZoomRatio", prefs.zoom_ratio);
    profile_write_double(profile, kEditorsSection, "ViewDist", prefs.view_dist);
    profile_write_double(profile, kEditorsSection, "GridSize", prefs.grid_size);
    profile.write_int(kEditorsSection, "GridOn", prefs.grid_on);

    profile.delete_section(kStageSection);
    profile.write_string(kStageSection, "LastProject", prefs.last_project);
    profile.write_int(kStageSection, "CameraView", prefs.camera_view);

    save_placement(prefs.main_window, profile, kMainWindowSection);
    save_placement(prefs.action_dialog, profile, kActionDialogSection);

    profile.delete_section(kDirectoriesSection);
    for (int kind = 0; kind < DIRECTORY_KINDS; ++kind)
        if (!prefs.directories[kind].empty())
            profile.write_string(kDirectoriesSection, kDirectoryKeys[kind],
                                 prefs.directories[kind]);
}
