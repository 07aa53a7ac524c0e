/*
 * Turns a tween percentage into a blend fraction, and finds the message that refuses a state
 * import, or none.
 */
#include "editors/detail/detail_states_rules.h"

#include "core/model/state.h"

#include <cmath>

TweenAnswer tween_fraction(float percent, double* fraction)
{
    // 0 means nothing to do and 100 is an exact apply; any other value from -100 to 200 is scaled,
    // so 150 gives 1.5.
    if (percent == 0.0f)
        return TWEEN_NOTHING;
    if (percent == 100.0f) {
        *fraction = 1.0;
        return TWEEN_APPLY;
    }
    // NaN fails both comparisons and is refused with the rest.
    if (!(percent >= -100.0f && percent <= 200.0f))
        return TWEEN_ILLEGAL;
    *fraction = percent * 0.01;
    return TWEEN_APPLY;
}

const char* import_refusal(const Object* object, const Object* source, bool group)
{
    // Checks run in order and the first one that fails supplies the message; null allows the
    // import.
    if (list_is_empty(&source->states))
        return "Source object has no state data";
    if (source == object)
        return "Error: source and destination objects cannot be the same";
    if (!same_shape_tree(object, source, group))
        return "Error: Source and destination have different object or group structure";
    return nullptr;
}
