/*
 * Maps the twelve axis boxes to bits of a freeze word and works out the All-box state of a row
 * from its boxes or a click.
 */
#include "editors/detail/dialogs/freeze_rules.h"

namespace {

// Movement local, movement world, rotation local, rotation world.
constexpr uint16_t kBits[FREEZE_ROWS][3] = {
    {0x0008, 0x0010, 0x0020},
    {0x0200, 0x0400, 0x0800},
    {0x0001, 0x0002, 0x0004},
    {0x0040, 0x0080, 0x0100},
};

// The bits no box shows.
constexpr uint16_t kHiddenBits = 0xF000;

} // namespace

uint16_t freeze_bit(int row, int axis)
{
    // row must be 0..3 and axis 0..2.
    return kBits[row][axis];
}

void freeze_boxes_from_word(uint16_t word, bool boxes[FREEZE_ROWS][3])
{
    for (int r = 0; r < FREEZE_ROWS; ++r)
        for (int a = 0; a < 3; ++a)
            boxes[r][a] = (word & kBits[r][a]) != 0;
}

uint16_t freeze_word_from_boxes(uint16_t old_word, const bool boxes[FREEZE_ROWS][3])
{
    // Example: old word 0xF00F with only Movement Local X checked gives 0xF000 | 0x0008 = 0xF008.
    uint16_t word = old_word & kHiddenBits;
    for (int r = 0; r < FREEZE_ROWS; ++r)
        for (int a = 0; a < 3; ++a)
            if (boxes[r][a])
                word |= kBits[r][a];
    return word;
}

int freeze_click_all(int all_state, bool row[3])
{
    // Clear and partly both count as not checked, so a click on either checks the whole row.
    const bool on = all_state != FREEZE_ALL_CHECKED;
    for (int a = 0; a < 3; ++a)
        row[a] = on;
    return on ? FREEZE_ALL_CHECKED : FREEZE_ALL_CLEAR;
}

int freeze_all_state(const bool row[3])
{
    const int count = int(row[0]) + int(row[1]) + int(row[2]);
    // Example: boxes true, false, true give a count of 2, so partly.
    return count == 3 ? FREEZE_ALL_CHECKED : count == 0 ? FREEZE_ALL_CLEAR : FREEZE_ALL_PARTLY;
}
