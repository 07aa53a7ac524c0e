/*
 * Builds a project in memory for the frame evaluator and the geometry its tests load. The
 * constructor wires the evaluator to the actor list, scene and output list, and sends object-file
 * loads to a map of factories, counting each read. Helpers link actors and bars at the end of
 * their lists. The value helpers set the option byte of the type word and write the bar's first
 * vector slot. Free functions make test objects: a plain named object, a cube whose triangles
 * share their edges, a sphere given only by shape and size, and a path of knots with solved
 * segments.
 */
#include "tests/animation/stage_project.h"

#include "core/kernel/memory.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "core/model/object_geometry.h"
#include "geometry/path/knot.h"
#include "geometry/path/segment.h"

#include <array>
#include <cstring>

StageProject::StageProject(int frames, bool looping)
{
    list_new(&actors);
    list_new(&output);
    evaluator.actorList = &actors;
    evaluator.scene = &scene;
    evaluator.outputList = &output;
    evaluator.firstFrame = 1;
    evaluator.lastFrame = int16_t(frames);
    evaluator.looping = looping ? 1 : 0;
    // Loads go to the factory map instead of disk: a null name is looked up as the empty string,
    // and an unknown name or a factory returning null is a failed load (0); a new object is linked
    // at the end of `into`.
    evaluator.loadObjectFile = [this](const char* name, List* into) {
        auto it = files_.find(name ? name : "");
        if (it == files_.end())
            return 0;
        // The read is counted before the factory runs, so a file whose factory gives no object
        // still counts, which lets tests see how often the evaluator tried to load it.
        ++reads_[it->first];
        Object* object = it->second();
        if (!object)
            return 0;
        list_add_tail(into, &object->node);
        return 1;
    };
    AddActor(CAMERA_ACTOR_NAME);
    AddActor(GLOBALS_ACTOR_NAME);
}

StageProject::~StageProject()
{
    evaluator.FreeOutput();
    free_actor_list(&actors);
}

Actor* StageProject::AddActor(const char* name, uint16_t flags)
{
    Actor* actor = new_actor();
    set_name_field(actor->name, name);
    actor->flags = flags;
    list_add_tail(&actors, &actor->node);
    return actor;
}

// BAR_NAMED is always set, even with a null name; the uint16_t casts mean frames must lie in
// 0..65535.
Bar* StageProject::AddBar(Actor* actor, int list, unsigned type, int start, int end,
                          const char* name)
{
    // Effect bars are sized by their module; an empty entry serves here.
    Bar* bar = type == BAR_EFFECT ? alloc_bar(20, uint16_t(BAR_EFFECT | BAR_NAMED))
                                  : new_bar(type | BAR_NAMED, name);
    // The effect entry is allocated without a name, so the name is copied in afterwards.
    if (type == BAR_EFFECT)
        bar->name = str_dup(name);
    bar->start = uint16_t(start);
    bar->end = uint16_t(end);
    list_add_tail(&actor->bars[list], &bar->node);
    return bar;
}

namespace {

Bar* with_options(Bar* bar, uint16_t options)
{
    // The low byte is kept and the whole high byte replaced, so a type word t becomes (t & 0x00ff)
    // | options, and any high bits AddBar set are lost unless `options` carries them.
    bar->type = uint16_t((bar->type & 0x00ff) | options);
    return bar;
}

} // namespace

Bar* StageProject::Position(Actor* actor, int start, int end, Vector value, uint16_t options)
{
    Bar* bar = with_options(AddBar(actor, BARS_POSITION, BAR_POSITION, start, end), options);
    bar_set_vector(bar, 0, &value);
    return bar;
}

Bar* StageProject::Alignment(Actor* actor, int start, int end, Vector angles, uint16_t options)
{
    Bar* bar = with_options(AddBar(actor, BARS_ALIGNMENT, BAR_ALIGNMENT, start, end), options);
    bar_set_vector(bar, 0, &angles);
    return bar;
}

Bar* StageProject::Size(Actor* actor, int start, int end, Vector size, uint16_t options)
{
    Bar* bar = with_options(AddBar(actor, BARS_SIZE, BAR_SIZE, start, end), options);
    bar_set_vector(bar, 0, &size);
    return bar;
}

Bar* StageProject::ObjectFile(Actor* actor, int start, int end, const char* file, const char* state,
                              uint16_t options)
{
    Bar* bar = with_options(AddBar(actor, BARS_KIND, BAR_OBJECT_FILE, start, end, file),
                            uint16_t(options | BAR_NAMED));
    std::strncpy(reinterpret_cast<char*>(bar_data(bar)) + 20, state, NAME_SIZE - 1);
    return bar;
}

void StageProject::AddFile(const std::string& name, std::function<Object*()> make)
{
    files_[name] = std::move(make);
}

int StageProject::Reads(const std::string& name) const
{
    auto it = reads_.find(name);
    return it == reads_.end() ? 0 : it->second;
}

Object* StageProject::Built(const char* actorName)
{
    // Reads actor->object as it stands, so the result is null for an unknown name or for an actor
    // with nothing built.
    Actor* actor = find_actor(actorName, &actors);
    return actor ? actor->object : nullptr;
}

Object* plain_object(const char* name, Vector origin)
{
    Object* object = new_named_object(name);
    object->frame.origin = origin;
    return object;
}

Object* cube_object(const char* name)
{
    // Triangles index corners whose bits 0, 1 and 2 choose +1 for x, y and z; corner 6 (binary
    // 110) is (-1, 1, 1).
    const std::array<std::array<int, 3>, 12> triangles = {{{0, 2, 3},
                                                           {0, 3, 1},
                                                           {4, 5, 7},
                                                           {4, 7, 6},
                                                           {0, 1, 5},
                                                           {0, 5, 4},
                                                           {2, 6, 7},
                                                           {2, 7, 3},
                                                           {0, 4, 6},
                                                           {0, 6, 2},
                                                           {1, 3, 7},
                                                           {1, 7, 5}}};
    std::vector<std::array<int, 2>> edges;
    // Returns the index of an existing edge in either direction, else appends one, so the 36
    // triangle sides collapse to 18 edges: the 12 cube edges and one diagonal per side.
    auto edge = [&edges](int a, int b) {
        for (std::size_t i = 0; i < edges.size(); ++i)
            if ((edges[i][0] == a && edges[i][1] == b) || (edges[i][0] == b && edges[i][1] == a))
                return int(i);
        edges.push_back({a, b});
        return int(edges.size()) - 1;
    };
    std::vector<std::array<int, 3>> faces;
    for (const auto& t : triangles)
        faces.push_back({edge(t[0], t[1]), edge(t[1], t[2]), edge(t[2], t[0])});
    Object* cube = new_object_geometry(8, int(edges.size()), int(faces.size()));
    set_name_field(cube->name, name);
    cube->size = Vector{1, 1, 1};
    for (int i = 0; i < 8; ++i)
        cube->points[i] =
            Vector{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
    for (std::size_t i = 0; i < edges.size(); ++i)
        cube->edges[i] = Edge{{uint16_t(edges[i][0]), uint16_t(edges[i][1])}};
    for (std::size_t i = 0; i < faces.size(); ++i)
        cube->faces[i] =
            Face{{uint16_t(faces[i][0]), uint16_t(faces[i][1]), uint16_t(faces[i][2])}};
    return cube;
}

Object* sphere_object(const char* name, float radius)
{
    // No points are added; the shape type and size alone describe the sphere.
    Object* sphere = new_named_object(name);
    sphere->type = SHAPE_SPHERE;
    sphere->size = Vector{radius, radius, radius};
    return sphere;
}

Object* path_object(const char* name, const std::vector<Vector>& points, bool closed)
{
    Object* path = new_named_object(name);
    const int count = int(points.size());
    path->knots = static_cast<Knot*>(mem_alloc(sizeof(Knot) * points.size(), MEMF_CLEAR));
    path->knot_count = uint16_t(count);
    path->type = uint16_t(SHAPE_PLAIN | TYPE_PATH | (closed ? TYPE_CLOSED_PATH : 0));
    for (int i = 0; i < count; ++i) {
        Knot& k = path->knots[i];
        k.frame.origin = points[i];
        // Each knot's Y runs toward the next knot, and the last knot of an open path reuses the
        // previous segment: for (0,0,0), (200,0,0), (200,200,40) knot 2 takes (0,200,40)
        // normalised, while a closed path wraps to knot 0.
        const Vector& to = points[(i + 1 < count) ? i + 1 : closed ? 0 : i];
        const Vector& from = points[(i + 1 < count) ? i : closed ? i : i - 1];
        Vector y;
        vsub(&y, &to, &from);
        vnormalize(&y);
        // Z up where the line allows, X completing the triad.
        Vector z{0, 0, 1};
        // Z is world up with its Y component removed; if Y is vertical that leaves zero length,
        // and (1,0,0) is used instead.
        vremove_axis(&z, &y);
        if (vnormalize(&z) == 0.0)
            z = Vector{1, 0, 0};
        k.frame.axes.Y = y;
        k.frame.axes.Z = z;
        vcross(&k.frame.axes.X, &y, &z);
        // prev and next wrap around even on open paths, and the HAS_PREV and HAS_NEXT flags say
        // whether those links are real.
        k.prev = uint16_t(i > 0 ? i - 1 : count - 1);
        k.next = uint16_t(i + 1 < count ? i + 1 : 0);
        k.flags = 0;
        if (i > 0 || closed)
            k.flags |= KNOT_HAS_PREV;
        if (i + 1 < count || closed)
            k.flags |= KNOT_HAS_NEXT;
    }
    // Segments are solved in a second pass because each one needs the next knot's frame already
    // set; a negative knot_next marks an open end with no segment.
    for (int i = 0; i < count; ++i) {
        const int next = knot_next(&path->knots[i], count);
        if (next >= 0)
            solve_knot_segment(&path->knots[i], &path->knots[next]);
    }
    return path;
}
