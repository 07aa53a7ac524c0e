// The program's services for the attribute sheet: the image file dialog and
// the picture viewer, the subgroup and state lists of the object, the Transformation
// Parameters dialog for map axes, and the file dialogs with the remembered
// folders of object files and texture modules.
#pragma once

#include "render/ui/attrib_services.h"

struct ImageBrowseMemory;
struct Preferences;

// The services, tied to the preferences (for the remembered folders) and
// the image dialog's memory; both must outlive the sheet.
AttribServices make_attrib_services(Preferences& prefs, ImageBrowseMemory& imageMemory);

// Runs the Transformation Parameters dialog on a frame and size: true when
// the user performed a transformation, with the new frame and size.
bool transform_attrib_axes(QWidget* parent, AxisFrame& frame, Vector& size);
