// The renderer base: frame begin and end, the incremental loading of
// particle objects and render maps, lights, grounds and the camera.
#include "render/renderer/renderer.h"

#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"
#include "core/kernel/messages.h"
#include "core/model/object.h"
#include "core/model/scene.h"
#include "render/brushes/brush_image.h"
#include "render/output/frame_target.h"
#include "render/renderer/face_particles.h"
#include "render/renderer/map_subgroups.h"
#include "render/renderer/renderer_texture_loader.h"

#include <cstring>
#include <strings.h>

namespace {

// Light kind bits of the lamp word: 1 point source, 2 parallel rays.
constexpr uint16_t LAMP_KIND_MASK = 0x0003;

// Exact float equality, so a horizon and zenith that differ by any rounding still count as a
// gradient.
bool same_color(const float a[3], const float b[3])
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Every object of the list (depth-first) that passes the test, as an owned
// array; *bytes gets its size. False on memory failure.
template <typename Test> bool collect_objects(List* list, Test test, Object*** out, int32_t* bytes)
{
    // The first pass only counts, so the array can be sized exactly before the second pass fills
    // it in the same depth-first order.
    int count = 0;
    for (Object* o = first_object(list); o; o = next_object(o, list))
        if (test(o))
            ++count;
    *out = nullptr;
    *bytes = 0;
    // No match gives a null array, zero bytes and true, so callers can tell "none found" (null)
    // apart from memory failure (false).
    if (count == 0)
        return true;
    auto* array = static_cast<Object**>(mem_alloc(sizeof(Object*) * count, MEMF_CLEAR));
    if (!array)
        return false;
    int i = 0;
    for (Object* o = first_object(list); o; o = next_object(o, list))
        if (test(o))
            array[i++] = o;
    *out = array;
    *bytes = static_cast<int32_t>(sizeof(Object*) * count);
    return true;
}

} // namespace

CRenderer::CRenderer()
{
    // The three lists must be initialised before Begin appends to them or End frees them.
    list_new(&brushImages);
    list_new(&objects);
    list_new(&particles);
}

CRenderer::~CRenderer()
{
    // A renderer deleted between Begin and End still owns the frame's objects.
    End(nullptr);
    // Only the destructor releases the arena and the smoothing scratch; End just resets the arena,
    // so its blocks are reused by later frames.
    arena_release(&faceArena);
    free_phong_scratch(&phongScratch);
}

void CRenderer::Report(const char* text) const
{
    // Without a window the text is dropped and the caller carries on.
    if (messageWindow)
        error_box(messageWindow, text);
}

bool CRenderer::AskCancel(const char* text, int defaultButton) const
{
    // Without a window this answers "not cancel", so a quiet render never stops on a question.
    if (!messageWindow)
        return false;
    MessageRequest request;
    request.window = messageWindow;
    request.text = text;
    request.buttons = MESSAGE_YES_NO;
    request.icon = ICON_QUESTION;
    request.default_button = defaultButton;
    return show_message(request) == ANSWER_YES;
}

int CRenderer::Begin(CFrameTarget* frameTarget, CScene* scene)
{
    target = frameTarget;
    // The scene's objects move into the renderer for the frame, and End hands them back.
    list_append_all(&objects, &scene->objects);
    inFrame = true;
    phase = PHASE_IDLE;
    frameFlag = 0;
    width = frameTarget->width;
    height = frameTarget->height;
    zoneLeft = frameTarget->zoneX;
    zoneTop = frameTarget->zoneY;
    zoneWidth = frameTarget->zoneWidth;
    zoneHeight = frameTarget->zoneHeight;
    // The zone edges are inclusive: zoneLeft 10 with zoneWidth 100 gives zoneRight 109.
    zoneRight = zoneLeft + zoneWidth - 1;
    zoneBottom = zoneTop + zoneHeight - 1;

    const SceneGlobals& g = scene->globals;
    std::memcpy(fog, g.fog, sizeof fog);
    std::memcpy(fogColor, g.fog_color, sizeof fogColor);
    // Fog is on only when both fog[0] and fog[3] are at least 1.
    fogOn = g.fog[0] >= 1.0f && g.fog[3] >= 1.0f;
    std::memcpy(gradient[0], g.horizon, sizeof gradient[0]);
    std::memcpy(gradient[1], g.zenith, sizeof gradient[1]);
    std::memcpy(gradient[2], g.nadir, sizeof gradient[2]);
    // 0xFF marks a sky gradient; equal zenith and horizon colours mean a flat sky.
    skyGradient = same_color(g.zenith, g.horizon) ? 0 : 0xFF;
    groundGradient = same_color(g.nadir, g.horizon) ? 0 : 0xFF;
    std::memcpy(ambient, g.ambient, sizeof ambient);
    std::memcpy(renderWords, g.render_words, sizeof renderWords);
    ignoreSubgroups = g.ignore_subgroups;
    genlockColor = g.genlock_color;

    globalBrush = nullptr;
    if (g.global_brush[0]) {
        globalBrush = load_brush_image(&brushImages, messageWindow, g.global_brush, 0, 0,
                                       static_cast<int>(g.global_brush_setting), NO_GENLOCK,
                                       static_cast<int>(g.global_brush_frame));
        // On a load failure the user may stop the frame (return 0); a quiet renderer goes on with
        // no global brush.
        if (!globalBrush && AskCancel("Error loading global brush.\n\nCancel ?", 0))
            return 0;
    }
    // This clears particle objects and light and ground arrays that a previous frame might have
    // left.
    free_object_list(&particles, nullptr);
    FreeArrays();
    return 1;
}

void CRenderer::FreeArrays()
{
    mem_free(grounds, groundsSize);
    grounds = nullptr;
    groundsSize = 0;
    mem_free(lights, lightsSize);
    lights = nullptr;
    lightsSize = 0;
}

void CRenderer::End(CScene* scene)
{
    FreeArrays();
    // Render data held in the arena is skipped here, and the reset on the next line then reclaims
    // it all at once.
    FreeObjectRenderData(&objects, &faceArena);
    arena_reset(&faceArena);
    // FrameArena now returns null, so faces prepared from here until the next Begin belong to
    // their object.
    inFrame = false;
    free_brush_images(&brushImages);
    globalBrush = nullptr;
    if (textureModules)
        textureModules->UnloadAll();
    free_object_list(&particles, nullptr);
    phase = PHASE_IDLE;
    cursorObject = cursorOwner = nullptr;
    cursorSubgroup = nullptr;
    cursorEntry = nullptr;
    // With a null scene, as from the destructor, the objects are freed rather than returned.
    if (scene)
        list_append_all(&scene->objects, &objects);
    else
        free_object_list(&objects, nullptr);
}

// --- Particle objects ---------------------------------------------------------------

// Only particles of kind 9 use their file: a name left beside another kind
// is never loaded, so that it cannot stop the render.
const char* CRenderer::CursorParticleName() const
{
    if (!cursorObject)
        return nullptr;
    // The text and kind come from the subgroup when the cursor is on one, and from the object
    // itself otherwise.
    uint16_t word = cursorSubgroup ? cursorSubgroup->words[0] : cursorObject->particle_kind;
    if ((word & PARTICLE_KIND_MASK) != PARTICLE_OBJECT)
        return nullptr;
    return cursorSubgroup ? cursorSubgroup->text : cursorObject->particle_file;
}

// Cursor order: the object's own name, its subgroups' names, then the next
// object depth-first.
bool CRenderer::FindParticleName(bool advance)
{
    while (cursorObject) {
        if (advance) {
            // The subgroup list ends in a tail node whose next is null, so next->next tells a real
            // subgroup from the end of the list.
            Node* next = cursorSubgroup ? cursorSubgroup->node.next : cursorObject->subgroups.head;
            if (next && next->next) {
                cursorSubgroup = reinterpret_cast<Subgroup*>(next);
            } else {
                cursorSubgroup = nullptr;
                cursorObject = next_object(cursorObject, &objects);
            }
        }
        // Without advance, the name under the cursor is tested first; every later pass moves the
        // cursor before testing.
        advance = true;
        if (names_particle_file(CursorParticleName()))
            return true;
    }
    return false;
}

int CRenderer::LoadParticlesStep(int start)
{
    if (start) {
        if (phase != PHASE_IDLE)
            return STEP_WRONG_PHASE;
        // The phase is claimed before the search; it drops back to idle at once if no object names
        // a particle file.
        phase = PHASE_PARTICLES;
        particlesWindow = messageWindow;
        cursorObject = first_object(&objects);
        cursorSubgroup = nullptr;
        cursorOwner = nullptr;
        cursorEntry = nullptr;
        if (FindParticleName(false))
            return STEP_MORE;
        phase = PHASE_IDLE;
        return STEP_DONE;
    }
    if (phase != PHASE_PARTICLES)
        return STEP_WRONG_PHASE;
    // The step that loads the last name still returns STEP_MORE; only a step that finds nothing
    // further returns STEP_DONE.
    if (!LoadParticleObject(CursorParticleName())) {
        phase = PHASE_IDLE;
        return STEP_FAILED;
    }
    if (FindParticleName(true))
        return STEP_MORE;
    phase = PHASE_IDLE;
    return STEP_DONE;
}

Object* CRenderer::FindParticleObject(const char* name) const
{
    if (!name)
        return nullptr;
    // The walk stops at the tail node, whose next is null. Names match without regard to letter
    // case.
    for (Node* n = particles.head; n->next; n = n->next) {
        Object* o = node_object(n);
        if (o->particle_file && strcasecmp(o->particle_file, name) == 0)
            return o;
    }
    return nullptr;
}

// --- Render maps ---------------------------------------------------------------------

// Cursor order: for each object depth-first, the entries of the object from
// the last to the first, then those of its parent, up to the topmost ancestor.
bool CRenderer::AdvanceMapCursor()
{
    // A prev whose own prev is null is the list head, so entries are walked backward only while a
    // real one comes before.
    if (cursorEntry && cursorEntry->node.prev->prev) {
        cursorEntry = reinterpret_cast<MapEntry*>(cursorEntry->node.prev);
        return true;
    }
    for (;;) {
        // Once an owner's entries run out, the cursor climbs to its parent; past the topmost
        // ancestor it moves on to the next object.
        cursorOwner = cursorOwner ? cursorOwner->parent : nullptr;
        if (!cursorOwner) {
            cursorObject = next_object(cursorObject, &objects);
            if (!cursorObject) {
                cursorEntry = nullptr;
                return false;
            }
            cursorOwner = cursorObject;
        }
        if (!list_is_empty(&cursorOwner->maps)) {
            // tailpred is the owner's last entry, where the backward walk starts.
            cursorEntry = reinterpret_cast<MapEntry*>(cursorOwner->maps.tailpred);
            return true;
        }
    }
}

bool CRenderer::FindApplicableEntry(bool advance)
{
    if (advance && !AdvanceMapCursor())
        return false;
    for (;;) {
        // A null entry happens when the first object has no maps; the loop then just advances.
        if (cursorEntry && map_applies(cursorObject, cursorOwner, cursorEntry))
            return true;
        if (!AdvanceMapCursor())
            return false;
    }
}

int CRenderer::LoadMapsStep(int start)
{
    if (start) {
        if (phase != PHASE_IDLE)
            return STEP_WRONG_PHASE;
        cursorObject = first_object(&objects);
        cursorOwner = cursorObject;
        cursorSubgroup = nullptr;
        cursorEntry = nullptr;
        // The first object's last entry is taken directly, because AdvanceMapCursor would skip
        // past it.
        if (cursorObject && !list_is_empty(&cursorObject->maps))
            cursorEntry = reinterpret_cast<MapEntry*>(cursorObject->maps.tailpred);
        // With no applicable entry the phase stays idle and STEP_DONE is returned with no build
        // step.
        if (!cursorObject || !FindApplicableEntry(false)) {
            cursorObject = cursorOwner = nullptr;
            return STEP_DONE;
        }
        phase = PHASE_MAPS;
        return STEP_MORE;
    }
    if (phase != PHASE_MAPS)
        return STEP_WRONG_PHASE;
    // Each call builds the entry found by the previous call, then looks ahead for the next one.
    if (!BuildRenderMap(cursorObject, cursorOwner, cursorEntry)) {
        phase = PHASE_IDLE;
        return STEP_FAILED;
    }
    if (FindApplicableEntry(true))
        return STEP_MORE;
    phase = PHASE_IDLE;
    return STEP_DONE;
}

// --- Lights, grounds, camera -----------------------------------------------------

int CRenderer::CollectLights()
{
    mem_free(lights, lightsSize);
    if (!collect_objects(
            &objects, [](const Object* o) { return (o->lamp & LAMP_KIND_MASK) != 0; }, &lights,
            &lightsSize)) {
        Report("Not enough memory");
        return 0;
    }
    // A quiet renderer, or an answer of No, renders with a null light array; the question defaults
    // to button 1.
    if (!lights && AskCancel("No lights.  Cancel ?", 1))
        return 0;
    return 1;
}

int CRenderer::CollectGrounds()
{
    mem_free(grounds, groundsSize);
    if (!collect_objects(
            &objects, [](const Object* o) { return object_shape(o) == SHAPE_GROUND; }, &grounds,
            &groundsSize)) {
        Report("Not enough memory");
        return 0;
    }
    return 1;
}

void CRenderer::SetupCamera(CFrameTarget* frameTarget, int wire)
{
    const AxisFrame& cam = frameTarget->camera;
    double sx = frameTarget->cameraSize.x;
    double sy = frameTarget->cameraSize.y;
    double ax = frameTarget->aspectX;
    double ay = frameTarget->aspectY;
    double w = frameTarget->width;
    double h = frameTarget->height;
    double viewWidth = sx;
    // The height keeps the image's shape: sx 4, w 640, h 480 with equal aspects gives 480/640×4 =
    // 3.
    double viewHeight = (ax * w) != 0.0 ? (ay * h) / (ax * w) * sx : 0.0;
    Vector local;
    // In camera space this is the top-left corner of the image plane, at distance sy along the
    // camera's Y axis.
    vset(&local, -viewWidth / 2.0, sy, viewHeight / 2.0);
    local_to_world(&screenOrigin, &local, &cam);
    // The step is one pixel's width along the camera X axis: 4/640 = 0.00625. A zero width or
    // height gives a zero step rather than a division by zero.
    vscale(&pixelStepX, w != 0.0 ? viewWidth / w : 0.0, &cam.axes.X);
    // The step is negative along camera Z, so each row moves down from the top-left origin.
    vscale(&pixelStepY, h != 0.0 ? -(viewHeight / h) : 0.0, &cam.axes.Z);
    if (wire) {
        wireViewWidth = viewWidth;
        wireViewHeight = viewHeight;
        wireDistance = sy;
    }
}
