/*
 * Allocates, frees and copies the edge line's one block; alloc frees first and copy goes through
 * alloc, so a failure leaves the line empty, never half made.
 */
#include "editors/detail/detail_edge_line.h"

#include "core/kernel/memory.h"

#include <cstring>

int edge_line_alloc(DetailEdgeLine* line, int count)
{
    edge_line_free(line);
    if (count < 0 || count > 32767)
        return 0;
    auto* block = static_cast<uint16_t*>(mem_alloc(edge_line_bytes(count), MEMF_CLEAR));
    if (!block)
        return 0;
    line->block = block;
    // Point numbers follow the n edge numbers: 3 edges take 14 bytes, with points at block + 3.
    line->points = block + count;
    line->count = static_cast<uint16_t>(count);
    return 1;
}

void edge_line_free(DetailEdgeLine* line)
{
    if (line->block)
        mem_free(line->block, edge_line_bytes(line->count));
    *line = DetailEdgeLine{};
}

int edge_line_copy(DetailEdgeLine* target, const DetailEdgeLine& source)
{
    if (target == &source)
        return 1;
    edge_line_free(target);
    if (!source.block)
        return 1;
    if (!edge_line_alloc(target, source.count))
        return 0;
    std::memcpy(target->block, source.block, edge_line_bytes(source.count));
    return 1;
}
