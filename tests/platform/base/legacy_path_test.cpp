#include "platform/base/legacy_path.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

std::string dos(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

TEST(LegacyPath, ResolvesDosNamesAgainstTheTree)
{
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    const std::string cube = root.write_file("Models/Cars/Cube.qob");
    const std::string fallback = root.make_dir("fallback");
    const std::string texture = root.write_file("fallback/Tex.QTX");
    const std::string photo = root.write_file("fallback/photo.BMP");
    const std::string upper_dup = root.write_file("fallback/DUP.txt");
    const std::string lower_dup = root.write_file("fallback/dup.txt");
    const std::string& r = root.path();

    struct Case {
        std::string stored;
        std::string fallback;
        std::string expected;
    };
    const Case cases[] = {
        // The name exists once the separators are converted.
        {dos(cube), "", cube},
        {"C:" + dos(cube), "", cube},
        {"c:" + dos(cube), fallback, cube},
        // Components in another case are matched one by one.
        {"C:" + dos(r) + "\\MODELS\\CARS\\CUBE.QOB", "", cube},
        {r + "/models/cars/cube.QOB", "", cube},
        {r + "/models//./cars/cube.qob", "", cube},
        // Not found where it was: the bare name in the fallback directory.
        {"C:\\OBJ\\TEX.qtx", fallback, texture},
        {"photo.bmp", fallback, photo},
        {"C:" + dos(r) + "\\Models\\Gone\\PHOTO.bmp", fallback, photo},
        {"D:\\Textures\\tex.qtx", fallback + "/", texture},
        // Two names differing only in case: the exact one, else the first.
        {"dup.txt", fallback, lower_dup},
        {"Dup.TXT", fallback, upper_dup},
        // Nothing found: the converted name, so the caller can report it.
        {"MODELS\\CARS\\NONE.QOB", fallback, "MODELS/CARS/NONE.QOB"},
        {"C:\\OBJ\\TEX.qtx", "", "/OBJ/TEX.qtx"},
        {"C:\\OBJ\\", fallback, "/OBJ/"},
        {"C:\\OBJ\\..", fallback, "/OBJ/.."},
        {"tex.qtx", r + "/no-such-folder", "tex.qtx"},
        {"", fallback, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolve_legacy_path(c.stored, c.fallback), c.expected)
            << "stored \"" << c.stored << "\" fallback \"" << c.fallback << "\"";
}

} // namespace
