/*
 * Gives an effect host colour services backed by Qt widgets. After the base services are set, four
 * entries are replaced by functions that take an opaque control pointer as a button. Those
 * functions attach, set or read a colour swatch on the button, or run the colour dialog. Failures
 * give 0 or MODULE_NO_COLOR.
 */
#include "render/ui/fx_ui_services.h"

#include "platform/ui/controls/color_button.h"
#include "platform/ui/controls/color_dlg.h"
#include "render/modules/fx_host.h"

#include <QAbstractButton>

namespace {

QAbstractButton* as_button(void* control)
{
    // A null control, or a widget that is not a QAbstractButton, gives null.
    return control ? qobject_cast<QAbstractButton*>(static_cast<QWidget*>(control)) : nullptr;
}

// A control that already carries a swatch (or another window object of the
// program) is left alone.
int32_t ui_attach_swatch(void* control, ModuleColor colour)
{
    QAbstractButton* button = as_button(control);
    if (!button || find_color_swatch(button))
        return 0;
    CColorSwatch* swatch = attach_color_swatch(button);
    if (!swatch)
        return 0;
    swatch->SetUsePalette(true);
    swatch->SetColor(colour);
    return 1;
}

int64_t ui_set_swatch_color(void* control, ModuleColor colour)
{
    QAbstractButton* button = as_button(control);
    CColorSwatch* swatch = button ? find_color_swatch(button) : nullptr;
    if (!swatch)
        return MODULE_NO_COLOR;
    // The previous colour is returned to the caller, and the button is repainted to show the new
    // one.
    const ColorRef previous = swatch->GetColor();
    swatch->SetColor(colour);
    button->update();
    return previous;
}

int64_t ui_get_swatch_color(void* control)
{
    QAbstractButton* button = as_button(control);
    CColorSwatch* swatch = button ? find_color_swatch(button) : nullptr;
    return swatch ? int64_t(swatch->GetColor()) : MODULE_NO_COLOR;
}

int64_t ui_choose_color(ModuleColor initial)
{
    ColorRef colour = initial;
    // The dialog runs without a parent; cancelling gives MODULE_NO_COLOR.
    return run_color_dialog(nullptr, colour, true) ? int64_t(colour) : MODULE_NO_COLOR;
}

} // namespace

void fx_init_ui_services(FxHost& host)
{
    // The base services are set first so that these four entries override them.
    fx_init_services(host);
    host.services.attach_swatch = ui_attach_swatch;
    host.services.set_swatch_color = ui_set_swatch_color;
    host.services.get_swatch_color = ui_get_swatch_color;
    host.services.choose_color = ui_choose_color;
}
