// One render request in progress: a QuickRender still or a project render of
// a list of frames. It owns a private scene, the renderer, the frame targets,
// the image and AVI output and the global effects of each frame, and moves
// through its states one short step per call; the application steps every
// live output in turn in idle time. An output ends itself (Finish) when its
// last step is done or a step fails: it leaves the application's list, is
// deleted and beeps.
//
// States: 0 finished, 1 prepare background, 2 begin renderer, 3 run renderer,
// 4 global effect step, 5 next global effect / end of frame, 6 merge fields,
// 7 accumulate image, 8 average images, 9 next frame, 10 evaluate frame,
// 11 save frame, 12 append AVI frame. A QuickRender starts in 1 with the
// scene's objects in place, a project render in 9.
#pragma once

#include "core/kernel/crt_rand.h"
#include "core/kernel/list.h"
#include "core/model/scene.h"
#include "render/driver/renderer_factory.h"
#include "render/modules/fx_host.h"
#include "render/output/avi_frame_writer.h"
#include "render/output/depth_of_field.h"
#include "render/output/image_target.h"
#include "render/renderer/module_texture_loader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFrameEvaluator;
class CRenderOutputHost;
class CRenderOutputWindow;
class CRenderer;

enum RenderOutputState {
    OUTPUT_FINISHED = 0,
    OUTPUT_BACKGROUND = 1,
    OUTPUT_BEGIN = 2,
    OUTPUT_RENDER = 3,
    OUTPUT_EFFECT_STEP = 4,
    OUTPUT_NEXT_EFFECT = 5,
    OUTPUT_FIELDS = 6,
    OUTPUT_ACCUMULATE = 7,
    OUTPUT_AVERAGE = 8,
    OUTPUT_NEXT_FRAME = 9,
    OUTPUT_EVALUATE = 10,
    OUTPUT_SAVE = 11,
    OUTPUT_APPEND_AVI = 12,
};

// The most renderer steps in one call of Step, and the time after which a
// call takes no further step.
constexpr int RENDER_STEPS_PER_PASS = 256;
constexpr int RENDER_PASS_BUDGET_MS = 20;

// Settings of a render beside the scene record's: the backdrop, the star
// field, fields and motion blur.
struct RenderOutputSettings {
    std::string backdropName; // picture or AVI file, empty for none
    long backdropFrame = 1;
    double starDensity = 0.0;
    double starOffset = 0.0;
    double starColor = 0.0; // colour randomness 0..1
    double starSize = 1.0;
    int fields = 0;          // render two fields per frame
    int reverseFields = 0;   // the second row from the top is the first field's
    int blurImages = 0;      // extra motion-blur images, 0..MAX_BLUR_IMAGES
    double blurLength = 0.5; // shutter time in frames
    QuickModeOptions quickModes;
};

// The backdrop and the star field of a frame, as the scene's frame globals
// hold them (the frame evaluator's, or a project's copied into QuickRender).
void take_frame_background(const SceneGlobals& globals, RenderOutputSettings* settings);

class CRenderOutput {
public:
    explicit CRenderOutput(CRenderOutputHost* host);
    virtual ~CRenderOutput();
    CRenderOutput(const CRenderOutput&) = delete;
    CRenderOutput& operator=(const CRenderOutput&) = delete;

    // Gets the request going: the image, the buffers, the AVI file, the
    // output window and the renderer; 1, or 0 when it cannot start (the
    // creator deletes the output).
    virtual int Open(void* messageWindow, int interactive);
    // Puts the file name of `frame` into frameFileName; 0 when the output
    // name has no room for the frame number.
    virtual int SetFrameFileName(int frame);
    // Ends the render: the window keeps the finished image, the output
    // leaves the list and is deleted, the beep sounds. `this` is gone after.
    virtual void Finish(int completed);
    // One step of the state machine; the output may be gone after it.
    virtual void Step();
    // Closes the AVI file, deleting it unless `completed`; 1 when it was
    // kept (a file that could not be finished was told and deleted).
    int Close(int completed);

    // Where the rendering stands, for the tests and the window.
    int State() const { return state; }
    // Why a quiet render failed (empty when it did not, or was cancelled).
    const std::string& Failure() const { return failure; }

    // --- The request, filled by the creator before Open ---
    std::vector<int> frameList; // frame numbers in rendering order; empty for a still
    int imageFormat = 6;        // picture writer format code (6 Windows BMP)
    int imageQuality = 2;
    std::string outputName; // frame file name pattern, empty for none
    int skipExisting = 0;
    // The AVI file of the frames (empty: none) and its encoder settings; the
    // writer puts each finished frame at its index in the frame list.
    std::string aviName;
    AviFrameSettings aviSettings;
    CAviFrameWriter avi{AVI_RUN_RENDER};
    CScene scene;
    RenderOutputSettings settings;
    // The project's frame evaluator (null for QuickRender); owned.
    std::unique_ptr<CFrameEvaluator> evaluator;
    // Makes the renderer of the scene's mode; make_renderer by default.
    RendererFactory makeRenderer;
    // The window that owns the messages of global effects in an interactive
    // render; null: the window given to Open.
    void* effectWindow = nullptr;

    // --- Progress ---
    int state = OUTPUT_FINISHED;
    int completed = 0;
    int effectIndex = 4;
    FxModule fxModule;
    FxGlobals fxGlobals{};
    FxHost fxHost{};
    std::vector<uint8_t> fieldBuffer;
    int fieldNumber = 0;
    int imageIndex = 0;
    std::vector<uint32_t> accumBuffer;
    int accumCount = 0;
    int frameIndex = 0;
    int frame = 0;    // the frame being rendered
    int subFrame = 0; // its time within the frame, 1/256
    std::string frameFileName;
    List evaluatorOutput;
    CModuleTextureLoader textureModules;
    std::unique_ptr<CRenderer> renderer;
    CImageTarget imageTarget;
    CDepthOfField dof;
    CFrameTarget* target = nullptr;
    CRenderOutputWindow* window = nullptr;
    void* messageWindow = nullptr;
    int interactive = 0;
    CrtRand starRandom;

private:
    int Frames() const { return int(frameList.size()); }
    // The state after a frame is written: the next frame, or completed.
    void AdvanceFrame();
    // Ends with failure; `why` is kept for the end of a quiet render.
    void Fail(const std::string& why);
    void SetStatus(const char* text);
    void RefreshAll();
    void Tell(const char* text) const;

    void NextFrame();
    void Evaluate();
    void PrepareBackground();
    void RunRenderer();
    void NextEffect();
    void EffectStep();
    void EndFrame();
    void MergeFields();
    void Accumulate();
    void Average();
    void SaveFrame();
    void AppendAvi();

    CRenderOutputHost* host_;
    std::string failure;
};
