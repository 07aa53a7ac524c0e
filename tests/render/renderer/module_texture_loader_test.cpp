// Render maps through the program's module loader: the test texture modules
// built for the module tests, shared per render and unloaded at its end.
#include "render/renderer/module_texture_loader.h"

#include "tests/render/renderer/renderer_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Builds a test module's path: the directory from SOLVANE_MODULE_PATH when it is set, otherwise
// "modules" relative to the working directory, followed by testmod_<name>.qtx.
std::string test_module(const char* name)
{
    const char* directory = std::getenv("SOLVANE_MODULE_PATH");
    return std::string(directory ? directory : "modules") + "/testmod_" + name + ".qtx";
}

TEST(ModuleTextureLoaderTest, TexturesOfARenderShareTheirModules)
{
    std::string surface = test_module("position");
    std::string light = test_module("light_position");
    CModuleTextureLoader loader;
    CTestRenderer renderer;
    renderer.textureModules = &loader;
    Object* a = make_cube();
    Object* b = make_cube();
    add_map(a, false, surface.c_str(), 0x0002);
    add_map(b, false, surface.c_str(), 0);
    add_map(b, false, light.c_str(), 0);
    list_add_tail(&renderer.objects, &a->node);
    list_add_tail(&renderer.objects, &b->node);
    ASSERT_EQ(build_render_maps(renderer), STEP_DONE);
    // Three map entries name two files, so two modules are loaded, and the surface file's module
    // is shared by a and b.
    EXPECT_EQ(loader.modules().size(), 2u);
    RenderMap* onA = node_render_map(object_render_maps(a)->head);
    RenderMap* onB = node_render_map(object_render_maps(b)->head);
    RenderMap* lightMap = node_render_map(onB->node.next);
    ASSERT_NE(onA->module, nullptr);
    EXPECT_EQ(onA->module, onB->module);
    EXPECT_EQ(onA->flags & 2, 0); // the module's mode, not the entry's bit
    // The light module's map gets bit 2 even though its entry was added with no flags.
    EXPECT_EQ(lightMap->flags & 2, 2);
    EXPECT_NE(onA->module->evaluate, nullptr);
    renderer.End(nullptr);
    // Ending the render unloads every module it loaded.
    EXPECT_EQ(loader.modules().size(), 0u);
}

TEST(ModuleTextureLoaderTest, MissingModuleIsPassedOverInAQuietRender)
{
    CModuleTextureLoader loader;
    CTestRenderer renderer;
    renderer.textureModules = &loader;
    Object* a = make_cube();
    add_map(a, false, test_module("no_such_module").c_str(), 0);
    list_add_tail(&renderer.objects, &a->node);
    ScriptedMessages messages;
    EXPECT_EQ(build_render_maps(renderer), STEP_DONE);
    // A file that cannot be loaded yields no message and no map, and the build still completes.
    EXPECT_TRUE(messages.seen.empty());
    EXPECT_TRUE(list_is_empty(object_render_maps(a)));
    renderer.End(nullptr);
}

} // namespace
