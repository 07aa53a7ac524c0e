// What a project render needs of the stage frame evaluator: it builds every
// actor's object for a frame and sub-frame into its output list and writes
// the frame's global settings into the scene. The Stage editor's evaluator
// implements it; the render output sets the fields below before the first
// frame.
#pragma once

#include "core/kernel/list.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CScene;
struct RenderOutputSettings;

class CFrameEvaluator {
public:
    virtual ~CFrameEvaluator() = default;
    // Builds the objects of (frame, subFrame 0..255) into *outputList and
    // writes the frame's global settings into *scene (colours, fog, stars,
    // backdrop and the scene's four global-effect bar pointers, null for
    // none) and the backdrop and star field into *settings; the bars stay the
    // evaluator's, the output copies them. 1, or 0 on failure (told through
    // messageWindow when one is set).
    virtual int EvaluateFrame(int frame, int subFrame) = 0;

    // Loads the objects of an object file to the tail of a list; 1, or 0
    // with the list untouched. The output installs one that tells the user
    // of failures only in an interactive render.
    std::function<int(const char* fileName, List* into)> loadObjectFile;

    CScene* scene = nullptr; // the output's scene
    // The frame's settings kept beside the scene record: the backdrop and
    // the star field, which the evaluator writes with the global settings.
    RenderOutputSettings* settings = nullptr;
    List* outputList = nullptr;    // the frame's objects, in order; the first is the camera
    void* messageWindow = nullptr; // null: quiet
    // The project's frame range, set by the creator; when both are 0 the
    // output sets the range of the frames it renders.
    int16_t firstFrame = 0;
    int16_t lastFrame = 0;
    // What went wrong while evaluating, each text once and in order, for a
    // quiet render to name at its end.
    std::vector<std::string> warnings;
};
