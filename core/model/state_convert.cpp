// The two forms of state block data: in memory numbers are host floats and
// host-order words; in object files floats are big-endian 16.16 fixed point
// and words big-endian. Each kind is described as a run of fields, converted
// in place.
#include "core/model/state_convert.h"
#include "core/kernel/byte_order.h"
#include "core/model/state.h"

#include <cstring>
#include <initializer_list>

namespace {

// The letter sets each element's width in field_bytes: 4 bytes for floats, 2 for words, 1 for
// bytes.
enum FieldType : char { FLOATS = 'f', WORDS = 'w', BYTES = 'b' };

struct Field {
    FieldType type;
    uint32_t count;
};

uint32_t field_bytes(const Field& field)
{
    return field.count * (field.type == FLOATS ? 4 : field.type == WORDS ? 2 : 1);
}

void convert_field(uint8_t* at, const Field& field, bool to_memory)
{
    // Converts in place: each float's 4 bytes or each word's 2 bytes are read in one form and
    // written back in the other at the same spot. BYTES fields need no change and are passed over.
    for (uint32_t i = 0; i < field.count; i++) {
        if (field.type == FLOATS) {
            uint8_t* p = at + std::size_t{4} * i;
            float value;
            if (to_memory) {
                value = get_fract(p);
                std::memcpy(p, &value, 4);
            } else {
                std::memcpy(&value, p, 4);
                put_fract(p, value);
            }
        } else if (field.type == WORDS) {
            uint8_t* p = at + std::size_t{2} * i;
            uint16_t value;
            if (to_memory) {
                value = get_be16(p);
                std::memcpy(p, &value, 2);
            } else {
                std::memcpy(&value, p, 2);
                put_be16(p, value);
            }
        }
    }
}

// Converts the fields in order, as far as the data reaches; with repeat the
// run describes one element and is applied to every whole element.
void convert_fields(uint8_t* data, uint32_t size, std::initializer_list<Field> fields, bool repeat,
                    bool to_memory)
{
    // element is the byte length of one run. For knots, 15 floats and 4 words make 68 bytes, the
    // knot size.
    uint32_t element = 0;
    for (const Field& f : fields)
        element += field_bytes(f);
    uint32_t offset = 0;
    // With repeat, another pass runs only while a whole element remains, so trailing bytes short
    // of an element are left as they are.
    do {
        for (const Field& f : fields) {
            uint32_t bytes = field_bytes(f);
            // A field that would run past size ends the whole conversion. A block shorter than its
            // layout has only its leading whole fields converted, and a size of 0 converts
            // nothing.
            if (offset + bytes > size)
                return;
            convert_field(data + offset, f, to_memory);
            offset += bytes;
        }
    } while (repeat && offset + element <= size);
}

} // namespace

// A nonzero to_memory converts file form to memory form, and zero does the reverse. Because the
// conversion happens in place, calling it twice in the same direction converts the data again.
void state_block_convert(StateBlock* block, int to_memory)
{
    uint8_t* data = state_block_data(block);
    uint32_t size = block->size;
    bool memory = to_memory != 0;
    switch (block->kind) {
    case KIND_FRAME:
        convert_fields(data, size, {{FLOATS, 12}}, false, memory);
        break;
    case KIND_POINTS:
        convert_fields(data, size, {{FLOATS, 3}}, true, memory);
        break;
    case KIND_KNOTS:
        convert_fields(data, size, {{FLOATS, 15}, {WORDS, 4}}, true, memory);
        break;
    case KIND_SIZE:
        convert_fields(data, size, {{FLOATS, 3}}, false, memory);
        break;
    case KIND_PROPS:
        // 8 property bytes, the lamp and reserved words, then the intensity vector and fog length
        // as four floats, then the four 4-byte colours: 44 bytes, matching StateProps.
        convert_fields(data, size, {{BYTES, 8}, {WORDS, 2}, {FLOATS, 4}, {BYTES, 16}}, false,
                       memory);
        break;
    // The old kinds share the new kinds' field list. Their smaller stored size ends the conversion
    // before the later fields.
    case KIND_OLD_BRUSH:
    case KIND_BRUSH:
        convert_fields(data, size,
                       {{WORDS, 2}, {FLOATS, 15}, {WORDS, 2}, {BYTES, 3 * NAME_SIZE}, {FLOATS, 3}},
                       false, memory);
        break;
    case KIND_OLD_TEXTURE:
    case KIND_TEXTURE:
        convert_fields(data, size,
                       {{WORDS, 2},
                        {FLOATS, 15},
                        {FLOATS, 16},
                        {BYTES, 16},
                        {BYTES, 3 * NAME_SIZE},
                        {FLOATS, 1}},
                       false, memory);
        break;
    default:
        // Colour lists and names are bytes in both forms.
        break;
    }
}

float block_float(const StateBlock* block, uint32_t offset)
{
    float value;
    // Reads a memory-form value; memcpy lets the offset be unaligned within the data.
    std::memcpy(&value, state_block_data(block) + offset, sizeof value);
    return value;
}

void set_block_float(StateBlock* block, uint32_t offset, double value)
{
    // The double is narrowed to float before it is stored.
    float stored = static_cast<float>(value);
    std::memcpy(state_block_data(block) + offset, &stored, sizeof stored);
}

uint16_t block_word(const StateBlock* block, uint32_t offset)
{
    // Words are read and written in host order, the memory form, through memcpy, so odd offsets
    // work.
    uint16_t value;
    std::memcpy(&value, state_block_data(block) + offset, sizeof value);
    return value;
}

void set_block_word(StateBlock* block, uint32_t offset, uint16_t value)
{
    std::memcpy(state_block_data(block) + offset, &value, sizeof value);
}
