/*
 * Builds meshes, objects, map entries and subgroups in the engine's own structures, runs a
 * renderer's map loading to the end, and supplies two fakes. Triangles are turned into one shared
 * edge list and faces of edge indices before being copied into a new geometry object. The fake
 * texture loader hands out the addresses of its stored names as module handles, and Mode casts a
 * handle back to that name. ScriptedMessages installs its sink on construction and puts the
 * previous one back on destruction, so instances must be destroyed in reverse order of creation.
 */
#include "tests/render/renderer/renderer_fixtures.h"

#include "core/kernel/memory.h"
#include "core/model/object_attachments.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

Object* make_mesh(const std::vector<Vector>& points, const std::vector<Triangle>& triangles)
{
    std::vector<std::array<int, 2>> edges;
    std::vector<std::array<int, 3>> faces;
    // Searches existing edges in both directions, so an edge shared by two triangles gets one
    // index: (0,2,1) and (1,2,3) both reuse the edge between points 1 and 2.
    auto edge = [&](int a, int b) {
        for (std::size_t i = 0; i < edges.size(); ++i)
            if ((edges[i][0] == a && edges[i][1] == b) || (edges[i][0] == b && edges[i][1] == a))
                return static_cast<int>(i);
        edges.push_back({a, b});
        return static_cast<int>(edges.size() - 1);
    };
    for (const Triangle& t : triangles)
        faces.push_back({edge(t[0], t[1]), edge(t[1], t[2]), edge(t[2], t[0])});
    Object* o = new_object_geometry(static_cast<int>(points.size()), static_cast<int>(edges.size()),
                                    static_cast<int>(faces.size()));
    o->type = SHAPE_PLAIN;
    for (std::size_t i = 0; i < points.size(); ++i)
        o->points[i] = points[i];
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Indices are narrowed to uint16_t, so point and edge counts must stay below 65536.
        o->edges[i].p[0] = static_cast<uint16_t>(edges[i][0]);
        o->edges[i].p[1] = static_cast<uint16_t>(edges[i][1]);
    }
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (int k = 0; k < 3; ++k)
            o->faces[i].e[k] = static_cast<uint16_t>(faces[i][k]);
    return o;
}

Object* make_cube()
{
    std::vector<Vector> p;
    for (int i = 0; i < 8; ++i)
        p.push_back(Vector{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    return make_mesh(p, {{0, 2, 1},
                         {1, 2, 3},
                         {4, 5, 6},
                         {5, 7, 6},
                         {0, 1, 4},
                         {1, 5, 4},
                         {2, 6, 3},
                         {3, 6, 7},
                         {0, 4, 2},
                         {2, 4, 6},
                         {1, 3, 5},
                         {3, 7, 5}});
}

Object* make_sphere(int segments, int rings)
{
    std::vector<Vector> p;
    p.push_back(Vector{0, 0, 1});
    for (int r = 1; r <= rings; ++r) {
        // Theta runs from pi/(rings+1) to pi*rings/(rings+1), so no ring lands on a pole; the
        // poles are the separate first and last points.
        double theta = M_PI * r / (rings + 1);
        for (int s = 0; s < segments; ++s) {
            double phi = 2 * M_PI * s / segments;
            p.push_back(Vector{static_cast<float>(std::sin(theta) * std::cos(phi)),
                               static_cast<float>(std::sin(theta) * std::sin(phi)),
                               static_cast<float>(std::cos(theta))});
        }
    }
    p.push_back(Vector{0, 0, -1});
    int south = static_cast<int>(p.size()) - 1;
    // The modulo wraps the segment, so s = segments closes the ring: with 8 segments, at(2, 8) = 1
    // + 8 + 0 = 9, the same as at(2, 0).
    auto at = [&](int r, int s) { return 1 + (r - 1) * segments + (s % segments); };
    std::vector<Triangle> t;
    for (int s = 0; s < segments; ++s) {
        t.push_back({0, at(1, s), at(1, s + 1)});
        t.push_back({south, at(rings, s + 1), at(rings, s)});
    }
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            t.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            // Every other quad is wound the other way round, as meshes from
            // edge lists come: smoothing must not depend on the winding.
            if (s % 2)
                t.push_back({at(r, s), at(r, s + 1), at(r + 1, s + 1)});
            else
                t.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    return make_mesh(p, t);
}

void adopt(List* list, Object* object, Object* parent)
{
    if (parent) {
        object->parent = parent;
        list_add_tail(&parent->children, &object->node);
    } else {
        list_add_tail(list, &object->node);
    }
}

MapEntry* add_map(Object* object, bool brush, const char* name, uint16_t flags,
                  const char* subgroup)
{
    MapEntry* entry = new_map(brush ? 1 : 0);
    entry->name = str_dup(name);
    entry->axes.frame = identity_frame();
    entry->axes.size = Vector{32, 32, 32};
    if (brush) {
        entry->brush.flags = flags;
        entry->brush.mix = 1.0f;
        entry->brush.word = 255;
        set_name_field(entry->brush.subgroup, subgroup);
    } else {
        entry->texture.flags = flags;
        entry->texture.mix = 1.0f;
        set_name_field(entry->texture.subgroup, subgroup);
    }
    list_add_tail(&object->maps, &entry->node);
    return entry;
}

Subgroup* add_subgroup(Object* object, const char* name, const std::vector<int>& faces)
{
    Subgroup* subgroup = new_subgroup(name);
    subgroup->face_count = static_cast<uint16_t>(faces.size());
    // One uint16_t slot beyond face_count is allocated, and MEMF_CLEAR leaves it zero.
    subgroup->faces = static_cast<uint16_t*>(mem_alloc(2 * faces.size() + 2, MEMF_CLEAR));
    for (std::size_t i = 0; i < faces.size(); ++i)
        subgroup->faces[i] = static_cast<uint16_t>(faces[i]);
    list_add_tail(&object->subgroups, &subgroup->node);
    return subgroup;
}

int build_render_maps(CRenderer& renderer)
{
    // If preparation fails, no map step runs at all.
    if (!renderer.PrepareMapSubgroups(&renderer.objects))
        return STEP_FAILED;
    // The first step is called with 1 and every later step with 0, for as long as steps report
    // STEP_MORE.
    int result = renderer.LoadMapsStep(1);
    while (result == STEP_MORE)
        result = renderer.LoadMapsStep(0);
    return result;
}

TextureModule* CFakeTextureLoader::Load(const char* fileName, void*, bool)
{
    std::string name = fileName;
    if (std::find(failing.begin(), failing.end(), name) != failing.end())
        return nullptr;
    // A name already held returns its earlier handle and is not counted again in loads.
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return reinterpret_cast<TextureModule*>(&names_[i]);
    ++loads[name];
    // The reserve keeps earlier handles pointing at their strings while no more than 64 names are
    // held.
    names_.reserve(64);
    names_.push_back(name);
    return reinterpret_cast<TextureModule*>(&names_.back());
}

uint16_t CFakeTextureLoader::Mode(const TextureModule* module) const
{
    const auto* name = reinterpret_cast<const std::string*>(module);
    // A handle whose name is listed in light reports mode 2, any other handle reports 0.
    return std::find(light.begin(), light.end(), *name) != light.end() ? 2 : 0;
}

void CFakeTextureLoader::UnloadAll()
{
    // Every held name counts as one unload; after the clear, handles given out earlier no longer
    // point at stored names.
    unloads += static_cast<int>(names_.size());
    names_.clear();
}

ScriptedMessages::ScriptedMessages()
{
    // Every request is recorded; plain OK messages get OK without using a scripted answer, and the
    // others take answers from the front, then No once the list is empty.
    previous_ = set_message_sink([this](const MessageRequest& request) {
        seen.push_back(request);
        if (request.buttons == MESSAGE_OK)
            return static_cast<int>(ANSWER_OK);
        if (answers.empty())
            return static_cast<int>(ANSWER_NO);
        int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
}

ScriptedMessages::~ScriptedMessages()
{
    set_message_sink(previous_);
}

std::string unique_temp_path(const char* name)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    // Parameterized test names contain '/', which would otherwise add directory levels to the
    // path.
    for (char& c : test)
        if (c == '/')
            c = '_';
    // The process id and the suite and test names keep paths apart between tests and between
    // simultaneous runs.
    return ::testing::TempDir() + "renderer_" + std::to_string(getpid()) + "_" + test + "_" + name;
}
