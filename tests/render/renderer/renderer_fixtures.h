// Helpers of the renderer tests: meshes built from point triples, a
// renderer that only prepares, a fake texture loader and a message sink
// that records what the user was told and answers from a script.
#pragma once

#include "core/kernel/message_sink.h"
#include "core/model/object.h"
#include "render/renderer/renderer.h"
#include "render/renderer/renderer_texture_loader.h"

#include <array>
#include <map>
#include <string>
#include <vector>

using Triangle = std::array<int, 3>;

// A plain mesh object; each triangle (a, b, c) becomes the face of edges
// (a, b), (b, c), (c, a), edges shared between faces. Owned by the caller.
Object* make_mesh(const std::vector<Vector>& points, const std::vector<Triangle>& triangles);
// A closed cube of side 2 around the origin, 12 triangles.
Object* make_cube();
// A closed sphere of radius 1: two poles and `rings` rings of `segments` points.
Object* make_sphere(int segments, int rings);
// Appends an object as a top-level object, or as the child of parent.
void adopt(List* list, Object* object, Object* parent = nullptr);
// A map entry appended to the object: texture or brush, with a file name.
MapEntry* add_map(Object* object, bool brush, const char* name, uint16_t flags,
                  const char* subgroup = "");
// A subgroup of the object holding these faces.
Subgroup* add_subgroup(Object* object, const char* name, const std::vector<int>& faces);

// Prepares the subgroups of the renderer's objects and runs its map steps to
// the end; the result of the last step.
int build_render_maps(CRenderer& renderer);

class CTestRenderer : public CRenderer {
public:
    int Step() override { return STEP_DONE; }
};

// Modules are fake addresses; names listed in `failing` do not load.
class CFakeTextureLoader : public CTextureLoader {
public:
    TextureModule* Load(const char* fileName, void* messageWindow, bool quiet) override;
    uint16_t Mode(const TextureModule* module) const override;
    void UnloadAll() override;

    std::vector<std::string> failing;
    std::vector<std::string> light; // modules of mode 2
    std::map<std::string, int> loads;
    int unloads = 0;

private:
    std::vector<std::string> names_;
};

// Records every message and answers questions from `answers` (then No).
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    std::vector<MessageRequest> seen;
    std::vector<int> answers;

private:
    MessageSink previous_;
};

// A fake window handle: any non-null value makes a renderer ask.
inline void* test_window()
{
    static int window;
    return &window;
}

// A file path of the temporary directory that no other test (nor another
// run of this one at the same time) uses.
std::string unique_temp_path(const char* name);
