// The rules of the "State Animation" dialog as plain functions: the text of
// a transition entry ("name,count"), reading it back, the total number of
// frames of a list, the step that walks the list one frame at a time, and
// which buttons are usable.
#pragma once

#include <string>
#include <vector>

// The largest frame count of one transition.
constexpr int STATE_ANIM_MAX_COUNT = 9999;

// "BEND,12" for state BEND with 12 frames.
std::string state_anim_entry(const std::string& name, int count);

// The count of a new entry from the frame count field: below 0 gives 1,
// above 9999 gives 9999.
int state_anim_clamp_count(long count);

// The number at the end of an entry's text; 0 when it ends in no digits.
long state_anim_entry_count(const std::string& entry);

// The state name (the text before the comma that precedes the final digits)
// and the count of an entry; false when the entry has no such form.
bool parse_state_anim_entry(const std::string& entry, std::string* name, long* count);

// The entry with its final digits replaced by `count`; an entry without text
// before its digits comes back as it was.
std::string state_anim_replace_count(const std::string& entry, int count);

// Frames of the whole list: each entry's count, the last one's taken as 1
// when it is greater than 1.
long state_anim_total(const std::vector<std::string>& entries);

// Where a run stands in the list.
struct StateAnimPosition {
    int entry = -1; // the current entry
    long step = 0;  // frame within the transition from the previous entry
    std::string previousName;
    long previousCount = 0;
    std::string currentName;
    long currentCount = 0;
    long nextFrame = 0; // frames written so far
};

enum StateAnimStep {
    STATE_ANIM_FRAME,     // draw previous -> current at the fraction
    STATE_ANIM_DONE,      // the list is complete
    STATE_ANIM_BAD_ENTRY, // an entry could not be read
};

// Moves to the next frame. Entry i is blended toward entry i + 1 over its
// count of frames; the last entry is then shown alone for one frame.
StateAnimStep state_anim_advance(StateAnimPosition& position,
                                 const std::vector<std::string>& entries);

// The blend fraction of the frame the position stands at.
double state_anim_fraction(const StateAnimPosition& position);

struct StateAnimButtons {
    bool addState = false;
    bool remove = false;
    bool change = false;
    bool moveUp = false;
    bool moveDown = false;
    bool generate = false;
    bool play = false;
    bool deleteAvi = false;
};

// The buttons' states for a list of `count` entries with `selected` chosen
// (-1 none).
StateAnimButtons state_anim_buttons(bool writing, int count, int selected);

// The entry chosen after the one at `removed` went from a list that now
// holds `count`: the one now at that place, else the one before it.
int state_anim_selection_after_remove(int removed, int count);
