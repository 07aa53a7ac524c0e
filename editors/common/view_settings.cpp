/*
 * Builds the view hand-over from preference values, turning flags into 0 or 1 and replacing
 * out-of-range mode or grid size.
 */
#include "editors/common/view_settings.h"

#include <cmath>

EditorViewSettings seeded_view_settings(int perspMode, int showLines, double gridSize, int gridOn)
{
    EditorViewSettings s;
    s.perspMode = perspMode >= 0 && perspMode <= 4 ? perspMode : 0;
    s.showLines = showLines ? 1 : 0;
    s.gridSize = std::isfinite(gridSize) && gridSize > 0 ? gridSize : EditorViewSettings{}.gridSize;
    s.gridOn = gridOn ? 1 : 0;
    return s;
}
