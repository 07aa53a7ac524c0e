// The view settings that outlive an editor: the perspective display mode,
// Show Lines, the grid size and Grid On. An editor leaving writes them here
// and the next editor starts from them; the first editor starts from the
// preferences.
#pragma once

#include "display/display_layer.h"
#include "display/editor_colors.h"

struct EditorViewSettings {
    int perspMode = 0; // 0 Edit, 1 Wireframe, 2 Solid, 3 Shaded, 4 Color
    int showLines = 1;
    double gridSize = 20.0;
    int gridOn = 1;
};

// The settings handed from one editor to the next.
EditorViewSettings& handed_view_settings();

// Seeds the hand-over from the preferences. A grid size that is not above 0
// (it divides the views' grid spacing) becomes the default 20; a display
// mode outside 0-4 becomes 0.
void seed_view_settings(int perspMode, int showLines, double gridSize, int gridOn);

// What a new editor copies from the application's preferences: the editor
// colours, the mesh resolutions of perfect spheres and grounds, the ground
// size, the arrow-key scroll step as a fraction of the pane, and the
// program palette (not owned; null while there is none).
struct EditorStartValues {
    EditorColors colors;
    int spherePoints = 8;
    int groundPoints = 12;
    float groundSize = 1000.0f;
    float scrollFraction = 0.5f;
    const LogPalette* palette = nullptr;

    EditorStartValues() { edit_colors_init(&colors); }
};

// The values every new editor starts from; the application sets them when it
// has read the preferences.
EditorStartValues& editor_start_values();
