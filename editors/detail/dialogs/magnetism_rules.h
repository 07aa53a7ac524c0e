// The checks of "Magnetism Parameters" without a window.
#pragma once

struct MagnetismSettings;

// Why the settings are refused, or null: the radius of influence must be
// above 0, the minimum within 0..radius, the percent within 0..100.
const char* magnetism_refusal(const MagnetismSettings& settings);
