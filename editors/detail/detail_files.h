// Object files and DXF files of the Detail editor: the file dialog requests
// of Load and Save, and the preparation of loaded objects (display meshes of
// spheres and grounds, the refusal of spline objects).
#pragma once

#include "core/kernel/list.h"
#include "geometry/mesh/display_mesh.h"
#include "platform/ui/file_dialog.h"

// The open (load) or save dialog of object files ("qob") or DXF files.
FileDialogRequest object_file_request(bool open, bool dxf);

// Resets the run-time element marks and builds the display meshes of spheres
// (blob spheres are marked for the blob mesher while blobs are shown, and
// blobs_pending set) and grounds. 0 after "File contains spline objects" or
// "Not enough memory"; the caller frees the list.
int prepare_loaded_objects(List* list, const DisplayMeshSettings& settings, int* blobs_pending);
