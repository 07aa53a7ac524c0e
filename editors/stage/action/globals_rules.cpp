/*
 * The globals sheet's rules as plain functions of field values and frames, with no widgets. Each
 * check returns either success or the field to focus together with its message. Checks run in a
 * fixed order, so only the first failing field is reported.
 */
#include "editors/stage/action/globals_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

StarCheck star_fail(StarField field, std::string message)
{
    return {field, std::move(message)};
}

bool within(float value, float lo, float hi)
{
    return value >= lo && value <= hi; // NaN fails
}

std::string number_range(const char* lo, const char* hi)
{
    return std::string("Please enter a number between ") + lo + " and " + hi + ".";
}

} // namespace

// !(value > 0) also catches NaN, which becomes 0 like negative values. Example: 12.9 gives 12, and
// 300.5 gives 255.
uint8_t globals_colour_byte(float value)
{
    if (!(value > 0))
        return 0;
    return uint8_t(std::min(value, 255.0f));
}

bool reduce_star_eases(int start, int end, int* ease_in, int* ease_out)
{
    // long keeps end - start + 1 from overflowing int.
    const long frames = long(end) - start + 1;
    const long in = std::max(*ease_in, 0);
    const long sum = in + std::max(*ease_out, 0);
    // Nothing changes when the bar has no frames or the eases already fit. Negative eases count as
    // 0.
    if (frames < 1 || sum <= frames)
        return false;
    // Rounded share of the frames; never more than frames since in <= sum.
    const long reduced = (in * frames + sum / 2) / sum;
    *ease_in = int(reduced);
    *ease_out = int(frames - reduced);
    return true;
}

BarCheck check_globals_general(int start, int end, int lowest, int highest, int transition)
{
    // The transition is checked only against frames that already passed the frame check.
    BarCheck frames = check_bar_frames(start, end, lowest, highest);
    if (!frames.ok())
        return frames;
    return check_transition_frames(start, end, transition);
}

StarCheck check_globals_stars(const StarFields& stars, int start, int end)
{
    if (stars.easeIn < 0)
        return star_fail(StarField::EaseIn, "Please enter a non-negative number");
    if (stars.easeOut < 0)
        return star_fail(StarField::EaseOut, "Please enter a non-negative number");
    // The larger count is blamed, and a tie blames EaseOut. Example: 1..10 with 6 and 6 gives 12 >
    // 10, so EaseOut is reported.
    if (long(stars.easeIn) + stars.easeOut > long(end) - start + 1)
        return star_fail(stars.easeIn > stars.easeOut ? StarField::EaseIn : StarField::EaseOut,
                         "Too many \"Ease in/out\" frames");
    // within rejects NaN, so a field whose value is not a number fails its range check too.
    if (!within(stars.density, 0, 1))
        return star_fail(StarField::Density, number_range("0", "1"));
    if (!within(stars.maxSize, 1, 5))
        return star_fail(StarField::MaxSize, number_range("1", "5"));
    if (!within(stars.saturation, 0, 1))
        return star_fail(StarField::Saturation, number_range("0", "1"));
    if (!within(stars.speed, 0, 1))
        return star_fail(StarField::Speed, number_range("0", "1"));
    return {};
}
