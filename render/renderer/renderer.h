// The base of every renderer. It takes one frame's objects from the scene,
// copies the scene settings every renderer needs, and offers the shared
// preparation as incremental steps and operations that the renderers call
// from their own Step: particle objects, the render-side brushes and
// textures of every object (inherited from parents, limited to subgroups,
// following tacking states), the lights and grounds, the render faces and
// the camera's screen geometry. End undoes all of it and hands the objects
// back to the scene.
//
// Step results: 1 more work, 0 done, 3 called in the wrong phase, 5 failure.
// A null message window makes the renderer quiet: nothing is asked, missing
// lights, brushes and textures are passed over.
#pragma once

#include "core/kernel/crt_rand.h"
#include "core/kernel/list.h"
#include "core/kernel/vector.h"
#include "render/renderer/phong.h"
#include "render/renderer/render_arena.h"
#include "render/renderer/render_records.h"
#include "render/renderer/trace_rand.h"

#include <cstdint>

class CFrameTarget;
class CScene;
class CTextureLoader;
struct BrushImage;
struct MapEntry;
struct Subgroup;

constexpr int STEP_MORE = 1;
constexpr int STEP_DONE = 0;
constexpr int STEP_WRONG_PHASE = 3;
constexpr int STEP_FAILED = 5;

// Phases of the preparation steps.
constexpr int PHASE_IDLE = 0;
constexpr int PHASE_PARTICLES = 1;
constexpr int PHASE_MAPS = 2;

class CRenderer {
public:
    CRenderer();
    virtual ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // Takes the scene's objects and settings for one frame; 0 when the user
    // gave up over a missing global brush.
    virtual int Begin(CFrameTarget* target, CScene* scene);
    // Frees everything the frame built and moves the objects back to the
    // scene (or frees them when scene is null).
    virtual void End(CScene* scene);
    virtual int Step() = 0;
    // Loads the particle objects the frame's objects name: start 1 begins,
    // then 0 loads one name per call.
    virtual int LoadParticlesStep(int start);
    // Builds the render maps: start 1 begins, then 0 builds one per call.
    virtual int LoadMapsStep(int start);
    // Called for every triangle by PrepareFaceEdges when asked.
    virtual void FaceHook(RenderFace* face, float centroid[3])
    {
        (void)face;
        (void)centroid;
    }

    // Removes disabled map entries and turns subgroup names into indices
    // (see map_subgroups.h); 0 on memory failure.
    int PrepareMapSubgroups(List* objectList);
    // Keeps of every state only the blocks that tacking maps need.
    void PrepareTackingStates(List* objectList);
    // Builds the render map of entry (of owner) for object; 0 stops the render.
    int BuildRenderMap(Object* object, Object* owner, MapEntry* entry);
    // Loads a particle object once per render; 0 on failure (told).
    int LoadParticleObject(const char* name);
    // Rewrites every face from three edge numbers to its three points.
    static void ConvertFacesToPoints(Object* object);
    // Builds the light array; 0 when the user stops or memory fails.
    int CollectLights();
    // Builds the ground array; 0 on memory failure.
    int CollectGrounds();
    // Builds the object's render faces (or counts a sphere or ground) and adds
    // their number to *faceCount; box, when given, grows by their points.
    int PrepareFaces(Object* object, int* faceCount, int withParticles, BoundsPair* box);
    // Turns the object's triangles into their hit-test form.
    void PrepareFaceEdges(Object* object, int callHook);
    // The camera's screen geometry from the target's camera and image.
    void SetupCamera(CFrameTarget* frameTarget, int wire);
    // Frees every object's render faces, corner normals and render maps;
    // those in the arena stay there.
    static void FreeObjectRenderData(List* objectList, const RenderArena* arena = nullptr);

    // The particle object loaded under that file name, or null.
    Object* FindParticleObject(const char* name) const;

    // Tells the user (with a message window only).
    void Report(const char* text) const;
    // Asks a Yes/No question; true for Yes. Never asked without a window.
    bool AskCancel(const char* text, int defaultButton) const;

    // --- Scene values, copied by Begin ---
    uint8_t frameFlag = 0;
    uint8_t fogOn = 0;
    uint8_t skyGradient = 0;    // 0 or 0xFF: zenith differs from horizon
    uint8_t groundGradient = 0; // 0 or 0xFF: nadir differs from horizon
    float fog[4] = {};
    float fogColor[3] = {};
    float gradient[3][3] = {}; // horizon, zenith, nadir
    float ambient[3] = {};
    uint32_t ignoreSubgroups = 0;
    uint32_t genlockColor = 0;

    Object** grounds = nullptr;
    int32_t groundsSize = 0; // bytes, one pointer per ground
    Object** lights = nullptr;
    int32_t lightsSize = 0; // bytes, one pointer per light

    BrushImage* globalBrush = nullptr;
    List brushImages;
    // The module loader of this render, given by the creator; not owned, and
    // it must outlive the renderer (End unloads its modules). Without one,
    // every texture counts as failing to load.
    CTextureLoader* textureModules = nullptr;
    uint32_t renderWords[3] = {};

    void* messageWindow = nullptr;
    CFrameTarget* target = nullptr;
    List objects;

    int32_t width = 0;
    int32_t height = 0;
    int32_t zoneLeft = 0;
    int32_t zoneTop = 0;
    int32_t zoneRight = 0; // inclusive
    int32_t zoneBottom = 0;
    int32_t zoneWidth = 0;
    int32_t zoneHeight = 0;

    Vector screenOrigin{};
    Vector pixelStepX{};
    Vector pixelStepY{};
    // The wire renderer's projection values: view width, view height and
    // image-plane distance, set by SetupCamera when asked.
    double wireViewWidth = 0.0;
    double wireViewHeight = 0.0;
    double wireDistance = 0.0;

    List particles; // Object, name = file name
    void* particlesWindow = nullptr;

    // Particle spheres become icosahedra (a renderer that draws no spheres).
    int particleVariant = 0;
    // The generators of particle placement, reseeded per face.
    CrtRand crtRand;
    TraceRand traceRand;
    // The working arrays of setup_phongs, shared by the objects of every
    // frame (an object holds at most 32767 edges, so they stay small).
    PhongScratch phongScratch;
    // The render faces and corner normals of the frame's objects, its blocks
    // kept for the next frame. Faces prepared outside a frame (between End
    // and Begin) are the object's own, freed with it.
    RenderArena faceArena;
    bool inFrame = false;
    RenderArena* FrameArena() { return inFrame ? &faceArena : nullptr; }

    int phase = PHASE_IDLE;
    Object* cursorObject = nullptr;
    Subgroup* cursorSubgroup = nullptr;
    Object* cursorOwner = nullptr;
    MapEntry* cursorEntry = nullptr;

private:
    // Particle walk: the next name at or after the cursor.
    bool FindParticleName(bool advance);
    const char* CursorParticleName() const;
    // Map walk: the next applicable entry at or after the cursor.
    bool FindApplicableEntry(bool advance);
    bool AdvanceMapCursor();
    void FreeArrays();
};

// The object's particle word and subgroup words as the particle code reads them.
inline bool names_particle_file(const char* name)
{
    return name && name[0];
}
