/*
 * Tests default_answer and the sink that show_message and report_message use. While a
 * MessageRecorder exists it captures every message. It returns its scripted answers first and then
 * the answer for the default button. Once the recorder is destroyed, the default sink writes the
 * text to stderr and returns the default button's answer.
 */
#include "core/kernel/message_sink.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

TEST(MessageSink, DefaultAnswerFollowsTheDefaultButton)
{
    struct Case {
        MessageButtons buttons;
        int default_button;
        int answer;
    };
    const Case cases[] = {
        {MESSAGE_OK, 0, ANSWER_OK},
        {MESSAGE_OK_CANCEL, 0, ANSWER_OK},
        {MESSAGE_OK_CANCEL, 1, ANSWER_CANCEL},
        {MESSAGE_YES_NO, 0, ANSWER_YES},
        {MESSAGE_YES_NO, 1, ANSWER_NO},
        {MESSAGE_YES_NO_CANCEL, 2, ANSWER_CANCEL},
        {MESSAGE_YES_NO_CANCEL, 7, ANSWER_YES}, // out of range means the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(default_answer(c.buttons, c.default_button), c.answer)
            << c.buttons << "/" << c.default_button;
}

TEST(MessageSink, RecorderSeesMessagesAndIsRemovedAfterwards)
{
    {
        MessageRecorder recorder;
        recorder.answer(ANSWER_NO);
        MessageRequest request;
        request.text = "Save changes ?";
        request.buttons = MESSAGE_YES_NO;
        EXPECT_EQ(show_message(request), ANSWER_NO);
        EXPECT_EQ(show_message(request), ANSWER_YES); // script used up: default
        report_message("Not enough memory");
        // The count is three: two show_message calls and one report_message.
        ASSERT_EQ(recorder.count(), 3u);
        EXPECT_EQ(recorder.last_text(), "Not enough memory");
    }
    // With the recorder gone the default sink answers the default button.
    MessageRequest request;
    request.text = "sink test";
    request.buttons = MESSAGE_OK_CANCEL;
    request.default_button = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(show_message(request), ANSWER_CANCEL);
    // The default sink writes the text followed by a newline to stderr.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "sink test\n");
}
