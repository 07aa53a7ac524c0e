// The view settings that outlive an editor: the perspective display mode,
// Show Lines, the grid size and Grid On. An editor leaving writes them here
// and the next editor starts from them; the first editor starts from the
// preferences.
#pragma once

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
