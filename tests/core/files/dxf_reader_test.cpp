/*
 * Writes small DXF texts to a scratch folder, reads them with read_dxf, and checks the objects
 * built and the messages reported. entities and face3d spell out group-code/value lines so each
 * test states its input inline, and block_section adds a BLOCKS section ahead of it. Read bundles
 * the folder, object list and message recorder. The recorder is constructed before read_dxf runs,
 * so it captures that read's messages. The tests cover face merging, rescaling, grouping options,
 * polylines and meshes, circles and arcs, block inserts, damaged and hostile files with their
 * exact error messages, the point limit, and round trips through write_dxf.
 */
#include "core/files/dxf_reader.h"

#include "core/files/dxf_writer.h"
#include "core/model/object.h"
#include "core/model/object_geometry.h"
#include "tests/core/files/dxf_test_support.h"
#include "tests/core/files/files_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace {

// Wraps body in an ENTITIES section followed by EOF, with no HEADER. Every reader test here needs
// no more than that.
std::string entities(const std::string& body)
{
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

// Corner i is written with codes 10+i, 20+i and 30+i for x, y and z. extra goes right after the
// layer (code 8), for a colour or other codes the grouping and version tests pass.
std::string face3d(double c[4][3], const char* layer = "0", const char* extra = "")
{
    std::ostringstream s;
    s << "0\n3DFACE\n8\n" << layer << "\n" << extra;
    for (int i = 0; i < 4; i++)
        s << 10 + i << "\n"
          << c[i][0] << "\n"
          << 20 + i << "\n"
          << c[i][1] << "\n"
          << 30 + i << "\n"
          << c[i][2] << "\n";
    return s.str();
}

// Members are built in declaration order, so folder and recorder exist before the constructor body
// writes and reads the file. path is kept because format errors name it.
struct Read {
    ScratchFolder folder;
    ObjectList objects;
    MessageRecorder recorder;
    int result = 0;

    std::string path;

    Read(const std::string& text, DxfLoadOptions options = DxfLoadOptions())
    {
        path = folder.path("in.dxf");
        write_text(path, text);
        result = read_dxf(path.c_str(), &objects.list, options);
    }
    // Ends every message with ';', so a single message reads like "Not enough memory;".
    std::string messages() const
    {
        std::string all;
        for (const auto& m : recorder.messages())
            all += m.text + ";";
        return all;
    }
};

TEST(DxfReader, SharedEdgesMergeAndAThirdCornerRepeatedGivesATriangle)
{
    // Two triangles sharing the diagonal (0,0,0) to (100,100,0) make 4 distinct points and 5
    // edges: four sides plus the shared diagonal. A fourth corner equal to the third makes each a
    // triangle.
    double a[4][3] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {100, 100, 0}};
    double b[4][3] = {{0, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 100, 0}};
    Read read(entities(face3d(a) + face3d(b)));
    ASSERT_EQ(read.result, 1) << read.messages();
    ASSERT_EQ(read.objects.size(), 1u);
    Object* o = read.objects.at(0);
    EXPECT_EQ(o->point_count, 4);
    EXPECT_EQ(o->edge_count, 5);
    EXPECT_EQ(o->face_count, 2);
    EXPECT_STREQ(o->name, "3DFACE");
    // With no colour code in the file, the face colour read is 255.
    EXPECT_EQ(o->face_colors[0], 255);
}

TEST(DxfReader, FourCornersGiveTwoFaces)
{
    // The quad is split along one diagonal, so 4 sides plus 1 diagonal give 5 edges.
    double q[4][3] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    Read read(entities(face3d(q)));
    ASSERT_EQ(read.result, 1);
    EXPECT_EQ(read.objects.at(0)->face_count, 2);
    EXPECT_EQ(read.objects.at(0)->edge_count, 5);
}

TEST(DxfReader, RescaleOnlyWhatNeedsIt)
{
    ScratchFolder folder;
    // A cube spanning 0..100 is kept as written. One spanning 0..5 is rescaled so x runs
    // -100..100, and the note message is reported.
    for (float hi : {100.0f, 5.0f}) {
        Object* cube = make_dxf_cube(0, hi);
        std::string path = folder.path("cube.dxf");
        DxfSaveOptions save;
        save.file_type = 1;
        ASSERT_EQ(write_dxf(path.c_str(), cube, save), 1);
        free_object(cube, nullptr);
        ObjectList objects;
        // A recorder per iteration, so count() covers only this read.
        MessageRecorder recorder;
        ASSERT_EQ(read_dxf(path.c_str(), &objects.list, DxfLoadOptions()), 1);
        Object* o = objects.at(0);
        float lo = 1e9f, top = -1e9f;
        for (int i = 0; i < o->point_count; i++) {
            lo = std::min(lo, o->points[i].x);
            top = std::max(top, o->points[i].x);
        }
        if (hi == 100) {
            EXPECT_EQ(recorder.count(), 0u);
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(top, 100);
        } else {
            EXPECT_EQ(recorder.last_text(), "Note: Object(s) have been rescaled/repositioned");
            EXPECT_FLOAT_EQ(lo, -100);
            EXPECT_FLOAT_EQ(top, 100);
        }
    }
}

TEST(DxfReader, AllPointsEqualAreCentredWithoutDividingByZero)
{
    // A lone point has zero extent, and the reader must still centre it at 0 and leave finite
    // coordinates.
    Read read(entities("0\nPOINT\n10\n5000\n20\n5000\n30\n5000\n"), [] {
        DxfLoadOptions o;
        // ignore_2d is turned off so that an entity without thickness is kept, as in the other
        // point tests.
        o.ignore_2d = false;
        return o;
    }());
    ASSERT_EQ(read.result, 1) << read.messages();
    Object* o = read.objects.at(0);
    EXPECT_EQ(o->points[0].x, 0);
    EXPECT_TRUE(std::isfinite(o->points[0].y));
}

TEST(DxfReader, LinesNeedAThicknessUnder2DIgnore)
{
    // Under the default options a flat LINE is skipped, leaving no data, so the read fails. A
    // thickness of 100 (code 39) turns it into a wall of 4 points and 2 faces.
    std::string flat = entities("0\nLINE\n10\n0\n20\n0\n30\n0\n11\n100\n21\n0\n31\n0\n");
    Read none(flat);
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.recorder.last_text(), "No (usable) data found");

    Read thick(entities("0\nLINE\n39\n100\n10\n0\n20\n0\n30\n0\n11\n100\n21\n0\n31\n0\n"));
    ASSERT_EQ(thick.result, 1) << thick.messages();
    Object* o = thick.objects.at(0);
    EXPECT_EQ(o->point_count, 4);
    EXPECT_EQ(o->edge_count, 5);
    EXPECT_EQ(o->face_count, 2);
}

TEST(DxfReader, GroupingByLayerColourAndEntity)
{
    double q[4][3] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {100, 100, 0}};
    double r[4][3] = {{0, 0, 50}, {100, 0, 50}, {100, 100, 50}, {100, 100, 50}};
    double s[4][3] = {{0, 0, 90}, {100, 0, 90}, {100, 100, 90}, {100, 100, 90}};
    // Three faces on layers A, B, A with colours 1, 1, 2. One object overall. Per layer gives A
    // and B. Per colour gives two. A new object per entity gives three. A new object whenever the
    // layer changes gives A, B, A.
    std::string text =
        entities(face3d(q, "A", "62\n1\n") + face3d(r, "B", "62\n1\n") + face3d(s, "A", "62\n2\n"));
    struct Case {
        int mode;
        bool entity, layer, colour;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {DXF_ONE_OBJECT, false, false, false, {"3DFACE"}},
        {DXF_PER_LAYER, false, false, false, {"A", "B"}},
        {DXF_PER_COLOR, false, false, false, {"3DFACE", "3DFACE"}},
        {DXF_CUSTOMIZE, true, false, false, {"3DFACE", "3DFACE", "3DFACE"}},
        {DXF_CUSTOMIZE, false, true, false, {"A", "B", "A"}},
    };
    for (const Case& c : cases) {
        DxfLoadOptions options;
        options.object_mode = c.mode;
        options.new_entity_object = c.entity;
        options.new_layer_object = c.layer;
        options.new_color_object = c.colour;
        Read read(text, options);
        ASSERT_EQ(read.result, 1) << read.messages();
        std::vector<std::string> names;
        for (std::size_t i = 0; i < read.objects.size(); i++)
            names.push_back(read.objects.at(i)->name);
        EXPECT_EQ(names, c.names) << c.mode;
    }
}

TEST(DxfReader, CodesOfLaterVersionsArePassedOver)
{
    double q[4][3] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {100, 100, 0}};
    // The header names a later version, and the face carries codes the reader does not use. These
    // must be passed over without failing.
    std::string modern =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n" +
        face3d(q, "0",
               "5\n2A\n330\n1F\n100\nAcDbEntity\n370\n-1\n92\n5\n102\n{X\n102\n}\n281\n1\n") +
        "0\nENDSEC\n0\nEOF\n";
    Read read(modern);
    EXPECT_EQ(read.result, 1) << read.messages();
}

TEST(DxfReader, CrLfLinesAndComments)
{
    // Uses CRLF line ends, codes padded with spaces, and a 999 line with text before the first
    // section.
    std::string text =
        "999\r\nmade by hand\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n 10\r\n1\r\n "
        "20\r\n2\r\n 30\r\n3\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    DxfLoadOptions options;
    options.ignore_2d = false;
    Read read(text, options);
    ASSERT_EQ(read.result, 1) << read.messages();
    EXPECT_EQ(read.objects.at(0)->point_count, 1);
}

TEST(DxfReader, PolyfacePolygonMeshAndPolylines)
{
    // A polyface square of two triangles.
    std::string polyface = "0\nPOLYLINE\n66\n1\n70\n64\n71\n4\n72\n2\n10\n0\n20\n0\n30\n0\n";
    // Corners in order around the square, shared by the polyface and the wall below.
    const int corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (const auto& c : corners)
        polyface += "0\nVERTEX\n70\n192\n10\n" + std::to_string(c[0]) + "\n20\n" +
                    std::to_string(c[1]) + "\n30\n0\n";
    // Face records are VERTEX entries with flag 128 and 1-based indices in 71..73. The -3 still
    // names vertex 3, so both faces share the diagonal 1-3, and the edges come to 5.
    polyface += "0\nVERTEX\n70\n128\n71\n1\n72\n2\n73\n3\n0\nVERTEX\n70\n128\n71\n1\n72\n-"
                "3\n73\n4\n0\nSEQEND\n";
    Read pf(entities(polyface));
    ASSERT_EQ(pf.result, 1) << pf.messages();
    EXPECT_STREQ(pf.objects.at(0)->name, "FMESH");
    EXPECT_EQ(pf.objects.at(0)->face_count, 2);
    EXPECT_EQ(pf.objects.at(0)->edge_count, 5);

    // A 3 x 3 polygon mesh: 9 points, 4 cells of two triangles.
    std::string grid = "0\nPOLYLINE\n66\n1\n70\n16\n71\n3\n72\n3\n";
    // z rises with i + j, so the grid is not flat.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            grid += "0\nVERTEX\n70\n64\n10\n" + std::to_string(i * 50) + "\n20\n" +
                    std::to_string(j * 50) + "\n30\n" + std::to_string((i + j) * 10) + "\n";
    grid += "0\nSEQEND\n";
    Read mesh(entities(grid));
    ASSERT_EQ(mesh.result, 1) << mesh.messages();
    EXPECT_STREQ(mesh.objects.at(0)->name, "PMESH");
    EXPECT_EQ(mesh.objects.at(0)->point_count, 9);
    EXPECT_EQ(mesh.objects.at(0)->face_count, 8);
    // 16 edges: 6 row segments plus 6 column segments plus 4 cell diagonals.
    EXPECT_EQ(mesh.objects.at(0)->edge_count, 16);

    // A closed 2D polyline square with a thickness: a wall of 8 triangles.
    std::string wall = "0\nPOLYLINE\n66\n1\n70\n1\n39\n100\n";
    for (const auto& c : corners)
        wall += "0\nVERTEX\n10\n" + std::to_string(c[0]) + "\n20\n" + std::to_string(c[1]) + "\n";
    wall += "0\nSEQEND\n";
    Read pl(entities(wall));
    ASSERT_EQ(pl.result, 1) << pl.messages();
    // Each of the 4 corners is taken at the base and at the thickness, making 8 points. Each of
    // the 4 sides is two triangles.
    EXPECT_EQ(pl.objects.at(0)->point_count, 8);
    EXPECT_EQ(pl.objects.at(0)->face_count, 8);

    // A POLYLINE with flag 128 alone is reported as unknown and skipped, and the polyface after it
    // is still read.
    Read unknown(entities("0\nPOLYLINE\n70\n128\n0\nVERTEX\n10\n1\n0\nSEQEND\n" + polyface));
    EXPECT_EQ(unknown.result, 1);
    EXPECT_EQ(unknown.recorder.messages().at(0).text, "Unknown POLYLINE type");
}

TEST(DxfReader, CircleArcTraceAndSolid)
{
    struct Case {
        std::string entity;
        int points, faces;
    };
    // The counts fit 36 segments per full circle. 74 is two rims of 36 plus two centres, and 144
    // is four triangles per segment. The 90-degree arc has 10 points per rim and 9 side segments
    // of two triangles. The TRACE repeats its third corner, so its 3 corners give 6 points, 3
    // sides of two triangles and two caps.
    const Case cases[] = {
        {"0\nCIRCLE\n39\n10\n10\n0\n20\n0\n30\n0\n40\n100\n", 74, 36 * 4},
        {"0\nARC\n39\n10\n10\n0\n20\n0\n30\n0\n40\n100\n50\n0\n51\n90\n", 20, 18},
        {"0\nSOLID\n10\n0\n20\n0\n11\n100\n21\n0\n12\n0\n22\n100\n13\n100\n23\n100\n", 4, 2},
        {"0\nTRACE\n39\n50\n10\n0\n20\n0\n11\n100\n21\n0\n12\n0\n22\n100\n13\n0\n23\n100\n", 6, 8},
    };
    for (const Case& c : cases) {
        Read read(entities(c.entity));
        ASSERT_EQ(read.result, 1) << c.entity << read.messages();
        EXPECT_EQ(read.objects.at(0)->point_count, c.points) << c.entity;
        EXPECT_EQ(read.objects.at(0)->face_count, c.faces) << c.entity;
    }
}

std::string block_section(const std::string& name, const std::string& body)
{
    // One BLOCK with base point 0,0,0 inside a BLOCKS section, placed before ENTITIES as in a
    // file.
    return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n" + name + "\n10\n0\n20\n0\n30\n0\n" + body +
           "0\nENDBLK\n0\nENDSEC\n";
}

TEST(DxfReader, InsertsPlaceCopiesOfTheirBlock)
{
    double t[4][3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 100, 0}};
    // The INSERT places TRI at x 1000, rotated 90 degrees (code 50), with 2 columns (70) spaced
    // 500 (44). That gives two copies.
    std::string text =
        block_section("TRI", face3d(t)) +
        "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nTRI\n10\n1000\n20\n0\n30\n0\n50\n90\n"
        "70\n2\n44\n500\n0\nENDSEC\n0\nEOF\n";
    Read read(text);
    ASSERT_EQ(read.result, 1) << read.messages();
    ASSERT_EQ(read.objects.size(), 2u);
    Object* first = read.objects.at(0);
    EXPECT_STREQ(first->name, "TRI");
    // Each copy is an object named after the block, holding the block's face as a child object.
    ASSERT_EQ(list_is_empty(&first->children), false);
    Object* child = node_object(first->children.head);
    EXPECT_EQ(child->face_count, 1);
    // Rotated by 90 degrees: the block's (100, 0) lands 100 along y.
    EXPECT_NEAR(child->points[1].x - child->points[0].x, 0, 1e-3);
    EXPECT_NEAR(child->points[1].y - child->points[0].y, 100, 1e-3);
}

TEST(DxfReader, HostileAndDamagedFilesFailCleanly)
{
    double t[4][3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 100, 0}};
    // A block that inserts itself, an insert asking for 30000 x 30000 copies, and 16 levels of 32
    // x 32 copies must all be refused as format errors rather than expanded.
    std::string self =
        block_section("LOOP", "0\nINSERT\n2\nLOOP\n") + entities("0\nINSERT\n2\nLOOP\n");
    std::string big_grid =
        block_section("B", face3d(t)) + entities("0\nINSERT\n2\nB\n70\n30000\n71\n30000\n");
    std::string nested;
    {
        // Sixteen blocks, each inserting the one before it 1024 times.
        std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n" + face3d(t) + "0\nENDBLK\n";
        for (int i = 1; i < 17; i++)
            blocks += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nINSERT\n2\nB" +
                      std::to_string(i - 1) + "\n70\n32\n71\n32\n0\nENDBLK\n";
        nested = blocks + "0\nENDSEC\n" + entities("0\nINSERT\n2\nB16\n");
    }
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"polyface index past the vertices",
         entities("0\nPOLYLINE\n70\n64\n0\nVERTEX\n70\n192\n0\nVERTEX\n70\n128\n71\n1\n72\n2\n73\n9"
                  "\n0\nSEQEND\n"),
         "Error in file format"},
        {"insert of itself", self, "Error in file format"},
        {"huge insert grid", big_grid, "Error in file format"},
        {"insert without a block name", entities("0\nINSERT\n10\n0\n"), "Error in file format"},
        {"deep nesting", nested, "Error in file format"},
        {"cut inside a section", "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n10\n1\n",
         "Error in file format"},
        {"number that is none", entities("0\nPOINT\n10\nabc\n"), "Error in file format"},
        {"code that is none", "zero\nSECTION\n", "Error in file format"},
        {"infinite value", entities("0\nPOINT\n10\n1e999\n"), "Error in file format"},
        {"section without a name", "0\nSECTION\n0\nENTITIES\n", "Error in file format"},
        {"no entities", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n", "ENTITIES section not found"},
        {"empty file", "", "ENTITIES section not found"},
    };
    for (const Case& c : cases) {
        Read read(c.text);
        // Every case must fail and leave no objects behind, not even ones read before the damage.
        EXPECT_EQ(read.result, 0) << c.what;
        EXPECT_EQ(read.objects.size(), 0u) << c.what;
        ASSERT_GE(read.recorder.count(), 1u) << c.what;
        // A format error names the file it was found in.
        std::string message = c.message;
        if (message == "Error in file format")
            message += "\n\nReading file " + read.path;
        EXPECT_EQ(read.recorder.last_text(), message) << c.what;
    }
}

// Arrays of arrays of a detailed block would make millions of elements: the
// read stops once, with the memory message alone.
TEST(DxfReader, InsertsThatWouldMakeTooMuchAreRefused)
{
    // DISC is a circle with thickness. FIELD places it 32 x 32 times, and the entities place FIELD
    // 32 x 32 times, which is over a million circles.
    std::string text =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nDISC\n0\nCIRCLE\n39\n5\n40\n10\n0\nENDBLK\n"
        "0\nBLOCK\n2\nFIELD\n0\nINSERT\n2\nDISC\n70\n32\n71\n32\n0\nENDBLK\n0\nENDSEC\n" +
        entities("0\nINSERT\n2\nFIELD\n70\n32\n71\n32\n");
    Read read(text);
    EXPECT_EQ(read.result, 0);
    // Comparing the whole joined text shows that no format error or other message follows the
    // memory message.
    EXPECT_EQ(read.messages(), "Not enough memory;");
}

TEST(DxfReader, UnresolvedInsertIsDroppedAndReadingGoesOn)
{
    double t[4][3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 100, 0}};
    // The unresolved insert is dropped with a message, and the face after it still becomes the one
    // object.
    Read read(entities("0\nINSERT\n2\nNOWHERE\n" + face3d(t)));
    ASSERT_EQ(read.result, 1);
    EXPECT_EQ(read.objects.size(), 1u);
    EXPECT_EQ(read.recorder.messages().at(0).text, "Unresolved reference to BLOCK NOWHERE");
}

// An insert of an undefined block is reported wherever it stands: in the
// entities, inside a block, or inside a block that a block places.
TEST(DxfReader, UnresolvedInsertsAreReportedAtEveryDepth)
{
    double t[4][3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 100, 0}};
    const std::string blocks = "0\nSECTION\n2\nBLOCKS\n"
                               "0\nBLOCK\n2\nINNER\n" +
                               face3d(t) +
                               "0\nINSERT\n2\nGONE\n"
                               "0\nENDBLK\n"
                               "0\nBLOCK\n2\nOUTER\n"
                               "0\nINSERT\n2\nMISSING\n"
                               "0\nINSERT\n2\nINNER\n"
                               "0\nENDBLK\n0\nENDSEC\n";
    Read read(blocks + entities("0\nINSERT\n2\nOUTER\n0\nINSERT\n2\nNOWHERE\n"));
    ASSERT_EQ(read.result, 1) << read.messages();
    // The order shows that MISSING and then INNER's GONE are reported while OUTER is expanded, and
    // NOWHERE after that. Each is reported once.
    EXPECT_EQ(read.messages(), "Unresolved reference to BLOCK MISSING;"
                               "Unresolved reference to BLOCK GONE;"
                               "Unresolved reference to BLOCK NOWHERE;"
                               "Note: Object(s) have been rescaled/repositioned;");
    // OUTER keeps the INNER copy, and INNER its face, without the dropped
    // inserts.
    ASSERT_EQ(read.objects.size(), 1u);
    Object* outer = read.objects.at(0);
    EXPECT_STREQ(outer->name, "OUTER");
    ASSERT_EQ(list_count(&outer->children), 1);
    Object* inner = node_object(outer->children.head);
    EXPECT_STREQ(inner->name, "INNER");
    ASSERT_EQ(list_count(&inner->children), 1);
    EXPECT_EQ(node_object(inner->children.head)->face_count, 1);
}

TEST(DxfReader, TooManyPointsInOneObject)
{
    std::string body;
    // 32768 single points all go to one object, and the read fails with the point-limit message.
    for (int i = 0; i < 32768; i++)
        body += "0\nPOINT\n10\n" + std::to_string(i) + "\n";
    DxfLoadOptions options;
    options.ignore_2d = false;
    Read read(entities(body), options);
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.recorder.last_text(), "Too many points in object");
}

TEST(DxfReader, CannotOpen)
{
    ObjectList objects;
    MessageRecorder recorder;
    // The folder does not exist, so opening fails and reports its own message, not a format error.
    EXPECT_EQ(read_dxf("/nonexistent/file.dxf", &objects.list, DxfLoadOptions()), 0);
    EXPECT_EQ(recorder.last_text(), "Can't open object file");
}

// Each face as its three corners, sorted, and the faces sorted: the same
// faces whatever their numbering and orientation.
std::vector<std::array<std::array<float, 3>, 3>> face_set(const Object* o)
{
    std::vector<std::array<std::array<float, 3>, 3>> faces;
    for (int f = 0; f < o->face_count; f++) {
        int c[3];
        // face_corners returns true for every face of a valid object, and the test counts a false
        // as a failure.
        EXPECT_TRUE(face_corners(o, f, c));
        std::array<std::array<float, 3>, 3> face;
        for (int k = 0; k < 3; k++)
            face[k] = {o->points[c[k]].x, o->points[c[k]].y, o->points[c[k]].z};
        std::sort(face.begin(), face.end());
        faces.push_back(face);
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

// What the writer writes, the reader reads back with the same faces, in
// both forms.
TEST(DxfReader, WriterOutputReadsBackWithTheSameFaces)
{
    Object* cube = make_dxf_cube(0, 100);
    ScratchFolder folder;
    std::string path = folder.path("round.dxf");
    // Type 0 writes a polyface mesh and type 1 writes 3DFACEs, the two forms read back here.
    for (int type : {0, 1}) {
        DxfSaveOptions save;
        save.file_type = type;
        ASSERT_EQ(write_dxf(path.c_str(), cube, save), 1);
        ObjectList objects;
        ASSERT_EQ(read_dxf(path.c_str(), &objects.list, DxfLoadOptions()), 1) << type;
        Object* o = objects.at(0);
        EXPECT_EQ(o->point_count, 8);
        // A cube of 8 corners and 12 triangles has 18 edges: 12 sides plus one diagonal on each of
        // the 6 square faces.
        EXPECT_EQ(o->edge_count, 18);
        EXPECT_EQ(o->face_count, 12);
        EXPECT_EQ(face_set(o), face_set(cube)) << type;
    }
    free_object(cube, nullptr);
}

} // namespace

namespace {

// A fixture with one entity of every kind, on layers of their own, and an
// INSERT of a 2 x 2 array of a block.
TEST(DxfReader, EveryKindOfEntityOnItsLayer)
{
    ObjectList objects;
    MessageRecorder recorder;
    DxfLoadOptions options;
    // Per-layer grouping names each object after its layer, in the order the fixture's entities
    // produce them.
    options.object_mode = DXF_PER_LAYER;
    ASSERT_EQ(read_dxf(fixture_path("dxf/shapes.dxf").c_str(), &objects.list, options), 1);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < objects.size(); i++)
        names.push_back(objects.at(i)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"PEG", "PEG", "PEG", "PEG", "GRID", "WALL", "ARCS",
                                               "PAD", "POST"}));
    // The first four objects are the copies from the 2 x 2 insert. Each holds a child with the
    // same face count as the thick circle above.
    for (std::size_t i = 0; i < 4; i++) {
        const Object* peg = objects.at(i);
        ASSERT_FALSE(list_is_empty(&peg->children));
        EXPECT_EQ(node_object(peg->children.head)->face_count, 36 * 4);
    }
    // Every remaining layer's object must have produced at least one face.
    for (std::size_t i = 4; i < objects.size(); i++)
        EXPECT_GT(objects.at(i)->face_count, 0) << objects.at(i)->name;
}

} // namespace
