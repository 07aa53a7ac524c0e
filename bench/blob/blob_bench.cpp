// Blob meshing: a hierarchy of 30 elements meshed for rendering at mesh
// density 8 and 32 (time and faces), and the display meshing that the solid
// view runs in one idle step, whole and cut short by waiting input.
#include "core/kernel/list.h"
#include "core/model/object.h"
#include "geometry/mesh/blob_mesh.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// 30 elements of radius 1..2 scattered over a 12-unit cube, always the same.
Object* make_scene(int density)
{
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xffff) / 65535.0;
    };
    Object* root = nullptr;
    for (int n = 0; n < 30; n++) {
        Object* o = new_object();
        o->type = SHAPE_SPHERE;
        o->frame.origin = Vector{float(next() * 12), float(next() * 12), float(next() * 12)};
        const float r = float(1.0 + next());
        o->size = Vector{r, r, r};
        o->blob = new_blob_attributes();
        o->blob->density = uint16_t(density);
        if (!root) {
            root = o;
        } else {
            o->parent = root;
            list_add_tail(&root->children, &o->node);
        }
    }
    return root;
}

int total_faces(const Object* root)
{
    int faces = 0;
    for (const Object* o = root; o; o = next_in_hierarchy(o))
        faces += o->face_count;
    return faces;
}

void BM_RenderMesh(benchmark::State& state)
{
    const int density = int(state.range(0));
    int faces = 0, pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Object* root = make_scene(density);
        state.ResumeTiming();
        benchmark::DoNotOptimize(mesh_blob_object(root, nullptr));
        state.PauseTiming();
        faces = total_faces(root);
        pieces = 0;
        for (Node* n = root->children.head; n->next; n = n->next)
            pieces += node_object(n)->type == SHAPE_PLAIN && node_object(n)->face_count > 0;
        free_object(root, nullptr);
        state.ResumeTiming();
    }
    state.counters["faces"] = faces;
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_RenderMesh)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

struct InputAfter {
    int polls_left;
    static int check(void* context)
    {
        auto* input = static_cast<InputAfter*>(context);
        return input->polls_left-- <= 0 ? 1 : 0;
    }
};

// One idle step of the solid view: mesh_scene_blobs over a pending scene at
// the display density. Arg 0: no input arrives (the whole display meshing);
// arg n > 0: input arrives after n interrupt polls (the step returns at the
// next poll, within 32 cubes, and shows spheres meanwhile).
void BM_DisplayIdleStep(benchmark::State& state)
{
    const int polls = int(state.range(0));
    int faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        List objects;
        list_new(&objects);
        Object* root = make_scene(8);
        list_add_tail(&objects, &root->node);
        for (Object* o = root; o; o = next_in_hierarchy(o))
            o->state_flags |= STATE_FLAG_BLOB_PENDING;
        int density = 5, complete = 1;
        complete = 0;
        InputAfter input{polls > 0 ? polls : 1 << 30};
        BlobEditor editor{&density, &complete, nullptr, &InputAfter::check, &input};
        state.ResumeTiming();
        benchmark::DoNotOptimize(mesh_scene_blobs(&editor, &objects, 12));
        state.PauseTiming();
        faces = total_faces(root);
        free_object_list(&objects, nullptr);
        state.ResumeTiming();
    }
    state.counters["faces"] = faces;
}
BENCHMARK(BM_DisplayIdleStep)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
