// The rules of the Freeze Constraints dialog: the twelve axis boxes and the
// bits of an object's freeze word, and the three-state "All" box of each
// row.
#pragma once

#include <cstdint>

// Rows in the dialog's order: Movement Local, Movement World, Rotation
// Local, Rotation World; each with X, Y, Z.
constexpr int FREEZE_ROWS = 4;

// The freeze word bit of row r, axis a.
uint16_t freeze_bit(int row, int axis);

// The twelve boxes from a word.
void freeze_boxes_from_word(uint16_t word, bool boxes[FREEZE_ROWS][3]);

// The word the boxes give; the old word's top four bits, which the boxes do
// not show, are kept.
uint16_t freeze_word_from_boxes(uint16_t old_word, const bool boxes[FREEZE_ROWS][3]);

// All-box states.
enum FreezeAllState { FREEZE_ALL_CLEAR = 0, FREEZE_ALL_CHECKED = 1, FREEZE_ALL_PARTLY = 2 };

// A click on a row's All box: checked before the click clears the row and
// itself, anything else checks both. Returns the All box's new state.
int freeze_click_all(int all_state, bool row[3]);

// The All box after a click on one of its row's axis boxes: checked when
// all three are, clear when none is, partly otherwise.
int freeze_all_state(const bool row[3]);
