/*
 * Builds the cube mesh and does the whole-file text reads and writes that the DXF tests compare.
 * The cube is added point by point, and each of its six sides is split into two triangles whose
 * shared edges are found again rather than added twice.
 */
#include "tests/core/files/dxf_test_support.h"

#include "core/model/object_geometry.h"

#include <fstream>
#include <sstream>

Object* make_dxf_cube(float lo, float hi, const char* name)
{
    // Corner indices of each side, in the bit order used below. Each side is split along its
    // q[0]-q[2] diagonal, so the 12 cube edges plus 6 diagonals make 18 edges.
    static const int quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    Object* object = new_object();
    set_name_field(object->name, name);
    pad_geometry_arrays(object);
    for (int i = 0; i < 8; i++) {
        // Bit 0 of i picks x, bit 1 picks y and bit 2 picks z: i = 6 gives (lo, hi, hi).
        Vector p{i & 1 ? hi : lo, i & 2 ? hi : lo, i & 4 ? hi : lo};
        add_point(object, &p);
    }
    auto edge = [&](int a, int b) {
        int found = find_edge(object, a, b);
        // A nonzero find_edge result is the existing index plus one, so an edge shared by two
        // triangles is added only once.
        return found ? found - 1 : add_edge(object, a, b);
    };
    for (const auto& q : quads) {
        int tri[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
        for (const auto& t : tri)
            add_face(object, edge(t[0], t[1]), edge(t[1], t[2]), edge(t[2], t[0]));
    }
    trim_geometry_arrays(object);
    return object;
}

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str(), out;
    for (std::size_t i = 0; i < text.size(); i++) {
        // Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r".
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out.push_back(text[i]);
    }
    return out;
}

void write_text(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}
