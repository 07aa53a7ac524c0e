// Object files of any content, read and drawn into four small panes as the
// editors draw them: in the object and element pick modes, with points
// shown, paths, glyphs and the bounding box. Drawing must neither crash nor
// read outside the arrays.
#include "core/files/object_file.h"
#include "core/model/object_cache.h"
#include "editors/common/drawing.h"
#include "fuzz/files/fuzz_file.h"

#include <array>
#include <memory>

namespace {

// Four 64 by 48 canvases, one per projection kind 0 to 3, all pointing at the one view setup held
// in view; the drawing reaches them only through Pane.
class FuzzPanes : public WirePanes {
public:
    FuzzPanes()
    {
        view.viewScale = view.verticalViewScale = 0.5;
        view.viewDistance = 64;
        view.camera.origin = Vector{0, -300, 0};
        view.camera.axes = Axes{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int kind = 0; kind < 4; ++kind) {
            panes[kind] = std::make_unique<CPaneCanvas>();
            CPaneCanvas& p = *panes[kind];
            p.proj.kind = kind;
            p.proj.view = &view;
            // The buffers are rebuilt at the client rect's size, 64 by 48, before each pane's
            // projection is set up.
            p.SetClientRect(Rect{0, 0, 64, 48});
            p.RebuildBuffers(64, 48, nullptr, nullptr);
            p.SetupProjection();
        }
    }
    CPaneCanvas* Pane(int index) override { return index < 4 ? panes[index].get() : nullptr; }
    void InvalidatePane(int) override {}

    std::array<std::unique_ptr<CPaneCanvas>, 4> panes;
    PaneViewSetup view;
};

// Clears the low four bits of each mark and ORs in MARK_ALL_VIEWS, keeping the high four bits; a
// null array or a count of 0 changes nothing.
void show_all(uint8_t* marks, int count)
{
    for (int i = 0; marks && i < count; ++i)
        marks[i] = uint8_t((marks[i] & 0xf0) | MARK_ALL_VIEWS);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The sink is installed once per process, on the first input.
    static const bool silenced = (silence_messages(), true);
    (void)silenced;
    FuzzFile file(data, size);
    List objects;
    list_new(&objects);
    if (!load_object_file(file.name(), &objects, nullptr, 0))
        return 0;
    // Drawing runs only when the caches build; the list is freed either way.
    if (ensure_list_caches(&objects, nullptr)) {
        for (Object* o = first_object(&objects); o; o = next_object(o, &objects)) {
            show_all(o->point_marks, o->point_count);
            show_all(o->edge_marks, o->edge_count);
            // Each object also gets MARK_ALL_VIEWS and the 0x0100 bit in its flags.
            o->flags = uint16_t(o->flags | MARK_ALL_VIEWS | 0x0100);
        }
        FuzzPanes panes;
        EditorColors colors;
        edit_colors_init(&colors);
        CWireDrawing d;
        d.panes = &panes;
        d.view = &panes.view;
        d.colors = &colors;
        d.objects = &objects;
        d.gridSize = 50;
        // Both pick modes are drawn in turn: mode 1 with draw scheme 0, mode 4 with scheme 16,
        // each a full redraw followed by the first object's faces, path, box and glyph.
        for (int mode : {1, 4}) {
            d.pickMode = mode;
            d.SetDrawScheme(mode == 1 ? 0 : 16);
            d.RedrawScene(1, 1);
            Object* first = first_object(&objects);
            d.currentObject = first;
            for (int i = 0; first && i < first->face_count; ++i)
                d.DrawObjectFace(first, i);
            d.DrawObjectPath(first);
            d.DrawBoundingBox(first);
            d.DrawGlyph(first);
        }
    }
    free_object_list(&objects, nullptr);
    return 0;
}
