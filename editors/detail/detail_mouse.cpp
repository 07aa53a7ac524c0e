// The Detail editor's mouse input: double clicks, the coordinates under the
// cursor.
#include "editors/common/editor_host.h"
#include "editors/detail/detail_editor.h"
#include "platform/ui/command_ids.h"

#include <cstdio>

int CDetailEditor::OnLButtonDblClk(QWidget* window, int fromPane, int flags, int x, int y)
{
    // A double click is two single clicks.
    return OnLButtonDown(window, fromPane, flags, x, y);
}

int CDetailEditor::OnMouseMove(QWidget* window, int fromPane, int flags, int x, int y)
{
    // When the base editor handles the move itself, no coordinates are shown.
    if (C3DEditor::OnMouseMove(window, fromPane, flags, x, y))
        return 1;
    // A move outside a pane is reported as not handled.
    if (!fromPane)
        return 0;
    if (coordinatesOn) {
        Vector world;
        // A negative result means the point has no world position in that pane, and the status bar
        // keeps its old text.
        if (PaneWorldPoint(window, x, y, &world) >= 0)
            ShowWorldCoordinates(world);
    }
    return 1;
}

void CDetailEditor::ShowWorldCoordinates(const Vector& world)
{
    EditorHost* host = Host();
    if (!host)
        return;
    const float values[3] = {world.x, world.y, world.z};
    const unsigned panes[3] = {ID_INDICATOR_TEXT_2, ID_INDICATOR_TEXT_3, ID_INDICATOR_TEXT_4};
    const char* names[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        char text[48];
        // Each axis goes to its own status pane with two decimals, for example "X: 12.50".
        std::snprintf(text, sizeof text, "%s: %.2f", names[i], static_cast<double>(values[i]));
        host->SetStatusText(panes[i], text);
    }
}
