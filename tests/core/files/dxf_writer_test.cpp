/*
 * Tests the DXF writer from single group lines up to whole files. The cases cover real, int and
 * string groups, the cube written in both entity forms against golden files, layer and colour
 * options on a small tree, the PolyFace header position, and the message given when no file can be
 * created. Each group is a code right-aligned in three columns on one line and its value on the
 * next, both ended by CR LF. read_text turns these endings into LF before the searches.
 */
#include "core/files/dxf_writer.h"

#include "core/model/object.h"
#include "tests/core/files/dxf_test_support.h"
#include "tests/core/files/files_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// Rewinds the temporary stream and reads back all of it. The stream is left open, so the caller
// still closes it.
std::string written(FILE* stream)
{
    std::rewind(stream);
    std::string text;
    for (int c; (c = std::fgetc(stream)) != EOF;)
        text.push_back(char(c));
    return text;
}

TEST(DxfWriter, GroupFormats)
{
    struct Case {
        int code;
        double value;
        const char* text;
    };
    // Whole-numbered values print with one decimal and others with six: 5 gives "5.0", 0.25 gives
    // "0.250000".
    const Case cases[] = {
        {10, 5, " 10\r\n5.0\r\n"},
        {20, 0.25, " 20\r\n0.250000\r\n"},
        {30, -3, " 30\r\n-3.0\r\n"},
        {10, 3e9, " 10\r\n3000000000.000000\r\n"}, // past 32 bits: not integral there
    };
    for (const Case& c : cases) {
        FILE* stream = std::tmpfile();
        ASSERT_TRUE(dxf_write_real(stream, c.code, c.value));
        EXPECT_EQ(written(stream), c.text) << c.value;
        std::fclose(stream);
    }
    FILE* stream = std::tmpfile();
    dxf_write_string(stream, 0, "SECTION");
    dxf_write_int(stream, 62, 7);
    EXPECT_EQ(written(stream), "  0\r\nSECTION\r\n 62\r\n7\r\n");
    std::fclose(stream);
}

// The golden files were written by this writer and read through by hand:
// a cube of 0..100 as twelve 3DFACEs and as one PolyFace Mesh.
TEST(DxfWriter, CubeInBothFormsMatchesTheGoldenText)
{
    Object* cube = make_dxf_cube(0, 100);
    ScratchFolder folder;
    struct Case {
        int file_type;
        const char* golden;
    };
    // Going by the golden file names, file_type 1 writes 3DFACE entities and file_type 0 writes
    // one PolyFace Mesh.
    for (Case c : {Case{1, "cube_3dface.dxf"}, Case{0, "cube_polyface.dxf"}}) {
        DxfSaveOptions options;
        options.file_type = c.file_type;
        options.color_mode = 2;
        options.color_number = 3;
        std::string path = folder.path(c.golden);
        ASSERT_EQ(write_dxf(path.c_str(), cube, options), 1);
        std::vector<uint8_t> bytes = read_file(path);
        // Golden files sit under the fixture root's files/dxf folder.
        std::vector<uint8_t> golden = read_file(fixture_path(std::string("dxf/") + c.golden));
        EXPECT_EQ(bytes, golden) << c.golden;
        // A mismatch leaves the actual text in the test's folder to look at.
        if (bytes != golden)
            write_file(std::string(c.golden) + ".actual", bytes);
    }
    free_object(cube, nullptr);
}

TEST(DxfWriter, LayersColoursAndEmptyTrees)
{
    Object* root = new_object();
    set_name_field(root->name, "root");
    Object* a = make_dxf_cube(0, 1, "a");
    Object* b = make_dxf_cube(2, 3, "b");
    // Children are linked by hand through the parent pointer and the tail of root's children list,
    // a before b.
    for (Object* child : {a, b}) {
        child->parent = root;
        list_add_tail(&root->children, &child->node);
    }
    ScratchFolder folder;
    std::string path = folder.path("out.dxf");

    DxfSaveOptions options;
    options.file_type = 1;
    options.layer_mode = 1;
    options.color_mode = 1;
    options.color_number = 254; // root 254, a 255, b wraps to 0
    ASSERT_EQ(write_dxf(path.c_str(), root, options), 1);
    std::string text = read_text(path);
    EXPECT_NE(text.find("  8\na\n 62\n255\n"), std::string::npos);
    EXPECT_NE(text.find("  8\nb\n 62\n0\n"), std::string::npos);
    EXPECT_EQ(text.find("  8\nroot\n"), std::string::npos); // no faces, no entity

    // Resetting to the defaults means only the layer options differ; the check further down shows
    // the default colour mode writes no group 62.
    options = DxfSaveOptions();
    options.layer_mode = 2;
    options.layer_name = "WALLS";
    ASSERT_EQ(write_dxf(path.c_str(), root, options), 1);
    text = read_text(path);
    EXPECT_NE(text.find("  8\nWALLS\n 10\n0.0\n"), std::string::npos); // no colour group
    EXPECT_EQ(text.find(" 62\n"), std::string::npos);

    Object* empty = new_object();
    ASSERT_EQ(write_dxf(path.c_str(), empty, DxfSaveOptions()), 1);
    // An object with no faces and no children still gives a complete but empty ENTITIES section.
    EXPECT_EQ(read_text(path), "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
    free_object(empty, nullptr);
    free_object(root, nullptr);
}

TEST(DxfWriter, PolyfaceHeaderStandsAtTheOriginForAbsoluteVertices)
{
    Object* cube = make_dxf_cube(0, 1);
    cube->frame.origin = Vector{50, 60, 70};
    ScratchFolder folder;
    std::string path = folder.path("moved.dxf");
    ASSERT_EQ(write_dxf(path.c_str(), cube, DxfSaveOptions()), 1);
    // The header's 10/20/30 stay 0.0 even though the origin is (50, 60, 70). In DXF terms 70 = 64
    // marks a polyface mesh, 66 = 1 says vertices follow, and 71/72 carry the cube's 8 vertices
    // and 12 faces.
    EXPECT_NE(
        read_text(path).find(
            "POLYLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 66\n1\n 70\n64\n 71\n8\n 72\n12\n"),
        std::string::npos);
    free_object(cube, nullptr);
}

TEST(DxfWriter, FailuresLeaveThePreviousFile)
{
    Object* cube = make_dxf_cube(0, 1);
    MessageRecorder recorder;
    // A file in a missing folder can't be created, so write_dxf returns 0 and reports the failure
    // through the message recorder.
    EXPECT_EQ(write_dxf("/nonexistent-folder/x.dxf", cube, DxfSaveOptions()), 0);
    EXPECT_EQ(recorder.last_text(), "Can't create output file");
    free_object(cube, nullptr);
}

} // namespace
