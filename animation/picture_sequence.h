// Pictures that change over a bar: numbered picture sequences (the number in
// the file name counts through the sequence) and videos (the video frame
// counts through the video), for brushes on objects, the global brush and the
// backdrop.
#pragma once

#include <string>

struct Bar;
struct Object;

// The picture (1..count) shown at (frame, subFrame) of a bar: the sequence
// runs from 1 at the bar's start to count at its end.
int sequence_index(int frame, int subFrame, const Bar* bar, long count);

// The frame count of a video, at least 1 (a video that cannot be read counts
// as one frame).
long video_frames(const char* fileName);

// Every brush of the hierarchy with a video shows its video frame for the
// frame; a brush with a sequence length gets the sequence number written into
// its file name.
void advance_pictures(Object* top, const Bar* bar, int frame, int subFrame);

// A picture of a globals bar (global brush or backdrop) for the frame: its
// name with the sequence number written in, and the video frame (0 for a
// picture). `sequence` is the bar's sequence length; for a video it becomes
// the video's frame count.
struct FramePicture {
    std::string name;
    long videoFrame = 0;
};
FramePicture frame_picture(const char* name, int* sequence, const Bar* bar, int frame,
                           int subFrame);
