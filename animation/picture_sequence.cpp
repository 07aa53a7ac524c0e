/*
 * Turns a frame inside a bar into a picture number, 1 at the bar's start rising to the count at
 * its end, and applies it in one of two ways: as a frame index on a video brush, or as a number
 * written into a sequence file name. advance_pictures does this for every named map of a
 * hierarchy, and frame_picture for one globals picture, writing into a copy of the name.
 */
#include "animation/picture_sequence.h"

#include "animation/bar_lookup.h"
#include "core/kernel/strings.h"
#include "core/model/object.h"
#include "platform/video/avi_reader.h"
#include "platform/video/avi_types.h"

#include <algorithm>
#include <cmath>
#include <vector>

int sequence_index(int frame, int subFrame, const Bar* bar, long count)
{
    const double elapsed = frame + 1 - int(bar->start) + subFrame / double(SUB_FRAMES);
    // Example: with count 5 and bar_frames 8, the frame after the bar's start (elapsed 2,
    // sub-frame 0) gives 2·4/8+1 = 2.
    const double index = elapsed * double(count - 1) / bar_frames(bar) + 1.0;
    const long most = std::max(count, 1L);
    // The negated test also sends a NaN index to picture 1.
    if (!(index >= 1.0))
        return 1;
    return int(std::min(std::trunc(index), double(most)));
}

long video_frames(const char* fileName)
{
    return std::max(avi_frame_count(fileName), 1L);
}

void advance_pictures(Object* top, const Bar* bar, int frame, int subFrame)
{
    for (Object* o = top; o; o = next_in_subtree(o, top)) {
        for (Node* n = o->maps.head; n->next; n = n->next) {
            MapEntry* entry = reinterpret_cast<MapEntry*>(n);
            if (!entry->kind || !entry->name || !entry->name[0])
                continue;
            if (is_avi_file(entry->name)) {
                const int index = sequence_index(frame, subFrame, bar, video_frames(entry->name));
                entry->brush.sequence_frame = uint16_t(std::min(index, 0xffff));
            } else if (entry->brush.max_sequence > 0) {
                set_file_number(entry->name,
                                sequence_index(frame, subFrame, bar, entry->brush.max_sequence));
            }
        }
    }
}

FramePicture frame_picture(const char* name, int* sequence, const Bar* bar, int frame, int subFrame)
{
    FramePicture picture;
    picture.name = name ? name : "";
    if (picture.name.empty())
        return picture;
    if (is_avi_file(picture.name.c_str())) {
        const long count = video_frames(picture.name.c_str());
        *sequence = int(std::min(count, 32767L));
        picture.videoFrame = sequence_index(frame, subFrame, bar, count);
        return picture;
    }
    if (*sequence < 1)
        return picture;
    std::vector<char> buffer(picture.name.begin(), picture.name.end());
    buffer.push_back('\0');
    set_file_number(buffer.data(), sequence_index(frame, subFrame, bar, *sequence));
    picture.name = buffer.data();
    return picture;
}
