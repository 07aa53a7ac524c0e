/*
 * Runs one render request as a state machine that the application drives one short Step at a time.
 * Open sizes the image and the field and blur buffers, starts the AVI file, and creates the output
 * window and the renderer. A project render then goes, for each frame, through NextFrame,
 * Evaluate, PrepareBackground, the renderer's Begin and steps, the global effects, then field
 * merging or blur averaging, SaveFrame and AppendAvi. A QuickRender starts at the background with
 * its objects already in the scene. Any failure or the last frame sets OUTPUT_FINISHED, and Step
 * then closes the AVI file and calls Finish, which deletes the output.
 */
#include "render/driver/render_output.h"

#include "core/files/object_file.h"
#include "core/kernel/message_sink.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "platform/base/rounding_guard.h"
#include "render/driver/frame_evaluator.h"
#include "render/driver/frame_names.h"
#include "render/driver/frame_passes.h"
#include "render/driver/render_output_host.h"
#include "render/output/background.h"
#include "render/output/status_sink.h"
#include "render/pictures/render_picture.h"
#include "render/renderer/renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr const char* kNoMemory = "Not enough memory";

// A file that exists but cannot be opened for reading counts as missing here, so skipExisting
// renders it again.
bool file_exists(const std::string& name)
{
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// Frame numbers are 16-bit for the evaluator.
int16_t frame16(int frame)
{
    // Out-of-range frames are pinned rather than wrapped: 40000 becomes 32767 and -40000 becomes
    // -32768.
    return int16_t(std::clamp(frame, -32768, 32767));
}

} // namespace

void take_frame_background(const SceneGlobals& g, RenderOutputSettings* settings)
{
    // The backdrop field is a fixed char array that may fill up without a terminator, so strnlen
    // bounds the copy to its size.
    settings->backdropName.assign(g.backdrop, strnlen(g.backdrop, sizeof g.backdrop));
    // A backdrop frame of 0 means the first frame, 1.
    settings->backdropFrame = g.backdrop_frame ? long(g.backdrop_frame) : 1;
    settings->starDensity = g.star_density;
    settings->starOffset = g.star_travel;
    settings->starColor = g.star_saturation;
    settings->starSize = g.star_size;
}

CRenderOutput::CRenderOutput(CRenderOutputHost* host) : host_(host)
{
    fx_init_services(fxHost);
    list_new(&evaluatorOutput);
    // Tests or callers may replace makeRenderer before Open; Open treats a null factory like a
    // factory that returns no renderer.
    makeRenderer = make_renderer;
}

CRenderOutput::~CRenderOutput()
{
    Close(0);
    // Finish clears window after handing it the image, so only a window that never got the image
    // is told here that the image is going away.
    if (window) {
        CRenderOutputWindow* w = window;
        window = nullptr;
        w->OutputGone(imageTarget.image);
    }
    // A render cancelled while the renderer holds the frame's objects hands
    // them back to be freed; a global effect that runs is ended.
    if (renderer && state == OUTPUT_RENDER)
        renderer->End(nullptr);
    renderer.reset();
    if (state == OUTPUT_EFFECT_STEP && effectIndex >= 0 && effectIndex < 4)
        fx_finish_globals(fxModule, fxGlobals, scene.global_bars[effectIndex], true);
    free_object_list(&evaluatorOutput, nullptr);
    evaluator.reset();
    textureModules.UnloadAll();
}

void CRenderOutput::Tell(const char* text) const
{
    if (messageWindow)
        report_message(text, {}, ICON_WARNING, messageWindow);
}

int CRenderOutput::Open(void* messageWindow_, int interactive_)
{
    // messageWindow is replaced by the output window's own message window further down, so the
    // caller's window is kept here for the global effects.
    void* callerWindow = messageWindow_;
    messageWindow = messageWindow_;
    interactive = interactive_;
    imageTarget.width = int32_t(scene.width);
    imageTarget.height = int32_t(scene.height);
    // A zero in either aspect component gives a square 1:1 pixel.
    const bool square = scene.aspect_x == 0 || scene.aspect_y == 0;
    imageTarget.aspectX = square ? 1.0f : float(scene.aspect_x);
    imageTarget.aspectY = square ? 1.0f : float(scene.aspect_y);
    imageTarget.zoneX = int32_t(scene.zone_x);
    imageTarget.zoneY = int32_t(scene.zone_y);
    imageTarget.zoneWidth = int32_t(scene.zone_width);
    imageTarget.zoneHeight = int32_t(scene.zone_height);

    if (scene.width == 0 || scene.height == 0 || !imageTarget.Open()) {
        Tell(kNoMemory);
        return 0;
    }
    const int width = imageTarget.width;
    const int height = imageTarget.height;
    // More extra images than the settings offer are not taken.
    settings.blurImages = std::clamp(settings.blurImages, 0, MAX_BLUR_IMAGES);
    try {
        if (settings.fields)
            fieldBuffer.assign(std::size_t(imageTarget.image.RowBytes()) * ((height + 1) / 2), 0);
        if (settings.blurImages)
            accumBuffer.assign(std::size_t(width) * height * 3, 0);
    } catch (const std::bad_alloc&) {
        Tell(kNoMemory);
        return 0;
    }

    fxGlobals.width = width;
    fxGlobals.height = height;
    fxGlobals.aspect_x = int32_t(scene.aspect_x);
    fxGlobals.aspect_y = int32_t(scene.aspect_y);
    fxGlobals.pixels = imageTarget.image.bits;
    fxGlobals.mask = nullptr;
    fxGlobals.scene = &scene;

    if (frameList.empty()) {
        state = OUTPUT_BACKGROUND;
    } else {
        if (evaluator) {
            evaluator->scene = &scene;
            evaluator->settings = &settings;
            evaluator->outputList = &evaluatorOutput;
            evaluator->loadObjectFile = [this](const char* fileName, List* into) {
                return load_object_file(fileName, into, interactive ? messageWindow : nullptr, 0);
            };
            // The project's frame range as the creator gave it; without one,
            // the range of the requested frames.
            if (evaluator->firstFrame == 0 && evaluator->lastFrame == 0) {
                evaluator->firstFrame =
                    frame16(*std::min_element(frameList.begin(), frameList.end()));
                evaluator->lastFrame =
                    frame16(*std::max_element(frameList.begin(), frameList.end()));
            }
        }
        state = OUTPUT_NEXT_FRAME;
        frameIndex = 0;
        if (!aviName.empty()) {
            // The file holds the rendered images as they are: 24 bits,
            // bottom-up.
            BitmapInfoHeader format;
            format.biWidth = width;
            format.biHeight = height;
            format.biBitCount = 24;
            avi.messageWindow = messageWindow;
            if (!avi.Begin(format, nullptr, Frames(), aviSettings, aviName)) {
                // Close(0) ends the AVI writer without keeping a file. The creator then deletes
                // the output, because Open returned 0.
                Close(0);
                return 0;
            }
        }
    }

    window = host_->CreateOutputWindow(this, "Render Output", &imageTarget.image);
    if (!window) {
        Tell("Failed to create output window");
        return 0;
    }
    if (messageWindow)
        messageWindow = window->MessageWindow();
    imageTarget.status = window->StatusSink();

    std::string why;
    // The factory may leave a reason in `why`; an empty one is replaced by the generic text below.
    renderer = makeRenderer ? makeRenderer(int(scene.mode), &why) : nullptr;
    if (!renderer) {
        // Not a quiet refusal: the user learns why nothing renders.
        if (why.empty())
            why = "No renderer for render mode " + std::to_string(scene.mode);
        if (messageWindow)
            Tell(why.c_str());
        else
            host_->EndNotice(("Render failed: " + why).c_str());
        return 0;
    }
    renderer->textureModules = &textureModules;
    apply_quick_options(renderer.get(), settings.quickModes);

    if (!host_->AddOutput(this)) {
        Tell(kNoMemory);
        return 0;
    }
    if (interactive) {
        renderer->messageWindow = messageWindow;
        // Global effects tell their messages over the caller's window.
        fxHost.window = effectWindow ? effectWindow : callerWindow;
        if (evaluator)
            evaluator->messageWindow = messageWindow;
    }
    window->MarkRenderStarted();
    return 1;
}

int CRenderOutput::SetFrameFileName(int frameNumber)
{
    return frame_file_name(outputName, frameNumber, &frameFileName) ? 1 : 0;
}

int CRenderOutput::Close(int completedRender)
{
    return avi.End(completedRender);
}

void CRenderOutput::Fail(const std::string& why)
{
    if (failure.empty())
        failure = why;
    state = OUTPUT_FINISHED;
}

void CRenderOutput::SetStatus(const char* text)
{
    if (imageTarget.status)
        imageTarget.status->SetStatusText(text);
}

void CRenderOutput::RefreshAll()
{
    if (imageTarget.status)
        imageTarget.status->RefreshRect(Rect{0, 0, imageTarget.width, imageTarget.height});
}

void CRenderOutput::Finish(int completedRender)
{
    CRenderOutputHost* host = host_;
    if (window) {
        if (completedRender) {
            SetStatus("Finished");
            window->KeepImage(imageTarget.image);
            window = nullptr;
        } else if (!interactive && !failure.empty()) {
            // A quiet render has no box to tell why it stopped: the window
            // keeps what was rendered, titled with the reason.
            const std::string text = "Render failed: " + failure;
            SetStatus(text.c_str());
            window->KeepImage(imageTarget.image);
            window = nullptr;
        }
    }
    if (!interactive) {
        std::string notice = completedRender ? "Finished" : "Render failed: " + failure;
        // What went wrong quietly on the way, each once.
        if (evaluator)
            for (const std::string& warning : evaluator->warnings)
                notice += "\n" + warning;
        host->EndNotice(notice.c_str());
    }
    // host_ is a member of the deleted object, so the beep goes through the local copy taken at
    // the top.
    host->EndOutput(this); // deletes this
    host->Beep();
}

void CRenderOutput::Step()
{
    {
        // The guard covers only the state's own work and is gone before Finish deletes the output.
        RoundingGuard guard;
        switch (state) {
        case OUTPUT_BACKGROUND:
            PrepareBackground();
            break;
        case OUTPUT_BEGIN:
            if (!renderer->Begin(target, &scene)) {
                renderer->End(&scene);
                Fail("The renderer could not start frame " + std::to_string(frame));
            } else {
                state = OUTPUT_RENDER;
            }
            break;
        case OUTPUT_RENDER:
            RunRenderer();
            break;
        case OUTPUT_EFFECT_STEP:
            EffectStep();
            break;
        case OUTPUT_NEXT_EFFECT:
            NextEffect();
            break;
        case OUTPUT_FIELDS:
            MergeFields();
            break;
        case OUTPUT_ACCUMULATE:
            Accumulate();
            break;
        case OUTPUT_AVERAGE:
            Average();
            break;
        case OUTPUT_NEXT_FRAME:
            NextFrame();
            break;
        case OUTPUT_EVALUATE:
            Evaluate();
            break;
        case OUTPUT_SAVE:
            SaveFrame();
            break;
        case OUTPUT_APPEND_AVI:
            AppendAvi();
            break;
        default:
            break;
        }
    }
    if (state == OUTPUT_FINISHED) {
        // An AVI file that could not be finished is gone: the render did
        // not complete.
        if (avi.Writing() && !Close(completed) && completed) {
            completed = 0;
            Fail("The AVI file " + aviName + " could not be finished");
        }
        Finish(completed);
    }
}

void CRenderOutput::AdvanceFrame()
{
    // A still has an empty frameList and completes after its single image.
    if (!frameList.empty() && ++frameIndex < Frames()) {
        state = OUTPUT_NEXT_FRAME;
        return;
    }
    completed = 1;
    state = OUTPUT_FINISHED;
}

void CRenderOutput::NextFrame()
{
    imageIndex = 0;
    fieldNumber = 0;
    frame = frameList[std::size_t(frameIndex)];
    if (!outputName.empty()) {
        if (!SetFrameFileName(frame)) {
            Tell(frame_name_refusal());
            Fail(frame_name_refusal());
            return;
        }
        // Without an AVI file an existing frame is just skipped. With one, the existing picture is
        // put into the AVI in place of a render, but only when it loads with the image's width,
        // height and 24 bits; otherwise the frame is rendered again.
        if (skipExisting && file_exists(frameFileName)) {
            if (!avi.Writing()) {
                AdvanceFrame();
                return;
            }
            COffscreenBitmap picture;
            if (load_render_picture(&picture, frameFileName.c_str(), 0,
                                    interactive ? messageWindow : nullptr, 1) &&
                picture.Width() == imageTarget.width && picture.Height() == imageTarget.height &&
                picture.BitCount() == 24) {
                for (int y = 0; y < imageTarget.height; ++y)
                    std::memcpy(imageTarget.image.Row(y), picture.Row(y),
                                std::size_t(imageTarget.width) * 3);
                char text[96];
                std::snprintf(text, sizeof text, "Frame %d, %d to go. (Existing file)", frame,
                              Frames() - frameIndex - 1);
                SetStatus(text);
                RefreshAll();
                state = OUTPUT_APPEND_AVI;
                return;
            }
        }
    }
    Evaluate();
}

void CRenderOutput::Evaluate()
{
    COffscreenBitmap& image = imageTarget.image;
    // The image starts each evaluation black, so nothing from the previous pass shows through
    // where the background is not painted.
    std::memset(image.bits, 0, std::size_t(image.RowBytes()) * image.Height());
    if (imageTarget.status) {
        char text[128];
        int length = std::snprintf(text, sizeof text, "Frame %d, %d to go.", frame,
                                   Frames() - frameIndex - 1);
        // With blurImages 2, the first pass reads "(Image 1 of 3)".
        if (settings.blurImages)
            std::snprintf(text + length, sizeof text - length, "  (Image %d of %d)", imageIndex + 1,
                          settings.blurImages + 1);
        else if (settings.fields)
            std::snprintf(text + length, sizeof text - length,
                          fieldNumber == 0 ? "  (1st field)" : "  (2nd Field)");
        SetStatus(text);
        RefreshAll();
    }
    // The pass's time within the frame comes from the blur image index and the blur length, and
    // from whether this is the second field.
    subFrame = sub_frame_of(imageIndex, settings.blurImages, settings.blurLength,
                            settings.fields && fieldNumber == 1);
    // Outside an evaluation the scene's global-effect bars are its own
    // copies; the evaluator writes pointers to the frame's bars, which stay
    // the evaluator's and are copied below.
    for (Bar*& bar : scene.global_bars) {
        free_bar(bar);
        bar = nullptr;
    }
    // The bars the evaluator wrote belong to it, so on failure they are cleared, not freed; the
    // next Evaluate would otherwise free them as this output's own copies.
    auto forget_evaluator_bars = [this]() {
        for (Bar*& bar : scene.global_bars)
            bar = nullptr;
    };
    if (!evaluator || !evaluator->EvaluateFrame(frame, subFrame)) {
        forget_evaluator_bars();
        Fail("Frame " + std::to_string(frame) + " could not be evaluated");
        return;
    }
    scene.camera = nullptr;
    // The evaluator's objects move into the scene, and the first of them is taken as the camera.
    while (Node* node = list_rem_head(&evaluatorOutput)) {
        list_add_tail(&scene.objects, node);
        if (!scene.camera)
            scene.camera = reinterpret_cast<Object*>(node);
    }
    if (!scene.camera) {
        forget_evaluator_bars();
        Fail("Frame " + std::to_string(frame) + " has no objects");
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (!scene.global_bars[i])
            continue;
        Bar* copy = copy_bar(scene.global_bars[i]);
        if (!copy) {
            // Entries before i already hold this output's copies and are freed by a later
            // Evaluate. Entries from i on still point at the evaluator's bars and are cleared.
            for (int j = i; j < 4; ++j)
                scene.global_bars[j] = nullptr;
            Fail(kNoMemory);
            return;
        }
        scene.global_bars[i] = copy;
    }
    state = OUTPUT_BACKGROUND;
}

void CRenderOutput::PrepareBackground()
{
    const Object* camera = scene.camera;
    if (!camera) {
        Fail("The scene has no camera");
        return;
    }
    imageTarget.camera = camera->frame;
    imageTarget.cameraSize = camera->size;
    // A background is painted for stars, for a backdrop, or for render mode 5 with its first
    // 16-bit setting 0. Otherwise the image stays as Evaluate cleared it.
    imageTarget.background = settings.starDensity > 0.0 || !settings.backdropName.empty() ||
                             (scene.mode == 5 && scene.settings16[0] == 0);
    if (imageTarget.background) {
        bool painted = false;
        if (!settings.backdropName.empty()) {
            painted = paint_backdrop(interactive ? messageWindow : nullptr, &imageTarget,
                                     settings.backdropName.c_str(), int(settings.backdropFrame));
            if (!painted && messageWindow && interactive) {
                MessageRequest ask;
                ask.window = messageWindow;
                ask.text = "Error loading backdrop.\n\nCancel ?";
                ask.buttons = MESSAGE_YES_NO;
                ask.icon = ICON_QUESTION;
                // Yes cancels: the render ends without a failure text, so Failure() stays empty.
                // No goes on with the gradient.
                if (show_message(ask) == ANSWER_YES) {
                    state = OUTPUT_FINISHED;
                    return;
                }
            }
        }
        if (!painted)
            paint_gradient(&imageTarget, scene.globals.horizon, scene.globals.zenith,
                           scene.globals.nadir);
        if (settings.starDensity > 0.0)
            paint_stars(&imageTarget, &starRandom, settings.starDensity, settings.starOffset,
                        settings.starColor, settings.starSize);
    }
    target = &imageTarget;
    // When depth of field attaches to the camera, the renderer draws through it instead of
    // straight into the image.
    if (dof.Attach(&imageTarget, camera) == DOF_ATTACHED)
        target = &dof;
    state = OUTPUT_BEGIN;
}

void CRenderOutput::RunRenderer()
{
    // Up to 256 steps, and no more once the pass has taken its time budget,
    // so that the user interface gets its events between passes.
    const auto start = std::chrono::steady_clock::now();
    int result = STEP_MORE;
    for (int i = 0; i < RENDER_STEPS_PER_PASS && result == STEP_MORE; ++i) {
        result = renderer->Step();
        if (std::chrono::steady_clock::now() - start >
            std::chrono::milliseconds(RENDER_PASS_BUDGET_MS))
            break;
    }
    // The renderer is not done yet, so the next Step continues in this state.
    if (result == STEP_MORE)
        return;
    // End is called for both success and failure. Any result other than STEP_MORE or STEP_DONE
    // fails the frame.
    renderer->End(&scene);
    if (result == STEP_DONE) {
        // NextEffect pre-increments, so -1 makes it start with bar 0.
        effectIndex = -1;
        state = OUTPUT_NEXT_EFFECT;
    } else {
        Fail("The renderer failed on frame " + std::to_string(frame));
    }
}

void CRenderOutput::NextEffect()
{
    // Empty bars are passed over. After all four have been tried, or one fails to start, the frame
    // ends.
    while (++effectIndex < 4) {
        Bar* bar = scene.global_bars[effectIndex];
        if (!bar)
            continue;
        // Each effect starts with cleared state and a cleared dirty rectangle, so nothing carries
        // over from the previous effect.
        fxGlobals.state = nullptr;
        fxGlobals.reserved = 0;
        std::fill(std::begin(fxGlobals.dirty), std::end(fxGlobals.dirty), 0);
        if (fx_start_globals(fxModule, fxHost, fxGlobals, bar, frame, subFrame)) {
            state = OUTPUT_EFFECT_STEP;
            return;
        }
        break; // a failed effect ends the frame's effects
    }
    EndFrame();
}

void CRenderOutput::EffectStep()
{
    // A module without render_frame counts as finished at once; a result of 0 likewise ends the
    // effect.
    const int result = fxModule.render_frame ? fxModule.render_frame(&fxGlobals) : 0;
    const int32_t* d = fxGlobals.dirty;
    // The dirty rectangle is left, top, right, bottom, and an empty one, with right not past left
    // or bottom not past top, refreshes nothing.
    if (imageTarget.status && d[2] > d[0] && d[3] > d[1])
        imageTarget.status->RefreshRect(Rect{d[0], d[1], d[2], d[3]});
    std::fill(std::begin(fxGlobals.dirty), std::end(fxGlobals.dirty), 0);
    if (result == 0) {
        fx_finish_globals(fxModule, fxGlobals, scene.global_bars[effectIndex], true);
        state = OUTPUT_NEXT_EFFECT;
    }
}

void CRenderOutput::EndFrame()
{
    imageTarget.Rewind();
    dof.Close();
    dof.Rewind();
    // The frame's objects are freed here, so the scene is empty before the next Evaluate refills
    // it.
    free_object_list(&scene.objects, scene.hooks);
    scene.camera = nullptr;
    if (settings.blurImages)
        state = OUTPUT_ACCUMULATE;
    else if (settings.fields)
        state = OUTPUT_FIELDS;
    else if (!frameList.empty())
        state = OUTPUT_SAVE;
    else {
        completed = 1;
        state = OUTPUT_FINISHED;
    }
}

void CRenderOutput::MergeFields()
{
    // Two passes per frame. After the first field its rows are kept in fieldBuffer and the frame
    // is evaluated again as the second field (fieldNumber 1). After the second, the kept rows go
    // back into the image before it is saved.
    const int first = first_field_row(settings.reverseFields != 0);
    if (fieldNumber == 0) {
        copy_field_rows(imageTarget.image, fieldBuffer.data(), first, false);
        fieldNumber = 1;
        state = OUTPUT_EVALUATE;
        return;
    }
    copy_field_rows(imageTarget.image, fieldBuffer.data(), first, true);
    RefreshAll();
    fieldNumber = 0;
    state = OUTPUT_SAVE;
}

void CRenderOutput::Accumulate()
{
    accumulate_image(imageTarget.image, accumBuffer.data());
    ++accumCount;
    ++imageIndex;
    // imageIndex is reset only in NextFrame, so with fields the count from images_in_pass depends
    // on which field is being rendered.
    const int pass = images_in_pass(settings.blurImages, settings.fields != 0, fieldNumber == 0);
    state = imageIndex < pass ? OUTPUT_EVALUATE : OUTPUT_AVERAGE;
}

void CRenderOutput::Average()
{
    // Averages the sums of the accumCount images taken since the last average; resetting the count
    // starts the next field or frame from zero.
    average_image(imageTarget.image, accumBuffer.data(), accumCount);
    accumCount = 0;
    RefreshAll();
    state = settings.fields ? OUTPUT_FIELDS : OUTPUT_SAVE;
}

void CRenderOutput::SaveFrame()
{
    // A still, or a render without a file name pattern, writes no picture file.
    if (!frameList.empty() && !outputName.empty()) {
        // The name is made again here, because a field or blur pass may have run Evaluate many
        // times since NextFrame.
        if (!SetFrameFileName(frame)) {
            Tell(frame_name_refusal());
            Fail(frame_name_refusal());
            return;
        }
        if (!host_->SavePicture(imageTarget.image, frameFileName.c_str(), messageWindow,
                                imageFormat, 24, imageQuality)) {
            Fail("Frame " + std::to_string(frame) + " could not be written to " + frameFileName);
            return;
        }
    }
    if (avi.Writing())
        state = OUTPUT_APPEND_AVI;
    else
        AdvanceFrame();
}

void CRenderOutput::AppendAvi()
{
    avi.messageWindow = messageWindow;
    // Each image goes at its index in the frame list, which matches the header's rule for the
    // writer.
    if (avi.Writing() && !avi.WriteImage(frameIndex, imageTarget.image)) {
        Fail("Frame " + std::to_string(frame) + " could not be added to " + aviName);
        return;
    }
    AdvanceFrame();
}
