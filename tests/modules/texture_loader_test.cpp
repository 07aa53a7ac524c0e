/*
 * Checks how .qtx texture modules load. Each failure yields no module and exactly one message in
 * the loader's words, sent to the given window, while quiet or windowless loads show nothing.
 * module_events records the init and terminate calls, so the tests can check that every load pairs
 * with one terminate. Further tests cover reuse through a TextureModuleList by case-blind name,
 * the comparison of names character by character, which error texts a module may show, and how
 * module_file_path resolves names against the module directory.
 */
#include "render/modules/module_path.h"
#include "render/modules/texture_loader.h"
#include "tests/modules/module_events.h"
#include "tests/support/message_recorder.h"

#include <cctype>
#include <cstdlib>
#include <cwctype>
#include <gtest/gtest.h>

namespace {

// Any non-null pointer will do as the message window of engine code.
int window_anchor;
// Only its address matters; tests compare it with the window a message went to.
void* const window = &window_anchor;

std::string qtx(const std::string& name)
{
    return test_module_path(name, ".qtx");
}

struct LoadCase {
    const char* module;
    const char* message; // %s stands for the file name; null: loads
};

class TextureLoadTable : public testing::TestWithParam<LoadCase> {};

TEST_P(TextureLoadTable, LoadsOrReportsInItsWords)
{
    const LoadCase& c = GetParam();
    MessageRecorder messages;
    module_events().clear();
    // A leading '/' marks a path used as given; other names are looked up as test modules.
    const std::string file = c.module[0] == '/' ? c.module : qtx(c.module);
    std::unique_ptr<TextureModule> module = load_texture_module(file, window, false);
    // With no message the case must load silently, and the library must stay loaded.
    if (!c.message) {
        ASSERT_TRUE(module);
        EXPECT_EQ(messages.count(), 0u);
        EXPECT_TRUE(module->library.is_loaded());
        return;
    }
    EXPECT_FALSE(module);
    ASSERT_EQ(messages.count(), 1u);
    std::string expected = c.message;
    // The %s is replaced by the full file path tried.
    expected.replace(expected.find("%s"), 2, file);
    EXPECT_EQ(messages.last_text(), expected);
    EXPECT_EQ(messages.messages()[0].window, window);
}

// Parameter names may hold only letters, digits and '_'; "/dev/null" becomes "_dev_null".
std::string case_name(const testing::TestParamInfo<LoadCase>& info)
{
    std::string name = info.param.module;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Modules, TextureLoadTable,
    testing::Values(LoadCase{"position", nullptr}, LoadCase{"light_position", nullptr},
                    LoadCase{"missing", "Error - can't load texture: %s"},
                    LoadCase{"/dev/null", "Error - can't load texture: %s"},
                    LoadCase{"wrong_version", "Error - incompatible texture code: %s"},
                    LoadCase{"wrong_id", "Error - unrecognized texture module type: %s"},
                    LoadCase{"short_error", "%s error: No licence found"},
                    LoadCase{"long_error", "Error initializing texture: %s"},
                    LoadCase{"empty_error", "Error initializing texture: %s"},
                    LoadCase{"tab_error", "Error initializing texture: %s"},
                    LoadCase{"failing_init",
                             "Error - texture failed to initialize: $1234abcd .. %s"}),
    case_name);

// An effect module lacks the texture entry, so it is refused with its own message.
TEST(TextureLoader, LibraryWithoutTheEntryIsNoTextureModule)
{
    MessageRecorder messages;
    const std::string file = test_module_path("move", ".qfx");
    EXPECT_FALSE(load_texture_module(file, window, false));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Error - not a texture module: " + file);
}

TEST(TextureLoader, DescriptorIsCopiedWithItsMode)
{
    MessageRecorder messages;
    auto surface = load_texture_module(qtx("position"), window, false);
    auto light = load_texture_module(qtx("light_position"), window, false);
    ASSERT_TRUE(surface && light);
    EXPECT_EQ(surface->mode, TEXTURE_MODE_SURFACE);
    EXPECT_EQ(light->mode, TEXTURE_MODE_LIGHT);
    EXPECT_STREQ(surface->name, "Position");
    ASSERT_TRUE(surface->kinds && surface->defaults && surface->axes && surface->evaluate);
    EXPECT_EQ(surface->kinds[0], TEXTURE_KIND_SIZE);
    EXPECT_EQ(surface->defaults->values[0], 32.0f);
    EXPECT_EQ(surface->axes->size[2], 32.0f);
    EXPECT_TRUE(surface->create_pages && surface->destroy_pages && surface->read_values);

    // The evaluate function colours by position within one size.
    TextureParams params = *surface->defaults;
    TextureSample sample{};
    // The third coordinate, 40, is beyond one size of 32 and counts as 8, so the colours are 8/32,
    // 16/32 and 8/32.
    const float point[3] = {8.0f, 16.0f, 40.0f};
    surface->evaluate(&params, &sample, point, surface->axes);
    EXPECT_FLOAT_EQ(sample.color[0], 0.25f);
    EXPECT_FLOAT_EQ(sample.color[1], 0.5f);
    EXPECT_FLOAT_EQ(sample.color[2], 0.25f);
}

TEST(TextureLoader, FailedInitStillTerminates)
{
    MessageRecorder messages;
    module_events().clear();
    // Even when init fails, terminate is still called before the load gives up.
    EXPECT_FALSE(load_texture_module(qtx("failing_init"), window, false));
    EXPECT_EQ(module_events(),
              (std::vector<std::string>{"failing_init:init", "failing_init:terminate"}));
}

TEST(TextureLoader, InitOncePerLoadTerminateOncePerUnload)
{
    module_events().clear();
    {
        // Loaded quietly with no window; the init event is recorded.
        auto module = load_texture_module(qtx("position"), nullptr, true);
        ASSERT_TRUE(module);
        EXPECT_EQ(module_events(), std::vector<std::string>{"position:init"});
        unload_texture_module(*module);
        EXPECT_FALSE(module->library.is_loaded());
        EXPECT_TRUE(module->file_name.empty());
        unload_texture_module(*module); // a second unload does nothing
    }
    // The scope's end after an unload adds no second terminate.
    EXPECT_EQ(module_events(), (std::vector<std::string>{"position:init", "position:terminate"}));
}

TEST(TextureLoader, ListReusesModulesByNameInAnyCase)
{
    module_events().clear();
    TextureModuleList list;
    const std::string file = qtx("position");
    std::string shouted = file;
    // Only the file name after the last '/' is upper-cased, so the directory part still matches.
    const std::size_t name = shouted.rfind('/') + 1;
    for (std::size_t i = name; i < shouted.size(); ++i)
        shouted[i] = char(std::toupper(static_cast<unsigned char>(shouted[i])));

    // This overload returns a pointer into the list, which keeps the module.
    TextureModule* first = load_texture_module(file, nullptr, list, true);
    ASSERT_TRUE(first);
    // The upper-case name would not open on this file system: the list
    // answers before any load is tried.
    EXPECT_EQ(load_texture_module(shouted, nullptr, list, true), first);
    EXPECT_EQ(load_texture_module(file, nullptr, list, true), first);
    EXPECT_EQ(list.size(), 1u);
    TextureModule* other = load_texture_module(qtx("light_position"), nullptr, list, true);
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(module_events(), (std::vector<std::string>{"position:init", "light_position:init"}));
    // Clearing terminates the modules in reverse load order, so events 2 and 3 are the terminates.
    list.clear();
    EXPECT_EQ(module_events().size(), 4u);
    EXPECT_EQ(module_events()[2], "light_position:terminate"); // last loaded goes first
}

TEST(TextureLoader, FailedLoadJoinsNoList)
{
    TextureModuleList list;
    EXPECT_FALSE(load_texture_module(qtx("wrong_id"), nullptr, list, true));
    EXPECT_TRUE(list.empty());
}

TEST(TextureLoader, QuietOrWindowlessLoadsShowNothing)
{
    MessageRecorder messages;
    // Either the quiet flag or a null window keeps every failure silent.
    for (const char* name : {"missing", "wrong_version", "short_error", "failing_init"}) {
        EXPECT_FALSE(load_texture_module(qtx(name), window, true)) << name;
        EXPECT_FALSE(load_texture_module(qtx(name), nullptr, false)) << name;
    }
    EXPECT_EQ(messages.count(), 0u);
}

TEST(TextureLoader, NamesCompareAsCharacters)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Marble.QTX", "marble.qtx", true},
        {"marble.qtx", "marble.qtx ", false},
        {"", "", true},
        {"\xc3\x84pfel.qtx", "\xc3\x84PFEL.QTX", true}, // the multibyte letter stays whole
        {"\xc3\x84", "\xc3\xa4", std::towlower(0xc4) == 0xe4},
        {"\xc3", "\xc3\x84", false}, // a cut sequence is no character
        {"a\xc3"
         "b",
         "A\xc3"
         "B",
         true}, // a stray byte compares as itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(module_names_equal(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(TextureLoader, ShowableErrorTexts)
{
    // Showable means non-empty and under 40 characters: 39 passes and 40 fails. Text with a line
    // break or a non-ASCII byte fails too.
    EXPECT_TRUE(is_showable_module_text("Disk full, try again."));
    EXPECT_TRUE(is_showable_module_text(std::string(39, 'x').c_str()));
    EXPECT_FALSE(is_showable_module_text(std::string(40, 'x').c_str()));
    EXPECT_FALSE(is_showable_module_text(""));
    EXPECT_FALSE(is_showable_module_text(nullptr));
    EXPECT_FALSE(is_showable_module_text("line\nbreak"));
    EXPECT_FALSE(is_showable_module_text("caf\xc3\xa9"));
}

} // namespace

namespace {

TEST(ModulePath, BareNamesAreFoundInTheModuleDirectoryInAnyCase)
{
    // The module directory comes from the environment, which the test run must set.
    const char* directory = std::getenv("SOLVANE_MODULE_PATH");
    ASSERT_TRUE(directory);
    // Lookup ignores case and returns the name as it lies on disk.
    EXPECT_EQ(module_file_path("TESTMOD_POSITION.QTX", directory),
              std::string(directory) + "/testmod_position.qtx");
    // Not found: still a name inside the module directory, never a bare name
    // the system's library search would look for elsewhere.
    EXPECT_EQ(module_file_path("libc.so.6", directory), std::string(directory) + "/libc.so.6");
    // A stored DOS name finds the module by its bare name.
    EXPECT_EQ(module_file_path("C:\\QUEST\\TESTMOD_MOVE.QFX", directory),
              std::string(directory) + "/testmod_move.qfx");
    // An absolute path is returned unchanged.
    EXPECT_EQ(module_file_path("/nowhere/x.qtx", directory), "/nowhere/x.qtx");

    MessageRecorder messages;
    auto module = load_texture_module("Testmod_Position.qtx", nullptr, false);
    ASSERT_TRUE(module);
    // file_name keeps the name as the caller gave it, not the resolved path.
    EXPECT_EQ(module->file_name, "Testmod_Position.qtx"); // the name as given
}

} // namespace
