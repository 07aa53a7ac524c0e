// The Stage editor's set of shown layers: 100 layers in 13 bytes, layer L
// shown when bit L mod 8 of byte L div 8 is set (the layout the frame
// evaluator reads). An actor's layer above 99 counts as layer 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int LAYER_COUNT = 100;
constexpr int LAYER_BYTES = 13;

struct LayerSet {
    uint8_t bytes[LAYER_BYTES];
};

// Every layer shown (all bits, as after a project reset).
LayerSet all_layers();

// The layer an actor's stored layer word stands for.
int effective_layer(int layer);

bool layer_shown(const LayerSet& set, int layer);
void show_layer(LayerSet* set, int layer, bool shown);

// Shows or hides layers from..to. From below 0 counts as 0 and To above 99
// as 99; nothing happens when the range holds no layer.
void set_layer_range(LayerSet* set, int from, int to, bool shown);

// A run of consecutive shown layers, as the Layer List shows it.
struct LayerRun {
    int first;
    int last;
};
std::vector<LayerRun> layer_runs(const LayerSet& set);
// "%d-%d", or "%d" for a run of one layer.
std::string layer_run_text(const LayerRun& run);
// The list entry's item data: first shifted left by 16, or-ed with last.
uint32_t layer_run_data(const LayerRun& run);

// Whether Add Range and Rem. Range apply to From and To.
bool layer_range_usable(long from, long to);
