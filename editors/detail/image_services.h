// The program's image dialog and picture viewer, as the attribute sheet uses
// them, behind the Browse and View buttons of a Detail dialog.
#pragma once

#include <functional>
#include <string>

class QWidget;
struct AttribServices;

// Sets browse and view to the services' image dialog and picture viewer,
// shown over dialog; each is left empty where services lacks it.
void wire_image_services(const AttribServices* services, QWidget* dialog,
                         std::function<int(std::string&)>& browse,
                         std::function<void(const std::string&)>& view);
