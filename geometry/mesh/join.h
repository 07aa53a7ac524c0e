// Object/Join and Object/Merge on picked objects: all picked objects are
// replaced by one new object that holds their points, edges, faces and knots
// renumbered in pick order, their subgroups, and their children. With merge,
// points with identical coordinates fold into one, and then the edges and
// faces that became identical (see unify.h). The new object takes its
// placement, name, surface and maps from the first picked object, hangs
// where the first picked object without a picked ancestor hung, and is the
// only picked object afterwards.
#pragma once

#include "core/kernel/list.h"

class CPathEditContext;
struct ObjectEditorHooks;

// top is the editor's object list. 1 when the objects were joined; 0 when
// nothing happened (no picks, or one pick without merge), when the undo
// question was declined, or after a refusal ("Too many points", "Too many
// edges", "Too many faces", "Too many knots", "Not enough memory"), with the
// picked objects untouched and still picked. The editor redraws after the
// call.
int join_objects(CPathEditContext* editor, List* top, int merge, const ObjectEditorHooks* hooks);
