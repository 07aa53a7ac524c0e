// Forms objects from object files of any content, edited as the Forms editor
// edits them: the edit object's layout, edges and marks, partners under every
// symmetry, a slice and section points added, points deleted, keys made and
// unmade, each result built into a mesh. Whatever block the reader accepts
// must survive every edit without reading outside its arrays, and every
// mesh must name only points and edges it has.
#include "core/files/object_file.h"
#include "core/model/forms_data.h"
#include "core/model/forms_edit.h"
#include "core/model/forms_layout.h"
#include "core/model/forms_mesh.h"
#include "core/model/forms_symmetry.h"
#include "fuzz/files/fuzz_file.h"

#include <vector>

namespace {

// A block held in vectors, as the editor's edits produce them.
struct Block {
    FormsLayout layout;
    std::vector<Vector> points;
    std::vector<uint16_t> keys;
};

// Builds the block's mesh and checks what it names; a block past the
// limits is not built, as the editor refuses it.
void build_mesh(const Block& b)
{
    const FormsLayout& l = b.layout;
    const uint16_t flags = forms_layout_flags(l);
    FormsMeshCounts counts;
    if (!forms_within_limits(uint16_t(l.P), uint16_t(l.S), flags, uint16_t(l.K)) ||
        !forms_mesh_counts(uint16_t(l.P), uint16_t(l.S), flags, uint16_t(l.K), &counts) ||
        !forms_key_slices_valid(b.keys.data(), l.K, l.S))
        return;
    std::vector<float> points(3 * counts.points);
    std::vector<uint16_t> edges(2 * counts.edges), faces(3 * counts.faces);
    std::vector<float> work(3 * std::size_t(l.P));
    const float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, offset[3] = {0, 0, 0};
    const FormsBlockView view{uint16_t(l.P), uint16_t(l.S), flags,          uint16_t(l.K),
                              axes,          offset,        &b.points[0].x, b.keys.data()};
    if (!forms_mesh_generate(view, 0, points.data(), edges.data(), faces.data(), work.data()))
        __builtin_trap();
    for (uint16_t p : edges)
        if (p >= counts.points)
            __builtin_trap();
    for (uint16_t e : faces)
        if (e >= counts.edges)
            __builtin_trap();
    // The edit object of the block.
    std::vector<Edge> editEdges(l.edges);
    std::vector<uint8_t> pointMarks(l.points), edgeMarks(l.edges);
    forms_edit_edges(l, editEdges.data());
    forms_edit_marks(l, l.K - 1, pointMarks.data(), edgeMarks.data());
    for (const Edge& e : editEdges)
        if (e.p[0] >= l.points || e.p[1] >= l.points)
            __builtin_trap();
}

Block with_counts(const Block& b, int P, int S, int K)
{
    Block next;
    next.layout = forms_layout(uint16_t(P), uint16_t(S), forms_layout_flags(b.layout), uint16_t(K));
    next.points.resize(next.layout.points);
    next.keys.resize(K);
    return next;
}

bool fits(const Block& b, int P, int S, int K)
{
    return forms_within_limits(uint16_t(P), uint16_t(S), forms_layout_flags(b.layout), uint16_t(K));
}

// The editor's edits, each at a place the input chooses.
void edit(const Block& b, const uint8_t* data, std::size_t size)
{
    const FormsLayout& l = b.layout;
    auto pick = [&](std::size_t at, int range) {
        return range > 0 ? int(at < size ? data[at] : at) % range : 0;
    };
    build_mesh(b);
    for (int point = 0; point < l.points && point < 64; ++point) {
        int partners[3];
        const int j = point % (l.P > 0 ? l.P : 1);
        for (int symmetry = 0; symmetry < 4; ++symmetry) {
            const int n = forms_section_partners(j, l.P, symmetry, partners);
            for (int i = 0; i < n; ++i)
                if (partners[i] < 0 || partners[i] >= l.P)
                    __builtin_trap();
        }
        for (int mode = 0; mode < 5; ++mode) {
            const FormsFormerPartners f = forms_former_partners(l, point, mode);
            for (int i = 0; i < f.pickedCount; ++i)
                if (f.picked[i] >= l.sectionStart)
                    __builtin_trap();
        }
    }
    // A slice.
    if (fits(b, l.P, l.S + 1, l.K)) {
        Block next = with_counts(b, l.P, l.S + 1, l.K);
        forms_insert_slice(l, b.points.data(), b.keys.data(), pick(0, l.S), next.points.data(),
                           next.keys.data());
        build_mesh(next);
    }
    // Section points at a position, under the block's symmetry.
    int positions[4];
    const int n = forms_add_positions(pick(1, l.P), l.P, l.symmetry, positions);
    if (fits(b, l.P + n, l.S, l.K)) {
        Block next = with_counts(b, l.P + n, l.S, l.K);
        forms_insert_section_points(l, b.points.data(), positions, n, next.points.data());
        next.keys = b.keys;
        build_mesh(next);
    }
    // A delete of a few points of one group.
    std::vector<uint16_t> picked;
    const int first = pick(2, l.points);
    for (int i = 0; i < 3; ++i)
        picked.push_back(uint16_t((first + i * pick(3 + i, 5)) % l.points));
    std::vector<uint8_t> marks(l.points);
    int P = 0, S = 0;
    if (forms_mark_deletion(l, b.keys.data(), l.K - 1, picked.data(), int(picked.size()),
                            marks.data(), &P, &S) == FORMS_DELETE_OK) {
        Block next = with_counts(b, P, S, l.K);
        forms_delete_marked(l, b.points.data(), b.keys.data(), marks.data(), next.points.data(),
                            next.keys.data());
        build_mesh(next);
    }
    // A key made at a slice that is none, and the first key unmade.
    const int slice = pick(6, l.S);
    if (forms_key_of_slice(b.keys.data(), l.K, slice) < 0 && fits(b, l.P, l.S, l.K + 1)) {
        Block next = with_counts(b, l.P, l.S, l.K + 1);
        forms_make_key(l, b.points.data(), b.keys.data(), slice, next.points.data(),
                       next.keys.data());
        build_mesh(next);
    }
    if (l.K >= 2) {
        Block next = with_counts(b, l.P, l.S, l.K - 1);
        forms_unmake_key(l, b.points.data(), b.keys.data(), pick(7, l.K), next.points.data(),
                         next.keys.data());
        build_mesh(next);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (silence_messages(), true);
    (void)silenced;
    FuzzFile file(data, size);
    List objects;
    list_new(&objects);
    if (load_object_file(file.name(), &objects, nullptr, 0)) {
        for (Object* o = first_object(&objects); o; o = next_object(o, &objects)) {
            const FormsData* f = o->forms;
            if (!f)
                continue;
            Block b;
            b.layout = forms_layout(f->point_count, f->slice_count, f->flags, f->key_count);
            b.points.assign(f->points, f->points + forms_point_total(f));
            b.keys.assign(f->key_slices, f->key_slices + f->key_count);
            edit(b, data, size);
        }
    }
    free_object_list(&objects, nullptr);
    return 0;
}
