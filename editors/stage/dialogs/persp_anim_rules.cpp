/*
 * Reads the dialog's range entries as frames: persp_anim_total counts them ahead of a run,
 * persp_anim_advance moves a PerspAnimPosition one frame per call, and persp_anim_frames drives
 * that walk to its end.
 */
#include "editors/stage/dialogs/persp_anim_rules.h"

#include "render/driver/render_settings.h"

#include <cstdlib>

namespace {

// An entry as the walk takes it: from, to and a step of at least 1.
bool read_entry(const std::string& text, FrameRange* range)
{
    return parse_frame_range(text, range) && range->step >= 1;
}

} // namespace

int persp_anim_max_frame(int frameCount, int looping)
{
    // A looping project of 24 frames offers 1 to 23, while a looping project of a single frame
    // keeps 1.
    return looping && frameCount > 1 ? frameCount - 1 : frameCount;
}

long persp_anim_total(const std::vector<std::string>& entries)
{
    long total = 0;
    for (const std::string& text : entries) {
        FrameRange range;
        if (!read_entry(text, &range))
            return 0;
        // Entry "10-4, step 3" counts |4 - 10| / 3 + 1 = 3 frames, namely 10, 7 and 4.
        total += std::labs(long(range.last) - long(range.first)) / range.step + 1;
    }
    return total;
}

PerspAnimStep persp_anim_advance(PerspAnimPosition& p, const std::vector<std::string>& entries)
{
    // The first call, made with entry -1, skips straight to the next entry, and so does a position
    // whose step is 0.
    if (p.entry >= 0 && p.step != 0) {
        // The sum is worked in long. With frame 4, step -3 and end 4, the next frame is 1, which
        // is past the end, so the walk moves on to the next entry.
        const long next = long(p.frame) + p.step;
        if (p.step > 0 ? next <= p.end : next >= p.end) {
            p.frame = int(next);
            return PERSP_ANIM_FRAME;
        }
    }
    ++p.entry;
    if (p.entry >= int(entries.size()))
        return PERSP_ANIM_DONE;
    FrameRange range;
    if (!read_entry(entries[std::size_t(p.entry)], &range))
        return PERSP_ANIM_BAD_ENTRY;
    p.frame = range.first;
    p.end = range.last;
    p.step = range.last < range.first ? -range.step : range.step;
    return PERSP_ANIM_FRAME;
}

std::vector<int> persp_anim_frames(const std::vector<std::string>& entries)
{
    std::vector<int> frames;
    PerspAnimPosition position;
    // The loop stops on DONE or on the first unreadable entry, keeping the frames collected before
    // it.
    while (persp_anim_advance(position, entries) == PERSP_ANIM_FRAME)
        frames.push_back(position.frame);
    return frames;
}

PerspAnimButtons persp_anim_buttons(bool busy, bool noPlayback, int count, int selection)
{
    PerspAnimButtons b;
    if (busy)
        return b;
    const bool selected = selection >= 0 && selection < count;
    b.add = true;
    b.deleteAvi = true;
    b.play = !noPlayback;
    b.generate = count > 0;
    b.remove = selected;
    b.moveUp = selected && selection > 0;
    b.moveDown = selected && selection < count - 1;
    return b;
}
