/*
 * Holds the numeric edit's state: an integer position kept in [minPos, maxPos] when text or values
 * are read, a double value derived as scale × position + offset in float mode, and the hold timer
 * for arrow-key acceleration. Typed and Commit both go through ReadText. ArrowKey reads the
 * injected clock and the acceleration table to size each step.
 */
#include "platform/ui/controls/num_edit_model.h"

#include "platform/ui/controls/number_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// The count wraps after about 49 days; ArrowKey's unsigned subtraction still gives the right
// elapsed time across a wrap.
uint32_t steady_ticks()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Rounds toward minus infinity where C++ division truncates: floor_div(-7, 2) is -4, not -3.
int floor_div(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int ceil_div(int a, int b)
{
    return -floor_div(-a, b);
}

} // namespace

const std::vector<SpinAccel>& default_spin_accel()
{
    static const std::vector<SpinAccel> table{{0, 1}, {2, 5}, {5, 20}};
    return table;
}

// An empty clock is replaced by the monotonic one, so clock() is always callable.
CNumEditModel::CNumEditModel(Clock c) : clock(c ? std::move(c) : Clock(steady_ticks)) {}

void CNumEditModel::SetScale(double offsetValue, double scaleValue)
{
    offset = offsetValue;
    scale = scaleValue;
}

void CNumEditModel::SetRange(int minimum, int maximum)
{
    minPos = minimum;
    maxPos = maximum;
}

void CNumEditModel::SetPos(int position)
{
    pos = position;
    if (floatMode)
        value = scale * position + offset;
}

void CNumEditModel::SetValue(double v)
{
    // Not a number: the field keeps what it holds rather than showing "nan".
    if (std::isnan(v))
        return;
    const double maxValue = maxPos * scale + offset;
    if (maxValue < v) {
        value = maxValue;
        pos = maxPos;
        return;
    }
    const double minValue = minPos * scale + offset;
    if (minValue > v) {
        value = minValue;
        pos = minPos;
        return;
    }
    value = v;
    // A zero scale has one step only; never divide by it. The nearest step is
    // found in double and kept between the range's ends, so that a range of
    // more steps than an int holds, or an infinite scale, cannot overflow.
    const double step = scale != 0.0 ? std::floor((v - minValue) / scale + 0.5) : 0.0;
    const double lowPos = std::min(minPos, maxPos);
    const double highPos = std::max(minPos, maxPos);
    const double nearest = minPos + step;
    pos = std::isnan(nearest) ? minPos : static_cast<int>(std::clamp(nearest, lowPos, highPos));
}

std::string CNumEditModel::Text() const
{
    return floatMode ? format_shortest_fixed(value, FLOAT_FIELD_DECIMALS, kept) : format_int(pos);
}

bool CNumEditModel::ReadText(const std::string& text)
{
    if (floatMode) {
        const double v = text_to_double(text);
        SetValue(v);
        // True when the value was clamped to an end of the range.
        return value != v;
    }
    const int v = text_to_int(text);
    if (v < minPos) {
        pos = minPos;
        return true;
    }
    if (v > maxPos) {
        pos = maxPos;
        return true;
    }
    pos = v;
    return false;
}

void CNumEditModel::Typed(const std::string& text)
{
    ReadText(text);
}

bool CNumEditModel::Commit(const std::string& text)
{
    return ReadText(text);
}

void CNumEditModel::StepFrom(int position)
{
    SetPos(position);
}

bool CNumEditModel::ArrowKey(bool up)
{
    // Reaching an end stops the hold, so the next press starts again at step 1.
    if (up ? pos >= maxPos : pos <= minPos) {
        holding = false;
        return false;
    }
    const uint32_t now = clock();
    if (!holding) {
        holding = true;
        holdStart = now;
    }
    const uint32_t seconds = (now - holdStart) / 1000;
    int step = 1;
    // Entries are read in order, and the first one later than the held time ends the search: after
    // 3 seconds with the default table, the step is 5.
    for (const SpinAccel& entry : accel) {
        if (entry.seconds < 0 || static_cast<uint32_t>(entry.seconds) > seconds)
            break;
        step = entry.increment;
    }
    if (step <= 0)
        return false;
    int next;
    if (up) {
        // Steps snap to multiples of the step. Going up from 7 by 5 gives 10, and going down from
        // 7 gives ceil_div(7, 5) − 1 = 1, so 5. Within one step of an end, the position goes to
        // that end.
        next = maxPos - pos <= step ? maxPos : (floor_div(pos, step) + 1) * step;
    } else {
        next = pos - minPos <= step ? minPos : (ceil_div(pos, step) - 1) * step;
    }
    SetPos(next);
    return true;
}
