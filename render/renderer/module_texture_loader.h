// The texture loader a render uses in the program: the program's module
// loader with one module list per render, so that every texture entry of the
// render that names the same file shares one loaded module, and all of them
// are unloaded when the render's frame ends.
#pragma once

#include "render/modules/texture_loader.h"
#include "render/renderer/renderer_texture_loader.h"

class CModuleTextureLoader : public CTextureLoader {
public:
    TextureModule* Load(const char* fileName, void* messageWindow, bool quiet) override
    {
        return load_texture_module(fileName ? fileName : "", messageWindow, modules_, quiet);
    }
    uint16_t Mode(const TextureModule* module) const override { return module->mode; }
    void UnloadAll() override { modules_.clear(); }
    const TextureModuleList& modules() const { return modules_; }

private:
    TextureModuleList modules_;
};
