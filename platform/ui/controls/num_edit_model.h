// The value logic of the numeric edit: an integer step position between a
// minimum and a maximum, shown as the position itself (integer mode) or as
// position x scale + offset (float mode), with the arrow-key acceleration of
// a spin button. The widget CNumEdit is a thin shell over this model; the
// clock is injectable so that acceleration can be tested.
#pragma once

#include "platform/ui/controls/number_text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One entry of a spin button's acceleration table: after `seconds` whole
// seconds of holding a key, steps are `increment` large.
struct SpinAccel {
    int seconds;
    int increment;
};

// The decimals a float field shows at most ("%f" has six).
constexpr int FLOAT_FIELD_DECIMALS = 6;

// The table a spin button has unless it is given another one.
const std::vector<SpinAccel>& default_spin_accel();

class CNumEditModel {
public:
    // Millisecond tick count; the default reads the monotonic clock.
    using Clock = std::function<uint32_t()>;

    explicit CNumEditModel(Clock clock = {});

    void SetFloatMode(bool on) { floatMode = on; }
    bool IsFloatMode() const { return floatMode; }
    void SetScale(double offsetValue, double scaleValue);
    double Offset() const { return offset; }
    double Scale() const { return scale; }

    void SetRange(int minimum, int maximum);
    int Minimum() const { return minPos; }
    int Maximum() const { return maxPos; }

    // Stores a position as it is; in float mode the value follows it.
    void SetPos(int position);
    // Clamps a value into the range and finds its nearest step; a value
    // inside the range is kept exactly. A value that is not a number changes
    // nothing.
    void SetValue(double value);
    int GetPos() const { return pos; }
    double GetValue() const { return value; }

    // How the value is stored once read back (a float unless set): the
    // float mode's text is the shortest that is stored as the same value.
    void SetKept(KeptValue how) { kept = how ? how : kept_as_float; }

    // The text the edit shows for the current state: in float mode the
    // shortest decimal of at most FLOAT_FIELD_DECIMALS decimals that reads
    // back to the stored value, "%d" of the position otherwise.
    std::string Text() const;

    // The user typed: the text is read, the position follows so that a spin
    // button and a slider can show it, but nothing is clamped in the text
    // yet (a field of 6..24 must accept the "1" of "12"). The model itself
    // always holds an in-range value.
    void Typed(const std::string& text);
    // The typed text is committed (focus leaves, Enter, saving exchange):
    // read and clamp it; true when the text must be rewritten with Text().
    bool Commit(const std::string& text);

    // Position reported by a spin button or slider.
    void StepFrom(int position);

    // The spin button's acceleration table; empty when there is no spin
    // button (steps stay 1).
    void SetAccel(std::vector<SpinAccel> table) { accel = std::move(table); }
    const std::vector<SpinAccel>& Accel() const { return accel; }

    // An arrow key went down (up or down); true when the position changed.
    bool ArrowKey(bool up);
    // The arrow key was released, or another key pressed.
    void KeyReleased() { holding = false; }
    bool IsHolding() const { return holding; }

private:
    // Parses the text without clamping; returns false when out of range.
    bool ReadText(const std::string& text);

    Clock clock;
    int pos = 0;
    double value = 0.0;
    double scale = 1.0;
    double offset = 0.0;
    bool floatMode = false;
    int minPos = 100; // until the first exchange sets the range
    int maxPos = 0;
    bool holding = false;
    uint32_t holdStart = 0;
    KeptValue kept = kept_as_float;
    std::vector<SpinAccel> accel;
};
