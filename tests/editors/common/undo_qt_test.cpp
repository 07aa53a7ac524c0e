// The editor's undo preparation: the snapshot, and the question when memory
// runs out while it is taken (failure injected at the first allocation).
#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"
#include "editors/common/c3d_editor.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned kIndicators[] = {0};
const EditorIdentity kDetail = {1, 131, 1000, 32776, kIndicators, 1, nullptr, 0};

// Each test gets a fresh editor whose object list holds one object, so the snapshot has something
// to copy and its first allocation can be made to fail.
struct UndoEditor : ::testing::Test {
    C3DEditor editor{kDetail};
    MessageRecorder messages;
    void SetUp() override
    {
        Object* o = new_object();
        list_add_tail(&editor.objectList, &o->node);
    }
};

TEST_F(UndoEditor, SnapshotTakenWithoutQuestion)
{
    // With memory to spare the snapshot is taken in one call: it returns 1, makes undo available,
    // marks the editor modified and asks no question.
    EXPECT_EQ(editor.AskUndoMemory(), 1);
    EXPECT_EQ(editor.undo.available, 1);
    EXPECT_EQ(editor.modified, 1);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_FALSE(list_is_empty(&editor.undo.objects));
}

TEST_F(UndoEditor, ShortMemoryAsksAndFollowsTheAnswer)
{
    struct Case {
        int answer;
        int result;
        int modified;
    };
    // Each case pairs the recorded answer with the expected return and modified flag: No gives 0
    // and leaves modified at 0, Yes gives 1 and sets it.
    for (const Case& k : {Case{ANSWER_NO, 0, 0}, Case{ANSWER_YES, 1, 1}}) {
        // Reset on each pass so the second case starts from the same state as the first and its
        // single message is counted alone.
        editor.modified = 0;
        messages.clear();
        messages.answer(k.answer);
        // Fails the first allocation inside AskUndoMemory; the injection is turned off at once so
        // the checks that follow and the next pass allocate normally.
        mem_fail_nth(1);
        const int result = editor.AskUndoMemory();
        mem_fail_nth(0);
        EXPECT_EQ(result, k.result);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last_text(), "Not enough RAM for Undo.  Proceed ?");
        // Whatever the answer, the failed snapshot leaves no undo available and no partial copy in
        // the undo list.
        EXPECT_EQ(editor.undo.available, 0);
        EXPECT_TRUE(list_is_empty(&editor.undo.objects));
        EXPECT_EQ(editor.modified, k.modified);
    }
}

TEST_F(UndoEditor, ShortMemoryDiscardsAnEarlierSnapshot)
{
    // A good snapshot is taken first, so the failed retake below has an earlier one it could keep;
    // it must not.
    ASSERT_EQ(editor.AskUndoMemory(), 1);
    messages.answer(ANSWER_YES);
    mem_fail_nth(1);
    EXPECT_EQ(editor.AskUndoMemory(), 1);
    mem_fail_nth(0);
    EXPECT_EQ(editor.undo.available, 0);
    EXPECT_TRUE(list_is_empty(&editor.undo.objects));
}

} // namespace
