// The editor base's state, its life in the frame, the colour tables of its
// panes and the object routines with its hooks.
#include "editors/common/c3d_editor.h"

#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "core/model/object_cache.h"
#include "display/offscreen_bitmap.h"
#include "editors/common/edit_command_table.h"
#include "editors/common/editor_host.h"
#include "editors/common/transform_tool_editor.h"
#include "editors/common/view_command_table.h"
#include "editors/common/view_commands.h"
#include "editors/common/view_settings.h"
#include "platform/ui/command.h"
#include "platform/ui/command_ids.h"

// The frame's panes as the drawing sees them.
class C3DEditor::HostPanes : public WirePanes {
public:
    // Each call looks up the host anew, so without a host a pane lookup gives null and an
    // invalidation does nothing.
    explicit HostPanes(C3DEditor& editor) : editor_(editor) {}
    CPaneCanvas* Pane(int index) override
    {
        EditorHost* host = editor_.Host();
        return host ? host->PaneCanvas(index) : nullptr;
    }
    void InvalidatePane(int index) override
    {
        if (EditorHost* host = editor_.Host())
            host->InvalidatePane(index, nullptr);
    }

private:
    C3DEditor& editor_;
};

C3DEditor::C3DEditor(const EditorIdentity& identity) : CShellEditor(identity)
{
    // Default start values and view settings fill every field before StartFrom supplies the real
    // ones; an editor never given StartFrom keeps these defaults.
    TakeStartValues(EditorStartValues{}, EditorViewSettings{});
    list_new(&objectList);
    list_new(&clipboardList);

    // The object routines call the hooks with context as their first argument, which
    // stop_solid_view casts back to this editor. After stopping the view for the object, it copies
    // the view's on flag into the drawing so the drawing does not keep a stale flag.
    hooks_.context = this;
    hooks_.free_shade_data = free_object_shade_cache;
    hooks_.stop_solid_view = [](void* editor, Object* object) {
        C3DEditor* e = static_cast<C3DEditor*>(editor);
        e->solidView.StopForObject(object);
        e->drawing.solidViewOn = e->solidView.solidOn;
    };
    // Both callbacks capture this, letting the drawing restart the solid view and remap the
    // colours through the editor.
    drawing.restartSolidView = [this](bool) { RestartSolidView(); };
    panes_ = new HostPanes(*this);
    drawing.mapColors = [this] { MapColors(); };
}

void C3DEditor::StartFrom(EditorSettings& settings)
{
    // The settings are kept by pointer so that every later view change can be written back to
    // settings.handed through HandOverViewSettings.
    settings_ = &settings;
    TakeStartValues(settings.start, settings.handed);
}

void C3DEditor::TakeStartValues(const EditorStartValues& start, const EditorViewSettings& view)
{
    // The preferences the application read, and the view settings the
    // previous editor left (or the preferences' for the first editor).
    edit_colors_init(&editorColors);
    editorColors = start.colors;
    spherePoints = start.spherePoints;
    groundPoints = start.groundPoints;
    groundSize = start.groundSize;
    scrollFraction = start.scrollFraction;
    palette = start.palette;
    init_color_tables(tables, palette);
    perspMode = view.perspMode;
    showLines = view.showLines;
    // A handed size of zero or less falls back to the default EditorViewSettings size, so gridSize
    // always stays above zero.
    gridSize = view.gridSize > 0 ? view.gridSize : EditorViewSettings{}.gridSize;
    gridOn = view.gridOn;
}

bool C3DEditor::OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info)
{
    // While the transform tool runs, its commands and their states are its own.
    if (transformTool && id >= ID_INTERACTIVE_AXES_ONLY && id <= ID_INTERACTIVE_Z) {
        if (info)
            info->target = this;
        else if (code == CN_COMMAND)
            transformTool->OnCommand(id);
        else if (code == CN_UPDATE_COMMAND_UI && extra)
            transformTool->OnUpdateCommand(static_cast<CCmdUI*>(extra));
        return true;
    }
    if (const ViewCommand* row = find_view_command(id)) {
        // The UI state is wrapped in a lambda, so it is built only if dispatch_command_row calls
        // it.
        auto ui = [&] {
            CommandUiState state;
            view_command_ui(id, ViewState(), &state);
            return state;
        };
        const bool taken =
            dispatch_command_row(*this, *row, code, extra, info, ui, [&] { row->handler(*this); });
        // The pick-mode indicator names the mode and its count.
        if (id == ID_INDICATOR_PICK && code == CN_UPDATE_COMMAND_UI && extra && !info)
            static_cast<CCmdUI*>(extra)->SetText(pick_indicator_of(*this));
        return taken;
    }
    if (const EditCommand* row = find_edit_command(id)) {
        auto ui = [&] {
            CommandUiState state;
            state.enabled = edit_rule_enabled(row->rule, EditState());
            return state;
        };
        return dispatch_command_row(*this, *row, code, extra, info, ui,
                                    [&] { row->handler(*this, id); });
    }
    return CShellEditor::OnCmdMsg(id, code, extra, info);
}

C3DEditor::~C3DEditor()
{
    backdrop_free_all(backdrops);
    FreePickState();
    free_object_list(&objectList, &hooks_);
    free_object_list(&clipboardList, &hooks_);
    FreeUndo();
    FreeMotionChain();
    delete panes_;
}

// --- Life in the frame -------------------------------------------------------------

int C3DEditor::Activate(EditorHost& host)
{
    if (!CShellEditor::Activate(host))
        return 0;
    // MapColors may return 0 while pane buffers are missing, and that result is ignored here;
    // OnViewsResized sets the tables once every buffer exists.
    fullRedrawPending = 1;
    MapColors();
    return 1;
}

void C3DEditor::Deactivate()
{
    // The transform tool is finished before the objects and pick state it works on are freed.
    if (transformTool)
        FinishTransformTool();
    FreePickState();
    free_object_list(&objectList, &hooks_);
    free_object_list(&clipboardList, &hooks_);
    StopSolidView();
    current_object = nullptr;
    DiscardUndo();
    fullRedrawPending = 0;
    sceneRedrawPending = 0;
    // The view settings are handed over while this editor's values are still current, before the
    // shell takes the frame down.
    HandOverViewSettings();
    // The frame takes down the toolbars (keeping their docking for this
    // kind), the panes, the menu and the accelerators, unless it already
    // shows the next editor.
    CShellEditor::Deactivate();
    // stateBuffer is cleared only after the shell has left the frame, since it points at the first
    // pane's buffer.
    stateBuffer = nullptr;
}

void C3DEditor::HandOverViewSettings() const
{
    // An editor made without StartFrom has no settings, so its view changes stay local.
    if (!settings_)
        return;
    EditorViewSettings& view = settings_->handed;
    view.perspMode = perspMode;
    view.showLines = showLines;
    // A grid size of zero or less is never handed on, so the previously handed size stays.
    if (gridSize > 0)
        view.gridSize = gridSize;
    view.gridOn = gridOn;
}

void C3DEditor::SetPerspMode(int mode)
{
    // A mode outside PERSP_EDIT..PERSP_COLOR is ignored, leaving both the mode and the handed
    // settings unchanged.
    if (mode < PERSP_EDIT || mode > PERSP_COLOR)
        return;
    perspMode = mode;
    HandOverViewSettings();
}

void C3DEditor::SetShowLines(int on)
{
    showLines = on ? 1 : 0;
    HandOverViewSettings();
}

void C3DEditor::SetGridSize(double size)
{
    // Written as !(size > 0) so that NaN is refused as well as zero and negative sizes.
    if (!(size > 0))
        return;
    gridSize = size;
    HandOverViewSettings();
}

void C3DEditor::SetGridOn(int on)
{
    gridOn = on ? 1 : 0;
    HandOverViewSettings();
}

int C3DEditor::CreateToolBars()
{
    EditorHost* host = Host();
    return host ? host->ShowToolBars(editorKind) : 0;
}

CPaneCanvas* C3DEditor::GetView(int i)
{
    EditorHost* host = Host();
    return host ? host->PaneCanvas(i) : nullptr;
}

void C3DEditor::FreePickState()
{
    // Each unlinked node has its links cleared; the objects themselves are not freed here.
    while (Node* n = list_rem_head(&picked_objects))
        n->next = n->prev = nullptr;
    picked_count = 0;
    FreePickArrays(&picks);
    // The arrays are freed first, then the pick state is reset to its defaults, so it keeps no
    // pointer to the freed arrays.
    picks = PickState{};
    path_edit_end(this);
}

int C3DEditor::IsPointOutsideViews(const Vector& point)
{
    EditorHost* host = Host();
    return host ? host->IsPointOutside(point) : 0;
}

void C3DEditor::SetViewCentre(const Vector& centre)
{
    if (EditorHost* host = Host())
        host->ViewSetup().centre = centre;
}

void C3DEditor::DiscardUndo()
{
    FreeUndo();
    undo.available = 0;
}

int C3DEditor::SaveUndo()
{
    return undo_save(&undo, LiveUndoState(), &hooks_);
}

void C3DEditor::FreeUndo()
{
    undo_free(&undo, &hooks_);
}

int C3DEditor::HoldUndo()
{
    // The flag from before the edit goes into the snapshot. For example, modified 0 becomes 1,
    // undo.modified becomes 0, and the call returns 0.
    const int previous = modified;
    undo.modified = previous;
    modified = 1;
    return previous;
}

int C3DEditor::AskUndoMemory()
{
    // On success Undo becomes available. On failure any old snapshot is discarded as well, so Undo
    // is off, and the user chooses whether to edit without it. In both cases the modified flag is
    // set before the edit.
    if (SaveUndo()) {
        undo.available = 1;
    } else {
        DiscardUndo();
        if (!ask_yes_no("Not enough RAM for Undo.  Proceed ?"))
            return 0;
    }
    HoldUndo();
    return 1;
}

int C3DEditor::RestoreUndo()
{
    StopSolidView();
    // The solid view is stopped before the snapshot and the live state are exchanged. If the
    // exchange fails, the function returns 0 without redrawing.
    if (!undo_restore(&undo, LiveUndoState(), &hooks_)) {
        error_no_memory();
        return 0;
    }
    // A path under edit is refreshed against the restored objects. A failed refresh only shows the
    // message: the restore stands and the scene is still redrawn.
    if (path_edit_object(this) && !path_edit_refresh(this, 1))
        error_no_memory();
    RedrawScene(1, 1);
    return 1;
}

void C3DEditor::Undo()
{
    // Does nothing while the transform tool runs or when no snapshot is available.
    if (undo.available && !transformTool)
        RestoreUndo();
}

// --- Colour tables ------------------------------------------------------------------

bool C3DEditor::AllPaneBuffers()
{
    EditorHost* host = Host();
    if (!host || !host->ViewsReady())
        return false;
    auto ready = [host](int i) {
        CPaneCanvas* pane = host->PaneCanvas(i);
        return pane && pane->buffer.HasBits();
    };
    // In the single layout only pane 4 must have bits; in the quad layout panes 0 to 3 must, and
    // pane 4 is not checked.
    if (!host->QuadLayout())
        return ready(4);
    for (int i = 0; i < 4; ++i)
        if (!ready(i))
            return false;
    return true;
}

int C3DEditor::MapColors()
{
    // The tables are rebuilt even when a buffer is missing, so they are ready when the panes get
    // them later.
    map_color_tables(tables, editorColors, palette);
    if (!AllPaneBuffers())
        return 0;
    SetViewColorTables();
    return 1;
}

void C3DEditor::SetViewColorTables()
{
    EditorHost* host = Host();
    if (!host)
        return;
    // EDIT and WIREFRAME take the overlay table, SOLID and SHADED the grey table, COLOR the cube
    // table. For example, PERSP_SHADED (3) fails the first test and passes the second, giving
    // grey. Panes of other kinds get the overlay table.
    const RgbQuad* persp = perspMode <= PERSP_WIREFRAME ? tables.overlay
                           : perspMode <= PERSP_SHADED  ? tables.grey
                                                        : tables.cube;
    // All five panes are visited whatever the layout; a pane without a buffer or bits is skipped
    // and not invalidated.
    for (int i = 0; i < 5; ++i) {
        CPaneCanvas* pane = host->PaneCanvas(i);
        if (!pane || !pane->buffer.HasBits())
            continue;
        pane->buffer.SetColors(0, 256,
                               pane->proj.kind == PANE_PERSPECTIVE ? persp : tables.overlay);
        host->InvalidatePane(i, nullptr);
    }
}

int C3DEditor::RedrawViews(int updateNow)
{
    EditorHost* host = Host();
    if (!host || !host->ViewsReady())
        return 0;
    int any = 0;
    for (int i = 0; i < 5; ++i) {
        CPaneCanvas* pane = host->PaneCanvas(i);
        if (!pane || !pane->buffer.HasBits())
            continue;
        Rect r;
        uint32_t flags = pane->buffer.GetDirtyRect(&r, 1);
        // A pane counts toward the result only when its buffer reports a dirty area with a
        // non-empty rectangle; only that rectangle is composited and invalidated.
        if (!(flags & DIRTY_AREA) || rect_is_empty(r))
            continue;
        any = 1;
        if (pane->compositeBuffer && pane->compositeBuffer->HasBits()) {
            const uint8_t* map = tables.overlayMap;
            if (pane->proj.kind == PANE_PERSPECTIVE)
                map = perspMode == PERSP_EDIT     ? tables.overlayMap
                      : perspMode <= PERSP_SHADED ? tables.greyMap
                                                  : tables.cubeMap;
            pane->CompositeRect(r, map, tables.cubeMap);
        }
        host->InvalidatePane(i, &r);
    }
    // All panes are invalidated first, then shown in one update, and only when at least one pane
    // changed.
    if (updateNow && any)
        host->UpdateAllPanes();
    return any;
}

void C3DEditor::InvalidateViews()
{
    EditorHost* host = Host();
    if (!host || !host->ViewsReady())
        return;
    // Only the panes of the current layout are invalidated: 0 to 3 for the quad layout, 4
    // otherwise.
    if (host->QuadLayout()) {
        for (int i = 0; i < 4; ++i)
            host->InvalidatePane(i, nullptr);
    } else {
        host->InvalidatePane(4, nullptr);
    }
}

void C3DEditor::ResetViewClipping()
{
    EditorHost* host = Host();
    if (!host)
        return;
    for (int i = 0; i < 5; ++i)
        if (CPaneCanvas* pane = host->PaneCanvas(i))
            pane->proj.drawRect = pane->clientRect;
}

void C3DEditor::OnViewsResizing()
{
    // OnViewsResized stops the view again afterwards; each stop also frees the view's row buffers.
    StopSolidView();
}

void C3DEditor::OnViewsResized()
{
    StopSolidView();
    // Until every pane of the layout has a buffer, nothing beyond stopping the solid view is done.
    if (!AllPaneBuffers())
        return;
    SetViewColorTables();
    EditorHost* host = Host();
    // host cannot be null here, because AllPaneBuffers returns true only when a host exists.
    host->UpdateViewScale();
    if (gridOn)
        Drawing().DrawGrid();
    for (int kind = 0; kind < 4; ++kind)
        attach_pane_backdrop(*this, kind);
    fullRedrawPending = 1;
}

void C3DEditor::SetPaneLayout(int newLayout, int)
{
    // The layout reaches the drawing at the next Drawing() call.
    layout = newLayout;
}

// --- Drawing ------------------------------------------------------------------------

CWireDrawing& C3DEditor::Drawing()
{
    // Each call copies the editor's current state into the shared drawing object, so callers go
    // through Drawing() after a state change rather than using drawing directly. Without a host,
    // the panes and the view are null.
    EditorHost* host = Host();
    drawing.panes = host ? panes_ : nullptr;
    drawing.view = host ? &host->ViewSetup() : nullptr;
    drawing.colors = &editorColors;
    drawing.layout = layout;
    drawing.perspMode = perspMode;
    drawing.solidViewOn = solidView.solidOn;
    drawing.editorKind = editorKind;
    drawing.pickMode = pick_mode;
    drawing.gridOn = gridOn;
    drawing.gridSize = gridSize;
    // Only the first of the two pane masks goes to the drawing.
    drawing.paneMask = paneMasks[0];
    drawing.objects = &objectList;
    drawing.pickedObjects = &picked_objects;
    drawing.currentObject = current_object;
    drawing.path = &path;
    return drawing;
}

void C3DEditor::RedrawScene(int withGrid, int restart)
{
    Drawing().RedrawScene(withGrid, restart);
}

void C3DEditor::RedrawPicks()
{
    sceneRedrawPending = 1;
    // Records the drawing's whole-redraw counter. Asking several times before idle leaves one
    // pending redraw, tagged with the latest count.
    sceneRedrawsAsked_ = drawing.sceneRedraws;
}

void C3DEditor::DrawPendingRedraw()
{
    if (!sceneRedrawPending)
        return;
    sceneRedrawPending = 0;
    // A whole redraw since the request already drew every item in its place.
    if (drawing.sceneRedraws == sceneRedrawsAsked_)
        RedrawScene(1, 0);
    // The changed pane areas are copied and updated in either case.
    RedrawViews(1);
}

void C3DEditor::RedrawAllObjects()
{
    Drawing().RedrawAllObjects();
}

void C3DEditor::SetDrawScheme(int row)
{
    Drawing().SetDrawScheme(row);
}

void C3DEditor::EraseDirtyRects()
{
    Drawing().EraseDirtyRects();
}

void C3DEditor::DrawPickedKnots()
{
    Drawing().DrawPickedKnots();
}

// While the transform tool runs, every drawing of the scene goes through it
// (it draws the objects it moves in its own scheme and overlay): an object
// drawn alone would show in its own colours over the tool's drawing of it,
// so the whole scene is drawn anew, through the tool, at the next idle step.
void C3DEditor::DrawObject(Object* object)
{
    if (drawing.beforeScene) {
        RedrawPicks();
        return;
    }
    Drawing().DrawObject(object, 1);
}

// Each object of the tree in its own state and in the scene's order (plain,
// picked, highlighted, both), as a redraw draws it: a member picked on its
// own (kept from Pick Object, or from a knot mode) shows as picked under a
// highlighted group.
void C3DEditor::DrawObjectTree(Object* object)
{
    if (!object)
        return;
    if (drawing.beforeScene) {
        RedrawPicks();
        return;
    }
    CWireDrawing& d = Drawing();
    // Four passes by bits 4 and 5 of the flags, values 0, 16, 32 and 48 in turn, so each later
    // state is drawn over the earlier ones. For example, flags 0x25 give 0x20 and are drawn in
    // pass 2.
    for (unsigned pass = 0; pass < 4; ++pass)
        for (Object* o = object; o; o = next_in_subtree(o, object))
            if ((o->flags & 0x30u) == 16 * pass)
                d.DrawObject(o, 1);
}

// A single element takes the colours of its own state and the views of its
// object.
void C3DEditor::DrawObjectPoint(Object* object, int i)
{
    // A null object or an index outside the object's points draws nothing.
    if (!object || i < 0 || i >= object->point_count)
        return;
    CWireDrawing& d = Drawing();
    // The element is drawn only in panes that are both set in the first pane mask and allowed by
    // the object's flags.
    d.viewBits = d.paneMask & element_view_mask(object->flags);
    d.SetPointColors(object->point_marks ? object->point_marks[i] : 0);
    d.DrawObjectPoint(object, i);
    // overlayValue is reset after each element, so the value set for this element does not carry
    // into later drawing.
    d.overlayValue = 0;
}

void C3DEditor::DrawObjectEdge(Object* object, int i)
{
    if (!object || i < 0 || i >= object->edge_count)
        return;
    CWireDrawing& d = Drawing();
    d.viewBits = d.paneMask & element_view_mask(object->flags);
    d.SetEdgeColors(object->edge_marks ? object->edge_marks[i] : 0);
    d.DrawObjectEdge(object, i);
    d.overlayValue = 0;
}

void C3DEditor::DrawObjectFace(Object* object, int i)
{
    if (!object || i < 0 || i >= object->face_count)
        return;
    CWireDrawing& d = Drawing();
    d.viewBits = d.paneMask & element_view_mask(object->flags);
    // A face's colours come through the edge colour setter, fed with the face's own mark, or 0
    // when there are no marks.
    d.SetEdgeColors(object->face_marks ? object->face_marks[i] : 0);
    d.DrawObjectFace(object, i);
    d.overlayValue = 0;
}

void C3DEditor::ErasePoint(Object* object, int i)
{
    CWireDrawing& d = Drawing();
    // With a null object the view bits are 0 rather than read from the object's flags.
    d.viewBits = object ? d.paneMask & element_view_mask(object->flags) : 0;
    d.ErasePoint(object, i);
}

void C3DEditor::EraseObjectEdge(Object* object, int i)
{
    CWireDrawing& d = Drawing();
    d.viewBits = object ? d.paneMask & element_view_mask(object->flags) : 0;
    d.EraseObjectEdge(object, i);
}

void C3DEditor::DrawKnot(int i)
{
    Drawing().DrawKnot(i);
}

void C3DEditor::DrawKnotSegment(int i)
{
    Drawing().DrawKnotSegment(i);
}

void C3DEditor::FlushWireViews()
{
    Drawing().FlushWireViews();
}

void C3DEditor::PromoteHighlights()
{
    Drawing().PromoteHighlights();
}

// --- Object routines ----------------------------------------------------------------

void C3DEditor::FreeObject(Object* object)
{
    // Each routine below passes hooks_, which holds the solid-view and shade-data callbacks set in
    // the constructor with this editor as context.
    free_object(object, &hooks_);
}

void C3DEditor::FreeObjectList(List* list)
{
    free_object_list(list, &hooks_);
}

void C3DEditor::FreeObjectGeometry(Object* object)
{
    free_object_geometry(object, &hooks_);
}

void C3DEditor::UpdateObjectCache(Object* object)
{
    update_object_cache(object, &hooks_);
}

void C3DEditor::UpdateListCaches(List* list)
{
    update_list_caches(list, &hooks_);
}

void C3DEditor::ResetObjectCache(Object* object, bool pointsToo)
{
    reset_object_cache(object, pointsToo, &hooks_);
}

void C3DEditor::ResetListCaches(List* list)
{
    reset_list_caches(list, &hooks_);
}

int C3DEditor::EnsureObjectCache(Object* object)
{
    return ensure_object_cache(object, &hooks_);
}

void C3DEditor::UpdatePickedCaches()
{
    update_picked_caches(&picked_objects, &hooks_);
}

void C3DEditor::UpdatePickedKnotCache()
{
    // Unlike the routines above, the knot cache goes through Drawing(), which first copies the
    // editor's current state.
    Drawing().UpdatePickedKnotCache();
}
