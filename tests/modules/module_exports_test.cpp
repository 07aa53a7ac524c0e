// Every built module exports exactly its entry function.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

// The defined dynamic symbols of a shared object, as nm lists them.
std::set<std::string> exported_symbols(const std::string& path)
{
    // NM_PROGRAM comes from the build. The path is single-quoted so that spaces in it survive the
    // shell.
    const std::string command = std::string(NM_PROGRAM) + " -D --defined-only '" + path + "'";
    std::set<std::string> names;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return names;
    char line[1024];
    // Each nm line ends with the symbol name, so only the last whitespace-separated word is kept;
    // blank lines add nothing.
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream words(line);
        std::string word, last;
        while (words >> word)
            last = word;
        if (!last.empty())
            names.insert(last);
    }
    // A non-zero exit from nm fails the test even when some names were read.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return names;
}

TEST(ModuleExports, EveryModuleExportsOnlyItsEntry)
{
    const char* directory = std::getenv("SOLVANE_MODULE_PATH");
    ASSERT_TRUE(directory);
    std::set<std::string> expected_modules;
    std::istringstream names(TEST_MODULE_NAMES);
    for (std::string name; std::getline(names, name, ',');)
        expected_modules.insert(name);

    std::set<std::string> seen;
    for (const auto& file : std::filesystem::directory_iterator(directory)) {
        const std::string extension = file.path().extension().string();
        // Only .qtx and .qfx files are checked; any other file in the directory is ignored.
        if (extension != ".qtx" && extension != ".qfx")
            continue;
        seen.insert(file.path().stem().string());
        // Texture modules must export exactly InquireTexture and effect modules exactly InquireFX,
        // so comparing the sets fails on any extra or missing symbol.
        const std::set<std::string> entry{extension == ".qtx" ? "InquireTexture" : "InquireFX"};
        EXPECT_EQ(exported_symbols(file.path().string()), entry) << file.path();
    }
    // Every name in TEST_MODULE_NAMES must have a module file. Files whose names are not in the
    // list are still checked but are not required.
    for (const std::string& name : expected_modules)
        EXPECT_TRUE(seen.count(name)) << name << " was not built";
}

} // namespace
