/*
 * Tests the error routines and prompts that go through the message sink. MessageRecorder captures
 * each box, and PromptScript supplies or cancels each value reply while recording the prompt,
 * start text and items it was asked with. Value prompts return 1 on OK and write the value. They
 * return 0 on Cancel or on an unusable reply and leave the value as it was. With no PromptScript
 * alive, every value prompt returns 0.
 */
#include "core/kernel/messages.h"
#include "core/kernel/prompts.h"
#include "tests/support/message_recorder.h"
#include "tests/support/prompt_script.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(Messages, RoutinesSpeakThroughTheSink)
{
    MessageRecorder recorder;
    int owner = 0;
    error_no_memory();
    error_message("Too many points");
    error_printf("Can't open %s", "a.qob");
    error_printf2("%s: %d", "line", 7);
    error_box(&owner, "Illegal value");
    // With a null window, error_no_memory_box gives the same text as error_no_memory and no owner
    // window.
    error_no_memory_box(nullptr);
    error_box_printf(&owner, "%d frames", 12);
    error_box_printf2(&owner, "%s %s", "two", "words");

    const auto& m = recorder.messages();
    // Each of the eight routines yields exactly one box with only an OK button.
    ASSERT_EQ(m.size(), 8u);
    const char* texts[] = {"Not enough memory", "Too many points", "Can't open a.qob",
                           "line: 7",           "Illegal value",   "Not enough memory",
                           "12 frames",         "two words"};
    for (std::size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].text, texts[i]) << i;
        EXPECT_EQ(m[i].buttons, MESSAGE_OK) << i;
    }
    // The program's own boxes take its caption; window-owned ones say "Error".
    EXPECT_EQ(m[1].caption, "");
    EXPECT_EQ(m[1].window, nullptr);
    EXPECT_EQ(m[4].caption, "Error");
    EXPECT_EQ(m[4].window, &owner);
    EXPECT_EQ(m[5].window, nullptr);
}

TEST(Prompts, YesNoAndOkCancel)
{
    struct Case {
        int (*ask)(const char*);
        int reply;
        int result;
        MessageButtons buttons;
    };
    const Case cases[] = {
        {ask_yes_no, ANSWER_YES, 1, MESSAGE_YES_NO},
        {ask_yes_no, ANSWER_NO, 0, MESSAGE_YES_NO},
        {ask_yes_no, ANSWER_CANCEL, 0, MESSAGE_YES_NO}, // closed without choosing
        {ask_ok_cancel, ANSWER_OK, 1, MESSAGE_OK_CANCEL},
        {ask_ok_cancel, ANSWER_CANCEL, 0, MESSAGE_OK_CANCEL},
    };
    for (const Case& c : cases) {
        MessageRecorder recorder;
        recorder.answer(c.reply);
        // The prompt returns 1 only for YES or OK. Any other reply, including CANCEL for a yes/no
        // box, gives 0.
        EXPECT_EQ(c.ask("Center views on object \"CUBE\" ?"), c.result);
        ASSERT_EQ(recorder.count(), 1u);
        EXPECT_EQ(recorder.messages()[0].buttons, c.buttons);
        EXPECT_EQ(recorder.last_text(), "Center views on object \"CUBE\" ?");
    }
}

TEST(Prompts, ValuesComeBackOnOkAndStayOnCancel)
{
    PromptScript script;
    float zoom = 1.5f;
    script.answer("2.25");
    EXPECT_EQ(ask_float("Zoom Factor", &zoom), 1);
    EXPECT_FLOAT_EQ(zoom, 2.25f);
    script.cancel();
    EXPECT_EQ(ask_float("Zoom Factor", &zoom), 0);
    EXPECT_FLOAT_EQ(zoom, 2.25f);

    long density = 8;
    script.answer("16");
    EXPECT_EQ(ask_int("Mesh Density", &density), 1);
    EXPECT_EQ(density, 16);
    script.cancel();
    EXPECT_EQ(ask_int("Mesh Density", &density), 0);
    EXPECT_EQ(density, 16);
    script.answer("4294967296"); // no 32-bit integer: treated as Cancel
    EXPECT_EQ(ask_int("Mesh Density", &density), 0);
    EXPECT_EQ(density, 16);

    // There are five asks: two float and three int. Index 2 is the first int ask, whose start text
    // is the current value 8 written as text.
    ASSERT_EQ(script.asked().size(), 5u);
    EXPECT_EQ(script.asked()[0].prompt, "Zoom Factor");
    EXPECT_EQ(script.asked()[2].start, "8");
}

TEST(Prompts, ChoiceIsOneBasedAndNoneIsZero)
{
    const char* items[] = {"Object", "Light", "Camera"};
    struct Case {
        int initial;
        const char* reply; // null: Cancel
        int result;
        const char* start;
    };
    // A reply r from 0 to 2 gives r + 1; for example, reply "2" gives 3. A reply of "-1" or one
    // beyond the three items gives 0. The start text is the initial index, except that an initial
    // 3, out of range for three items, is shown as "-1".
    const Case cases[] = {
        {0, "2", 3, "0"},    {2, "0", 1, "2"},   {1, nullptr, 0, "1"},
        {-1, "-1", 0, "-1"}, {3, "-1", 0, "-1"}, // nothing selected, OK: 0 like Cancel
        {1, "7", 0, "1"},
    };
    for (const Case& c : cases) {
        PromptScript script;
        if (c.reply)
            script.answer(c.reply);
        else
            script.cancel();
        EXPECT_EQ(ask_choice("Specify Type", items, 3, c.initial), c.result) << c.initial;
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].start, c.start);
        EXPECT_EQ(script.asked()[0].items.size(), 3u);
    }
}

TEST(Prompts, NameIsCutToSeventeenAndCancelKeepsIt)
{
    PromptScript script;
    // The buffer holds 17 bytes of name plus the terminator.
    char name[18] = "CUBE";
    script.answer("SPHERE");
    EXPECT_EQ(ask_name("New Actor Name", name), 1);
    EXPECT_STREQ(name, "SPHERE");
    EXPECT_EQ(script.asked()[0].start, "CUBE");

    script.answer("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(ask_name("New Actor Name", name), 1);
    // The 26 letters are cut to their first 17.
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQ");

    // Seventeen bytes would end inside the ninth two-byte letter: it goes whole.
    script.answer("\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4");
    EXPECT_EQ(ask_name("New Actor Name", name), 1);
    // Eight two-byte letters make 16 bytes, which is the longest whole-letter prefix that fits in
    // 17.
    EXPECT_STREQ(name, "\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4");
    // A full 17-letter name is stored first, so the cancel below shows that a maximum-length name
    // stays unchanged.
    script.answer("ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(ask_name("New Actor Name", name), 1);

    script.cancel();
    EXPECT_EQ(ask_name("New Actor Name", name), 0);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQ");
}

TEST(Prompts, WithoutAServiceValuePromptsCancel)
{
    // No PromptScript exists in this test, so each prompt returns 0 and leaves its value as it
    // was.
    float f = 3.0f;
    long i = 4;
    char name[18] = "KEEP";
    const char* items[] = {"a"};
    EXPECT_EQ(ask_float("x", &f), 0);
    EXPECT_EQ(ask_int("x", &i), 0);
    EXPECT_EQ(ask_choice("x", items, 1, 0), 0);
    EXPECT_EQ(ask_name("x", name), 0);
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(i, 4);
    EXPECT_STREQ(name, "KEEP");
}

} // namespace
