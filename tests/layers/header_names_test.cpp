// Header names: the finder on a small tree made for it, then the project.
#include "tests/layers/header_names.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

void touch(const TempDir& dir, const std::string& relative)
{
    const fs::path path = dir / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#pragma once\n";
}

std::vector<std::string> listed(const std::vector<SharedHeaderName>& shared)
{
    std::vector<std::string> lines;
    for (const SharedHeaderName& s : shared) {
        std::string line = s.name + ":";
        for (const std::string& path : s.paths)
            line += " " + path;
        lines.push_back(line);
    }
    return lines;
}

TEST(HeaderNames, EveryNameCarriedTwiceIsFoundWithAllItsPaths)
{
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    touch(dir, "app/shell/window_fit.h");
    touch(dir, "platform/ui/window_fit.h");
    touch(dir, "tests/app/window_fit.h");
    // One name in two folders of one area, and a .hpp.
    touch(dir, "app/a/list.hpp");
    touch(dir, "app/b/list.hpp");
    // Names that differ only in the extension or the case are different
    // files to the compiler and to a search.
    touch(dir, "app/shell/frame.h");
    touch(dir, "platform/ui/frame.hpp");
    touch(dir, "platform/ui/Frame.h");
    // Sources and other files may share names.
    touch(dir, "app/shell/window_fit.cpp");
    touch(dir, "platform/ui/window_fit.cpp");
    touch(dir, "app/notes/window_fit.h.txt");
    // Build trees and hidden folders are not walked.
    touch(dir, "build-asan/CMakeCache.txt");
    touch(dir, "build-asan/app/shell/window_fit.h");
    touch(dir, ".git/window_fit.h");

    EXPECT_EQ(listed(find_shared_header_names(dir.path())),
              (std::vector<std::string>{
                  "list.hpp: app/a/list.hpp app/b/list.hpp",
                  "window_fit.h: app/shell/window_fit.h platform/ui/window_fit.h "
                  "tests/app/window_fit.h",
              }));
}

TEST(HeaderNames, NoTwoHeadersOfTheSourceTreeShareAName)
{
    const fs::path root = SOLVANE_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "core")) << root;
    for (const std::string& line : listed(find_shared_header_names(root)))
        ADD_FAILURE() << "headers of one name: " << line;
}

} // namespace
