// The forms object and the edit object: a new pair for new parameters (with
// kept sections or formers), the edit object built for a block, the points
// stored back and the mesh built again.
#include "core/kernel/memory.h"
#include "core/kernel/messages.h"
#include "core/model/forms_data.h"
#include "core/model/forms_mesh.h"
#include "core/model/forms_shapes.h"
#include "core/model/object_cache.h"
#include "editors/forms/forms_editor.h"

#include <cstring>

namespace {

// A count of zero or less copies nothing.
void copy_vectors(const Vector* from, Vector* to, int count)
{
    if (count > 0)
        std::memcpy(to, from, sizeof(Vector) * std::size_t(count));
}

// What NewFormsObject keeps of the old object while the new one is made.
struct KeptParts {
    // Unlinked from objectList, so FreeFormsObjects leaves it alone; it is freed at the end of
    // NewFormsObject or in its fail path.
    Object* edit = nullptr; // the old edit object, unlinked
    FormsLayout layout;     // the old object's layout
    // A copy of the old key_slices owned here, freed with mem_free using keyCount.
    uint16_t* keys = nullptr;
    int keyCount = 0;
};

} // namespace

// Rebuilds the layout from the block's counts and clamps currentKey to 0..K-1. With K 0 the first
// clamp gives -1 and the second puts it back to 0.
void CFormsEditor::DecodeLayout()
{
    const FormsData* f = formsObject ? formsObject->forms : nullptr;
    if (!f) {
        forms = FormsLayout{};
        currentKey = 0;
        return;
    }
    forms = forms_layout(f->point_count, f->slice_count, f->flags, f->key_count);
    if (currentKey >= forms.K)
        currentKey = forms.K - 1;
    if (currentKey < 0)
        currentKey = 0;
}

// Sets the forms object's view bits to 1 and every point and edge mark to 1. This runs after each
// mesh build, because the build can rewrite the marks.
void CFormsEditor::ShowMeshInPerspective()
{
    Object* o = formsObject;
    if (!o)
        return;
    o->flags = uint16_t((o->flags & ~OBJ_VIEW_MASK) | 1);
    if (o->point_marks)
        std::memset(o->point_marks, 1, o->point_count);
    if (o->edge_marks)
        std::memset(o->edge_marks, 1, o->edge_count);
}

// Runs only when the edit object's counts match the layout. It rewrites the edges and the marks
// for currentKey, so every pick and highlight is dropped with them.
void CFormsEditor::BuildEditEdges()
{
    Object* o = editObject;
    if (!o || o->point_count != forms.points || o->edge_count != forms.edges)
        return;
    forms_edit_edges(forms, o->edges);
    forms_edit_marks(forms, currentKey, o->point_marks, o->edge_marks);
    o->flags = uint16_t((o->flags & ~OBJ_VIEW_MASK) | forms.objectViews | 0x0110);
    picks.points.count = picks.edges.count = picks.faces.count = 0;
    picks.highlight_point = picks.highlight_edge = picks.highlight_face = NO_HIGHLIGHT;
}

// Frees both objects and the pick state and empties the layout; every pointer to an object is
// cleared.
void CFormsEditor::FreeFormsObjects()
{
    ResetSolidView();
    FreePickState();
    FreeObjectList(&objectList);
    formsObject = editObject = current_object = nullptr;
    forms = FormsLayout{};
}

// The first object is taken as the forms object if it has a block. The node after it is taken as
// the edit object only when another node follows that node.
void CFormsEditor::AdoptObjects()
{
    Object* first = first_object(&objectList);
    formsObject = first && first->forms ? first : nullptr;
    editObject = nullptr;
    if (formsObject && formsObject->node.next && formsObject->node.next->next)
        editObject = node_object(formsObject->node.next);
    current_object = editObject;
    DecodeLayout();
    symmetry = forms_symmetry_flags(symmetryMode);
    // An edit object that does not fit the block would be read past its end.
    if (editObject &&
        (editObject->point_count != forms.points || editObject->edge_count != forms.edges)) {
        editObject = current_object = nullptr;
        formsObject = nullptr;
        forms = FormsLayout{};
    }
}

// Builds a new forms object and edit object for the layout already in forms, keeping the old
// sections or formers where they fit. Returns 0 after freeing everything and reporting no memory.
int CFormsEditor::NewFormsObject(int keepSections, int keepFormers)
{
    // The new parameters are the layout's; the old object's are its block's.
    const FormsLayout next = forms;
    KeptParts kept;
    // The old layout is decoded from the block, because forms already holds the new parameters.
    if ((keepSections || keepFormers) && editObject && formsObject && formsObject->forms) {
        FormsData* old = formsObject->forms;
        kept.layout = forms_layout(old->point_count, old->slice_count, old->flags, old->key_count);
        // The old edit object is kept only when its point count matches its block's layout.
        if (editObject->point_count == kept.layout.points) {
            list_remove(&editObject->node);
            kept.edit = editObject;
            editObject = current_object = nullptr;
            if (keepSections) {
                kept.keyCount = old->key_count;
                kept.keys = static_cast<uint16_t*>(
                    mem_alloc(std::size_t(kept.keyCount) * sizeof(uint16_t), 0));
                if (kept.keys)
                    mem_copy(old->key_slices, kept.keys,
                             std::size_t(kept.keyCount) * sizeof(uint16_t));
            }
        }
    }
    // keysLost means the copy of the keys could not be allocated; that is checked only after the
    // old objects are freed.
    const bool keysLost = keepSections && kept.edit && !kept.keys;
    FreeFormsObjects();
    forms = next;
    // The fail path frees the kept parts and any new objects, reports no memory and returns 0.
    auto fail = [&]() {
        mem_free(kept.keys, std::size_t(kept.keyCount) * sizeof(uint16_t));
        free_object(kept.edit, Hooks());
        FreeFormsObjects();
        error_no_memory();
        return 0;
    };
    if (keysLost)
        return fail();
    // Parts are kept only where they fit the new object.
    if (!kept.edit || kept.layout.P != next.P || kept.layout.K < 1 ||
        (kept.keys && kept.keys[kept.keyCount - 1] >= next.S))
        keepSections = 0;
    // Formers are kept only when the forms type and the slice count are both unchanged.
    if (!kept.edit || kept.layout.type != next.type || kept.layout.S != next.S)
        keepFormers = 0;
    const int K = keepSections ? kept.keyCount : 1;
    forms = forms_layout(uint16_t(next.P), uint16_t(next.S), forms_layout_flags(next), uint16_t(K));
    FormsMeshCounts counts;
    if (!forms_mesh_counts(uint16_t(forms.P), uint16_t(forms.S), forms_layout_flags(forms),
                           uint16_t(forms.K), &counts))
        return fail();
    formsObject = new_object_geometry(int(counts.points), int(counts.edges), int(counts.faces));
    if (!formsObject)
        return fail();
    // The forms object is linked at the head and the edit object at the tail, the order
    // AdoptObjects reads.
    list_add_head(&objectList, &formsObject->node);
    editObject = new_object_geometry(forms.points, forms.edges, 0);
    if (!editObject)
        return fail();
    list_add_tail(&objectList, &editObject->node);
    current_object = editObject;
    FormsData* block = new_forms_data(uint16_t(forms.P), uint16_t(forms.S),
                                      forms_layout_flags(forms), uint16_t(forms.K));
    if (!block)
        return fail();
    formsObject->forms = block;
    // Without kept keys the block gets one key section, at slice 0.
    if (keepSections) {
        mem_copy(kept.keys, block->key_slices, std::size_t(K) * sizeof(uint16_t));
    } else {
        block->key_slices[0] = 0;
        currentKey = 0;
    }
    mem_free(kept.keys, std::size_t(kept.keyCount) * sizeof(uint16_t));
    kept.keys = nullptr;

    Vector* points = editObject->points;
    // Points start at zero; parts that were not kept get their default shapes later in
    // SetDefaultShapes.
    std::memset(points, 0, sizeof(Vector) * std::size_t(forms.points));
    const bool planeChanged = kept.edit && kept.layout.sectionsXY != forms.sectionsXY;
    if (keepSections) {
        // With P unchanged, the K*P section points copy from the old section start to the new one.
        copy_vectors(kept.edit->points + kept.layout.sectionStart, points + forms.sectionStart,
                     forms.K * forms.P);
        if (planeChanged)
            forms_turn_to_plane(points + forms.sectionStart, forms.K * forms.P, forms.sectionsXY);
    }
    if (keepFormers) {
        // Former points are those before sectionStart. The same type and S make the old and new
        // counts equal.
        copy_vectors(kept.edit->points, points, forms.sectionStart);
        if (planeChanged)
            forms_turn_to_plane(points, forms.sectionStart, forms.sectionsXY);
    }
    // Symmetry 2 starts its sections a quarter turn from the others.
    const int oldSymmetry = kept.layout.symmetry;
    // Only entering or leaving symmetry 2 turns the kept points; a change between the other
    // symmetries leaves them as they are.
    if (kept.edit && oldSymmetry != forms.symmetry && (oldSymmetry == 2 || forms.symmetry == 2)) {
        const int entering = forms.symmetry == 2;
        if (keepSections)
            forms_quarter_turn(points + forms.sectionStart, forms.K * forms.P, forms.sectionsXY,
                               entering);
        if (keepFormers && forms.type == 0)
            forms_exchange_former_views(points, forms.S, forms.sectionsXY, entering);
    }
    free_object(kept.edit, Hooks());
    kept.edit = nullptr;
    // currentKey falls back to 0 when the new object has fewer keys.
    if (currentKey >= forms.K)
        currentKey = 0;
    if (!ClearPicks(this)) {
        FreeFormsObjects();
        return 0;
    }
    BuildEditEdges();
    return 1;
}

// Sections and formers that were kept are left as they are; only the other parts get default
// shapes.
void CFormsEditor::SetDefaultShapes(int sectionsKept, int formersKept)
{
    if (!editObject)
        return;
    if (!sectionsKept)
        forms_default_section(editObject->points + forms.sectionStart, forms.P, forms.sectionsXY,
                              forms.symmetry);
    if (!formersKept)
        forms_default_formers(editObject->points, forms);
    UpdateObjectCache(editObject);
}

// The block's points are copied into a new edit object and the mesh is built from the block. A
// failure after the edit object is linked leaves it in the list for the caller's FreeFormsObjects.
int CFormsEditor::BuildEditObject()
{
    FormsData* f = formsObject ? formsObject->forms : nullptr;
    if (!f || !f->points)
        return 0;
    formsObject->frame.origin = Vector{0, 0, 0};
    formsObject->frame.axes = identity_axes();
    DecodeLayout();
    editObject = new_object_geometry(forms.points, forms.edges, 0);
    if (!editObject) {
        error_no_memory();
        return 0;
    }
    list_add_tail(&objectList, &editObject->node);
    current_object = editObject;
    if (!ClearPicks(this))
        return 0;
    copy_vectors(f->points, editObject->points, forms.points);
    if (!build_forms_mesh(formsObject, 0, Hooks())) {
        error_no_memory();
        return 0;
    }
    ShowMeshInPerspective();
    BuildEditEdges();
    return 1;
}

// Requires the edit object's point count to equal the block's point total. Copies the edit points
// into the block and builds the mesh again.
int CFormsEditor::CommitEditPoints()
{
    FormsData* f = formsObject ? formsObject->forms : nullptr;
    if (!f || !f->points || !editObject || editObject->point_count != forms_point_total(f))
        return 0;
    copy_vectors(editObject->points, f->points, editObject->point_count);
    if (!build_forms_mesh(formsObject, 0, Hooks())) {
        error_no_memory();
        return 0;
    }
    ShowMeshInPerspective();
    return 1;
}

// Takes ownership of points and keys. A null keys keeps the block's key array while key_count is
// still set to K. The caller must hold a forms object with a block and an edit object.
int CFormsEditor::ReplaceBlockArrays(Vector* points, uint16_t* keys, int P, int S, int K)
{
    FormsData* f = formsObject->forms;
    // The old point array's size comes from the old counts, so this must run before the counts are
    // overwritten.
    mem_free(f->points, forms_point_total(f) * sizeof(Vector));
    if (keys)
        mem_free(f->key_slices, std::size_t(f->key_count) * sizeof(uint16_t));
    f->points = points;
    if (keys)
        f->key_slices = keys;
    f->point_count = uint16_t(P);
    f->slice_count = uint16_t(S);
    f->key_count = uint16_t(K);
    // The edit object is built again for the new counts.
    ResetSolidView();
    FreePickState();
    list_remove(&editObject->node);
    FreeObject(editObject);
    editObject = current_object = nullptr;
    // Any failure frees both objects, so the editor is left empty rather than half built.
    if (!BuildEditObject()) {
        FreeFormsObjects();
        return 0;
    }
    if (!EnsureObjectCache(editObject) || !EnsureObjectCache(formsObject)) {
        FreeFormsObjects();
        error_no_memory();
        return 0;
    }
    UpdateObjectCache(editObject);
    UpdateObjectCache(formsObject);
    return 1;
}

// Without a host nothing is drawn.
void CFormsEditor::RefreshScene(int restartSolid)
{
    if (!Host())
        return;
    RedrawScene(1, restartSolid);
    RedrawViews(1);
}
