// The State Animation rules: entries, the total, the walk through a list
// frame by frame with its blend fractions, and the buttons.
#include "editors/common/dialogs/state_anim_rules.h"

#include <gtest/gtest.h>

namespace {

struct Frame {
    std::string from;
    std::string to;
    double fraction;
};

// Every frame a run draws; `done` tells whether it ended normally.
std::vector<Frame> walk(const std::vector<std::string>& entries, bool* done)
{
    // Advances one position until a step is not a frame, recording each frame's pair and fraction.
    // The guard of 100000 stops a walk that never ends.
    std::vector<Frame> frames;
    StateAnimPosition p;
    for (int guard = 0; guard < 100000; ++guard) {
        const StateAnimStep step = state_anim_advance(p, entries);
        if (step != STATE_ANIM_FRAME) {
            *done = step == STATE_ANIM_DONE;
            return frames;
        }
        frames.push_back({p.previousName, p.currentName, state_anim_fraction(p)});
    }
    ADD_FAILURE() << "the walk does not end";
    return frames;
}

TEST(StateAnimRules, EntriesAreNameCommaCount)
{
    EXPECT_EQ(state_anim_entry("BEND", 12), "BEND,12");
    struct Case {
        long field;
        int count;
    } const cases[] = {{-5, 1}, {-1, 1}, {0, 0}, {1, 1}, {15, 15}, {9999, 9999}, {20000, 9999}};
    for (const Case& c : cases)
        EXPECT_EQ(state_anim_clamp_count(c.field), c.count) << c.field;
}

TEST(StateAnimRules, EntriesReadBack)
{
    struct Case {
        const char* entry;
        bool ok;
        const char* name;
        long count;
    } const cases[] = {
        {"BEND,12", true, "BEND", 12}, {"A,0", true, "A", 0},  {"ARM,UP,3", true, "ARM,UP", 3},
        {"2,5", true, "2", 5},         {"BEND", false, "", 0}, {",5", false, "", 0},
        {"BEND12", false, "", 0},      {"", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string name;
        long count = -1;
        EXPECT_EQ(parse_state_anim_entry(c.entry, &name, &count), c.ok) << c.entry;
        if (c.ok) {
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(count, c.count);
        }
    }
    EXPECT_EQ(state_anim_entry_count("BEND,12"), 12);
    // An unreadable entry counts as 0.
    EXPECT_EQ(state_anim_entry_count("BEND"), 0);
}

TEST(StateAnimRules, ChangeReplacesTheFinalDigits)
{
    // Only the trailing digits are replaced. With no digits the count is appended, as in BEND7. An
    // entry that is all digits is left as it is.
    EXPECT_EQ(state_anim_replace_count("BEND,12", 7), "BEND,7");
    EXPECT_EQ(state_anim_replace_count("A,0", 250), "A,250");
    EXPECT_EQ(state_anim_replace_count("12", 7), "12") << "no text before the digits";
    EXPECT_EQ(state_anim_replace_count("BEND", 7), "BEND7");
}

TEST(StateAnimRules, TotalCountsTheLastEntryAsOneAtMost)
{
    // Every count is summed except the last, which adds at most 1. For example, A,10 then B,0 then
    // C,5 gives 10 + 0 + 1 = 11.
    struct Case {
        std::vector<std::string> entries;
        long total;
    } const cases[] = {
        {{}, 0},
        {{"A,10"}, 1},
        {{"A,0"}, 0},
        {{"A,10", "B,5"}, 11},
        {{"A,10", "B,1", "C,0"}, 11},
        {{"A,10", "B,0", "C,5"}, 11},
        {{"A,0", "B,0"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(state_anim_total(c.entries), c.total) << c.entries.size();
}

TEST(StateAnimRules, TheWalkBlendsEachPairThenShowsTheLast)
{
    bool done = false;
    // A,10 gives ten A-to-B frames with fractions 0 to 0.9. The last entry, B, adds one B-to-B
    // frame.
    std::vector<Frame> frames = walk({"A,10", "B,5"}, &done);
    EXPECT_TRUE(done);
    ASSERT_EQ(frames.size(), 11u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(frames[i].from, "A");
        EXPECT_EQ(frames[i].to, "B");
        EXPECT_DOUBLE_EQ(frames[i].fraction, i / 10.0);
    }
    EXPECT_EQ(frames[10].from, "B");
    EXPECT_EQ(frames[10].to, "B");
    EXPECT_DOUBLE_EQ(frames[10].fraction, 0.0);

    // B,1 gives a single B-to-C frame at fraction 0. The last entry, C,0, adds nothing.
    frames = walk({"A,10", "B,1", "C,0"}, &done);
    EXPECT_TRUE(done);
    ASSERT_EQ(frames.size(), 11u);
    EXPECT_EQ(frames[9].from, "A");
    EXPECT_EQ(frames[10].from, "B") << "B->C takes one frame: B itself";
    EXPECT_EQ(frames[10].to, "C");
    EXPECT_DOUBLE_EQ(frames[10].fraction, 0.0);
}

TEST(StateAnimRules, AZeroCountInTheMiddleGivesNoFrames)
{
    bool done = false;
    // A,3 gives three A-to-B frames and B,0 gives none. C,2 gives two C-to-D frames with fractions
    // 0/2 and 1/2. D adds one frame of its own: 6 in all.
    const std::vector<Frame> frames = walk({"A,3", "B,0", "C,2", "D,4"}, &done);
    EXPECT_TRUE(done);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(state_anim_total({"A,3", "B,0", "C,2", "D,4"}), 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frames[i].from + frames[i].to, "AB");
    EXPECT_EQ(frames[3].from + frames[3].to, "CD");
    EXPECT_DOUBLE_EQ(frames[4].fraction, 0.5);
    EXPECT_EQ(frames[5].from + frames[5].to, "DD");
}

TEST(StateAnimRules, FramesDrawnMatchTheTotal)
{
    const std::vector<std::vector<std::string>> lists = {
        {"A,1", "B,1"}, {"A,7", "B,9999"}, {"A,2", "B,3", "C,4", "D,0"}, {"A,0", "B,0"}};
    for (const auto& list : lists) {
        bool done = false;
        EXPECT_EQ(long(walk(list, &done).size()), state_anim_total(list));
        EXPECT_TRUE(done);
    }
}

TEST(StateAnimRules, AnUnreadableEntryStopsTheWalk)
{
    bool done = true;
    // B cannot be read, so the walk fails before drawing even A's frames.
    const std::vector<Frame> frames = walk({"A,2", "B", "C,1"}, &done);
    EXPECT_FALSE(done);
    EXPECT_TRUE(frames.empty());
}

TEST(StateAnimRules, Buttons)
{
    // One character per button, in the order of the expected strings: '1' means enabled and '.'
    // means disabled.
    auto text = [](const StateAnimButtons& b) {
        std::string s;
        for (bool on : {b.addState, b.remove, b.change, b.moveUp, b.moveDown, b.generate, b.play,
                        b.deleteAvi})
            s += on ? '1' : '.';
        return s;
    };
    struct Case {
        bool writing;
        int count;
        int selected;
        const char* expected; // add remove change up down generate play delete
    } const cases[] = {
        {false, 0, -1, "1.....11"}, {false, 1, -1, "1.....11"}, {false, 1, 0, "111...11"},
        {false, 2, -1, "1....111"}, {false, 2, 0, "111.1111"},  {false, 2, 1, "1111.111"},
        {false, 3, 1, "11111111"},  {true, 3, 1, "........"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(state_anim_buttons(c.writing, c.count, c.selected)), c.expected)
            << c.writing << " " << c.count << " " << c.selected;
}

TEST(StateAnimRules, SelectionAfterRemove)
{
    // The selection stays on the same row while that row is still in the list. It moves back to
    // the new last row when the last row was removed, and becomes -1 when no rows are left.
    EXPECT_EQ(state_anim_selection_after_remove(1, 3), 1);
    EXPECT_EQ(state_anim_selection_after_remove(2, 2), 1) << "the last was removed";
    EXPECT_EQ(state_anim_selection_after_remove(0, 0), -1);
}

} // namespace
