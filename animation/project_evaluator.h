// The evaluator a project render owns: a stage evaluator with its own copy of
// the project's actors (and of the shown layers), since the render goes on
// while the project is edited. The render output sets the scene, the output
// list and the loader when it opens.
#pragma once

#include "animation/stage_evaluator.h"

#include <memory>

class CProjectEvaluator : public CStageEvaluator {
public:
    CProjectEvaluator();
    ~CProjectEvaluator() override;

    // Copies the actors (and the layer set, when given); 0 when memory ran
    // out (the evaluator then holds no actors).
    int TakeProject(List* actors, int frameCount, int looping, const uint8_t* layers);

private:
    List actors_;
    uint8_t layers_[LAYER_SET_BYTES] = {};
};

// A project render's evaluator for frames 1..frameCount, or null when the
// actors cannot be copied.
std::unique_ptr<CProjectEvaluator> make_project_evaluator(List* actors, int frameCount, int looping,
                                                          const uint8_t* layers = nullptr);
