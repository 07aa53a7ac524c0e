// The encoders that can write frames into an AVI file: for a frame format,
// the list of those that take it, each with its name, four-character code,
// abilities, default quality and key-frame rate and About text; and the
// settings of its own (the options its Configure dialog edits), kept as an
// opaque block that round-trips.
#pragma once

#include "platform/video/avi_types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Abilities of an encoder, with their classic values.
constexpr int AVI_ENCODER_QUALITY = 1;   // takes a quality 0..10000
constexpr int AVI_ENCODER_CRUNCH = 2;    // takes a data rate
constexpr int AVI_ENCODER_TEMPORAL = 4;  // takes a key-frame interval

struct AviEncoderInfo {
    uint32_t fourcc = 0;
    std::string name;
    int flags = 0;
    int default_quality = 0;         // 0..10000
    int default_key_frame_rate = 0;  // frames between key frames, 0 for none
    int has_about = 0;
    int has_configure = 0;
};

// One setting of an encoder that its Configure dialog offers.
struct AviEncoderOption {
    const char* name;   // the encoder's option name
    const char* label;  // what the dialog shows
    int minimum;
    int maximum;
    int default_value;
};

// The encoders that can write frames of this format (24 bits, or 8 bits
// with a palette) into an AVI file, in a fixed order.
std::vector<AviEncoderInfo> list_avi_encoders(const BitmapInfoHeader& input);

// The entry of one encoder for this format; 0 when it cannot take it.
int query_avi_encoder(uint32_t fourcc, const BitmapInfoHeader& input, AviEncoderInfo* info);

// The About text of an encoder; empty for an unknown code.
std::string avi_encoder_about(uint32_t fourcc);

// The settings an encoder's Configure dialog edits; empty for none.
std::vector<AviEncoderOption> avi_encoder_options(uint32_t fourcc);

// The settings block of an encoder holding these option values (in the
// order of avi_encoder_options).
std::vector<uint8_t> encode_avi_encoder_state(uint32_t fourcc, const std::vector<int>& values);

// Reads a settings block back: the values of the encoder's options, each
// the default unless the block holds it, kept within its range. 0 when the
// block is not one of this encoder's.
int decode_avi_encoder_state(uint32_t fourcc, const uint8_t* data, std::size_t size,
                             std::vector<int>* values);

// The FFmpeg encoder name of a code, or null.
const char* avi_encoder_codec_name(uint32_t fourcc);

// "MJPG" for its code.
std::string fourcc_text(uint32_t fourcc);
