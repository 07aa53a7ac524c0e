// What a renderer needs of the texture module loader: a module per file
// name, loaded once per render and shared by every texture entry that names
// the same file, the module's mode, and unloading them all when the render
// ends. The render output gives each renderer a loader of its own, backed by
// the program's module loader; tests give a fake.
#pragma once

#include <cstdint>

struct TextureModule;

class CTextureLoader {
public:
    virtual ~CTextureLoader() = default;
    // The module of that file, loaded now or found among those this loader
    // already holds (any letter case). Null on failure, told to the user in
    // a box owned by messageWindow unless quiet or messageWindow is null.
    virtual TextureModule* Load(const char* fileName, void* messageWindow, bool quiet) = 0;
    // The module's mode: 0 surface texture, 2 light texture.
    virtual uint16_t Mode(const TextureModule* module) const = 0;
    // Unloads every module this loader holds.
    virtual void UnloadAll() = 0;
};
