/*
 * Keeps the shown layers as one bit each. Every call maps a layer through effective_layer, so a
 * value outside 0..99 reads or sets layer 0, and layer_runs groups the shown bits into the Layer
 * List's entries.
 */
#include "editors/stage/layer_set.h"

#include <algorithm>
#include <cstdio>

LayerSet all_layers()
{
    LayerSet set;
    // This also sets the 4 spare bits above layer 99, which nothing here reads.
    std::fill(std::begin(set.bytes), std::end(set.bytes), uint8_t(0xff));
    return set;
}

int effective_layer(int layer)
{
    return layer < 0 || layer >= LAYER_COUNT ? 0 : layer;
}

bool layer_shown(const LayerSet& set, int layer)
{
    layer = effective_layer(layer);
    return (set.bytes[layer / 8] >> (layer % 8)) & 1;
}

void show_layer(LayerSet* set, int layer, bool shown)
{
    layer = effective_layer(layer);
    const uint8_t bit = uint8_t(1u << (layer % 8));
    if (shown)
        set->bytes[layer / 8] |= bit;
    else
        set->bytes[layer / 8] &= uint8_t(~bit);
}

void set_layer_range(LayerSet* set, int from, int to, bool shown)
{
    from = std::max(from, 0);
    to = std::min(to, LAYER_COUNT - 1);
    // From 120 to 130 clamps to 120..99, so the loop never runs.
    for (int layer = from; layer <= to; ++layer)
        show_layer(set, layer, shown);
}

std::vector<LayerRun> layer_runs(const LayerSet& set)
{
    std::vector<LayerRun> runs;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (!layer_shown(set, layer))
            continue;
        // With layers 3, 4, 5 and 8 shown, this gives runs 3-5 and 8, and run 3-5 has item data
        // 0x30005.
        if (!runs.empty() && runs.back().last == layer - 1)
            runs.back().last = layer;
        else
            runs.push_back(LayerRun{layer, layer});
    }
    return runs;
}

std::string layer_run_text(const LayerRun& run)
{
    char text[24];
    if (run.last > run.first)
        std::snprintf(text, sizeof text, "%d-%d", run.first, run.last);
    else
        std::snprintf(text, sizeof text, "%d", run.first);
    return text;
}

uint32_t layer_run_data(const LayerRun& run)
{
    return (uint32_t(run.first) << 16) | uint32_t(run.last);
}

bool layer_range_usable(long from, long to)
{
    // True when from <= to and the range reaches into 0..99, so -5 to 2 qualifies while 100 to 120
    // does not.
    return from <= to && from < LAYER_COUNT && to >= 0;
}
