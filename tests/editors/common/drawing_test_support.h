// Four panes without windows for drawing tests: canvases of the four kinds
// sharing the first one's drawing state, a view setup with a camera, and a
// comparison of what they show with a golden picture in tests/data/editors.
#pragma once

#include "core/model/object_cache.h"
#include "editors/common/drawing.h"
#include "editors/common/drawing_colors.h"

#include <array>
#include <memory>
#include <string>

class TestPanes : public WirePanes {
public:
    // Four panes of w x h, one world unit per pixel across, the camera
    // looking from the front, a little from the right and above.
    TestPanes(int w, int h);
    CPaneCanvas* Pane(int index) override;
    void InvalidatePane(int index) override { ++invalidated[index]; }

    // The drawing wired to these panes, with default editor colours.
    void Attach(CWireDrawing& drawing);

    std::array<std::unique_ptr<CPaneCanvas>, 4> panes;
    std::unique_ptr<CPaneCanvas> single;
    PaneViewSetup view;
    EditorColors colors;
    int invalidated[5] = {};
    int width;
    int height;
};

// A cube of side 2 x half around the origin, turned so that the flat panes
// see more than a square: 8 points, 12 edges, 12 faces of two triangles (18
// edges with the diagonals). Caller frees it.
Object* make_test_cube(float half);

// An object of the type (a light or camera glyph type, or a plain axis) at
// the point, unturned, of the size on each axis, shown in every pane, with
// its display cache. Caller frees it.
Object* glyph_object(uint16_t type, Vector at, float size);

// The four panes side by side (perspective, front, right, top) in the
// colours of the editor colours, compared with tests/data/editors/<name>.
// On a mismatch the picture is written to the working directory (the build
// folder) as <name>; SOLVANE_UPDATE_GOLDEN=1 writes the golden picture.
// Empty when they match, else the reason.
std::string compare_with_golden(const std::vector<const TestPanes*>& rows,
                                const std::vector<const EditorColors*>& colors,
                                const std::string& name);

// Number of pixels of a pane that carry any of these bits.
int count_pixels(const CPaneCanvas& pane, uint8_t bits);
