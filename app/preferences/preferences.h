// The user's preferences, the editors' view settings, two window placements,
// the last project and the remembered file-dialog folders. The application
// holds one Preferences record: load_preferences fills it from the profile
// at start-up, everything in between reads and changes the record, and
// save_preferences writes it back at exit.
#pragma once

#include "display/editor_colors.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Profile;

// Kinds of file that each keep the folder of their last file dialog.
enum DirectoryKind {
    DIR_OBJECT,
    DIR_STAGING,
    DIR_SPLINE,
    DIR_FORMS,
    DIR_ATTRIBUTE,
    DIR_TEXTURE,
    DIR_FX,
    DIR_AVI,
    DIR_IMAGE,
    DIRECTORY_KINDS
};

// A window's remembered size and place; a width or height of -1 means none
// was remembered and the window takes the system's default.
struct WindowPlacement {
    int width = -1;
    int height = -1;
    int left = 0;
    int top = 0;
    int maximized = 0;

    bool operator==(const WindowPlacement&) const = default;
};

struct Preferences {
    Preferences() { edit_colors_init(&colors); }

    EditorColors colors;
    int sphere_points = 8;  // mesh resolution of perfect spheres
    int ground_points = 12; // and of ground objects
    float ground_size = 1000.0f;
    float scroll_fraction = 0.5f; // arrow-key scroll step, as a fraction of the pane
    WindowPlacement main_window;
    WindowPlacement action_dialog;
    bool show_maximized = false; // the main window starts maximised
    std::string last_project;
    int camera_view = 0;
    int persp_mode = 0; // 0 to 4
    int persp_lines = 1;
    double grid_size = 20.0;
    int grid_on = 1;
    double zoom = 1.0;
    double zoom_ratio = 1.0;
    double view_dist = 800.0;
    std::array<std::string, DIRECTORY_KINDS> directories;

    bool operator==(const Preferences&) const = default;
};

// Section names of the profile.
inline constexpr const char* kPreferencesSection = "Preferences";
inline constexpr const char* kColorsSection = "Colors";
inline constexpr const char* kEditorsSection = "Editors";
inline constexpr const char* kStageSection = "Stage";
inline constexpr const char* kMainWindowSection = "SolvaneScreen";
inline constexpr const char* kActionDialogSection = "ActionDialog";
inline constexpr const char* kDirectoriesSection = "Directories";

// Key of a directory kind in "Directories".
const char* directory_key(DirectoryKind kind);

// Reads every section into `prefs`. Missing or unreadable keys take their
// defaults; values out of range are corrected where a wrong value would
// break the views (perspective mode, zoom, zoom ratio, view distance).
// The toolbar layouts are loaded separately.
void load_preferences(Preferences& prefs, const Profile& profile);

// Writes every section, each first deleted whole so that keys no longer
// written vanish. The caller saves the profile afterwards. The toolbar
// layouts are saved separately.
void save_preferences(const Preferences& prefs, Profile& profile);

// Colours are kept in the profile as one integer: red in the low byte, then
// green, then blue. In memory every channel is rounded to the six levels
// (0, 51, ..., 255) that the program palette's colour cube holds.
uint8_t round_to_color_cube(int channel);
uint32_t colorref_from_quad(RgbQuad color);
RgbQuad quad_from_colorref(uint32_t colorref);

// Reads a colour key of "Colors", rounded to the colour cube.
RgbQuad profile_get_color(const Profile& profile, std::string_view key, uint32_t default_colorref);
void profile_write_color(Profile& profile, std::string_view key, RgbQuad color);
