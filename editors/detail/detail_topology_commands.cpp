// The Detail editor's topology commands: Join and Merge of picked points,
// Skin, Fracture, Split, Latticize, Taut and the edge-line commands (Set
// Edge Line, Fill to Edge Line, Smooth Edge Line, Smooth Fracture). Each
// hands the editor's state to its worker (geometry/mesh) in a
// MeshEditor record, takes the pick lists and the edge line back, and
// redraws.
#include "core/kernel/prompts.h"
#include "core/model/state.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "geometry/mesh/edge_line.h"
#include "geometry/mesh/edge_split.h"
#include "geometry/mesh/fill.h"
#include "geometry/mesh/fracture.h"
#include "geometry/mesh/latticize.h"
#include "geometry/mesh/mesh_edit.h"
#include "geometry/mesh/point_join.h"
#include "geometry/mesh/skin.h"
#include "geometry/mesh/smooth_line.h"
#include "geometry/mesh/split.h"
#include "geometry/mesh/taut.h"
#include "geometry/mesh/type_check.h"
#include "geometry/path/path_commands.h"
#include "platform/ui/command_ids.h"

#include <vector>

namespace {

std::vector<uint16_t> list_of(const ElementPicks& picks)
{
    return std::vector<uint16_t>(picks.items, picks.items + picks.count);
}

void set_list(ElementPicks* picks, const std::vector<uint16_t>& items)
{
    picks->count = 0;
    for (uint16_t item : items)
        element_picks_append(picks, item);
}

// The worker's view of the editor for one command: the pick lists are
// copied in and the established edge line is lent; the line goes back when
// the run ends (or earlier, by ReturnEdgeLine), the picks by TakePicks.
class TopologyRun {
public:
    explicit TopologyRun(CDetailEditor* editor) : editor_(editor)
    {
        m.pick_mode = editor->pick_mode;
        m.object = editor->current_object;
        m.objects = &editor->objectList;
        m.picked = &editor->picked_objects;
        m.picked_count = &editor->picked_count;
        m.picks.points = list_of(editor->picks.points);
        m.picks.edges = list_of(editor->picks.edges);
        m.picks.faces = list_of(editor->picks.faces);
        line_.edges = editor->edgeLine.block;
        line_.points = editor->edgeLine.points;
        line_.count = editor->edgeLine.count;
        m.edge_line = &line_;
        m.hooks = editor->Hooks();
        m.context = editor;
        m.ask_undo = [](void* context) {
            return static_cast<CDetailEditor*>(context)->AskUndoMemory();
        };
    }
    ~TopologyRun() { ReturnEdgeLine(); }
    // The edge line goes back to the editor (the worker may have freed it);
    // done before anything else of the editor touches the line.
    void ReturnEdgeLine()
    {
        editor_->edgeLine.block = line_.edges;
        editor_->edgeLine.points = line_.points;
        editor_->edgeLine.count = line_.count;
    }
    TopologyRun(const TopologyRun&) = delete;
    TopologyRun& operator=(const TopologyRun&) = delete;

    // The worker's pick lists become the editor's.
    void TakePicks()
    {
        if (!editor_->current_object)
            return;
        set_list(&editor_->picks.points, m.picks.points);
        set_list(&editor_->picks.edges, m.picks.edges);
        set_list(&editor_->picks.faces, m.picks.faces);
    }

    MeshEditor m;

private:
    CDetailEditor* editor_;
    EdgeLine line_;
};

} // namespace

void CDetailEditor::RedrawAfterTopology()
{
    StopSolidView();
    RedrawScene(1, 1);
    RestartSolidView();
}

void CDetailEditor::OnJoinPoints()
{
    if (pick_mode != PICK_POINTS)
        return;
    TopologyRun run(this);
    if (!check_object_types(&run.m) || !CheckStateLoss(STATE_SHAPE | STATE_FACE_COLORS, 1, 1))
        return;
    ClearHighlights();
    join_picked_points(&run.m, RunningCommand() == ID_OBJECT_MERGE);
    run.TakePicks();
    RedrawAfterTopology();
}

void CDetailEditor::OnSkin()
{
    TopologyRun run(this);
    if (!check_object_types(&run.m) || !CheckStateLoss(STATE_SHAPE | STATE_FACE_COLORS, 0, 1))
        return;
    ClearHighlights();
    EraseDirtyRects();
    skin_objects(&run.m);
    RedrawAfterTopology();
}

void CDetailEditor::OnFracture()
{
    if (!CheckStateLoss(STATE_SHAPE | STATE_FACE_COLORS, 1, 1))
        return;
    if (pick_mode == PICK_EDIT_PATH) {
        if (path_split_segments(this))
            UpdateObjectCache(current_object);
        RedrawAfterTopology();
        return;
    }
    TopologyRun run(this);
    if (pick_mode == PICK_GROUPS || pick_mode == PICK_OBJECT) {
        float scale = 1.0f;
        if (!ask_float("Scaling Factor", &scale) || scale == 0.0f)
            return;
        EraseDirtyRects();
        fracture_objects(&run.m, scale);
    } else {
        EraseDirtyRects();
        split_picked_edges(&run.m, nullptr, nullptr, nullptr);
        run.TakePicks();
    }
    RedrawAfterTopology();
}

void CDetailEditor::OnSplit()
{
    if (!current_object || !CheckStateLoss(STATE_SHAPE | STATE_FACE_COLORS, 0, 0))
        return;
    TopologyRun run(this);
    ClearHighlights();
    EraseDirtyRects();
    StopSolidView();
    const int split = split_object(&run.m);
    run.ReturnEdgeLine();
    if (split) {
        // The source object is gone: the editor leaves the element mode
        // without it and shows the two parts in Pick Object mode.
        current_object = nullptr;
        SetPickMode(PICK_OBJECT);
    }
    RedrawAfterTopology();
}

void CDetailEditor::OnLatticize()
{
    TopologyRun run(this);
    if (!check_object_types(&run.m))
        return;
    EraseDirtyRects();
    if (latticize_object(&run.m))
        run.TakePicks();
    RedrawAfterTopology();
}

void CDetailEditor::OnTaut()
{
    TopologyRun run(this);
    if (taut_points(&run.m))
        RedrawAfterTopology();
}

void CDetailEditor::OnSetEdgeLine()
{
    TopologyRun run(this);
    if (!current_object || picks.edges.count == 0) {
        free_edge_line(run.m.edge_line);
        return;
    }
    set_edge_line(run.m.edge_line, current_object, picks.edges.items, picks.edges.count);
}

void CDetailEditor::OnFillToEdgeLine()
{
    TopologyRun run(this);
    const int result = fill_to_edge_line(&run.m);
    if (result == FILL_NO_LINE) {
        if (Host())
            Host()->SetStatusMessage("No edge line is set: pick edges and use Set Edge Line first",
                                     true);
        return;
    }
    if (result == FILL_DONE)
        RedrawAfterTopology();
}

void CDetailEditor::OnSmoothEdgeLine()
{
    TopologyRun run(this);
    if (smooth_edge_line(&run.m, RunningCommand() == ID_SMOOTH_FRACTURE)) {
        run.TakePicks();
        RedrawAfterTopology();
    }
}
