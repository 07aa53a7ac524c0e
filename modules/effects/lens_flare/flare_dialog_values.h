// The values of the lens flare edit dialog, apart from its widgets: what it
// shows of an entry's fields, flags and frames, how its answers go back into
// them, and the frame range it accepts.
#pragma once

#include "modules/effects/lens_flare/flare_fields.h"

// What the edit dialog shows and reads back: every field as a number
// (integers as they are, fixed-point fields as values), the flag controls
// and the frame range.
struct FlareDialogValues {
    double fields[FLARE_FIELD_LIMIT] = {};
    FlareSide side = FLARE_BOTH_SIDES;
    bool halo = false;
    bool star = false;
    int start = 1;
    int end = 1;
};

FlareDialogValues flare_dialog_values(const FlareVariant& variant, const int32_t* fields,
                                      uint32_t flags, uint32_t start, uint32_t end);
// Writes the values back: integers as they are, fixed-point values x 65536
// truncated, the flags byte rebuilt. Only the version's own fields are
// written; the star bit is never set by the first version.
void flare_store_dialog_values(const FlareVariant& variant, const FlareDialogValues& values,
                               int32_t* fields, uint32_t* flags, uint32_t* start, uint32_t* end);

// The end frame may lie from the start frame to the highest frame.
struct FlareFrameLimits {
    int start_min, start_max;
    int end_min, end_max;
};
FlareFrameLimits flare_frame_limits(int start, int min_frame, int max_frame);
