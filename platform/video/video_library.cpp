/*
 * Binds the process's video library table through FFmpeg's format lookup: a kind and a name map to
 * a demuxer or a muxer, and the table is built once inside video_library's static initialiser.
 */
#include "platform/video/video_library.h"

#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
}

const void* ffmpeg_video_lookup(const char* kind, const char* name)
{
    // Any kind other than these two finds nothing.
    if (std::strcmp(kind, "demuxer") == 0)
        return av_find_input_format(name);
    if (std::strcmp(kind, "muxer") == 0)
        return av_guess_format(name, nullptr, nullptr);
    return nullptr;
}

int bind_video_library_table(VideoLibrary* table, VideoLookup lookup)
{
    if (table->state == VIDEO_LIBRARY_BOUND)
        return 1;
    if (table->state == VIDEO_LIBRARY_FAILED)
        return 0;
    // Marked FAILED before the lookups, so a table leaves UNBOUND only once, and a binding that
    // finds nothing is never retried.
    table->state = VIDEO_LIBRARY_FAILED;
    table->avi_demuxer = lookup ? lookup("demuxer", "avi") : nullptr;
    table->avi_muxer = lookup ? lookup("muxer", "avi") : nullptr;
    // One found entry is enough for the table to count as bound.
    if (!table->avi_demuxer && !table->avi_muxer)
        return 0;
    table->state = VIDEO_LIBRARY_BOUND;
    return 1;
}

const VideoLibrary* video_library()
{
    // Built once, on first use, and read-only afterwards.
    static const VideoLibrary table = [] {
        // Failures reach the user through our own result codes; the
        // library's diagnostics are not shown.
        av_log_set_level(AV_LOG_QUIET);
        VideoLibrary t;
        bind_video_library_table(&t, ffmpeg_video_lookup);
        return t;
    }();
    return &table;
}

int bind_video_library()
{
    return video_library()->state == VIDEO_LIBRARY_BOUND ? 1 : 0;
}
