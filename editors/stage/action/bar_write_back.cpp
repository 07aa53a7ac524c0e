/*
 * Commits a dialog's edited bar copy into the live bar in place, so the bar's list links stay, and
 * frees the copy on every path. When the names are equal (both null or the same text) the bar
 * keeps its string; otherwise the pointers swap, so free_bar of the copy frees the old string.
 */
#include "editors/stage/action/bar_write_back.h"

#include <cstring>
#include <utility>

bool write_back_bar(Bar* bar, Bar* copy)
{
    if (!copy)
        return false;
    if (copy->size != bar->size) {
        free_bar(copy);
        return false;
    }
    const bool sameName = (!bar->name && !copy->name) ||
                          (bar->name && copy->name && std::strcmp(bar->name, copy->name) == 0);
    if (!sameName)
        std::swap(bar->name, copy->name); // the old string goes with the copy
    bar->type = copy->type;
    bar->start = copy->start;
    bar->end = copy->end;
    std::memcpy(bar_data(bar), bar_data(copy), bar_data_size(bar));
    free_bar(copy);
    return true;
}
