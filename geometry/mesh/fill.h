// Fill to Edge Line: a strip of triangles stitched between the established
// edge line and the line of picked edges, like a zipper that always takes
// the shorter of the two next rungs.
#pragma once

struct MeshEditor;

enum FillResult {
    FILL_DONE = 1,
    FILL_NO_LINE = 2, // no established line: nothing was done
    FILL_FAILED = 0,  // the message was shown (or undo declined); nothing changed
};

// Builds the working line from the picked edges, checks both lines and the
// edges that already join them, orients the lines so that their first
// points face each other, and adds the rungs and faces. New edges show in
// the views that both their ends show in, new faces in the views all their
// edges show in; faces are white with black reflection and filter. After a
// fill the established line is freed.
int fill_to_edge_line(MeshEditor* editor);
