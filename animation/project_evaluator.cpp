/*
 * Gives a render an evaluator with its own copy of the actors and, when given, of the layer bytes,
 * and points the base's actorList and layerMask at that storage. TakeProject frees earlier output
 * and actors first. The factory allocates without throwing and returns null on any failure.
 */
#include "animation/project_evaluator.h"

#include "core/model/actor.h"

#include <algorithm>
#include <cstring>
#include <new>

CProjectEvaluator::CProjectEvaluator()
{
    list_new(&actors_);
    actorList = &actors_;
}

CProjectEvaluator::~CProjectEvaluator()
{
    FreeOutput();
    free_actor_list(&actors_);
}

int CProjectEvaluator::TakeProject(List* actors, int frameCount, int looping, const uint8_t* layers)
{
    FreeOutput();
    free_actor_list(&actors_);
    if (!copy_actor_list(&actors_, actors, false))
        return 0;
    firstFrame = 1;
    // A frame count of 0 clamps to 1, and 20000 clamps to 9999.
    lastFrame = int16_t(std::clamp(frameCount, 1, 9999));
    this->looping = looping ? 1 : 0;
    if (layers) {
        std::memcpy(layers_, layers, LAYER_SET_BYTES);
        layerMask = layers_;
    } else {
        layerMask = nullptr;
    }
    return 1;
}

std::unique_ptr<CProjectEvaluator> make_project_evaluator(List* actors, int frameCount, int looping,
                                                          const uint8_t* layers)
{
    std::unique_ptr<CProjectEvaluator> evaluator(new (std::nothrow) CProjectEvaluator);
    if (!evaluator || !evaluator->TakeProject(actors, frameCount, looping, layers))
        return nullptr;
    return evaluator;
}
