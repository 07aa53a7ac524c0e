/*
 * Builds, reads and rewrites the "name,count" text of state-animation entries, and walks a list of
 * them one frame at a time. Each entry helper finds the final run of digits with digits_start and
 * reads it with digits_value. state_anim_advance parses each entry as it reaches it and keeps the
 * previous and current entries in the caller's StateAnimPosition, which state_anim_fraction reads.
 * state_anim_total counts the same frames the walk yields.
 */
#include "editors/common/dialogs/state_anim_rules.h"

#include <algorithm>
#include <cstdio>

namespace {

// Where the final run of digits starts; entry.size() when there is none.
std::size_t digits_start(const std::string& entry)
{
    std::size_t at = entry.size();
    // Only digits are skipped: "BEND,12" gives 5, "BEND" gives 4 and "12" gives 0.
    while (at > 0 && entry[at - 1] >= '0' && entry[at - 1] <= '9')
        --at;
    return at;
}

// The number of a run of digits, held within what a count can be.
long digits_value(const std::string& entry, std::size_t from)
{
    long value = 0;
    for (std::size_t i = from; i < entry.size(); ++i)
        value = std::min<long>(value * 10 + (entry[i] - '0'), 1000000000L);
    return value;
}

} // namespace

std::string state_anim_entry(const std::string& name, int count)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", count);
    return name + "," + digits;
}

int state_anim_clamp_count(long count)
{
    // Only negative counts become 1; a count of 0 passes through as 0.
    if (count < 0)
        return 1;
    return static_cast<int>(std::min<long>(count, STATE_ANIM_MAX_COUNT));
}

long state_anim_entry_count(const std::string& entry)
{
    return digits_value(entry, digits_start(entry));
}

bool parse_state_anim_entry(const std::string& entry, std::string* name, long* count)
{
    const std::size_t at = digits_start(entry);
    // An entry needs digits, at least one character of name and a comma right before the digits.
    // "BEND,12" gives BEND and 12, while ",5" and "BEND12" are refused.
    if (at == entry.size() || at < 2 || entry[at - 1] != ',')
        return false;
    *name = entry.substr(0, at - 1);
    *count = digits_value(entry, at);
    return true;
}

std::string state_anim_replace_count(const std::string& entry, int count)
{
    const std::size_t at = digits_start(entry);
    // An empty entry or one made only of digits comes back untouched. An entry with no digits gets
    // the count appended, so "BEND" with 5 gives "BEND5".
    if (at == 0)
        return entry;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", count);
    return entry.substr(0, at) + digits;
}

long state_anim_total(const std::vector<std::string>& entries)
{
    long total = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        long count = state_anim_entry_count(entries[i]);
        // The last entry is cut to 1 to match state_anim_advance, which shows it for a single
        // frame.
        if (i + 1 == entries.size() && count > 1)
            count = 1;
        total += count;
    }
    return total;
}

StateAnimStep state_anim_advance(StateAnimPosition& p, const std::vector<std::string>& entries)
{
    const int n = static_cast<int>(entries.size());
    // With counts 3 and 5, the first call loads entry 0, then loads entry 1 as current with its
    // count cut to 1, and returns step 0 of 3. The next two calls give steps 1 and 2, the fourth
    // moves past the list and gives step 0 of 1, and the fifth returns DONE. That makes four
    // frames, as state_anim_total counts.
    for (;;) {
        if (p.entry > 0) {
            ++p.step;
            if (p.step < p.previousCount)
                return STATE_ANIM_FRAME;
        }
        if (p.entry >= n)
            return STATE_ANIM_DONE;
        ++p.entry;
        if (p.entry > 0) {
            p.previousName = p.currentName;
            p.previousCount = p.currentCount;
        }
        p.step = -1;
        if (p.entry < n) {
            if (!parse_state_anim_entry(entries[p.entry], &p.currentName, &p.currentCount))
                return STATE_ANIM_BAD_ENTRY;
            if (p.entry == n - 1 && p.currentCount > 1)
                p.currentCount = 1;
        }
    }
}

double state_anim_fraction(const StateAnimPosition& p)
{
    // Before the first frame previousCount is still 0, and the guard returns 0 there.
    return p.previousCount > 0 ? double(p.step) / double(p.previousCount) : 0.0;
}

StateAnimButtons state_anim_buttons(bool writing, int count, int selected)
{
    StateAnimButtons b;
    if (writing)
        return b;
    // A selection outside 0..count-1 disables Remove, Change and both moves. With count 3 and
    // selected 2, Move Up is on but Move Down is off.
    const bool chosen = selected >= 0 && selected < count;
    b.addState = true;
    b.deleteAvi = true;
    b.play = true;
    b.generate = count >= 2;
    b.remove = chosen;
    b.change = chosen;
    b.moveUp = chosen && selected > 0;
    b.moveDown = chosen && selected < count - 1;
    return b;
}

int state_anim_selection_after_remove(int removed, int count)
{
    // Removing index 2 from a list now holding 2 entries selects 1; an emptied list selects
    // nothing.
    if (count <= 0)
        return -1;
    return std::min(removed, count - 1);
}
