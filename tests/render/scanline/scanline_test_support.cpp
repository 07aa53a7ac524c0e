/*
 * Gathers a rendered frame in memory and checks it against golden pictures. CPackedTarget turns
 * each pixel record into a word with red, green and blue in the top three bytes. render_frame
 * drives a renderer from Begin through its steps to End, and matches_golden then compares the
 * packed words with a binary PPM. Pixels must arrive top row first, since the PPM is written in
 * arrival order.
 */
#include "tests/render/scanline/scanline_test_support.h"

#include <cstdio>
#include <cstdlib>

CPackedTarget::CPackedTarget(int w, int h, double viewWidth)
{
    width = w;
    height = h;
    zoneWidth = w;
    zoneHeight = h;
    camera = identity_frame();
    cameraSize = {static_cast<float>(viewWidth), 1.0f, 0.0f};
}

// Each channel is scaled by 256, truncated and clamped to 0..255: 0.5 gives 128, and 0.999 gives
// 255.74 and so 255. Red lands in bits 24 to 31 and blue in bits 8 to 15, and the low byte stays
// 0.
int CPackedTarget::PutPixel()
{
    uint32_t word = 0;
    for (int c = 0; c < 3; ++c) {
        const double v = color[c] * 256.0;
        // !(v > 0.0) sends NaN, zero and negatives alike to 0.
        const uint32_t b = !(v > 0.0) ? 0 : (v >= 255.0 ? 255 : static_cast<uint32_t>(v));
        word |= b << (24 - 8 * c);
    }
    pixels.push_back(word);
    spreads.push_back(spread);
    // Qualified to reach the base class's transparency, which the derived vector of the same name
    // hides.
    transparency.push_back(CFrameTarget::transparency[0]);
    return 1;
}

int render_frame(CRenderer& renderer, CFrameTarget& target, CScene& scene)
{
    if (!renderer.Begin(&target, &scene))
        return -1;
    int result = STEP_MORE;
    // The cap stops a renderer that keeps answering STEP_MORE, and the function then returns
    // STEP_MORE.
    for (int guard = 0; guard < 1000000 && result == STEP_MORE; ++guard)
        result = renderer.Step();
    renderer.End(&scene);
    return result;
}

namespace {

std::string golden_path(const char* name)
{
    const char* dir = std::getenv("SOLVANE_TEST_DATA");
    return std::string(dir ? dir : "tests/data") + "/render/" + name + ".ppm";
}

bool write_ppm(const std::string& path, const CPackedTarget& t)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", t.width, t.height);
    for (uint32_t p : t.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 24),
                                      static_cast<unsigned char>(p >> 16),
                                      static_cast<unsigned char>(p >> 8)};
        std::fwrite(rgb, 1, 3, f);
    }
    return std::fclose(f) == 0;
}

bool read_ppm(const std::string& path, int* w, int* h, std::vector<unsigned char>* rgb)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    int maxValue = 0;
    // Only a maximum value of 255 is accepted. fgetc takes the one whitespace byte after it, and
    // sizes stay under 10000 so the buffer is bounded.
    bool ok = std::fscanf(f, "P6 %d %d %d", w, h, &maxValue) == 3 && maxValue == 255 &&
              std::fgetc(f) != EOF && *w > 0 && *h > 0 && *w < 10000 && *h < 10000;
    if (ok) {
        rgb->resize(size_t(*w) * *h * 3);
        ok = std::fread(rgb->data(), 1, rgb->size(), f) == rgb->size();
    }
    std::fclose(f);
    return ok;
}

} // namespace

::testing::AssertionResult matches_golden(const CPackedTarget& target, const char* name,
                                          int tolerance)
{
    const std::string path = golden_path(name);
    if (std::getenv("SOLVANE_UPDATE_GOLDEN")) {
        if (!write_ppm(path, target))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    if (target.pixels.size() != size_t(target.width) * target.height)
        return ::testing::AssertionFailure()
               << "the frame has " << target.pixels.size() << " pixels";
    int w = 0, h = 0;
    std::vector<unsigned char> expected;
    if (!read_ppm(path, &w, &h, &expected))
        return ::testing::AssertionFailure() << "cannot read " << path;
    int worst = 0;
    int differing = 0;
    // With differing sizes nothing is compared, and control falls through to the failure below.
    if (w == target.width && h == target.height) {
        for (size_t i = 0; i < target.pixels.size(); ++i)
            for (int c = 0; c < 3; ++c) {
                const int actual = (target.pixels[i] >> (24 - 8 * c)) & 0xFF;
                const int d = std::abs(actual - expected[3 * i + c]);
                worst = d > worst ? d : worst;
                // Counts channels, not pixels: one pixel off in all three channels adds 3.
                differing += d > tolerance ? 1 : 0;
            }
        if (differing == 0)
            return ::testing::AssertionSuccess();
    }
    const std::string actualPath = std::string(SCANLINE_TEST_OUTPUT) + "/" + name + ".actual.ppm";
    write_ppm(actualPath, target);
    return ::testing::AssertionFailure()
           << name << ": " << differing << " channels beyond the tolerance " << tolerance
           << " (worst " << worst << "); actual picture in " << actualPath;
}
