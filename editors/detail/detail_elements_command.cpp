// The Detail editor's element commands: the compaction after Delete, the
// edge bits, Pick Sharp Edges and Randomize Face Clrs.
#include "core/kernel/crt_rand.h"
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "editors/common/pick_ops.h"
#include "editors/detail/detail_editor.h"
#include "editors/detail/detail_elements.h"
#include "geometry/mesh/shaping_targets.h"
#include "platform/ui/key_input.h"

void CDetailEditor::DeleteElements()
{
    Object* object = current_object;
    if (!object)
        return;
    // Any pick mode other than faces or edges deletes the picked points.
    const ElementPicks* picked = pick_mode == PICK_FACES   ? &picks.faces
                                 : pick_mode == PICK_EDGES ? &picks.edges
                                                           : &picks.points;
    // The solid view is stopped before the geometry arrays are compacted under it; the caller
    // restarts it afterwards.
    StopSolidView();
    const int done =
        delete_elements(object, pick_mode, picked->items, picked->count, this, Hooks());
    // The pick arrays follow the new counts either way: nothing stays picked.
    ClearPicks(this);
    // The object is unchanged here, but the pick arrays were just emptied, so the element pick
    // flags are brought back in line with them before the error is told.
    if (!done) {
        SyncElementPickFlags(this);
        error_no_memory();
        return;
    }
    // The display cache is rebuilt from the compacted arrays before the scene is drawn again.
    UpdateObjectCache(object);
    RedrawScene(1, 1);
}

void CDetailEditor::SetEdgeBits(uint8_t andMask, uint8_t bits)
{
    Object* object = current_object;
    // Nothing changes when the undo copy cannot be made.
    if (!object || !AskUndoMemory())
        return;
    set_edge_bits(object, picks.edges.items, picks.edges.count, andMask, bits);
    RedrawPicks();
    RestartSolidView();
}

void CDetailEditor::OnEdgeBits()
{
    // A command missing from the edge bits table does nothing.
    if (const EdgeBitsRow* row = find_edge_bits_row(RunningCommand()))
        SetEdgeBits(row->and_mask, row->bits);
}

void CDetailEditor::OnPickSharpEdges()
{
    // Without Shift the earlier picks were dropped even where no edge is
    // sharp.
    const bool keep = is_shift_down() != 0;
    // The picks are redrawn when edges were newly picked, or when the old picks were dropped
    // because Shift was up.
    if (pick_sharp_edges(this, keep) || !keep)
        RedrawPicks();
}

void CDetailEditor::OnRandomizeFaceColors()
{
    // Cancelling the seed prompt ends the command before any undo copy is asked for.
    long seed = 0;
    if (!ask_int("Random Seed", &seed))
        return;
    if (!AskUndoMemory())
        return;
    // One generator runs through all targets, so a seed always gives the same colours, and each
    // object's colours depend on the objects coloured before it.
    CrtRand random(static_cast<uint32_t>(seed));
    auto plain_with_faces = [](const Object* o) {
        return o->type == SHAPE_PLAIN && o->face_count > 0;
    };
    if (pick_mode == PICK_GROUPS || pick_mode == PICK_OBJECT) {
        // Running out of memory on one object ends the command: objects coloured before it keep
        // their new colours and the solid view is not restarted.
        for (Object* o : shaping_targets(&picked_objects, pick_mode))
            if (plain_with_faces(o) && !randomize_object_face_colors(o, random, Hooks()))
                return;
    } else if (pick_mode == PICK_FACES && current_object) {
        randomize_picked_face_colors(current_object, picks.faces.items, picks.faces.count, random,
                                     Hooks());
    }
    if (perspMode > PERSP_SHADED)
        RestartSolidView();
}
