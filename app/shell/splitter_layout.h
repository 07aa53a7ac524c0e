// The split of the quad splitter kept as fractions of its inside size (the
// size without the split bar), in units of 1/16384, so that the four panes
// keep their proportions when the frame is resized.
#pragma once

constexpr int kSplitWhole = 16384;

struct SplitState {
    int lastWidth = -1; // inside size at the last layout that changed it
    int lastHeight = -1;
    int columnFraction = kSplitWhole / 2; // width of the left column
    int rowFraction = kSplitWhole / 2;    // height of the top row
};

// The length the fraction gives of an inside length (rounded toward zero).
int split_length(int fraction, int inside);

// The fraction a length is of an inside length: 0 for 0 or less, the whole
// for the inside length or more, kept to 16 bits.
int split_fraction(int length, int inside);
