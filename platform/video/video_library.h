// The video library's binding table: the parts of FFmpeg that AVI reading
// and writing use, looked up by name on first use. The table is unbound
// until its first use, then bound or failed for good: a failed binding is
// not tried again. An entry the lookup did not find stays empty, and the
// operation that needs it fails with its own error instead of calling it.
#pragma once

#include <cstdint>

enum VideoLibraryState {
    VIDEO_LIBRARY_UNBOUND = 0,
    VIDEO_LIBRARY_BOUND = 1,
    VIDEO_LIBRARY_FAILED = 2,
};

struct VideoLibrary {
    int state = VIDEO_LIBRARY_UNBOUND;
    const void* avi_demuxer = nullptr;  // the AVI reader (AVInputFormat)
    const void* avi_muxer = nullptr;    // the AVI writer (AVOutputFormat)
};

// Finds one part of the library by kind ("demuxer" or "muxer") and name.
using VideoLookup = const void* (*)(const char* kind, const char* name);

// The lookup of the linked FFmpeg.
const void* ffmpeg_video_lookup(const char* kind, const char* name);

// Binds `table` through `lookup` unless it is bound or failed already; 1
// when it is bound. The binding fails when the lookup finds no entry at all.
int bind_video_library_table(VideoLibrary* table, VideoLookup lookup);

// The process's table, bound through FFmpeg on its first use and unchanged
// from then on.
const VideoLibrary* video_library();

// 1 when the process's table is bound.
int bind_video_library();
