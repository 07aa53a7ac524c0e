// The Detail editor's identity in the frame, its life there, its command
// routing, highlights, and the undo copy of its own state.
#include "editors/detail/detail_editor.h"

#include "core/model/bar.h"
#include "editors/common/editor_activation.h"
#include "editors/common/editor_host.h"
#include "editors/common/editor_ids.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_applique.h"
#include "editors/detail/detail_command_table.h"
#include "platform/ui/command_ids.h"

#include <utility>

namespace {

// The status bar panes the editor's identity declares; the four text panes are also listed apart
// in kTextPanes.
constexpr unsigned kIndicators[] = {0,
                                    ID_INDICATOR_TEXT_1,
                                    ID_INDICATOR_TEXT_2,
                                    ID_INDICATOR_TEXT_3,
                                    ID_INDICATOR_TEXT_4,
                                    ID_INDICATOR_PICK,
                                    ID_INDICATOR_MULTI,
                                    ID_INDICATOR_NUM};
constexpr unsigned kTextPanes[] = {ID_INDICATOR_TEXT_1, ID_INDICATOR_TEXT_2, ID_INDICATOR_TEXT_3,
                                   ID_INDICATOR_TEXT_4};

// Built at compile time and handed to the C3DEditor constructor, tying together the editor id,
// menu, title, switching command and panes.
constexpr EditorIdentity kIdentity = editor_identity(
    EDITOR_DETAIL, IDR_DETAIL_MENU, IDS_DETAIL_TITLE, ID_DETAIL_EDITOR, kIndicators, kTextPanes);

} // namespace

const EditorClass CDetailEditor::classCDetailEditor = {"CDetailEditor",
                                                       create_editor<CDetailEditor>};

CDetailEditor::CDetailEditor() : C3DEditor(kIdentity) {}

CDetailEditor::~CDetailEditor()
{
    // The Applique is abandoned before anything is freed; then the undo edge line, both live
    // lines, the effects settings and the magnet work go in turn.
    applique_abandon(*this);
    // The base destructor frees the base's undo copy only.
    edge_line_free(&undoEdgeLine);
    DiscardEdgeLine();
    free_bar(fxSettings);
    fxSettings = nullptr;
    FreeMagnetWork();
}

int CDetailEditor::CanClose()
{
    // Asks only when objects exist; a refusal returns 0 without consulting the base, while an
    // empty editor goes straight to C3DEditor::CanClose.
    if (!list_is_empty(&objectList) && !ask_quit_editor("Detail Editor"))
        return 0;
    return C3DEditor::CanClose();
}

void CDetailEditor::Deactivate()
{
    // A running transform tool is finished, not dropped, before the editor leaves.
    if (transformTool)
        FinishTransformTool();
    // An Applique waiting for its axes ends with the editor.
    applique_abandon(*this);
    // Only the established and working lines go here; the undo copy of the line is kept.
    DiscardEdgeLine();
    C3DEditor::Deactivate();
}

// --- Commands ----------------------------------------------------------------------

DetailRuleState CDetailEditor::RuleState()
{
    // A fresh snapshot on each call; objects and picked point at the editor's own lists rather
    // than copies, so the state must not outlive the editor.
    DetailRuleState s;
    s.pickMode = pick_mode;
    s.toolRunning = transformTool != nullptr;
    // Goes through this class's HasPendingMode, so a bone wait counts as pending.
    s.pendingMode = HasPendingMode();
    s.boneWait = boneWait;
    s.undoAvailable = undo.available;
    // The host's layout wins when there is a host; without one, the editor's own layout is
    // compared with the four-pane value.
    s.quadLayout = Host() ? Host()->QuadLayout() : layout == LAYOUT_QUAD_PANES;
    s.magnetismOn = magnetismOn;
    s.constrain = constrain;
    s.edgeLine = edge_line_exists(edgeLine);
    s.objects = &objectList;
    s.picked = &picked_objects;
    s.pickedCount = picked_count;
    s.current = current_object;
    s.pickedPoints = picks.points.count;
    s.pickedEdges = picks.edges.count;
    s.pickedFaces = picks.faces.count;
    s.pickedKnots = path.picked_knot_count;
    return s;
}

bool CDetailEditor::OnCmdMsg(unsigned id, int code, void* extra, CmdHandlerInfo* info)
{
    // A null row is passed on as it is; both lambdas dereference it, so they may run only for a
    // found row.
    const DetailCommand* row = find_detail_command(id);
    return route_table_command<C3DEditor>(
        *this, id, code, extra, info, row, [&] { return detail_command_ui(*row, RuleState()); },
        [&] { run_table_row(*this, *row, runningCommand_); });
}

// --- Pending modes -------------------------------------------------------------------

int CDetailEditor::HasPendingMode()
{
    // A bone wait counts as pending, so rules needing no pending mode, such as RULE_UNDO and
    // RULE_MAKE_SUBGROUP, are off while one waits.
    return boneWait || C3DEditor::HasPendingMode() ? 1 : 0;
}

void CDetailEditor::CancelPendingMode()
{
    // With a bone wait the base's pending modes are left alone, so one call cancels only the bone
    // wait and a second call reaches the base.
    if (!boneWait) {
        C3DEditor::CancelPendingMode();
        return;
    }
    if (EditorHost* host = Host())
        host->SetStatusMessage(nullptr, false);
    SetDrawScheme(DETAIL_SCHEME_ELEMENTS);
    boneWait = 0;
}

// --- Highlights ------------------------------------------------------------------------

int CDetailEditor::HighlightPoint(int point)
{
    Object* o = current_object;
    // Out-of-range points, or an object without point marks, are ignored, yet 1 is still returned.
    if (o && o->point_marks && point >= 0 && point < o->point_count)
        o->point_marks[point] |= ELEMENT_HIGHLIGHTED;
    return 1;
}

int CDetailEditor::HighlightKnot(int knot)
{
    highlight_knot(this, knot);
    return 1;
}

int CDetailEditor::HighlightObject(Object* object)
{
    if (object)
        highlight_object(this, object);
    return 1;
}

void CDetailEditor::ClearHighlights()
{
    // The modes whose clicks highlight as they go, and Hide Points, whose
    // Undo gives back the points its box highlighted: the framework's
    // clearing knows no items in them.
    Object* o = current_object;
    // The range test relies on the four Add modes being consecutive pick modes.
    if (o && ((pick_mode >= PICK_ADD_FACES && pick_mode <= PICK_ADD_LINES) ||
              pick_mode == PICK_HIDE_POINTS)) {
        FlushWireViews();
        for (int i = 0; o->point_marks && i < o->point_count; ++i)
            o->point_marks[i] &= uint8_t(~ELEMENT_HIGHLIGHTED);
        for (int i = 0; o->edge_marks && i < o->edge_count; ++i)
            o->edge_marks[i] &= uint8_t(~ELEMENT_HIGHLIGHTED);
        for (int i = 0; o->face_marks && i < o->face_count; ++i)
            o->face_marks[i] &= uint8_t(~ELEMENT_HIGHLIGHTED);
    }
    // The click chain is reset in every mode, not only in those above.
    click.clicksAwaited = 0;
    click.lastChainPoint = -1;
    C3DEditor::ClearHighlights();
}

void CDetailEditor::RedrawScene(int withGrid, int restart)
{
    // During a bone wait in Faces the scene is drawn in the element scheme, then the current
    // object's group is drawn over it in the bone axis scheme, which stays set afterwards.
    if (boneWait && pick_mode == PICK_FACES && drawing.drawScheme == DETAIL_SCHEME_BONE_AXIS) {
        SetDrawScheme(DETAIL_SCHEME_ELEMENTS);
        C3DEditor::RedrawScene(withGrid, restart);
        SetDrawScheme(DETAIL_SCHEME_BONE_AXIS);
        Drawing().DrawCurrentObjectGroup();
        return;
    }
    C3DEditor::RedrawScene(withGrid, restart);
}

// --- Undo ----------------------------------------------------------------------------------

int CDetailEditor::SaveUndo()
{
    if (!C3DEditor::SaveUndo())
        return 0;
    // A line of no edges is kept as it is, like any other.
    if (!edge_line_copy(&undoEdgeLine, edgeLine)) {
        // A failed line copy frees the base's copy too, so no undo copy exists without its edge
        // line.
        C3DEditor::FreeUndo();
        return 0;
    }
    undoClick = click;
    return 1;
}

void CDetailEditor::FreeUndo()
{
    edge_line_free(&undoEdgeLine);
    undoClick = DetailClickState{};
    C3DEditor::FreeUndo();
}

int CDetailEditor::RestoreUndo()
{
    if (!C3DEditor::RestoreUndo())
        return 0;
    // Swaps rather than copies: nothing is allocated, so once the base has restored this cannot
    // fail, and the undo fields then hold the state just replaced.
    std::swap(click, undoClick);
    std::swap(edgeLine, undoEdgeLine);
    return 1;
}

void CDetailEditor::DiscardEdgeLine()
{
    edge_line_free(&edgeLine);
    edge_line_free(&workLine);
}
