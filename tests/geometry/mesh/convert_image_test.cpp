// Object/Convert Image on small synthetic pictures: the traced outlines and
// their nesting, the simplification steps, the filled faces (their area and
// the holes they leave), the transparency rules of 8- and 24-bit pictures,
// and the refusals.
#include "geometry/mesh/convert_image.h"

#include "geometry/mesh/face_loop.h"

#include "core/model/object.h"
#include "display/offscreen_bitmap.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// A mask drawn with '#' for opaque pixels, top row first.
ImageMask mask_of(const std::vector<std::string>& rows)
{
    ImageMask m;
    m.height = int(rows.size());
    m.width = int(rows[0].size());
    for (const std::string& r : rows)
        for (char c : r)
            m.cells.push_back(c == '#');
    return m;
}

ImageMask disk_mask(int size, double radius)
{
    ImageMask m;
    m.width = m.height = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            m.cells.push_back(dx * dx + dy * dy <= radius * radius);
        }
    return m;
}

// The area of a loop in square pixels (half-pixel units squared / 4).
double loop_area(const std::vector<ContourPoint>& p)
{
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const ContourPoint& a = p[i];
        const ContourPoint& b = p[(i + 1) % p.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(twice) / 2 / 4;
}

// The three points of a face.
void face_points(const Object* o, int f, Vector out[3])
{
    std::set<int> ids;
    for (int k = 0; k < 3; ++k)
        for (int e : o->edges[o->faces[f].e[k]].p)
            ids.insert(e);
    ASSERT_EQ(ids.size(), 3u) << "face " << f;
    int i = 0;
    for (int id : ids)
        out[i++] = o->points[id];
}

double faces_area(const Object* o)
{
    double sum = 0;
    for (int f = 0; f < o->face_count; ++f) {
        Vector p[3];
        face_points(o, f, p);
        sum += std::fabs((p[1].x - p[0].x) * (p[2].z - p[0].z) -
                         (p[2].x - p[0].x) * (p[1].z - p[0].z)) /
               2;
    }
    return sum;
}

// Whether the point (x, z) lies inside some face.
bool covered(const Object* o, double x, double z)
{
    for (int f = 0; f < o->face_count; ++f) {
        Vector p[3];
        face_points(o, f, p);
        double s[3];
        for (int k = 0; k < 3; ++k) {
            const Vector& a = p[k];
            const Vector& b = p[(k + 1) % 3];
            s[k] = (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
        }
        if ((s[0] > 0 && s[1] > 0 && s[2] > 0) || (s[0] < 0 && s[1] < 0 && s[2] < 0))
            return true;
    }
    return false;
}

struct Converted {
    Object* object = nullptr;
    ~Converted() { free_object(object, nullptr); }
};

TEST(ConvertImage, PixelStepsMergeAndShortLoopsStay)
{
    struct Case {
        std::vector<ContourPoint> in;
        std::vector<ContourPoint> out;
    };
    const Case cases[] = {
        // One pixel: the first step becomes its midpoint, then three are left.
        {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}, {{0, 1}, {2, 2}, {2, 0}}},
        // Three points are never touched.
        {{{0, 0}, {0, 2}, {2, 2}}, {{0, 0}, {0, 2}, {2, 2}}},
        // A staircase of one-pixel steps turns into slopes.
        {{{0, 0}, {0, 2}, {2, 2}, {2, 4}, {4, 4}, {4, 0}}, {{0, 1}, {2, 3}, {4, 4}, {4, 0}}},
        // The last point pairs with the first.
        {{{2, 0}, {6, 0}, {6, 4}, {0, 4}, {0, 0}}, {{6, 0}, {6, 4}, {0, 4}, {1, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<ContourPoint> p = c.in;
        merge_pixel_steps(&p);
        ASSERT_EQ(p.size(), c.out.size());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].x, c.out[i].x) << i;
            EXPECT_EQ(p[i].y, c.out[i].y) << i;
        }
    }
}

TEST(ConvertImage, ChordsDropPointsCloseToTheLine)
{
    // Points within two thirds of a pixel of the chord go, a corner stays.
    std::vector<ContourPoint> p = {{0, 0}, {10, 1}, {20, 0}, {30, 1}, {40, 0}, {40, 40}, {0, 40}};
    reduce_to_chords(&p);
    std::vector<std::pair<int, int>> got;
    for (const ContourPoint& c : p)
        got.emplace_back(c.x, c.y);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 0}, {40, 0}, {40, 40}, {0, 40}}));
}

TEST(ConvertImage, LoopsNestAsTheRegionsDo)
{
    // An outline with a hole holding an island, and a separate blob; two
    // pixels touching at a corner are two outlines.
    const ImageMask m = mask_of({
        "#########.....",
        "#.......#.....",
        "#..###..#..#..",
        "#..###..#.....",
        "#.......#.....",
        "#########.....",
        "..............",
        "#.#...........",
        ".#............",
    });
    std::vector<ContourLoop> loops;
    ASSERT_TRUE(trace_image_mask(m, &loops));
    std::vector<int> depths, parents;
    for (const ContourLoop& l : loops) {
        depths.push_back(l.depth);
        parents.push_back(l.parent);
    }
    // In the order their first pixels come: the frame, its hole, the
    // island, the small blob, then the three diagonal pixels.
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 1, 1, 1, 1}));
    EXPECT_EQ(parents, (std::vector<int>{-1, 0, 1, -1, -1, -1, -1}));
    EXPECT_EQ(loops[0].children, std::vector<int>{1});
    EXPECT_EQ(loops[1].children, std::vector<int>{2});
}

TEST(ConvertImage, OnePixelGivesATriangle)
{
    for (bool faces : {false, true}) {
        Converted c;
        c.object = convert_image_mask(mask_of({"#"}), faces);
        ASSERT_NE(c.object, nullptr);
        EXPECT_EQ(c.object->point_count, 3);
        EXPECT_EQ(c.object->edge_count, 3);
        EXPECT_EQ(c.object->face_count, faces ? 1 : 0);
        // Centred on the origin, one unit a pixel, the top toward +Z.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.object->points[i].y, 0.0f);
            EXPECT_LE(std::fabs(c.object->points[i].x), 0.5f);
            EXPECT_LE(std::fabs(c.object->points[i].z), 0.5f);
        }
    }
}

TEST(ConvertImage, RingIsFilledAroundItsHole)
{
    const ImageMask m = mask_of({
        "#######",
        "#######",
        "##...##",
        "##...##",
        "##...##",
        "#######",
        "#######",
    });
    Converted c;
    c.object = convert_image_mask(m, true);
    ASSERT_NE(c.object, nullptr);
    EXPECT_NEAR(faces_area(c.object), 49.0 - 9.0, 1e-3);
    EXPECT_FALSE(covered(c.object, 0.0, 0.0)); // the hole's centre
    EXPECT_TRUE(covered(c.object, -3.1, 2.7)); // a corner of the ring
    EXPECT_TRUE(covered(c.object, 2.6, 0.3));  // its right side
}

TEST(ConvertImage, DiskAreaIsKeptWithinTwoPercent)
{
    const double r = 40.0;
    const ImageMask m = disk_mask(100, r);
    std::vector<ContourLoop> loops;
    ASSERT_TRUE(trace_image_mask(m, &loops));
    ASSERT_EQ(loops.size(), 1u);
    const double disk = M_PI * r * r;
    EXPECT_NEAR(loop_area(loops[0].points), disk, 0.02 * disk);
    // The steps are smoothed away: far fewer points than boundary pixels.
    EXPECT_LT(loops[0].points.size(), 150u);

    Converted c;
    c.object = convert_image_mask(m, true);
    ASSERT_NE(c.object, nullptr);
    EXPECT_NEAR(faces_area(c.object), disk, 0.02 * disk);
    EXPECT_EQ(c.object->face_count, c.object->point_count - 2);
}

TEST(ConvertImage, IslandInAHoleIsFilledToo)
{
    const ImageMask m = mask_of({
        "#########",
        "#.......#",
        "#..###..#",
        "#..###..#",
        "#..###..#",
        "#.......#",
        "#########",
    });
    Converted c;
    c.object = convert_image_mask(m, true);
    ASSERT_NE(c.object, nullptr);
    EXPECT_TRUE(covered(c.object, 0.1, 0.3));  // the island
    EXPECT_FALSE(covered(c.object, 2.5, 0.0)); // the hole around it
    EXPECT_TRUE(covered(c.object, 4.1, 0.3));  // the frame
}

TEST(ConvertImage, RefusalsSayWhy)
{
    MessageRecorder messages;
    EXPECT_EQ(convert_image_mask(mask_of({"....", "...."}), true), nullptr);
    EXPECT_EQ(messages.last_text(), "Blank image - no object created");

    // A checkerboard: every pixel its own outline of three points, too many
    // for one object; the message names the points.
    ImageMask board;
    board.width = board.height = 160;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x)
            board.cells.push_back((x + y) % 2);
    EXPECT_EQ(convert_image_mask(board, false), nullptr);
    EXPECT_EQ(messages.last_text(), "Too many points in object");

    // Filled, the same picture is refused for its outlines' points before
    // any filling is tried: no question about showing unfilled results.
    int asked = 0;
    EXPECT_EQ(convert_image_mask(board, true,
                                 [&] {
                                     ++asked;
                                     return true;
                                 }),
              nullptr);
    EXPECT_EQ(messages.last_text(), "Too many points in object");
    EXPECT_EQ(asked, 0);
}

TEST(ConvertImage, TransparencyRulesOf8And24BitPictures)
{
    // 8 bits: index 0 is transparent. 24 bits: black is opaque.
    for (int bits : {8, 24}) {
        COffscreenBitmap bitmap;
        ASSERT_TRUE(bitmap.Create(4, 3, bits));
        const int bytes = bits / 8;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t* p = bitmap.Row(y) + x * bytes;
                const bool marked = x == 1 && y == 2; // bottom row, second column
                for (int k = 0; k < bytes; ++k)
                    p[k] = bits == 8 ? (marked ? 5 : 0) : (marked ? 0 : 200);
            }
        ImageMask m;
        ASSERT_TRUE(image_mask_of(bitmap, &m));
        ASSERT_EQ(m.width, 4);
        ASSERT_EQ(m.height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(m.opaque(x, y), x == 1 && y == 2) << bits << " " << x << "," << y;
    }
    // A coloured shape on black: the picture's border is the outline and the
    // shape a hole in it.
    const ImageMask inverse = mask_of({"####", "#..#", "####"});
    std::vector<ContourLoop> loops;
    ASSERT_TRUE(trace_image_mask(inverse, &loops));
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[1].parent, 0);
    EXPECT_EQ(loops[1].depth, 2);
}

} // namespace

namespace {

// Noise pictures: many outlines, holes and islands, pixels touching at
// corners. Every region is filled, and the faces cover what the traced
// outlines enclose less what their holes do.
TEST(ConvertImage, NoisePicturesAreFilledWhole)
{
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7fff;
    };
    for (int round = 0; round < 6; ++round) {
        ImageMask m;
        m.width = m.height = 24;
        for (int i = 0; i < 24 * 24; ++i)
            m.cells.push_back(next() % 100 < 45);
        std::vector<ContourLoop> loops;
        ASSERT_TRUE(trace_image_mask(m, &loops));
        double enclosed = 0;
        for (const ContourLoop& l : loops)
            enclosed += (l.depth % 2 ? 1 : -1) * loop_area(l.points);
        int asked = 0;
        Converted c;
        c.object = convert_image_mask(m, true, [&] {
            ++asked;
            return true;
        });
        ASSERT_NE(c.object, nullptr) << round;
        EXPECT_EQ(asked, 0) << round;
        EXPECT_NEAR(faces_area(c.object), enclosed, 1e-3) << round;
    }
}

} // namespace

namespace {

// A loop that crosses itself cannot be cut into ears: the filling stops,
// says how many points were left, and keeps the outline as edges.
TEST(ConvertImage, LoopThatCannotBeFilledSaysHowMuchIsLeft)
{
    std::vector<ContourLoop> loops(1);
    loops[0].points = {{0, 0}, {0, 8}, {8, 0}, {8, 8}, {4, 12}};
    TraceMesh mesh;
    std::vector<char> done(1, 0);
    std::string why;
    EXPECT_EQ(face_loop(loops, 0, &mesh, &done, &why), 0);
    EXPECT_EQ(why.rfind("Convert Image: the last ", 0), 0u) << why;
    EXPECT_NE(why.find("points of an outline could not be filled with faces"), std::string::npos);
    EXPECT_EQ(mesh.points.size(), 5u);
    EXPECT_GE(mesh.edges.size(), 5u);
    EXPECT_EQ(done[0], 1);
}

} // namespace

namespace {

// A fingerprint of the faces made, in order: each face's edges and their
// points' places, so that any change in which ears are cut, or when, shows.
uint64_t faces_fingerprint(const Object* o)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](int64_t v) {
        h ^= uint64_t(v);
        h *= 1099511628211ull;
    };
    mix(o->point_count);
    mix(o->edge_count);
    mix(o->face_count);
    for (int f = 0; f < o->face_count; ++f)
        for (int k = 0; k < 3; ++k) {
            const Edge& e = o->edges[o->faces[f].e[k]];
            for (int p : e.p) {
                mix(p);
                mix(int64_t(std::lround(o->points[p].x * 64)));
                mix(int64_t(std::lround(o->points[p].z * 64)));
            }
        }
    return h;
}

// A picture whose pixels repeat a byte's bits along the rows, so that each
// row is shifted against the one above: many small holes in slanting lines.
ImageMask repeating_bits(int width, int height, uint8_t byte)
{
    ImageMask m;
    m.width = width;
    m.height = height;
    for (int i = 0; i < width * height; ++i)
        m.cells.push_back((byte >> (i % 8)) & 1);
    return m;
}

// The ears are cut in the same order as by the plain search, whose cost grew
// with the cube of the outline's points: the faces of pictures of many holes
// and of noise stay exactly as they were.
TEST(ConvertImage, EarsOfPicturesWithManyHolesAreCutAsBefore)
{
    struct Case {
        ImageMask mask;
        uint64_t fingerprint;
    };
    uint32_t state = 777;
    auto noise = [&](int size, int percent) {
        ImageMask m;
        m.width = m.height = size;
        for (int i = 0; i < size * size; ++i) {
            state = state * 214013u + 2531011u;
            m.cells.push_back(((state >> 16) & 0x7fff) % 100 < unsigned(percent));
        }
        return m;
    };
    const Case cases[] = {
        {repeating_bits(14, 22, 0xdd), 0x98a798d396491230ull},
        {repeating_bits(22, 35, 0xdd), 0x641a18e47ecd27b5ull},
        {repeating_bits(30, 48, 0xdd), 0xbfba0a521ad6a9c2ull},
        {repeating_bits(17, 20, 0xb5), 0x7392e9a672b7a33dull},
        {noise(24, 45), 0x073b4291540ec122ull},
        {noise(32, 60), 0xd6093d2871e08a40ull},
        {noise(40, 75), 0xf491abdf534b868cull},
        {disk_mask(40, 17.5), 0x8e991b7aebd2e2b6ull},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Converted c;
        c.object = convert_image_mask(cases[i].mask, true, [] { return true; });
        ASSERT_NE(c.object, nullptr) << i;
        EXPECT_EQ(faces_fingerprint(c.object), cases[i].fingerprint) << i;
    }
}

} // namespace
