// The editor's side of the solid perspective view: the view sees the panes,
// the objects, the display mode and the blob meshing through this host.
#include "editors/common/c3d_editor.h"
#include "editors/common/editor_host.h"

namespace {

// Adapter that hands the solid view the editor's panes, objects, display settings and blob
// meshing; it holds only a reference, so each editor entry point builds a fresh one on the stack
// for the length of one call.
class CEditorSolidHost : public SolidViewHost {
public:
    explicit CEditorSolidHost(C3DEditor& editor) : editor_(editor) {}

    CPaneCanvas* PerspectivePane() override
    {
        EditorHost* host = editor_.Host();
        if (!host || !host->ViewsReady())
            return nullptr;
        // The perspective pane is pane 0 in the quad layout and pane 4 otherwise; it counts only
        // when the views are ready, its buffer has bits and its projection is a perspective one
        // with a view, else null.
        CPaneCanvas* pane = host->PaneCanvas(host->QuadLayout() ? 0 : 4);
        if (!pane || !pane->buffer.HasBits() || pane->proj.kind != PANE_PERSPECTIVE ||
            !pane->proj.view)
            return nullptr;
        return pane;
    }
    List* Objects() override { return &editor_.objectList; }
    int PerspMode() override { return editor_.perspMode; }
    int ShowLines() override { return editor_.showLines; }
    int BlobMeshingWanted() override { return editor_.showBlobs; }
    int BlobMeshesCurrent() override { return editor_.blobsDirty; }
    void MeshBlobs() override { editor_.MeshSceneBlobs(); }
    void ApplyDrawScheme() override
    {
        CWireDrawing& d = editor_.Drawing();
        // Passing the scheme already in force sets it again, so the drawing state it sets up is
        // laid down afresh.
        d.SetDrawScheme(d.drawScheme);
    }
    void DrawWholeObject(Object* object) override
    {
        // In the drawing state the view set up, whatever colours the
        // object's own state would give it.
        CWireDrawing& d = editor_.Drawing();
        // Saves three drawing fields, draws with perspective mode and the solid view off, viewBits
        // 1 and overlayValue 1, then restores the three; overlayValue goes back to 0 rather than
        // to a saved value.
        const int savedMode = d.perspMode, savedOn = d.solidViewOn, savedBits = d.viewBits;
        d.perspMode = 0;
        d.solidViewOn = 0;
        d.viewBits = 1;
        d.overlayValue = 1;
        // Checked in order: a path draws as its path, box display as the bounding box, an edgeless
        // sphere as a circle of radius size.x, anything else edge by edge.
        if (object->type & TYPE_PATH) {
            d.DrawObjectPath(object);
        } else if (object->flags & OBJ_BOX_DISPLAY) {
            d.DrawBoundingBox(object);
        } else if (object_shape(object) == SHAPE_SPHERE && object->edge_count == 0) {
            d.DrawCircle(object, object->size.x);
        } else {
            for (int i = 0; i < object->edge_count; ++i)
                d.DrawObjectEdge(object, i);
        }
        d.perspMode = savedMode;
        d.solidViewOn = savedOn;
        d.viewBits = savedBits;
        d.overlayValue = 0;
    }
    void MarkEditedPathStale(Object* object) override
    {
        // Acts only while this object is the one whose path is being edited and its records exist;
        // every cache point of every knot is then marked stale.
        if (editor_.pick_mode != PICK_MODE_EDIT_PATH || editor_.current_object != object ||
            !editor_.path.records)
            return;
        for (int k = 0; k < editor_.path.knot_count; ++k)
            for (CachePoint& p : editor_.path.records[k].points)
                cache_point_set_stale(&p);
    }

private:
    C3DEditor& editor_;
};

} // namespace

void C3DEditor::RestartSolidView()
{
    CEditorSolidHost host(*this);
    solidView.RestartSolidView(host);
    // The drawing's solidViewOn is copied from the view after each call so wire drawing follows
    // the view's state.
    drawing.solidViewOn = solidView.solidOn;
}

int C3DEditor::SolidViewIdleStep()
{
    CEditorSolidHost host(*this);
    solidView.SolidViewIdle(host);
    drawing.solidViewOn = solidView.solidOn;
    // Nonzero while the solid view stays on, which lets the idle caller keep calling.
    return solidView.solidOn;
}

void C3DEditor::ResetSolidView()
{
    CEditorSolidHost host(*this);
    solidView.ResetSolidView(host);
    drawing.solidViewOn = 0;
}

void C3DEditor::StopSolidView()
{
    // The view is reset before its row storage is freed.
    ResetSolidView();
    solidView.FreeSolidRows();
}

void C3DEditor::FreeObjectShadeCache(Object* object)
{
    CEditorSolidHost host(*this);
    solidView.FreeObjectShadeCache(host, object);
}

// The void pointer must point to a C3DEditor; it is cast without a check.
void free_object_shade_cache(void* editor, Object* object)
{
    static_cast<C3DEditor*>(editor)->FreeObjectShadeCache(object);
}
