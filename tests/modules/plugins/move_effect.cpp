// An object effect that moves every point of the object (not its children)
// by an offset: x as a whole number (code 1), y and z in 16.16 (code 2). A
// 20-byte text (code 0) rides along untouched. Field 8 non-zero makes the
// effect fail; field 9 receives the rounding mode the effect ran with.
// Variants: FX_WITH_EDIT gives the effect an edit entry that adds 1 to field
// 0, moves the start one frame on, asks for an end far past the highest
// frame, sets the flag byte to 0x5a and writes the subgroup the host's
// chooser gives (or "-") into the text; FX_DROP_LAST_FACE also drops the object's last face (its
// point count stays); FX_MOVE_TARGET moves the target frame of the object's per-frame blocks
// instead of its points, and fails unless the transform block holds the object's axes.
#include "core/model/object.h"
#include "modules/effects/framework/fx_entry.h"
#include "tests/modules/plugins/module_event_hook.h"

#include <cfenv>
#include <cstring>

#ifndef FX_VARIANT
#define FX_VARIANT "move"
#endif

namespace {

const uint8_t codes[10] = {FX_CODE_INT, FX_CODE_FIXED, FX_CODE_FIXED, FX_CODE_RAW, FX_CODE_RAW,
                           FX_CODE_RAW, FX_CODE_RAW,   FX_CODE_RAW,   FX_CODE_INT, FX_CODE_INT};
const int32_t defaults[10] = {1, 0x8000, -0x10000, 0, 0, 0, 0, 0, 0, 0};

int32_t apply(const FxServices* services, Object* object, int32_t* fields, uint8_t, uint16_t,
              uint16_t, uint16_t, uint16_t)
{
    module_event(FX_VARIANT, "apply");
    fields[9] = std::fegetround();
    if (fields[8]) {
        fx_report(services, "Move failed on purpose");
        return 0;
    }
    const float dx = float(fields[0]);
    const float dy = float(fx_from_fixed(fields[1]));
    const float dz = float(fx_from_fixed(fields[2]));
#ifdef FX_MOVE_TARGET
    if (!object->frame_size_copy || !object->frame_copy ||
        std::memcmp(&object->frame_copy->axes, &object->frame.axes, sizeof(Axes)) != 0)
        return 0;
    object->frame_size_copy->frame.origin.x += dx;
    object->frame_size_copy->frame.origin.y += dy;
    object->frame_size_copy->frame.origin.z += dz;
    return 1;
#endif
#ifdef FX_DROP_LAST_FACE
    if (object->face_count)
        --object->face_count;
#endif
    for (int i = 0; i < object->point_count; ++i) {
        object->points[i].x += dx;
        object->points[i].y += dy;
        object->points[i].z += dz;
    }
    return 1;
}

#ifdef FX_WITH_EDIT
int32_t edit(const FxServices* services, int32_t* fields, uint32_t* flags, uint32_t* start,
             uint32_t* end, int32_t, int32_t max_frame)
{
    module_event(FX_VARIANT, "edit");
    ++fields[0];
    ++*start;
    *end = uint32_t(max_frame + 50);
    *flags = 0x5a;
    const char* subgroup = fx_pick_subgroup(services);
    char text[20] = {};
    std::strncpy(text, subgroup ? subgroup : "-", sizeof text - 1);
    std::memcpy(&fields[3], text, sizeof text);
    return 1;
}
#else
constexpr FxEditFn edit = nullptr;
#endif

#ifdef FX_TYPE_ID
const char* const type_id = FX_TYPE_ID;
#else
const char* const type_id = FX_TYPE_OBJECT;
#endif

FxModuleInfo make_info()
{
    FxModuleInfo info = make_object_fx_info(edit, apply, 10, codes, defaults, 0x03);
    for (int i = 0; i < 4; ++i)
        info.type_id[i] = type_id[i];
    return info;
}

FxModuleInfo info = make_info();

} // namespace

SOLVANE_MODULE_EXPORT const FxModuleInfo* InquireFX(int32_t version)
{
#ifdef FX_ANSWERS_VERSION
    version = version == FX_ANSWERS_VERSION ? FX_INTERFACE_VERSION : 0;
#endif
#ifdef FX_ODD_ANSWER
    const FxModuleInfo* answer = fx_inquire(&info, version);
    return answer ? reinterpret_cast<const FxModuleInfo*>(reinterpret_cast<const char*>(answer) + 1)
                  : nullptr;
#else
    return fx_inquire(&info, version);
#endif
}
