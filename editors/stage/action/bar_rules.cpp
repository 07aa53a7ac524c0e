/*
 * Pure bit and arithmetic helpers behind the bar property dialogs. Each read_* decodes option bits
 * of a bar's 16-bit type word into dialog values, and the matching write_* clears its own bits and
 * sets them again from those values, keeping the other bits. Light colours are split into a 0..255
 * swatch with a signed intensity and merged back. The check_* functions return the first failing
 * field and its message in the order the dialogs validate, and actor_name_in_use walks the actor
 * list.
 */
#include "editors/stage/action/bar_rules.h"

#include "animation/bar_lookup.h"
#include "core/model/actor.h"
#include "core/model/bar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Object-file bars keep their spline bits in other positions than the other bar types.
CurveBits curve_bits(unsigned type)
{
    return type == BAR_OBJECT_FILE ? OBJECT_CURVE_BITS : TRACK_CURVE_BITS;
}

constexpr uint16_t ALIGN_PATH_BITS = 0x0700;
constexpr uint16_t CAMERA_BITS = 0x3F00;

BarCheck fail(BarField field, std::string message)
{
    return {field, std::move(message)};
}

std::string range_message(int lowest, int highest)
{
    return "Please enter an integer between " + std::to_string(lowest) + " and " +
           std::to_string(highest) + ".";
}

} // namespace

CurveFlags read_curve_flags(unsigned type, uint16_t word)
{
    const CurveBits bits = curve_bits(type);
    return {(word & bits.spline) != 0, (word & bits.discontinuous) != 0};
}

uint16_t write_curve_flags(unsigned type, uint16_t word, const CurveFlags& flags)
{
    const CurveBits bits = curve_bits(type);
    // Discontinuous is written only together with spline, so flags {false, true} write neither
    // bit.
    word &= uint16_t(~(bits.spline | bits.discontinuous));
    if (flags.spline) {
        word |= bits.spline;
        if (flags.discontinuous)
            word |= bits.discontinuous;
    }
    return word;
}

int read_align_path_choice(uint16_t word)
{
    // The first set bit of 0x0100, 0x0200, 0x0400 wins; e.g. word 0x0600 reads as choice 2.
    for (int choice = 1; choice <= 3; ++choice)
        if (word & (0x0100 << (choice - 1)))
            return choice;
    return 0;
}

uint16_t write_align_path_choice(uint16_t word, int choice)
{
    word &= uint16_t(~ALIGN_PATH_BITS);
    if (choice >= 1 && choice <= 3)
        word |= uint16_t(0x0100 << (choice - 1));
    return word;
}

LightFlags read_light_flags(uint16_t word)
{
    LightFlags flags;
    // Bits 8 and 9 hold type + 1: 0 reads as -1, 1 as point source (0), 2 as parallel rays (1).
    flags.type = ((word >> 8) & 3) - 1;
    flags.shape = (word >> 10) & 3;
    flags.falloff = (word >> 13) & 3;
    flags.shadows = (word & 0x1000) != 0;
    flags.noLensFlare = (word & 0x8000) != 0;
    return flags;
}

uint16_t write_light_flags(uint16_t word, const LightFlags& flags)
{
    // Only the low byte survives; every bit of the high byte belongs to the light options.
    word &= 0x00FF;
    // Type -1 writes (-1 + 1) & 3 = 0 into bits 8 and 9.
    word |= uint16_t(((flags.type + 1) & 3) << 8);
    word |= uint16_t((flags.shape & 3) << 10);
    word |= uint16_t((flags.falloff & 3) << 13);
    if (flags.shadows)
        word |= 0x1000;
    if (flags.noLensFlare)
        word |= 0x8000;
    return word;
}

CameraFlags read_camera_flags(uint16_t word)
{
    // Each choice has a pair of bits; reading looks only at the pair's second bit, so a word with
    // neither bit set reads as 0.
    return {(word & 0x0200) ? 1 : 0, (word & 0x0800) ? 1 : 0, (word & 0x2000) ? 1 : 0};
}

uint16_t write_camera_flags(uint16_t word, const CameraFlags& flags)
{
    word &= uint16_t(~CAMERA_BITS);
    // Writing always sets exactly one bit of each pair.
    word |= flags.ySize ? 0x0200 : 0x0100;
    word |= flags.aperture ? 0x0800 : 0x0400;
    word |= flags.eyeSeparation ? 0x2000 : 0x1000;
    return word;
}

LightColour split_light_colour(float red, float green, float blue)
{
    double c[3] = {red, green, blue};
    const double hi = std::max({c[0], c[1], c[2]});
    const double lo = std::min({c[0], c[1], c[2]});
    LightColour colour;
    // Equal components, all zero included, keep the white swatch and put the value into the
    // intensity; e.g. (0.5, 0.5, 0.5) gives white at 0.5.
    if (hi == lo) {
        colour.intensity = float(hi); // a grey light keeps its sign here
        return colour;
    }
    double scale = hi;
    double sign = 1;
    // E.g. (-2, -1, -1): the magnitudes (2, 1, 1) over scale 2 give swatch (255, 128, 128) and
    // intensity -2.
    if (hi <= 0) {
        // All at or below zero: the magnitudes make the swatch, the sign
        // stays in the intensity, so that the light reads back unchanged.
        for (double& v : c)
            v = -v;
        scale = -lo;
        sign = -1;
    } else if (lo < 0) {
        for (double& v : c)
            v = std::max(v, 0.0);
    }
    uint8_t* out[3] = {&colour.red, &colour.green, &colour.blue};
    for (int i = 0; i < 3; ++i)
        *out[i] = uint8_t(std::clamp(int(c[i] / scale * 255 + 0.5), 0, 255));
    colour.intensity = float(sign * scale);
    return colour;
}

// Each component is swatch / 255 times intensity; e.g. 128 at intensity 2 gives about 1.004, so a
// round trip is exact only to the swatch's 1/255 step.
void merge_light_colour(const LightColour& colour, float* red, float* green, float* blue)
{
    *red = float(colour.red * double(colour.intensity) * (1.0 / 255));
    *green = float(colour.green * double(colour.intensity) * (1.0 / 255));
    *blue = float(colour.blue * double(colour.intensity) * (1.0 / 255));
}

BarCheck check_bar_frames(int start, int end, int lowest, int highest)
{
    // Checks run start range, end range, then order, and only the first failure is returned.
    if (start < lowest || start > highest)
        return fail(BarField::Start, range_message(lowest, highest));
    if (end < lowest || end > highest)
        return fail(BarField::End, range_message(lowest, highest));
    if (end < start)
        return fail(BarField::Start, "Start Frame can't be greater than End Frame");
    return {};
}

BarCheck check_transition_frames(int start, int end, int transition)
{
    // The message for a negative count names 0 to end - start, floored at 0.
    if (transition < 0)
        return fail(BarField::Transition, range_message(0, std::max(end - start, 0)));
    // E.g. start 10, end 20 allows up to 10 transition frames.
    if (end - start < transition)
        return fail(BarField::Transition, "Too many transition frames");
    return {};
}

BarCheck check_follow_path_eases(int start, int end, int acceleration, int deceleration)
{
    // The span counts frames inclusively: 10..20 is 11, so eases 6 and 6 (sum 12) fail on EaseIn.
    const int span = end - start + 1;
    if (acceleration < 0 || acceleration > span)
        return fail(BarField::EaseIn, range_message(0, span));
    if (deceleration < 0 || deceleration > span)
        return fail(BarField::EaseOut, range_message(0, span));
    if (acceleration + deceleration > span)
        return fail(BarField::EaseIn, "Too Many Acceleration/Deceleration Frames");
    return {};
}

BarCheck check_name_length(const std::string& name, int max_length)
{
    // size() counts bytes, so multi-byte text counts more than its characters.
    if (int(name.size()) > max_length)
        return fail(BarField::Name,
                    "Please enter no more than " + std::to_string(max_length) + " characters.");
    return {};
}

BarCheck check_actor_info(const std::string& name, bool name_locked, bool taken, int layer,
                          bool layer_locked)
{
    // A locked name skips every name check; taken is worked out by the caller.
    if (!name_locked) {
        if (name.empty())
            return fail(BarField::Name, "Please enter a name");
        BarCheck length = check_name_length(name, BAR_NAME_LENGTH);
        if (!length.ok())
            return length;
        if (taken)
            return fail(BarField::Name, "That name is already used");
    }
    if (!layer_locked && (layer < 0 || layer > ACTOR_LAYER_MAX))
        return fail(BarField::Layer, range_message(0, ACTOR_LAYER_MAX));
    return {};
}

bool actor_name_in_use(const std::string& name, const List* actors, const Actor* self)
{
    // Reserved names are refused even when self already has them.
    if (name == CAMERA_ACTOR_NAME || name == GLOBALS_ACTOR_NAME)
        return true;
    // The loop stops at the node whose next is null, which is not examined; every other node is
    // cast to an Actor.
    for (const Node* n = actors->head; n->next; n = n->next) {
        const Actor* other = reinterpret_cast<const Actor*>(n);
        // strnlen caps the comparison at NAME_SIZE bytes, so a name filling its buffer without a
        // terminator still compares; self is skipped so an actor may keep its own name.
        if (other != self && name == std::string(other->name, strnlen(other->name, NAME_SIZE)))
            return true;
    }
    return false;
}
