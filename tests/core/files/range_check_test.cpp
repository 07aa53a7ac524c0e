/*
 * Tests the range check that guards values written to a file format holding only -32768 ... 32767.
 * It covers value_in_range's limits, the message text range_error_text builds from a
 * RangeCheckContext, and the walks check_tree_values and check_object_values. The walks run on a
 * loaded cube.qob or forms.frm whose fields the tests push out of range. A MessageRecorder
 * captures each message and supplies the user's answer. A walk returns 1 when it finishes and 2
 * when the user cancels at a message.
 */
#include "core/files/object_file.h"
#include "core/files/range_check.h"
#include "core/model/forms_data.h"
#include "core/model/object.h"
#include "core/model/state.h"
#include "core/model/state_convert.h"
#include "tests/core/files/files_test_support.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Only handed through to the checks and compared with the window each recorded message carries;
// the tests never use it as a real window.
void* const WINDOW = reinterpret_cast<void*>(0x42);

// Every message range_error_text builds ends with this text, whatever the kind or context.
const char* const TAIL = "\nSaving and Loading the object will corrupt it\n... the offending value "
                         "will be \"clipped\" to the\n-32768 ... 32767 range supported by the "
                         "file format.\n";

// The first message's first line.
std::string first_line(const MessageRecorder& messages, std::size_t index = 0)
{
    const std::string& text = messages.messages().at(index).text;
    // With no newline, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\n'));
}

} // namespace

TEST(RangeCheck, Limits)
{
    struct Case {
        float value;
        bool in_range;
    };
    // 32767.9 is still in range, so the upper limit lies at 32768 and not at 32767. -32768.01 is
    // out while -32768 is in. Both zeros are in range; NaN and both infinities of either sign are
    // out.
    const Case cases[] = {
        {-32768.0f, true}, {32768.0f, false},  {32767.9f, true}, {-32768.01f, false},
        {0.0f, true},      {-0.0f, true},      {NAN, false},     {-NAN, false},
        {INFINITY, false}, {-INFINITY, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value_in_range(c.value), c.in_range) << c.value;
}

TEST(RangeCheck, MessageText)
{
    RangeCheckContext context;
    char text[1024];
    context.object_name = "CUBE";
    // With only object_name set, the kind's label is followed by a single "In object" line.
    range_error_text(context, RANGE_AXIS_POSITION, text, sizeof text);
    EXPECT_EQ(std::string(text),
              std::string("Axis position out of range.\nIn object \"CUBE\"\n") + TAIL);

    context.state_name = "OPEN";
    context.map_file = "marble.qtx";
    context.map_label = "";
    context.brush = 0;
    // Context lines run from innermost to outermost: texture, state, object. With brush 0 the
    // texture line names map_file.
    range_error_text(context, RANGE_TEXTURE_PARAMETER, text, sizeof text);
    EXPECT_EQ(std::string(text),
              std::string("Texture parameter out of range.\nIn texture \"marble.qtx\"\nIn state "
                          "\"OPEN\"\nIn object \"CUBE\"\n") +
                  TAIL);
    // A nonzero brush turns the line into "In brush" naming map_label, and a null state_name drops
    // the state line.
    context.brush = 1;
    context.map_label = "WOOD";
    context.state_name = nullptr;
    range_error_text(context, RANGE_BRUSH_FOG_LENGTH, text, sizeof text);
    EXPECT_EQ(
        std::string(text),
        std::string("Brush fog length out of range.\nIn brush \"WOOD\"\nIn object \"CUBE\"\n") +
            TAIL);
    RangeCheckContext plain;
    // An unknown kind has an empty label, so the text starts with " out of range.".
    range_error_text(plain, 99, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(" out of range.\n") + TAIL);
    plain.control_point = 1;
    // control_point set on its own leaves this kind's label as "Knot location": the 27 characters
    // compared are exactly that label plus " out of range.".
    range_error_text(plain, RANGE_KNOT_LOCATION, text, sizeof text);
    EXPECT_EQ(std::string(text).substr(0, 27), "Knot location out of range.");
}

TEST(RangeCheck, ReportsEachProblemOnceAndStopsOnCancel)
{
    ObjectList objects;
    ASSERT_EQ(load_object_file(fixture_path("cube.qob").c_str(), &objects.list, nullptr, 0), 1);
    Object* cube = objects.at(0);
    {
        MessageRecorder messages;
        // The unmodified fixture passes: the walk completes and shows nothing.
        EXPECT_EQ(check_tree_values(cube, WINDOW), 1);
        EXPECT_EQ(messages.count(), 0u);
    }
    // Several fields are pushed out of range: two point coordinates, the size as NaN, a knot
    // origin and a knot length of the child path, two parameters of the second map entry, and the
    // brush value.
    cube->points[0].x = 40000.0f;
    cube->points[2].z = -40000.0f;
    cube->size.y = NAN;
    Object* path = node_object(cube->children.head);
    path->knots[1].frame.origin.y = 1e6f;
    path->knots[0].lengths[0] = 1e6f;
    MapEntry* texture = reinterpret_cast<MapEntry*>(cube->maps.head->next);
    texture->texture.params[3] = 50000.0f;
    texture->texture.params[4] = 50000.0f;
    State* state = reinterpret_cast<State*>(cube->states.head);
    StateBlock* brush = find_state_block(state, KIND_BRUSH);
    set_block_float(brush, brush_block::TO, 1e9);
    {
        MessageRecorder messages;
        EXPECT_EQ(check_tree_values(cube, WINDOW), 1);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < messages.count(); ++i) {
            lines.push_back(first_line(messages, i));
            EXPECT_EQ(messages.messages()[i].caption, "Value Out of Range");
            EXPECT_EQ(messages.messages()[i].buttons, MESSAGE_OK_CANCEL);
            EXPECT_EQ(messages.messages()[i].window, WINDOW);
        }
        // Five messages for more bad values: two points share one message, two texture parameters
        // share one, and the path object gives one message for knot 0 although knot 1's origin is
        // also out of range.
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "Axis length out of range.",
                             "Point location out of range.", // two points, one message
                             "Texture parameter out of range.", "Brush fog length out of range.",
                             "Path axis length out of range.", // knot 0 comes first
                         }))
            << messages.last_text();
        EXPECT_NE(messages.messages()[2].text.find("In texture \"TEX\""), std::string::npos);
        EXPECT_NE(messages.messages()[3].text.find("In brush \"wood.tga\"\nIn state \"OPEN\""),
                  std::string::npos)
            << messages.messages()[3].text;
        EXPECT_NE(messages.messages()[4].text.find("In object \"PATH\""), std::string::npos);
    }
    {
        MessageRecorder messages;
        // Cancelling at the first message stops the whole walk: result 2 after exactly one
        // message.
        messages.answer(ANSWER_CANCEL);
        EXPECT_EQ(check_tree_values(cube, WINDOW), 2);
        EXPECT_EQ(messages.count(), 1u);
    }
}

TEST(RangeCheck, KnotVectorsAndStateTextures)
{
    ObjectList objects;
    ASSERT_EQ(load_object_file(fixture_path("cube.qob").c_str(), &objects.list, nullptr, 0), 1);
    Object* path = node_object(objects.at(0)->children.head);
    // With bit 0 of knot 0's flags set, its third length is reported as a control point location.
    path->knots[0].flags |= 1;
    path->knots[0].lengths[2] = 40000.0f;
    {
        MessageRecorder messages;
        EXPECT_EQ(check_object_values(path, WINDOW), 1);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(first_line(messages), "Control point location out of range.");
    }
    // A state texture block reports every parameter out of range.
    Object* cube = objects.at(0);
    State* state = reinterpret_cast<State*>(cube->states.head);
    // The name block holds "t.qtx" with its terminating NUL, 6 bytes.
    StateBlock* name = new_state_block(KIND_MAP_NAME, 6, 0x10);
    StateBlock* texture = new_state_block(KIND_TEXTURE, TEXTURE_BLOCK_SIZE, 0x10);
    ASSERT_TRUE(name && texture);
    std::memcpy(state_block_data(name), "t.qtx", 6);
    // Two out-of-range parameters in one state texture block give two messages, unlike the map
    // entry above, which gave one message for two.
    set_block_float(texture, texture_block::PARAMS + 4, 1e6);
    set_block_float(texture, texture_block::PARAMS + 8, -1e6);
    insert_state_block(state, name);
    insert_state_block(state, texture);
    MessageRecorder messages;
    EXPECT_EQ(check_object_values(cube, WINDOW), 1);
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(first_line(messages, 0), "Texture parameter out of range.");
    // The texture is named from the name block inserted before it.
    EXPECT_NE(messages.messages()[1].text.find("In texture \"t.qtx\""), std::string::npos)
        << messages.messages()[1].text;
}

// A forms object's file also keeps its forms points, which its mesh is built
// from again when read.
TEST(RangeCheck, FormsPointsAreCheckedToo)
{
    ObjectList objects;
    ASSERT_EQ(load_object_file(fixture_path("forms.frm").c_str(), &objects.list, nullptr, 0), 1);
    Object* forms = objects.at(0);
    ASSERT_NE(forms->forms, nullptr);
    {
        MessageRecorder messages;
        EXPECT_EQ(check_object_values(forms, WINDOW), 1);
        EXPECT_EQ(messages.count(), 0u);
    }
    // Only a forms point is bad; its mesh is untouched, yet the walk still reports it and stops on
    // cancel.
    forms->forms->points[1].y = 40000.0f;
    MessageRecorder messages;
    messages.answer(ANSWER_CANCEL);
    EXPECT_EQ(check_object_values(forms, WINDOW), 2);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(first_line(messages), "Point location out of range.");
}
