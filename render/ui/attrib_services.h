// What the attribute sheet asks of the program around it: choosing and
// showing images, the subgroup and state lists of the object, the editor's
// transformation dialog for map axes, file dialogs and the remembered
// folders. The program fills these in; a missing image or axes service
// leaves its button disabled. Tests script them.
#pragma once

#include "core/kernel/axis_frame.h"
#include "platform/ui/file_dialog.h"

#include <functional>
#include <string>

class QWidget;
struct Object;

struct AttribServices {
    // An image file chosen by the user: its path and title (file name
    // without extension); false when cancelled.
    std::function<bool(QWidget* parent, std::string& path, std::string& title)> browseImage;
    // Shows an image (or an AVI's first frame) in a picture viewer.
    std::function<void(QWidget* parent, const std::string& path)> showImage;
    // The name of a subgroup or of a state of the object chosen from a list
    // (without them: a choice among the names the object holds).
    std::function<bool(QWidget* parent, Object* object, std::string& name)> chooseSubgroup;
    std::function<bool(QWidget* parent, Object* object, std::string& name)> chooseState;
    // Runs the editor's transformation dialog on a frame and size given in
    // world coordinates; true when the user confirmed.
    std::function<bool(QWidget* parent, AxisFrame& frame, Vector& size)> transformAxes;
    // The file dialog (run_file_dialog unless replaced).
    std::function<bool(QWidget* parent, FileDialogRequest& request)> fileDialog;
    // Remembered folders of object files, texture and effect modules; may be
    // null.
    std::string* objectDirectory = nullptr;
    std::string* textureDirectory = nullptr;
    std::string* fxDirectory = nullptr;
};

// Runs the services' transformation dialog on entry axes given in the
// object's frame; true when they changed.
bool transform_entry_axes(const AttribServices& services, QWidget* parent, const Object* object,
                          FrameSize& axes);
