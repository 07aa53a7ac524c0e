/*
 * Locates the bars that drive a track at a frame and plans the curve through them. Bars sit in a
 * node list whose end markers have a null next or prev, so each walk stops at a null next and each
 * neighbour accessor rejects those markers. plan_track chains the pieces: lookup_frame picks the
 * frame to search, find_covering_bar finds the covering or held bar, and prev_bar and next_bar,
 * with the loop rules, fill in the neighbours whose values and lengths the cubic interpolator
 * later reads.
 */
#include "animation/bar_lookup.h"

#include <algorithm>
#include <cstring>

int effective_sub_frame(int frame, int subFrame, int lastFrame)
{
    // At the last frame the sub-frame is dropped, so a sample never looks past the end; elsewhere
    // it is kept within 0..255, so 300 becomes 255 and -4 becomes 0.
    if (frame == lastFrame)
        return 0;
    return std::clamp(subFrame, 0, SUB_FRAMES - 1);
}

int lookup_frame(int frame, int subFrame, int lastFrame)
{
    // Example: frame 10 with sub-frame 128 in a 100-frame project looks up frame 11; frame 100
    // with sub-frame 128 stays at 100.
    return effective_sub_frame(frame, subFrame, lastFrame) != 0 ? frame + 1 : frame;
}

Bar* find_covering_bar(const List* list, int f, Bar** held)
{
    Bar* before = nullptr;
    for (Node* n = list->head; n->next; n = n->next) {
        Bar* bar = reinterpret_cast<Bar*>(n);
        // With bars 1..5 and 8..12, f = 6 stops at 8..12, which starts after 6, so nothing covers
        // it and `held` gets 1..5.
        if (bar->start > f || bar->end >= f) {
            if (held)
                *held = before;
            return bar->start <= f ? bar : nullptr;
        }
        before = bar;
    }
    // The walk ran off the end, so `before` is the last bar, or null for an empty list.
    if (held)
        *held = before;
    return nullptr;
}

Bar* first_bar(const List* list)
{
    // An empty list's head is its end marker, whose next is null.
    return list->head->next ? reinterpret_cast<Bar*>(list->head) : nullptr;
}

Bar* last_bar(const List* list)
{
    // In an empty list tailpred points back at the head marker, whose prev is null.
    return list->tailpred->prev ? reinterpret_cast<Bar*>(list->tailpred) : nullptr;
}

Bar* next_bar(const Bar* bar)
{
    Node* n = bar->node.next;
    return n && n->next ? reinterpret_cast<Bar*>(n) : nullptr;
}

Bar* prev_bar(const Bar* bar)
{
    Node* n = bar->node.prev;
    return n && n->prev ? reinterpret_cast<Bar*>(n) : nullptr;
}

int bar_frames(const Bar* bar)
{
    // Start and end are widened to int before subtracting, and a bar whose end lies before its
    // start still counts as one frame.
    return std::max(int(bar->end) - int(bar->start) + 1, 1);
}

bool bar_is_one_frame_at(const Bar* bar, int frame)
{
    return bar->start == frame && bar->end == frame;
}

void read_bar_name(char* out, int outSize, const Bar* bar, int offset, int size)
{
    std::memset(out, 0, std::size_t(outSize));
    // The offset counts from the stored bar's start, header included, so the header size is taken
    // off to address the data bytes.
    const int at = offset - BAR_HEADER_SIZE;
    if (at < 0 || std::size_t(at) + std::size_t(size) > bar_data_size(bar))
        return;
    const char* field = reinterpret_cast<const char*>(bar_data(bar)) + at;
    // This leaves room for the terminator that the memset already wrote: with size 18 and outSize
    // 10, at most 9 characters are copied.
    const int most = std::min(size, outSize) - 1;
    for (int i = 0; i < most && field[i]; ++i)
        out[i] = field[i];
}

void write_bar_name(Bar* bar, int offset, int size, std::string_view text)
{
    const int at = offset - BAR_HEADER_SIZE;
    if (at < 0 || size < 1 || std::size_t(at) + std::size_t(size) > bar_data_size(bar))
        return;
    char* field = reinterpret_cast<char*>(bar_data(bar)) + at;
    // The whole field is zeroed first, so bytes of an older, longer name do not remain and the
    // last byte stays zero.
    std::memset(field, 0, std::size_t(size));
    std::memcpy(field, text.data(), std::min(text.size(), std::size_t(size) - 1));
}

long bar_transition_frames(const Bar* bar)
{
    // Word 3 is read as signed 32 bits, so a very large stored word reads negative and clamps to
    // 0; a bar 10..14 allows at most 4.
    const long long stored = static_cast<int32_t>(bar_word(bar, 3));
    const long long longest = std::max(int(bar->end) - int(bar->start), 0);
    return long(std::clamp<long long>(stored, 0, longest));
}

TrackPlan plan_track(const List* list, int frame, int subFrame, int lastFrame, bool looping,
                     CurveBits bits)
{
    TrackPlan plan;
    const int f = lookup_frame(frame, subFrame, lastFrame);
    Bar* held = nullptr;
    Bar* b = find_covering_bar(list, f, &held);
    if (!b) {
        // Before the first bar a looping project takes the last bar's value.
        plan.held = held ? held : looping ? last_bar(list) : nullptr;
        return plan;
    }
    plan.bar = b;
    const int sub = effective_sub_frame(frame, subFrame, lastFrame);
    // Lengths are in 1/256 frame. Example: bar 10..13 spans 1024; at frame 11, sub-frame 64, the
    // lookup frame 12 lies in it and the position is 64 + 2·256 = 576, giving t = 0.5625.
    plan.thisLength = double(bar_frames(b)) * SUB_FRAMES;
    plan.position = sub + double(frame - int(b->start) + 1) * SUB_FRAMES;
    plan.atEnd = frame == b->end;
    plan.previous = prev_bar(b);
    if (!plan.previous)
        return plan;
    // The velocity scales come from data floats 3 and 4, and only a bar with a previous bar reads
    // them.
    plan.startScale = bar_float(b, 3);
    plan.endScale = bar_float(b, 4);
    // A bar without spline interpolation keeps both neighbour lengths at 0, so its tangents use
    // only its own change.
    if (!(b->type & bits.spline))
        return plan;

    Bar* p = plan.previous;
    // The previous tangent needs P to end right before B starts, with no discontinuous knot at P.
    if (p->end == b->start - 1 && !(p->type & bits.discontinuous)) {
        if (looping && bar_is_one_frame_at(p, 1)) {
            // The loop's last bar stands in for the bar before frame 1.
            Bar* last = last_bar(list);
            // The loop closes only when the last bar reaches the final frame; otherwise the start
            // eases in from zero speed.
            if (last && last->end == lastFrame) {
                plan.loopLast = last;
                if (last != b) {
                    plan.prevTo = last;
                    plan.prevFrom = prev_bar(last);
                }
            } else {
                plan.startScale = 0.0;
            }
        } else {
            plan.prevTo = p;
            plan.prevFrom = prev_bar(p);
        }
        // A delta needs both of its bars, so a lone prevTo is dropped.
        if (!plan.prevFrom)
            plan.prevTo = nullptr;
        if (plan.prevTo)
            plan.prevLength = double(bar_frames(plan.prevTo)) * SUB_FRAMES;
    }

    // A discontinuous B returns here with its endScale still read from its data, not forced to 0.
    if (b->type & bits.discontinuous)
        return plan;
    Bar* n = next_bar(b);
    // The next bar counts when it touches or overlaps B.
    if (n && n->start <= b->end + 1) {
        plan.next = n;
    } else if (!n && looping && b->end == lastFrame) {
        // The first bar carries the motion on past the last frame.
        Bar* first = first_bar(list);
        if (first && first != b && first->start == 1) {
            // A 1..1 first bar is the loop's seam, which must equal B, so the tangent comes from
            // the bar that starts at frame 2.
            if (first->end == 1) {
                plan.loopFirst = first;
                Bar* after = next_bar(first);
                if (after && after != b && after->start == 2)
                    plan.next = after;
            } else {
                plan.next = first;
            }
        }
    }
    // With no next bar the end scale is 0, so the curve eases to a stop at B's value.
    if (plan.next)
        plan.nextLength = double(bar_frames(plan.next)) * SUB_FRAMES;
    else
        plan.endScale = 0.0;
    return plan;
}
