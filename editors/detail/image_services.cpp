/*
 * Adapts the attribute services' image dialog and viewer into the two callbacks that a Detail
 * dialog's Browse and View buttons call.
 */
#include "editors/detail/image_services.h"

#include "render/ui/attrib_services.h"

void wire_image_services(const AttribServices* services, QWidget* dialog,
                         std::function<int(std::string&)>& browse,
                         std::function<void(const std::string&)>& view)
{
    if (services && services->browseImage)
        browse = [services, dialog](std::string& path) {
            std::string title;
            // The browser gets an empty title. Its true or false result becomes 1 or 0.
            return services->browseImage(dialog, path, title) ? 1 : 0;
        };
    if (services && services->showImage)
        view = [services, dialog](const std::string& path) { services->showImage(dialog, path); };
}
