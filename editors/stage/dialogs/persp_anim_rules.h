// The rules of the "Persp. View Animation" dialog apart from its widgets:
// the range entries ("%d-%d" or "%d-%d, step %d"), the frame count of a
// list, the walk through the ranges one recorded frame at a time (a range
// may run downwards), and the button states.
#pragma once

#include <string>
#include <vector>

// The frames the dialog offers: the project's frame count, less the last
// frame of a looping project of more than one frame (it is frame 1 again).
int persp_anim_max_frame(int frameCount, int looping);

// The frames a list records: for each entry |to - from| / step + 1. 0 when
// the list is empty or an entry cannot be read or has a step below 1.
long persp_anim_total(const std::vector<std::string>& entries);

// Where the recording stands: the entry being recorded (-1 before the
// first), its current frame, the signed step and the entry's last frame.
struct PerspAnimPosition {
    int entry = -1;
    int frame = 0;
    int step = 0;
    int end = 0;
};

enum PerspAnimStep {
    PERSP_ANIM_FRAME,     // position.frame is the next frame to record
    PERSP_ANIM_DONE,      // every range has been recorded
    PERSP_ANIM_BAD_ENTRY, // an entry cannot be read, or its step cannot reach its end
};

// Moves to the next frame to record.
PerspAnimStep persp_anim_advance(PerspAnimPosition& position,
                                 const std::vector<std::string>& entries);

// Every frame a list records, in order (what a run writes).
std::vector<int> persp_anim_frames(const std::vector<std::string>& entries);

struct PerspAnimButtons {
    bool add = false;
    bool remove = false;
    bool moveUp = false;
    bool moveDown = false;
    bool generate = false;
    bool play = false;
    bool deleteAvi = false;
};

// The buttons while idle or busy (recording); noPlayback disables Play AVI.
PerspAnimButtons persp_anim_buttons(bool busy, bool noPlayback, int count, int selection);
