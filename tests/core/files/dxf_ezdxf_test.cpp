// Files of the DXF writer, read back by an independent reader (the ezdxf
// Python package), hold the same faces as the object written.
#include "core/files/dxf_writer.h"
#include "core/model/object_geometry.h"

#include "core/model/object.h"
#include "tests/core/files/dxf_test_support.h"
#include "tests/core/files/files_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace {

// Prints each face as its corners "x,y,z" sorted and joined by blanks, one
// face per line; 3DFACEs drop a repeated last corner.
const char* const SCRIPT = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def text(v): return "%g,%g,%g" % (v[0], v[1], v[2])
for e in doc.modelspace():
    if e.dxftype() == "3DFACE":
        corners = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
        if corners[3] == corners[2]: corners = corners[:3]
        print(" ".join(sorted(text(c) for c in corners)))
    elif e.dxftype() == "POLYLINE" and e.is_poly_face_mesh:
        # Each face comes as its vertices followed by its face record.
        for face in e.faces():
            print(" ".join(sorted(text(v.dxf.location) for v in face[:-1])))
)";

// The first Python that has ezdxf: the one on the path, else the system's
// (a private Python on the path may lack the Debian package). Empty if none.
std::string python_with_ezdxf()
{
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        std::string command = std::string(python) + " -c 'import ezdxf' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
            return python;
    }
    return {};
}

std::multiset<std::string> run_ezdxf(const std::string& python, const std::string& script,
                                     const std::string& file)
{
    std::multiset<std::string> faces;
    std::string command = python + " '" + script + "' '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return faces;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        faces.insert(text);
    }
    EXPECT_EQ(pclose(pipe), 0) << "ezdxf could not read " << file;
    return faces;
}

std::multiset<std::string> our_faces(const Object* o)
{
    std::multiset<std::string> faces;
    for (int f = 0; f < o->face_count; f++) {
        int c[3];
        face_corners(o, f, c);
        std::vector<std::string> corners;
        for (int k = 0; k < 3; k++) {
            char text[96];
            std::snprintf(text, sizeof text, "%g,%g,%g", o->points[c[k]].x, o->points[c[k]].y,
                          o->points[c[k]].z);
            corners.push_back(text);
        }
        std::sort(corners.begin(), corners.end());
        faces.insert(corners[0] + " " + corners[1] + " " + corners[2]);
    }
    return faces;
}

TEST(DxfEzdxf, IndependentReaderSeesTheSameFaces)
{
    const std::string python = python_with_ezdxf();
    if (python.empty())
        GTEST_SKIP()
            << "python3 with the ezdxf package is not installed (scripts/install-deps installs "
               "python3-ezdxf); the independent read-back was not run";
    ScratchFolder folder;
    std::string script = folder.path("faces.py");
    write_text(script, SCRIPT);
    Object* cube = make_dxf_cube(-2.5f, 100);
    for (int type : {0, 1}) {
        DxfSaveOptions options;
        options.file_type = type;
        options.color_mode = 1;
        std::string path = folder.path("cube.dxf");
        ASSERT_EQ(write_dxf(path.c_str(), cube, options), 1);
        EXPECT_EQ(run_ezdxf(python, script, path), our_faces(cube))
            << (type ? "3DFACE" : "PolyFace Mesh");
    }
    free_object(cube, nullptr);
}

} // namespace
