// Which controls of the AVI File page are live: all of them need "Generate
// AVI file"; past the name and the compressor box, each follows what the
// chosen compressor can do (Full Frames can do none of it).
#pragma once

#include <cstdint>

struct AviEncoderInfo;

struct AviPageEnable {
    bool nameAndCompressor = false; // name, Browse and the compressor box
    bool about = false;
    bool configure = false;
    bool quality = false;   // the quality slider and its labels
    bool keyFrames = false; // "Key Frame Every" with its count and unit
    bool dataRate = false;  // "Data Rate" with its rate and unit
};

// `info` is the chosen compressor's entry, null for Full Frames or a
// compressor that cannot take the render's frames.
AviPageEnable avi_page_enable(bool generate, const AviEncoderInfo* info);
