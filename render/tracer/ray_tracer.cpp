// The ray tracer's frame: Begin and End, and the phases of Step: bounds,
// preparation of every object, the octree, the faces' hit-test form and the
// trace loop.
#include "render/tracer/ray_tracer.h"

#include "core/kernel/memory.h"
#include "core/model/object.h"
#include "core/model/object_hierarchy.h"
#include "core/model/scene.h"
#include "geometry/mesh/blob_mesh.h"
#include "render/output/frame_target.h"
#include "render/renderer/phong.h"
#include "render/renderer/render_arena.h"
#include "render/shading/light_fields.h"
#include "render/tracer/world_box.h"

#include <algorithm>
#include <cstring>

namespace {

// Lamp word: the light kind bits.
constexpr uint16_t LAMP_KINDS = 0x0003;

bool is_light(const Object* o)
{
    return (o->lamp & LAMP_KINDS) != 0;
}

// Preparation sub-state that meshes the blob hierarchies, one object per
// step, after the grounds and before the maps are loaded, so that the pieces
// a large blob is split into get their render maps like any object.
constexpr int PREP_BLOBS = 11;

// Sphere objects that are traced as spheres: blob elements are meshed
// instead (unless their meshing failed), and a light drawn as a sphere would
// shadow its own light.
bool traced_sphere(const Object* o)
{
    return object_shape(o) == SHAPE_SPHERE && (!o->blob || (o->type & TYPE_BLOB_AS_SPHERE)) &&
           !is_light(o);
}

float float_of_bits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

uint32_t bits_of_float(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace

TraceSettings trace_settings_from_scene(const CScene& scene)
{
    TraceSettings s;
    const uint16_t* w = scene.settings16;
    s.singleRay = scene.globals.single_ray != 0;
    s.pixelCentre = s.singleRay || w[0] != 0;
    s.threshold = std::min<int>(w[1], 255);
    s.rayLimit = std::min<int>(w[2], 256);
    s.resolveDepth = w[3];
    s.octreeDepth = (w[4] >= 1 && w[4] <= OCTREE_MAX_DEPTH) ? w[4] : OCTREE_MAX_DEPTH;
    s.softCount = w[5];
    s.budgetKb = static_cast<long>(scene.settings32[0]);
    for (size_t axis = 0; axis < 3; ++axis) {
        s.boundsCentre[axis] = scene.globals.trace_bounds[2 * axis];
        s.boundsSize[axis] = scene.globals.trace_bounds[2 * axis + 1];
    }
    return s;
}

CRayTracer::CRayTracer()
{
    std::memset(pixelSamples, 0, sizeof pixelSamples);
    std::memset(triangles, 0, sizeof triangles);
    init_trace_ray(&primary, this);
}

CRayTracer::~CRayTracer()
{
    FreeFrame();
    // The base destructor hands nothing back: free the soft-shadow copies now.
    CRayTracer::End(nullptr);
}

int CRayTracer::Begin(CFrameTarget* frameTarget, CScene* scene)
{
    FreeFrame();
    if (!CRenderer::Begin(frameTarget, scene))
        return 0;
    settings = trace_settings_from_scene(*scene);
    thresholdUnit = static_cast<float>(settings.threshold / 255.0);
    thresholdSq = static_cast<long long>(settings.threshold) * settings.threshold * 32768;
    secondColor = (frameTarget->background != 0 || !settings.pixelCentre) ? 1 : 0;
    wantDepth = frameTarget->isDepthOfField ? 1 : 0;
    SetupCamera(frameTarget, 0);
    boxes.reset();
    raysTraced = 0;
    traceState = 1;
    tracePhase = 1;
    prepState = 0;
    octreeStarted = 0;
    if (!settings.singleRay && !AllocateRows()) {
        FreeRows();
        Report("Not enough memory");
        return 0;
    }
    if (!GrowSkipPool()) {
        FreeFrame();
        return 0;
    }
    return 1;
}

void CRayTracer::End(CScene* scene)
{
    FreeFrame();
    // Soft-shadow copies leave the frame; their lights shine again.
    for (Object* copy : softCopies) {
        list_remove(&copy->node);
        free_object_render_data(copy, &faceArena);
        free_object(copy, nullptr);
    }
    softCopies.clear();
    for (auto& [light, lamp] : dimmedLights)
        light->lamp = lamp;
    dimmedLights.clear();
    for (Object* o = first_object(&objects); o; o = next_object(o, &objects))
        o->type = static_cast<uint16_t>(o->type & ~TYPE_BLOB_AS_SPHERE);
    tracePhase = 0;
    CRenderer::End(scene);
}

void CRayTracer::FreeFrame()
{
    octree_release(&octree);
    mem_free(sphereItems, sizeof(OctreeItem) * sphereCount);
    sphereItems = nullptr;
    sphereCount = 0;
    mem_free(groundItems, sizeof(OctreeItem) * groundCount);
    groundItems = nullptr;
    mem_free(groundList, sizeof(OctreeItem*) * groundCount);
    groundList = nullptr;
    groundCount = 0;
    FreeRows();
    while (skipBlocks) {
        SkipBlock* next = skipBlocks->next;
        mem_free(skipBlocks, sizeof(SkipBlock));
        skipBlocks = next;
    }
    freeSkips = nullptr;
    mem_free(walkMarks, sizeof(WalkMark) * walkMarkCapacity);
    walkMarks = nullptr;
    walkMarkCapacity = 0;
}

bool CRayTracer::GrowSkipPool()
{
    auto* block = static_cast<SkipBlock*>(mem_alloc(sizeof(SkipBlock), MEMF_CLEAR));
    if (!block)
        return false;
    block->next = skipBlocks;
    skipBlocks = block;
    for (SkipEntry& e : block->entries) {
        e.next = freeSkips;
        freeSkips = &e;
    }
    return true;
}

int CRayTracer::Step()
{
    int result;
    switch (tracePhase) {
    case 1:
        // The objects' box alone: the world box joins it when the octree is
        // set up.
        boxes.reset();
        tracePhase = 2;
        prepState = 2;
        return STEP_MORE;
    case 2:
        result = Prepare();
        break;
    case 3:
        if (!octreeStarted) {
            octreeStarted = 1;
            result = SetUpOctree();
        } else if (octree_build_step(&octree) == 0) {
            tracePhase = 4;
            prepObject = first_object(&objects);
            result = STEP_MORE;
        } else {
            result = STEP_MORE;
        }
        break;
    case 4:
        if (prepObject) {
            if (object_render_face_count(prepObject) > 0)
                PrepareFaceEdges(prepObject, 0);
            prepObject = next_object(prepObject, &objects);
        } else {
            tracePhase = 5;
            traceState = 2;
        }
        result = STEP_MORE;
        break;
    case 5:
        result = TraceLoop();
        break;
    default:
        return STEP_WRONG_PHASE;
    }
    if (result != STEP_MORE)
        tracePhase = 0;
    return result;
}

int CRayTracer::Prepare()
{
    int r;
    switch (prepState) {
    case 2:
        if (!PrepareMapSubgroups(&objects))
            return STEP_REPORTED;
        PrepareTackingStates(&objects);
        r = LoadParticlesStep(1);
        if (r == STEP_MORE)
            prepState = 3;
        else if (r == STEP_DONE)
            prepState = 4;
        else
            return r;
        return STEP_MORE;
    case 3:
        r = LoadParticlesStep(0);
        if (r == STEP_DONE)
            prepState = 4;
        else if (r != STEP_MORE)
            return r;
        return STEP_MORE;
    case 4:
        if (!CollectLights())
            return STEP_REPORTED;
        prepState = 5;
        return STEP_MORE;
    case 5:
        if (!CollectGrounds())
            return STEP_REPORTED;
        prepState = PREP_BLOBS;
        prepObject = first_object(&objects);
        return STEP_MORE;
    case PREP_BLOBS:
        if (!prepObject) {
            prepState = 6;
            return STEP_MORE;
        }
        MeshBlob(prepObject);
        // Taken after the meshing: the pieces of a split blob are children
        // of the object meshed into.
        prepObject = next_object(prepObject, &objects);
        return STEP_MORE;
    case 6:
        if (!MakeSoftShadowLights())
            return STEP_REPORTED;
        r = LoadMapsStep(1);
        if (r == STEP_MORE) {
            prepState = 7;
        } else if (r == STEP_DONE) {
            prepState = 8;
            prepObject = first_object(&objects);
        } else {
            return r;
        }
        return STEP_MORE;
    case 7:
        r = LoadMapsStep(0);
        if (r == STEP_DONE) {
            prepState = 8;
            prepObject = first_object(&objects);
        } else if (r != STEP_MORE) {
            return r;
        }
        return STEP_MORE;
    case 8:
        if (!prepObject) {
            prepState = 9;
            return STEP_MORE;
        }
        if (!PrepareObject(prepObject))
            return STEP_REPORTED;
        prepObject = next_object(prepObject, &objects);
        return STEP_MORE;
    case 9:
        // The light copies replace their lights in the light array.
        if (madeSoftLights && !CollectLights())
            return STEP_REPORTED;
        prepState = 10;
        return STEP_MORE;
    case 10:
        SetUpTraceScene();
        tracePhase = 3;
        return STEP_MORE;
    default:
        return STEP_WRONG_PHASE;
    }
}

bool CRayTracer::MeshingBlobs() const
{
    return tracePhase == 2 && prepState == PREP_BLOBS && prepObject;
}

void CRayTracer::MeshBlob(Object* o)
{
    if (object_shape(o) != SHAPE_SPHERE || !o->blob || (o->type & TYPE_BLOB_AS_SPHERE))
        return;
    if (mesh_blob_object(o, nullptr))
        return; // the elements are ordinary objects now, the mesh in the first
    // No mesh: every element of the hierarchy is traced as the sphere it is,
    // and the hierarchy is not meshed again for each of them (a refusal would
    // be shown once per element).
    for (Object* e = hierarchy_root(o); e; e = next_in_hierarchy(e)) {
        if (object_shape(e) == SHAPE_SPHERE && e->blob) {
            free_object_geometry(e, nullptr);
            e->type = static_cast<uint16_t>(e->type | TYPE_BLOB_AS_SPHERE);
        }
    }
}

int CRayTracer::PrepareObject(Object* o)
{
    const uint16_t shape = object_shape(o);
    if (o->lamp != 0 || shape == SHAPE_GROUND) {
        boxes.add_outer(o->frame.origin);
        if (shape == SHAPE_GROUND || shape == SHAPE_SPHERE)
            return 1;
    }
    if (shape != SHAPE_SPHERE && shape != SHAPE_GROUND) {
        if (!setup_phongs(o, messageWindow, &phongScratch, FrameArena()))
            return 0;
        ConvertFacesToPoints(o);
    }
    int count = 0;
    if (!PrepareFaces(o, &count, 1, &boxes))
        return 0;
    orient_corner_normals(o);
    return 1;
}

void CRayTracer::SetUpTraceScene()
{
    TraceScene& s = traceScene;
    s = TraceScene{};
    s.ambient = Vector{ambient[0], ambient[1], ambient[2]};
    s.horizon = Vector{gradient[0][0], gradient[0][1], gradient[0][2]};
    s.zenith = Vector{gradient[1][0], gradient[1][1], gradient[1][2]};
    s.nadir = Vector{gradient[2][0], gradient[2][1], gradient[2][2]};
    s.zenithOn = skyGradient;
    s.nadirOn = groundGradient;
    // Fog values: length, top height, bottom height, thickness.
    s.fogOn = fogOn;
    s.fogLength = fog[0];
    s.fogTop = fog[1];
    s.fogBottom = fog[2];
    s.fogColor = Vector{fogColor[0], fogColor[1], fogColor[2]};
    s.globalBrush = globalBrush;
    s.secondColorInUse = secondColor;
    s.resolveDepth = settings.resolveDepth;
    s.lights = lights;
    s.lightCount = static_cast<int32_t>(lightsSize / sizeof(void*)); // one pointer a light
    // Every hit reads every light's fields: read them once, in the frame's
    // memory (without it, shading reads them at each hit).
    RenderArena* arena = FrameArena();
    auto* fields = arena && s.lightCount > 0
                       ? static_cast<LightFields*>(
                             arena_alloc(arena, sizeof(LightFields) * size_t(s.lightCount)))
                       : nullptr;
    if (fields) {
        for (int32_t i = 0; i < s.lightCount; ++i)
            light_fields(lights[i], &fields[i]);
        s.lightFields = fields;
    }
    s.epsilon = octreeEpsilon;
}

int CRayTracer::SetUpOctree()
{
    // The world box sets what is traced and the octree's epsilon; the tree
    // itself covers the part of it the objects occupy.
    float centre[3], size[3];
    trace_world_box(boxes.inner, settings.boundsCentre, settings.boundsSize, centre, size);

    if (fixedEpsilon) {
        octreeEpsilon = float_of_bits(0x36000000u);
    } else {
        uint32_t largest = 0;
        for (size_t axis = 0; axis < 3; ++axis) {
            float lo = centre[axis] - size[axis] / 2.0f;
            float hi = centre[axis] + size[axis] / 2.0f;
            largest = std::max(
                {largest, bits_of_float(lo) & 0x7f800000u, bits_of_float(hi) & 0x7f800000u});
        }
        uint32_t bits = largest > 0x9800000u ? largest - 0x9800000u : 0u;
        octreeEpsilon = float_of_bits(std::max(bits, 0x400000u));
    }
    traceScene.epsilon = octreeEpsilon;

    for (size_t axis = 0; axis < 3; ++axis) {
        volatile float low = centre[axis] - size[axis] / 2.0f;
        volatile float high = low + size[axis];
        if (!(size[axis] > 0.0f) || !(high > low)) {
            Report("Error initializing Octree");
            return STEP_FAILED;
        }
    }

    // Sphere and ground records, and the number of items.
    int spheres = 0, itemCount = 0;
    for (Object* o = first_object(&objects); o; o = next_object(o, &objects)) {
        if (traced_sphere(o)) {
            ++spheres;
            continue;
        }
        uint16_t shape = object_shape(o);
        if (shape != SHAPE_PLAIN && shape != 3)
            continue;
        const RenderFace* faces = object_render_faces(o);
        for (int i = 0; faces && i < object_render_face_count(o); ++i)
            itemCount += faces[i].kind != RFACE_NONE;
    }
    int grounds = static_cast<int>(groundsSize / sizeof(void*)); // one pointer a ground
    sphereItems = static_cast<OctreeItem*>(
        mem_alloc(sizeof(OctreeItem) * (spheres > 0 ? spheres : 1), MEMF_CLEAR));
    groundItems = static_cast<OctreeItem*>(
        mem_alloc(sizeof(OctreeItem) * (grounds > 0 ? grounds : 1), MEMF_CLEAR));
    groundList = static_cast<OctreeItem**>(
        mem_alloc(sizeof(OctreeItem*) * (grounds > 0 ? grounds : 1), MEMF_CLEAR));
    if (!sphereItems || !groundItems || !groundList) {
        Report("Not enough memory");
        return STEP_REPORTED;
    }
    sphereCount = spheres;
    groundCount = grounds;
    int s = 0;
    for (Object* o = first_object(&objects); o; o = next_object(o, &objects)) {
        if (!traced_sphere(o))
            continue;
        OctreeItem& item = sphereItems[s++];
        item.kind = ITEM_SPHERE;
        item.object = o;
        item.face = -1;
        item.p[0] = o->frame.origin;
        item.n = o->size.x;
    }
    for (int g = 0; g < grounds; ++g) {
        OctreeItem& item = groundItems[g];
        item.kind = ITEM_GROUND;
        item.object = this->grounds[g];
        item.face = -1;
        item.p[0] = this->grounds[g]->frame.origin;
        groundList[g] = &item;
    }
    // The scene's budget is a floor: a scene of many items gets what its tree
    // needs, where the scene's figure would not even hold the root.
    const long budgetKb = octree_budget_kb(settings.budgetKb, itemCount + spheres);
    // The tree's memory lies with the frame's faces, kept for the next frame.
    octree.arena = FrameArena();
    float rootBox[6];
    octree_root_box(centre, size, boxes.inner, rootBox);
    if (!octree_init_box(&octree, sphereItems, sphereCount, &objects, itemCount + spheres,
                         settings.octreeDepth, budgetKb, rootBox)) {
        Report("Not enough memory");
        return STEP_REPORTED;
    }
    return STEP_MORE;
}
