// Picking in the Forms editor: a point with its symmetric partners, box and
// lasso picks, Pick Highlighted, Snap to Grid, and the section picks of the
// CrossSection menu with the key-section operations they end in.
#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/forms_data.h"
#include "core/model/forms_edit.h"
#include "editors/common/editor_host.h"
#include "editors/common/pick_hit.h"
#include "editors/common/pick_ops.h"
#include "editors/forms/forms_editor.h"
#include "platform/ui/key_input.h"

#include <cstring>

// True when bit paneKind of the point's mark is set; only pane kinds 0 to 3 are tested.
bool CFormsEditor::PointShownIn(int point, int paneKind) const
{
    const Object* o = editObject;
    return o && point >= 0 && point < o->point_count && paneKind >= 0 && paneKind < 4 &&
           (o->point_marks[point] & (1 << paneKind));
}

// Up to two connector edges get their view bits replaced by the returned mask and are drawn.
void CFormsEditor::ShowConnectors(int point)
{
    int edges[2];
    uint8_t mask = 0;
    const int n = forms_point_connectors(forms, point, edges, &mask);
    for (int i = 0; i < n; ++i) {
        editObject->edge_marks[edges[i]] =
            uint8_t((editObject->edge_marks[edges[i]] & ~ELEMENT_VIEWS) | mask);
        DrawObjectEdge(editObject, edges[i]);
    }
    // Points lie over edges: the connectors' ends are drawn again on top.
    for (int i = 0; i < n; ++i)
        for (int end : editObject->edges[edges[i]].p)
            DrawObjectPoint(editObject, end);
}

// Erases every connector edge from connectorStart that still has view bits, then clears those
// bits.
void CFormsEditor::HideConnectors()
{
    Object* o = editObject;
    if (!o || !o->edge_marks)
        return;
    for (int e = forms.connectorStart; e < forms.edges && e < o->edge_count; ++e) {
        if (!(o->edge_marks[e] & ELEMENT_VIEWS))
            continue;
        EraseObjectEdge(o, e);
        o->edge_marks[e] &= uint8_t(~ELEMENT_VIEWS);
    }
}

// Returns 0 for an index out of range, a point in no group, an already picked point, or a point in
// a different group from the first pick. Section points bring up to three symmetric partners.
// Former points pick and highlight their partners and show their connectors.
int CFormsEditor::PickPoint(int point)
{
    Object* o = editObject;
    if (!o || point < 0 || point >= o->point_count)
        return 0;
    const int group = forms_point_group(forms, currentKey, point);
    if (group == FORMS_GROUP_NONE || (o->point_marks[point] & ELEMENT_PICKED))
        return 0;
    // Points picked together lie in one group.
    if (picks.points.count && forms_point_group(forms, currentKey, picks.points.items[0]) != group)
        return 0;
    auto pick = [this, o](int p) {
        if (p >= 0 && p < o->point_count && !(o->point_marks[p] & ELEMENT_PICKED))
            pick_point(this, p);
    };
    pick(point);
    if (group == FORMS_GROUP_SECTION) {
        const int base = forms_section_point(forms, currentKey);
        int partners[3];
        const int n = forms_section_partners(point - base, forms.P, forms.symmetry, partners);
        for (int i = 0; i < n; ++i)
            pick(base + partners[i]);
        return 1;
    }
    const FormsFormerPartners partners = forms_former_partners(forms, point, symmetryMode);
    for (int i = 0; i < partners.pickedCount; ++i)
        pick(partners.picked[i]);
    for (int i = 0; i < partners.highlightedCount; ++i) {
        o->point_marks[partners.highlighted[i]] |= ELEMENT_HIGHLIGHTED;
        DrawObjectPoint(o, partners.highlighted[i]);
    }
    ShowConnectors(point);
    return 1;
}

// Always returns 1, even when PickPoint refuses the point, so a box or lasso pick goes on to the
// next point.
int CFormsEditor::HighlightPoint(int point)
{
    PickPoint(point);
    return 1;
}

// Connectors are hidden first, and the picked points are redrawn before ClearAllPicks empties the
// pick list.
void CFormsEditor::UnpickAll()
{
    HideConnectors();
    Object* o = editObject;
    if (o && o->point_marks)
        for (int i = 0; i < picks.points.count; ++i)
            if (picks.points.items[i] < o->point_count)
                DrawObjectPoint(o, picks.points.items[i]);
    ClearAllPicks(this);
}

void CFormsEditor::PickInTracker(int paneKind, const Rect* box, const LassoTable* lasso)
{
    CPaneCanvas* canvas = Drawing().WidePane(paneKind);
    if (!canvas || !editObject || (!box && !lasso))
        return;
    // The scene is redrawn only when the pick count changed.
    const int before = picks.points.count;
    auto onObject = [](Object*) { return 0; };
    auto onPoint = [this](int i) { return HighlightPoint(i); };
    if (box)
        PickInBox(this, *box, canvas->proj, onObject, onPoint);
    else
        PickInLasso(this, *lasso, canvas->proj, onObject, onPoint);
    if (picks.points.count != before)
        RefreshScene(0);
}

void CFormsEditor::OnPickHighlighted()
{
    const int point = picks.highlight_point;
    if (!is_shift_down()) {
        // The partners' highlights go with the picks; the highlighted point
        // keeps its highlight, so Unpick Highlighted still finds it.
        UnpickAll();
        ClearHighlights();
        if (editObject && point < editObject->point_count) {
            picks.highlight_point = uint16_t(point);
            editObject->point_marks[point] |= ELEMENT_HIGHLIGHTED;
        }
    }
    // With shift held the existing picks stay and the highlighted point is added to them.
    PickPoint(point);
    RefreshScene(0);
}

void CFormsEditor::OnSnapToGrid()
{
    // Snapping needs picks and undo memory.
    if (!editObject || !picks.points.count || !AskUndoMemory())
        return;
    SnapPickedPoints(this);
    // The snapped points go into the block at once, so that a Save keeps
    // them.
    CommitEditPoints();
    UpdateObjectCache(formsObject);
    RestartSolidView();
    RefreshScene(0);
}

// --- Section picks ---------------------------------------------------------------------

void CFormsEditor::BeginSectionPick(int operation)
{
    UnpickAll();
    ClearHighlights();
    const FormsData* f = formsObject ? formsObject->forms : nullptr;
    if (editObject && f && f->key_slices)
        for (int k = 0; k < forms.K; ++k)
            for (int line = 0; line < forms.formers; ++line) {
                const int p = line * forms.S + f->key_slices[k];
                if (p < editObject->point_count)
                    editObject->point_marks[p] |= ELEMENT_HIGHLIGHTED;
            }
    // sectionPick holds the operation until SectionPicked or CancelSectionPick ends it.
    sectionPick = operation;
    if (EditorHost* host = Host())
        host->SetStatusMessage(FORMS_SECTION_PICK_PROMPT, false);
    RefreshScene(0);
}

void CFormsEditor::CancelSectionPick()
{
    UnpickAll();
    ClearHighlights();
    sectionPick = SECTION_PICK_NONE;
    if (EditorHost* host = Host())
        host->SetStatusMessage(nullptr, false);
    RefreshScene(0);
}

void CFormsEditor::SectionPicked(int point)
{
    FormsData* f = formsObject ? formsObject->forms : nullptr;
    // Only former points count; another click leaves the pick waiting.
    if (!f || !editObject || point < 0 || point >= forms.sectionStart)
        return;
    // The clicked former point gives its slice, and the slice gives its key index, negative when
    // the slice holds no key.
    const int slice = forms_slice_of_former(forms, point);
    const int key = forms_key_of_slice(f->key_slices, forms.K, slice);
    const int operation = sectionPick;
    // Make Key needs a slice without a key; every other operation needs a key section.
    if (operation == SECTION_PICK_MAKE_KEY ? key >= 0 : key < 0)
        return;
    CancelSectionPick();
    if (operation == SECTION_PICK_SELECT) {
        currentKey = key;
        DecodeLayout();
        BuildEditEdges();
        RefreshScene(0);
        return;
    }
    if (!AskUndoMemory()) {
        error_no_memory();
        return;
    }
    // The picked key's P section points are copied over the current key's section.
    if (operation == SECTION_PICK_COPY_FROM) {
        RestartSolidView();
        std::memcpy(editObject->points + forms_section_point(forms, currentKey),
                    editObject->points + forms_section_point(forms, key),
                    sizeof(Vector) * std::size_t(forms.P));
        UpdateObjectCache(editObject);
        CommitEditPoints();
        UpdateObjectCache(formsObject);
        RefreshScene(1);
        return;
    }
    const bool make = operation == SECTION_PICK_MAKE_KEY;
    // Removing a key needs at least two keys, so one always remains.
    if (!make && forms.K < 2)
        return;
    const int K = make ? forms.K + 1 : forms.K - 1;
    if (!forms_within_limits(uint16_t(forms.P), uint16_t(forms.S), forms_layout_flags(forms),
                             uint16_t(K))) {
        error_message("Too many points");
        return;
    }
    const FormsLayout next =
        forms_layout(uint16_t(forms.P), uint16_t(forms.S), forms_layout_flags(forms), uint16_t(K));
    // The new arrays are passed to ReplaceBlockArrays, which takes them over.
    auto* keys = static_cast<uint16_t*>(mem_alloc(std::size_t(K) * sizeof(uint16_t), 0));
    auto* points = static_cast<Vector*>(mem_alloc(std::size_t(next.points) * sizeof(Vector), 0));
    if (!keys || !points) {
        mem_free(keys, std::size_t(K) * sizeof(uint16_t));
        mem_free(points, std::size_t(next.points) * sizeof(Vector));
        error_no_memory();
        return;
    }
    int current = currentKey;
    if (make) {
        // forms_make_key returns the index of the current key in the new key order.
        current = forms_make_key(forms, editObject->points, f->key_slices, slice, points, keys);
    } else {
        forms_unmake_key(forms, editObject->points, f->key_slices, key, points, keys);
        // Removing a key at or before the current one shifts it down. With current 2 and key 1
        // removed, current becomes 1; removing key 0 while current is 0 leaves it at 0.
        if (current >= key && current >= 1)
            --current;
    }
    // On failure ReplaceBlockArrays has freed both objects, so only a redraw remains.
    if (!ReplaceBlockArrays(points, keys, forms.P, forms.S, K)) {
        RefreshScene(1);
        return;
    }
    currentKey = current;
    DecodeLayout();
    BuildEditEdges();
    RestartSolidView();
    RefreshScene(1);
}
