// The elements of a light's flare: the halo, the star (second version) and
// the chain of round and octagonal discs along the line from the light
// through the frame centre, each with its colour, size, intensities and the
// box of pixels it may touch.
#pragma once

struct FlareElement;
struct FlareState;

enum FlareStart {
    FLARE_ELEMENT_READY, // the element is set up; its top row is next
    FLARE_ELEMENT_EMPTY, // nothing of it lies on the frame; the step is over
    FLARE_LIGHT_DONE,    // the light has no steps left
};

// Sets up the element of the current step, passing over the steps the flags
// leave out.
FlareStart start_flare_element(FlareState& s);

// Ends the current element: the next step, or the light is done after the
// last.
void end_flare_element(FlareState& s);

// The element's centre and radius in pixels and its pixel box, clamped to
// the frame; false when the box is empty or lies off the frame.
bool flare_pixel_box(const FlareState& s, FlareElement& e);
