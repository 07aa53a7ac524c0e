#include "editors/common/view_settings.h"

#include <cmath>

EditorViewSettings& handed_view_settings()
{
    static EditorViewSettings settings;
    return settings;
}

void seed_view_settings(int perspMode, int showLines, double gridSize, int gridOn)
{
    EditorViewSettings& s = handed_view_settings();
    s.perspMode = perspMode >= 0 && perspMode <= 4 ? perspMode : 0;
    s.showLines = showLines ? 1 : 0;
    s.gridSize = std::isfinite(gridSize) && gridSize > 0 ? gridSize : EditorViewSettings{}.gridSize;
    s.gridOn = gridOn ? 1 : 0;
}

EditorStartValues& editor_start_values()
{
    static EditorStartValues values;
    return values;
}
