/*
 * Fills the scene's per-frame globals from the globals actor: the trace box from its position and
 * size tracks, its four effect bars, and, from the covering or held globals bar, the colours, fog
 * and star values. These values are blended over the bar's transition from the previous globals
 * bar, followed by the accumulated star travel and the brush and backdrop pictures. BuildGlobals
 * resets the globals first, so when there is no globals bar everything past the box and effects
 * stays at the reset values. frame_picture's sequence state is written back into the bar's data
 * words, so each call changes the bar.
 */
#include "animation/frame_globals.h"

#include "animation/bar_lookup.h"
#include "animation/picture_sequence.h"
#include "animation/stage_evaluator.h"
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "core/model/scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Colours are stored scaled by 256.
constexpr float COLOR_SCALE = 1.0f / 256.0f;
constexpr float DEFAULT_BOX_SIZE = 1024.0f;
// A box side that is not zero is never smaller than this.
constexpr float SMALLEST_EXTENT = 128.0f;
constexpr int BOX_WORDS = 6;

// The travel a bar has added after tau frames of it (0..length).
double bar_travel(const Bar* bar, double tau)
{
    const double speed = bar_float(bar, GLOBALS_STAR_SPEED);
    if (speed == 0.0 || !std::isfinite(speed))
        return 0.0;
    const double length = bar_frames(bar);
    const double in = std::max<double>(static_cast<int32_t>(bar_word(bar, GLOBALS_EASE_IN)), 0.0);
    const double out = std::max<double>(static_cast<int32_t>(bar_word(bar, GLOBALS_EASE_OUT)), 0.0);
    tau = std::clamp(tau, 0.0, length);
    // During ease-in the speed grows linearly from 0. Example: speed 2, in = 4, tau = 2 gives
    // 2·4/4/2 = 1.
    if (tau <= in)
        return in > 0.0 && tau > 0.0 ? speed * tau * tau / in / 2.0 : 0.0;
    double travel = speed * in / 2.0;
    if (tau <= length - out)
        return travel + speed * (tau - in);
    // Example: length 10, in = 2, out = 2, speed 1 travels 1 + 6 + 1 = 8 over the whole bar.
    travel += speed * (length - out - in) + speed * out / 2.0;
    const double left = length - tau;
    if (left > 0.0)
        travel -= speed * left * left / out / 2.0;
    return travel;
}

// A box track value at the frame: the covering or held bar, moving linearly
// from the previous bar's value (or the default) inside its bar.
Vector box_value(const List* list, unsigned type, Vector fallback, int frame, int subFrame,
                 int lastFrame)
{
    const int f = lookup_frame(frame, subFrame, lastFrame);
    Bar* held = nullptr;
    Bar* bar = find_covering_bar(list, f, &held);
    if (!bar)
        bar = held;
    // A bar of the wrong kind gives the default, as does having no bar.
    if (!bar || bar_type(bar) != type)
        return fallback;
    const Vector value = bar_vector(bar, 0);
    // From the bar's end frame on, the value is the bar's own value exactly.
    if (frame >= bar->end)
        return value;
    const Bar* previous = prev_bar(bar);
    const Vector from = previous && bar_type(previous) == type ? bar_vector(previous, 0) : fallback;
    // Example: bar 5..8 at frame 6, sub-frame 0, gives t = 2/4 = 0.5; frame 5 already gives 0.25,
    // so the first frame of the bar moves.
    const double t = (frame + 1 - int(bar->start) +
                      effective_sub_frame(frame, subFrame, lastFrame) / double(SUB_FRAMES)) /
                     bar_frames(bar);
    Vector out;
    vset(&out, t * value.x + (1 - t) * from.x, t * value.y + (1 - t) * from.y,
         t * value.z + (1 - t) * from.z);
    return out;
}

float extent_of(float size)
{
    // The extent is twice the size. Example: size 10 gives 20, which is raised to 128, while a
    // size of 0 stays 0.
    const float extent = std::fabs(2.0f * size);
    return extent > 0.0f && extent < SMALLEST_EXTENT ? SMALLEST_EXTENT : extent;
}

void scaled_color(float out[3], const Bar* bar, int word)
{
    for (int i = 0; i < 3; ++i)
        out[i] = bar_float(bar, word + i) * COLOR_SCALE;
}

// The values a globals bar gives, before any transition.
struct GlobalsValues {
    float colors[5][3];
    float fogBottom, fogTop, fogLength;
    float density, saturation, size;
};

GlobalsValues values_of(const Bar* bar)
{
    GlobalsValues v{};
    const int words[5] = {GLOBALS_AMBIENT, GLOBALS_HORIZON, GLOBALS_ZENITH, GLOBALS_NADIR,
                          GLOBALS_FOG_COLOR};
    for (int c = 0; c < 5; ++c)
        scaled_color(v.colors[c], bar, words[c]);
    v.fogBottom = bar_float(bar, GLOBALS_FOG_BOTTOM);
    v.fogTop = bar_float(bar, GLOBALS_FOG_TOP);
    v.fogLength = bar_float(bar, GLOBALS_FOG_LENGTH);
    v.density = bar_float(bar, GLOBALS_STAR_DENSITY);
    v.saturation = bar_float(bar, GLOBALS_STAR_SATURATION);
    v.size = bar_float(bar, GLOBALS_STAR_SIZE);
    return v;
}

float mix(float from, float to, double t)
{
    return float(t * to + (1.0 - t) * from);
}

void write_values(SceneGlobals* g, const GlobalsValues& v)
{
    float* targets[5] = {g->ambient, g->horizon, g->zenith, g->nadir, g->fog_color};
    for (int c = 0; c < 5; ++c)
        std::memcpy(targets[c], v.colors[c], sizeof v.colors[c]);
    g->fog[0] = v.fogLength;
    g->fog[1] = v.fogTop;
    g->fog[2] = v.fogBottom;
    // fog[3] holds the fog's height, top minus bottom.
    g->fog[3] = v.fogTop - v.fogBottom;
    g->star_density = v.density;
    g->star_saturation = v.saturation;
    g->star_size = v.size;
}

void copy_text(char* field, std::size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    // The text is cut to size - 1 bytes, so the zeroed last byte stays a terminator.
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

} // namespace

void clear_frame_globals(SceneGlobals* g)
{
    for (float* color : {g->ambient, g->horizon, g->zenith, g->nadir, g->fog_color})
        std::fill(color, color + 3, 0.0f);
    std::fill(std::begin(g->fog), std::end(g->fog), 0.0f);
    std::memset(g->global_brush, 0, sizeof g->global_brush);
    g->global_brush_frame = 0;
    std::fill(std::begin(g->trace_bounds), std::end(g->trace_bounds), 0.0f);
    g->star_density = g->star_saturation = g->star_size = g->star_speed = g->star_travel = 0.0f;
    std::memset(g->backdrop, 0, sizeof g->backdrop);
    g->backdrop_frame = 0;
}

double star_travel(const List* list, int frame, int subFrame)
{
    const double now = frame + subFrame / double(SUB_FRAMES);
    double travel = 0.0;
    for (Node* n = list->head; n->next; n = n->next) {
        const Bar* bar = reinterpret_cast<const Bar*>(n);
        // Every globals bar that has started adds its travel up to now; bar_travel clamps tau to
        // the bar's length, so finished bars add their full travel.
        if (bar_type(bar) == BAR_GLOBALS && bar->start <= now)
            travel += bar_travel(bar, now - bar->start);
    }
    return travel;
}

void globals_box(const Actor* globals, int frame, int subFrame, int lastFrame, float out[6])
{
    const Vector position = box_value(&globals->bars[BARS_POSITION], BAR_POSITION,
                                      Vector{0.0f, 0.0f, 0.0f}, frame, subFrame, lastFrame);
    const Vector size = box_value(&globals->bars[BARS_SIZE], BAR_SIZE,
                                  Vector{DEFAULT_BOX_SIZE, DEFAULT_BOX_SIZE, DEFAULT_BOX_SIZE},
                                  frame, subFrame, lastFrame);
    // The box interleaves each axis's centre with its extent.
    const float box[BOX_WORDS] = {position.x,        extent_of(size.x), position.y,
                                  extent_of(size.y), position.z,        extent_of(size.z)};
    std::copy(box, box + BOX_WORDS, out);
}

void CStageEvaluator::BuildGlobals(Actor* actor, int f, int sf)
{
    if (!scene || !actor)
        return;
    // Everything is reset first, so any early return below leaves these fields cleared.
    ResetFrameGlobals();
    sf = effective_sub_frame(f, sf, lastFrame);
    SceneGlobals* g = &scene->globals;
    g->frame = uint32_t(f);
    g->sub_frame = uint32_t(sf);
    const int lookup = lookup_frame(f, sf, lastFrame);

    globals_box(actor, f, sf, lastFrame, g->trace_bounds);

    // An effect slot is null unless a bar of effect type covers the lookup frame.
    for (int i = 0; i < 4; ++i) {
        Bar* effect = find_covering_bar(&actor->bars[BARS_EFFECT + i], lookup);
        scene->global_bars[i] = effect && bar_type(effect) == BAR_EFFECT ? effect : nullptr;
    }

    const List* kinds = &actor->bars[BARS_KIND];
    Bar* held = nullptr;
    Bar* bar = find_covering_bar(kinds, lookup, &held);
    if (!bar)
        bar = held;
    if (!bar || bar_type(bar) != BAR_GLOBALS)
        return;

    GlobalsValues values = values_of(bar);
    const long transition = bar_transition_frames(bar);
    const Bar* previous = prev_bar(bar);
    // Example: a bar starting at 20 with transition 4 blends frames 20..23 from the previous
    // globals bar. Frame 21, sub-frame 0, gives t = 2/5 = 0.4, frame 23 gives 0.8, and frame 24
    // takes the bar's values.
    if (bar->start + transition > f && previous && bar_type(previous) == BAR_GLOBALS) {
        const double t =
            (f + 1 - int(bar->start) + sf / double(SUB_FRAMES)) / double(transition + 1);
        const GlobalsValues from = values_of(previous);
        for (int c = 0; c < 5; ++c)
            for (int k = 0; k < 3; ++k)
                values.colors[c][k] = mix(from.colors[c][k], values.colors[c][k], t);
        values.fogBottom = mix(from.fogBottom, values.fogBottom, t);
        values.fogTop = mix(from.fogTop, values.fogTop, t);
        values.fogLength = mix(from.fogLength, values.fogLength, t);
        values.density = mix(from.density, values.density, t);
        values.saturation = mix(from.saturation, values.saturation, t);
        values.size = mix(from.size, values.size, t);
    }
    write_values(g, values);
    g->star_speed = bar_float(bar, GLOBALS_STAR_SPEED);
    g->star_travel = float(star_travel(kinds, f, sf));

    // The sequence state goes out of the bar's data word, frame_picture updates it, and it is
    // stored back, so later frames continue the sequence.
    int brushSequence = static_cast<int32_t>(bar_word(bar, GLOBALS_BRUSH_SEQUENCE));
    const FramePicture brush = frame_picture(bar->name, &brushSequence, bar, f, sf);
    bar_set_word(bar, GLOBALS_BRUSH_SEQUENCE, uint32_t(brushSequence));
    copy_text(g->global_brush, sizeof g->global_brush, brush.name);
    g->global_brush_frame = uint32_t(brush.videoFrame);

    // read_bar_name always terminates, and leaves the name empty when the bar is too short.
    char backdropName[GLOBALS_BACKDROP_SIZE];
    read_bar_name(backdropName, GLOBALS_BACKDROP_SIZE, bar, GLOBALS_BACKDROP_OFFSET,
                  GLOBALS_BACKDROP_SIZE);
    int backdropSequence = static_cast<int32_t>(bar_word(bar, GLOBALS_BACKDROP_SEQUENCE));
    const FramePicture backdrop = frame_picture(backdropName, &backdropSequence, bar, f, sf);
    bar_set_word(bar, GLOBALS_BACKDROP_SEQUENCE, uint32_t(backdropSequence));
    copy_text(g->backdrop, sizeof g->backdrop, backdrop.name);
    g->backdrop_frame = uint32_t(backdrop.videoFrame);
}
