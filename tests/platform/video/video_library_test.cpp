// The binding table's three states, and that an empty entry is reported
// by the operation that needs it rather than called.
#include "platform/video/avi_reader.h"
#include "platform/video/avi_writer.h"
#include "platform/video/video_library.h"

#include <gtest/gtest.h>

namespace {

// Counts calls to the lookup functions, so a repeated bind can be shown to look nothing up.
int g_lookups = 0;

const void* find_nothing(const char*, const char*)
{
    ++g_lookups;
    return nullptr;
}

const void* find_only_the_writer(const char* kind, const char* name)
{
    ++g_lookups;
    // Resolves only entries of kind muxer through the real lookup; every other kind comes back
    // null.
    return std::string(kind) == "muxer" ? ffmpeg_video_lookup(kind, name) : nullptr;
}

TEST(VideoLibrary, AFailedBindingIsNotTriedAgain)
{
    VideoLibrary table;
    EXPECT_EQ(table.state, VIDEO_LIBRARY_UNBOUND);
    g_lookups = 0;
    // Every lookup fails, so binding returns 0 and the table moves to VIDEO_LIBRARY_FAILED.
    EXPECT_EQ(bind_video_library_table(&table, find_nothing), 0);
    EXPECT_EQ(table.state, VIDEO_LIBRARY_FAILED);
    const int tried = g_lookups;
    EXPECT_EQ(bind_video_library_table(&table, find_nothing), 0);
    // The second bind returns 0 at once, making no further lookup.
    EXPECT_EQ(g_lookups, tried);

    CAviReader reader(&table);
    EXPECT_EQ(reader.Open("any.avi"), 0);
    // Error 0 is the binding failure, whose text is checked next.
    EXPECT_EQ(reader.error, 0u);
    EXPECT_STREQ(avi_error_text(reader.error), "Failed to init AVI .DLLs");
}

TEST(VideoLibrary, ABoundTableIsNotLookedUpAgain)
{
    VideoLibrary table;
    g_lookups = 0;
    EXPECT_EQ(bind_video_library_table(&table, find_only_the_writer), 1);
    EXPECT_EQ(table.state, VIDEO_LIBRARY_BOUND);
    const int tried = g_lookups;
    EXPECT_EQ(bind_video_library_table(&table, find_only_the_writer), 1);
    EXPECT_EQ(g_lookups, tried);
    // The table counts as bound even with the demuxer entry empty.
    EXPECT_EQ(table.avi_demuxer, nullptr);
    EXPECT_NE(table.avi_muxer, nullptr);

    // The reader's entry is empty: opening fails with the binding's text.
    CAviReader reader(&table);
    EXPECT_EQ(reader.Open("any.avi"), 0);
    EXPECT_EQ(reader.error, 0u);
}

TEST(VideoLibrary, AWriterWithoutItsEntryFailsBeforeCreatingAFile)
{
    VideoLibrary table;
    // Marked bound without any entry filled in.
    table.state = VIDEO_LIBRARY_BOUND;
    CAviWriter writer(&table);
    // Create fails with AVI_WRITE_NO_LIBRARY instead of calling the empty entry, so no file is
    // made.
    EXPECT_EQ(writer.Create("/tmp/solvane-never-written.avi", 30), 0);
    EXPECT_EQ(writer.result, AVI_WRITE_NO_LIBRARY);
}

TEST(VideoLibrary, TheProcessTableIsBound)
{
    // Binding the process table a second time also returns 1.
    EXPECT_EQ(bind_video_library(), 1);
    EXPECT_EQ(bind_video_library(), 1);
    EXPECT_NE(video_library()->avi_demuxer, nullptr);
    EXPECT_NE(video_library()->avi_muxer, nullptr);
}

} // namespace
