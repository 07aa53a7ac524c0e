// What outlives an editor: the view settings it hands to the next editor
// (the perspective display mode, Show Lines, the grid size and Grid On) and
// the values every new editor starts from. The editor switch keeps both for
// its editors; the first editor starts from the preferences.
#pragma once

#include "display/display_layer.h"
#include "display/editor_colors.h"

struct EditorViewSettings {
    int perspMode = 0; // 0 Edit, 1 Wireframe, 2 Solid, 3 Shaded, 4 Color
    int showLines = 1;
    double gridSize = 20.0;
    int gridOn = 1;
};

// The hand-over seeded from the preferences. A grid size that is not above
// 0 (it divides the views' grid spacing) becomes the default 20; a display
// mode outside 0-4 becomes 0.
EditorViewSettings seeded_view_settings(int perspMode, int showLines, double gridSize, int gridOn);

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

// What the editor switch keeps for its editors: the values every new editor
// starts from (the application sets them from the preferences) and the view
// settings the last editor left.
struct EditorSettings {
    EditorStartValues start;
    EditorViewSettings handed;
};
