// The Transformation command: the parameters of a transform typed into the
// Transformation Parameters dialog and applied to the picked points, the
// picked knots, the picked objects or one given object. The editor hands the
// dialog in as a runner, since editors do not build on the application.
#pragma once

#include "editors/common/transform_params.h"
#include "editors/common/transform_tool_host.h"

#include <functional>

// Shows the dialog on the record; 1 after Perform.
using TransformParamsRunner = std::function<int(TransformParams*)>;

// Runs the command for the given object or, without one, for the editor's
// selection. 1 when something was transformed; 0 when there is no target,
// the dialog was cancelled or no choice made, or undo was declined.
int transform_objects(TransformToolHost& editor, Object* given, const TransformParamsRunner& run);
