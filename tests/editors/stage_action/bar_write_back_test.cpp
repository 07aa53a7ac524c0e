/*
 * Checks write_back_bar, which puts an edited copy's frames, type bits and vector data into the
 * original bar while the original stays linked where it was. A named bar keeps its own string when
 * the text is unchanged and takes the new one otherwise. A copy of another size, such as a light
 * bar for a position bar, or a null copy, is refused with false and leaves the bar as it was.
 */
#include "editors/stage/action/bar_write_back.h"

#include <gtest/gtest.h>

#include "core/kernel/strings.h"

namespace {

// Owns the list and frees every bar linked into it on destruction, so the test does not free them
// itself.
struct Track {
    List list;
    Track() { list_new(&list); }
    ~Track() { free_bar_list(&list); }
};

TEST(BarWriteBack, EditedCopyReplacesTheBarInPlace)
{
    Track track;
    Bar* before = new_bar(BAR_POSITION, nullptr);
    Bar* bar = new_bar(BAR_POSITION, nullptr);
    list_add_tail(&track.list, &before->node);
    list_add_tail(&track.list, &bar->node);
    bar->start = 10;
    bar->end = 20;
    Bar* copy = copy_bar(bar);
    ASSERT_NE(copy, nullptr);
    copy->start = 12;
    copy->end = 25;
    copy->type |= 0x0200;
    const Vector moved{1, 2, 3};
    bar_set_vector(copy, 0, &moved);
    ASSERT_TRUE(write_back_bar(bar, copy));
    EXPECT_EQ(bar->start, 12);
    EXPECT_EQ(bar->end, 25);
    EXPECT_TRUE(bar->type & 0x0200);
    EXPECT_FLOAT_EQ(bar_vector(bar, 0).y, 2);
    // The original bar object is the one updated, so its link to the earlier bar and the list's
    // tail still point at it.
    EXPECT_EQ(bar->node.prev, &before->node); // still linked where it was
    EXPECT_EQ(track.list.tailpred, &bar->node);
}

TEST(BarWriteBack, NamedBarTakesTheEditedNameOrKeepsItsOwn)
{
    Bar* bar = new_bar(BAR_ASSOCIATION, "BOX");
    ASSERT_NE(bar, nullptr);
    char* original = bar->name;
    ASSERT_TRUE(write_back_bar(bar, copy_bar(bar)));
    EXPECT_EQ(bar->name, original); // same text: the bar's own string stays
    Bar* renamed = copy_bar(bar);
    str_free(renamed->name);
    renamed->name = str_dup("BALL");
    ASSERT_TRUE(write_back_bar(bar, renamed));
    EXPECT_STREQ(bar->name, "BALL");
    free_bar(bar);
}

TEST(BarWriteBack, CopyOfAnotherSizeIsRefused)
{
    Bar* bar = new_bar(BAR_POSITION, nullptr);
    bar->start = 5;
    // A light bar counts as another size than a position bar here.
    Bar* other = new_bar(BAR_LIGHT, nullptr);
    other->start = 9;
    EXPECT_FALSE(write_back_bar(bar, other)); // consumed, bar untouched
    EXPECT_EQ(bar->start, 5);
    EXPECT_FALSE(write_back_bar(bar, nullptr));
    free_bar(bar);
}

} // namespace
