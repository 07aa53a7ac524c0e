// The integrity check of an object's mesh and bone data: coincident points,
// degenerate, out-of-range and duplicate edges and faces, faces whose edges do
// not close into a triangle, subgroups naming missing faces, and bone
// subgroups that do not fit their parent. It reports and repairs nothing.
#pragma once

struct Object;

enum ObjectCheckMode {
    CHECK_SILENT = 0,    // count problems, show nothing
    CHECK_REPORT = 1,    // each problem in an OK/Cancel box; Cancel ends the check
    CHECK_REPORT_OK = 2, // as CHECK_REPORT, and say so when all is well
};

// Checks the object (not its children) and returns the number of problems
// found (a phase skipped for want of memory counts as one); when the user
// cancels a report, the number found until then. The object is not changed.
int check_object(const Object* object, int mode);
