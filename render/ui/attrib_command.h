// Object/Attributes for one object: the attribute sheet is filled from the
// object and run; OK writes the values back and sets the object's quickdraw
// display; Edit Axes ends the sheet, runs the editor's axis tool on the
// entry's axes and shows the sheet again as it was.
#pragma once

#include "render/ui/attrib_services.h"

#include <functional>

class QWidget;
struct FrameSize;
struct Object;

// The editor's interactive axis tool on axes given in the object's frame:
// nonzero when it changed them; negative when the editor was left while the
// tool ran, which ends the sheet as cancelled (the object is gone).
using AttribAxisTool = std::function<int(Object* object, FrameSize& axes)>;

// 1 when the object was changed (OK), 0 for Cancel or a failure (told).
int edit_attributes(Object* object, const AttribServices& services, QWidget* parent,
                    const AttribAxisTool& axisTool);

// The object's display flags for its quickdraw mode: bounding box or quick
// edges, or neither.
void set_quickdraw_flags(Object* object);
