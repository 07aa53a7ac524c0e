// The file form of state blocks, byte for byte.
#include "core/model/object_attachments.h"
#include "core/model/state.h"
#include "core/model/state_convert.h"
#include "core/model/state_store.h"

#include "tests/core/object_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Converts the block to its file form with direction 0, copies its bytes out and converts back
// with 1. The caller gets the file bytes, and the block stays in memory form for further reads and
// for free_state_block.
Bytes file_form(StateBlock* block)
{
    state_block_convert(block, 0);
    const uint8_t* data = state_block_data(block);
    Bytes bytes(data, data + block->size);
    state_block_convert(block, 1);
    return bytes;
}

// Writes a 32-bit value with the most significant byte first, the order the expected file bytes
// use. Fixed-point values here are 16.16, so 1.0 is 0x10000, 0.5 is 0x8000 and -1.0 is -65536.
void put_fract(Bytes& b, std::size_t at, int32_t fract)
{
    auto u = static_cast<uint32_t>(fract);
    b[at] = static_cast<uint8_t>(u >> 24);
    b[at + 1] = static_cast<uint8_t>(u >> 16);
    b[at + 2] = static_cast<uint8_t>(u >> 8);
    b[at + 3] = static_cast<uint8_t>(u);
}

void put_word(Bytes& b, std::size_t at, uint16_t word)
{
    // The same byte order for a 16-bit word.
    b[at] = static_cast<uint8_t>(word >> 8);
    b[at + 1] = static_cast<uint8_t>(word);
}

void put_text(Bytes& b, std::size_t at, const char* text)
{
    // Copies the text without its terminator; the bytes after it keep the zeros the vector was
    // built with.
    std::memcpy(b.data() + at, text, std::strlen(text));
}

// The state's block of that kind after storing the object's maps.
StateBlock* map_block(Object* o, uint16_t kind)
{
    // Stores only the map groups into a new state named S; a failed store yields null.
    if (!state_store(o, o, "S", STATE_NEW | STATE_MAPS, false))
        return nullptr;
    return find_state_block(find_state(o, "S"), kind);
}

} // namespace

TEST(StateConvert, FramesPointsAndSizesBecomeFixedPoint)
{
    StateBlock* frame = new_state_block(KIND_FRAME, FRAME_BLOCK_SIZE, 0);
    AxisFrame f = identity_frame();
    f.origin = {-1.0f, 0.5f, 40000.0f};
    std::memcpy(state_block_data(frame), &f, sizeof f);
    Bytes bytes = file_form(frame);
    // 48 bytes: the origin at 0, then the X, Y and Z axes at 12, 24 and 36. The identity axes
    // therefore put 1.0 at 12, 28 and 44.
    Bytes expected(48, 0);
    put_fract(expected, 0, -65536);
    put_fract(expected, 4, 0x8000);
    // 40000 lies above the largest 16.16 value, which is just under 32768.
    put_fract(expected, 8, 0x7fffffff); // saturated
    put_fract(expected, 12, 0x10000);
    put_fract(expected, 28, 0x10000);
    put_fract(expected, 44, 0x10000);
    EXPECT_EQ(bytes, expected);
    // Back in memory form the representable values are exact.
    AxisFrame back;
    std::memcpy(&back, state_block_data(frame), sizeof back);
    // -1.0 and 1.0 are exact in 16.16, so the round trip returns them unchanged.
    EXPECT_EQ(back.origin.x, -1.0f);
    EXPECT_EQ(back.axes.Z.z, 1.0f);
    free_state_block(frame);
}

TEST(StateConvert, KnotsPropsAndColourListsByTheirFields)
{
    StateBlock* knots = new_state_block(KIND_KNOTS, 2 * sizeof(Knot), 0);
    Knot k[2] = {};
    k[1].frame.origin.y = 2.0f;
    k[1].lengths[2] = 0.25f;
    k[1].prev = 0x0102;
    k[1].extra = 0xa0b0;
    std::memcpy(state_block_data(knots), k, sizeof k);
    Bytes bytes = file_form(knots);
    // Each knot takes 68 bytes in the file, so the second starts at 68. Within it, origin y is at
    // 4 and lengths[2] at 56, after the 48-byte frame and two lengths; the words prev and extra
    // are at 60 and 66.
    Bytes expected(136, 0);
    put_fract(expected, 68 + 4, 0x20000);
    put_fract(expected, 68 + 56, 0x4000);
    put_word(expected, 68 + 60, 0x0102);
    put_word(expected, 68 + 66, 0xa0b0);
    EXPECT_EQ(bytes, expected);
    free_state_block(knots);

    StateBlock* props = new_state_block(KIND_PROPS, PROPS_BLOCK_SIZE, 0);
    StateProps p{};
    p.properties[1] = 7;
    p.lamp = 0x0181;
    p.intensity = {255, 0, 0};
    p.fog_length = 1.5f;
    p.specular[3] = 9;
    std::memcpy(state_block_data(props), &p, sizeof p);
    bytes = file_form(props);
    // Props take 44 bytes. Property bytes stay as they are, lamp is a word at 8, intensity and
    // fog_length become 16.16 at 12 and 24, and the specular bytes end at 43.
    expected.assign(44, 0);
    expected[1] = 7;
    put_word(expected, 8, 0x0181);
    put_fract(expected, 12, 255 << 16);
    put_fract(expected, 24, 0x18000);
    expected[43] = 9;
    EXPECT_EQ(bytes, expected);
    free_state_block(props);

    StateBlock* colors = new_state_block(KIND_FACE_COLORS, 3, 0);
    state_block_data(colors)[2] = 0x80;
    // Face colour lists are plain bytes and come out unchanged.
    EXPECT_EQ(file_form(colors), (Bytes{0, 0, 0x80}));
    free_state_block(colors);
}

TEST(StateConvert, BrushBlockIsTheBrushChunkBodyWithoutItsName)
{
    Object* o = new_object();
    MapEntry* brush = new_map(1);
    brush->name = str_dup("WOOD.BMP");
    brush->brush.usage = 3;
    brush->brush.flags = 0x8003;
    brush->brush.word = 255;
    brush->brush.max_sequence = 12;
    brush->axes.frame = identity_frame();
    brush->axes.size = {32, 32, 32};
    set_name_field(brush->brush.subgroup, "TOP");
    set_name_field(brush->brush.tacking_state, "REST");
    set_name_field(brush->brush.label, "GRAIN");
    brush->brush.mix = 1.0f;
    brush->brush.from = 10.0f;
    brush->brush.to = 300.0f;
    list_add_tail(&o->maps, &brush->node);
    StateBlock* block = map_block(o, KIND_BRUSH);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->size, 134u);
    // The 134 bytes hold the usage and flags words, then the 60-byte axes (frame then size) at 4,
    // then two words at 64 and 66. Three 18-byte name fields follow at 68, 86 and 104, and mix,
    // from and to sit as 16.16 at 122, 126 and 130. WOOD.BMP appears nowhere in them.
    Bytes expected(134, 0);
    put_word(expected, 0, 3);
    put_word(expected, 2, 0x8003);
    put_fract(expected, 4 + 12, 0x10000); // X
    put_fract(expected, 4 + 28, 0x10000); // Y
    put_fract(expected, 4 + 44, 0x10000); // Z
    for (int i = 0; i < 3; i++)
        put_fract(expected, 4 + 48 + 4 * i, 32 << 16);
    put_word(expected, 64, 255);
    put_word(expected, 66, 12);
    put_text(expected, 68, "TOP");
    put_text(expected, 86, "REST");
    put_text(expected, 104, "GRAIN");
    put_fract(expected, 122, 0x10000);
    put_fract(expected, 126, 10 << 16);
    put_fract(expected, 130, 300 << 16);
    EXPECT_EQ(file_form(block), expected);
    free_object(o, nullptr);
}

TEST(StateConvert, TextureBlockIsTheTextureChunkBodyWithTwoBytesAfterTheFlags)
{
    Object* o = new_object();
    MapEntry* texture = new_map(0);
    texture->name = str_dup("MARBLE.QTX");
    texture->texture.flags = 0x0003;
    texture->axes.frame = identity_frame();
    texture->axes.size = {16, 16, 16};
    for (int i = 0; i < 16; i++) {
        texture->texture.params[i] = static_cast<float>(i);
        texture->texture.param_kinds[i] = static_cast<uint8_t>(0xf0 + i);
    }
    set_name_field(texture->texture.subgroup, "SIDE");
    set_name_field(texture->texture.label, "VEINS");
    texture->texture.mix = 0.5f;
    list_add_tail(&o->maps, &texture->node);
    StateBlock* block = map_block(o, KIND_TEXTURE);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->size, 202u);

    // The texture chunk body as the object file carries it: 200 bytes.
    Bytes chunk(200, 0);
    put_word(chunk, 0, 0x0003);
    put_fract(chunk, 2 + 12, 0x10000);
    put_fract(chunk, 2 + 28, 0x10000);
    put_fract(chunk, 2 + 44, 0x10000);
    for (int i = 0; i < 3; i++)
        put_fract(chunk, 2 + 48 + 4 * i, 16 << 16);
    for (int i = 0; i < 16; i++) {
        put_fract(chunk, 62 + 4 * i, i << 16);
        chunk[126 + i] = static_cast<uint8_t>(0xf0 + i);
    }
    put_text(chunk, 142, "SIDE");
    put_text(chunk, 178, "VEINS");
    put_fract(chunk, 196, 0x8000);

    // The block is that body with two zero bytes after the flags word.
    Bytes expected(chunk.begin(), chunk.begin() + 2);
    // The two inserted zero bytes shift every later field by two, so in the block the axes start
    // at 4 and the parameters at 64.
    expected.push_back(0);
    expected.push_back(0);
    expected.insert(expected.end(), chunk.begin() + 2, chunk.end());
    EXPECT_EQ(file_form(block), expected);
    free_object(o, nullptr);
}

TEST(StateConvert, OldMapFormsArePrefixesOfTheNewOnes)
{
    // A file's kind-111 block read into a kind-113 block of 202 bytes: the
    // first 180 bytes convert, the label and mix stay zero.
    StateBlock* block = new_state_block(KIND_TEXTURE, TEXTURE_BLOCK_SIZE, 0);
    // Offsets here are those of the block: axes at 4, parameters at 64 and tacking state at 162.
    // The 180 bytes end where the label starts, at 180 in the 202-byte block.
    Bytes file(180, 0);
    put_word(file, 0, 1);
    put_fract(file, 4, 3 << 16);
    put_fract(file, 64 + 60, 7 << 16); // last parameter
    put_text(file, 162, "TACK");
    std::memcpy(state_block_data(block), file.data(), file.size());
    state_block_convert(block, 1);
    EXPECT_EQ(block_word(block, texture_block::FLAGS), 1);
    EXPECT_EQ(block_float(block, texture_block::AXES), 3.0f);
    EXPECT_EQ(block_float(block, texture_block::PARAMS + 60), 7.0f);
    EXPECT_STREQ(
        reinterpret_cast<const char*>(state_block_data(block) + texture_block::TACKING_STATE),
        "TACK");
    // The mix lies past the 180 copied bytes, so it stays zero.
    EXPECT_EQ(block_float(block, texture_block::MIX), 0.0f);
    free_state_block(block);

    // A block of an old kind on its own converts only what it holds.
    StateBlock* old = new_state_block(KIND_OLD_BRUSH, OLD_BRUSH_BLOCK_SIZE, 0);
    set_block_word(old, brush_block::MAX_SEQUENCE, 0x0203);
    set_block_float(old, brush_block::AXES + 56, -2.0);
    Bytes bytes = file_form(old);
    // The old brush form is 104 bytes long, the 134-byte brush form cut off before its label.
    ASSERT_EQ(bytes.size(), 104u);
    // The max-sequence word sits at 66, most significant byte first. -2.0 at offset 60 is
    // 0xfffe0000 in 16.16, so its first two bytes are ff and fe.
    EXPECT_EQ(bytes[66], 2);
    EXPECT_EQ(bytes[67], 3);
    EXPECT_EQ(bytes[60], 0xff);
    EXPECT_EQ(bytes[61], 0xfe);
    free_state_block(old);
}

TEST(StateConvert, PointListsConvertOnlyWholeEntries)
{
    StateBlock* points = new_state_block(KIND_POINTS, 26, 0); // two points and two odd bytes
    set_block_float(points, 12, 1.0);
    state_block_data(points)[24] = 0x12;
    Bytes bytes = file_form(points);
    // Points take 12 bytes each, so 1.0 at 12 is the second point's x, and its 16.16 form puts 1
    // in byte 13. The two leftover bytes do not make a whole point and stay raw.
    EXPECT_EQ(bytes[12 + 1], 1);
    EXPECT_EQ(bytes[24], 0x12);
    free_state_block(points);
}
