// Finding the action bars that speak for a frame: the frame at which bars are
// looked up, the bar covering it or the bar whose value holds there, and the
// neighbours whose values shape the curve through a bar (its tracks plan).
// Every track of the evaluator, the object morph, the frame globals and the
// camera and light actors read their bars through these.
#pragma once

#include "core/model/bar.h"

#include <cstdint>
#include <string_view>

// Frames run from 1 to the frame count; a sub-frame is a fraction of a frame
// in 1/256 (0..255) that only renders use.
constexpr int SUB_FRAMES = 256;

// The sub-frame that counts at a frame: 0 at the last frame.
int effective_sub_frame(int frame, int subFrame, int lastFrame);

// The frame at which bars are looked up: a sub-frame sample lies between the
// frame and the next one, so a non-zero sub-frame looks one frame ahead
// (except at the last frame).
int lookup_frame(int frame, int subFrame, int lastFrame);

// Bars lie sorted by start frame. The walk stops at the first bar that
// starts after f or ends at or after f; the bar covers f when it starts at or
// before f. `held` receives the bar before the stopping point (the last one
// when the walk ran off the end), or null.
Bar* find_covering_bar(const List* list, int f, Bar** held = nullptr);

Bar* first_bar(const List* list);
Bar* last_bar(const List* list);
Bar* next_bar(const Bar* bar);
Bar* prev_bar(const Bar* bar);

// Frames a bar spans (at least 1).
int bar_frames(const Bar* bar);
bool bar_is_one_frame_at(const Bar* bar, int frame);

// A name held in a bar's data bytes (fixed field of `size` bytes at `offset`
// from the start of the stored bar): at most size - 1 characters, always
// terminated, empty when the bar is too short to hold it.
void read_bar_name(char* out, int outSize, const Bar* bar, int offset, int size);
// Writes text into such a field: cut to size - 1 characters, the rest of the
// field zeroed; nothing is written when the bar is too short to hold it.
void write_bar_name(Bar* bar, int offset, int size, std::string_view text);

// A bar's transition length in frames (data word 3), read wide and kept
// within 0 .. end - start.
long bar_transition_frames(const Bar* bar);

// The option bits that mark a bar's curve: Spline Interpolation and
// Discontinuous Knot. Track bars and object-file bars use different bits.
struct CurveBits {
    uint16_t spline;
    uint16_t discontinuous;
};
constexpr CurveBits TRACK_CURVE_BITS{0x0100, 0x0200};
constexpr CurveBits OBJECT_CURVE_BITS{0x0200, 0x0400};

// How a track moves at a frame. Inside bar B the value moves from the
// previous bar P's value to B's; the tangents come from the bars around
// them. Outside every bar, `held` holds (null: the object keeps its value).
struct TrackPlan {
    Bar* bar = nullptr;      // B, the bar covering the lookup frame
    Bar* held = nullptr;     // outside bars: the bar whose value holds
    Bar* previous = nullptr; // P; null: B's value holds over all of B
    bool atEnd = false;      // the frame is B's end frame: B's value exactly
    // The previous delta is value(prevTo) - value(prevFrom); the next delta
    // value(next) - value(B). Null bars: no tangent from that side.
    Bar* prevTo = nullptr;
    Bar* prevFrom = nullptr;
    Bar* next = nullptr;
    double prevLength = 0.0; // 1/256 frame
    double nextLength = 0.0;
    double thisLength = 0.0;
    double position = 0.0;
    double startScale = 1.0;
    double endScale = 1.0;
    // A looping project joins the last bar to the first: these pairs must
    // hold the same value, else the track's loop warning is due.
    Bar* loopFirst = nullptr; // the 1..1 first bar, which must equal B
    Bar* loopLast = nullptr;  // the last bar, which must equal the 1..1 P
};

// The plan of a track list at (frame, subFrame) in a project of lastFrame
// frames; `looping` joins the ends.
TrackPlan plan_track(const List* list, int frame, int subFrame, int lastFrame, bool looping,
                     CurveBits bits);

// t of the plan: position / this length.
inline double plan_fraction(const TrackPlan& plan)
{
    return plan.thisLength > 0.0 ? plan.position / plan.thisLength : 1.0;
}
