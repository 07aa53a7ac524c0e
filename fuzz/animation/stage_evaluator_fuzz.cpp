// Staging files of any content, evaluated: what the reader accepts is
// evaluated at a few frames and sub-frames, looping and not, with every
// object file answered by a small group that has states, key cells and a
// path, so that tracks, follow path, morphs and cycles all run on whatever
// the bars hold. No frame may crash, hang or leak.
#include "animation/stage_evaluator.h"
#include "core/files/staging_file.h"
#include "core/kernel/memory.h"
#include "core/model/actor.h"
#include "core/model/object.h"
#include "core/model/object_copy.h"
#include "core/model/scene.h"
#include "core/model/state.h"
#include "core/model/state_store.h"
#include "fuzz/files/fuzz_file.h"

#include <algorithm>

namespace {

// A two-object group: a four-knot path with points, states "A" and "B" and
// key cells, and a child.
Object* answer_object()
{
    Object* top = new_named_object("FUZZ");
    if (!top)
        return nullptr;
    top->knots = static_cast<Knot*>(mem_alloc(4 * sizeof(Knot), MEMF_CLEAR));
    top->points = static_cast<Vector*>(mem_alloc(4 * sizeof(Vector), MEMF_CLEAR));
    if (top->knots && top->points) {
        top->knot_count = 4;
        top->point_count = 4;
        top->type |= TYPE_PATH;
        for (int i = 0; i < 4; ++i) {
            Knot& k = top->knots[i];
            k.frame = identity_frame();
            k.frame.origin = Vector{float(10 * i), float(i % 2), 0};
            k.lengths[1] = i < 3 ? 10.0f : 0.0f;
            k.next = uint16_t(i + 1);
            k.prev = uint16_t(i - 1);
            k.flags = uint16_t((i > 0 ? 0x2 : 0) | (i < 3 ? 0x4 : 0));
            top->points[i] = Vector{float(i), float(-i), float(i * i)};
        }
    }
    Object* shape = copy_object(top);
    if (shape) {
        state_store(top, shape, "A", STATE_NEW | STATE_ALL, false);
        for (int i = 0; shape->points && i < shape->point_count; ++i)
            shape->points[i].x *= 2;
        state_store(top, shape, "B", STATE_NEW | STATE_ALL, false);
        free_object(shape, nullptr);
    }
    for (uint32_t id : {0u, 3u}) {
        auto* cell = static_cast<KeyCell*>(mem_alloc(sizeof(KeyCell), MEMF_CLEAR));
        if (!cell)
            break;
        cell->id = id;
        cell->frame = identity_frame();
        cell->frame.origin.y = float(id);
        cell->size = Vector{1, 1, 1};
        list_add_tail(&top->key_cells, &cell->node);
    }
    if (Object* child = new_named_object("KID")) {
        child->parent = top;
        child->frame.origin.x = 5;
        list_add_tail(&top->children, &child->node);
    }
    return top;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (silence_messages(), true);
    (void)silenced;
    FuzzFile file(data, size);
    List actors;
    list_new(&actors);
    uint16_t frames = 1, loop = 0;
    if (!read_staging_file(file.name(), &actors, &frames, &loop, 0))
        return 0;
    {
        CScene scene;
        List output;
        list_new(&output);
        CStageEvaluator evaluator;
        evaluator.actorList = &actors;
        evaluator.scene = &scene;
        evaluator.outputList = &output;
        evaluator.firstFrame = 1;
        evaluator.lastFrame = int16_t(std::min<int>(frames, 9999));
        evaluator.loadObjectFile = [](const char*, List* into) {
            Object* object = answer_object();
            if (!object)
                return 0;
            list_add_tail(into, &object->node);
            return 1;
        };
        const int last = evaluator.lastFrame;
        for (int looping = 0; looping < 2; ++looping) {
            evaluator.looping = uint16_t(looping ? 1 : loop);
            for (int frame : {1, 2, last / 2, last - 1, last})
                for (int subFrame : {0, 128, 255})
                    evaluator.EvaluateFrame(std::max(frame, 1), subFrame);
        }
        evaluator.FreeOutput();
        scene.ForgetGlobalBars(); // the GLOBALS actor's effect bars, freed with it
    }
    free_actor_list(&actors);
    return 0;
}
