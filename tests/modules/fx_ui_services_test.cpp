/*
 * Checks the colour services that fx_init_ui_services adds to a host's table. These cover
 * attaching a colour swatch to a button, reading and changing its colour, and picking a colour
 * through the modal colour dialog, while fx_host_of still finds the host.
 */
#include "platform/ui/controls/color_button.h"
#include "platform/ui/controls/color_dlg.h"
#include "render/modules/fx_host.h"
#include "render/ui/fx_ui_services.h"
#include "tests/ui/modal_helper.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(FxUiServices, ColourControlsOfAModule)
{
    FxHost host;
    fx_init_ui_services(host);
    const FxServices& s = host.services;
    QPushButton button, plain;
    // A null control is refused, and so is a second attach to the same button.
    EXPECT_EQ(s.attach_swatch(nullptr, 0), 0);
    EXPECT_EQ(s.attach_swatch(&button, make_colorref(1, 2, 3)), 1);
    EXPECT_EQ(s.attach_swatch(&button, 0), 0); // already has a window object
    EXPECT_EQ(s.get_swatch_color(&button), make_colorref(1, 2, 3));
    // Setting a colour answers the colour the swatch had before.
    EXPECT_EQ(s.set_swatch_color(&button, make_colorref(4, 5, 6)), make_colorref(1, 2, 3));
    EXPECT_EQ(find_color_swatch(&button)->GetColor(), make_colorref(4, 5, 6));
    // A button with no swatch attached answers MODULE_NO_COLOR to both calls.
    EXPECT_EQ(s.get_swatch_color(&plain), MODULE_NO_COLOR);
    EXPECT_EQ(s.set_swatch_color(&plain, 0), MODULE_NO_COLOR);

    // Handles the next modal dialog: accepting it returns the chosen colour, and rejecting it
    // gives MODULE_NO_COLOR.
    when_modal([](QWidget* modal) {
        auto* dialog = qobject_cast<CColorDlg*>(modal);
        ASSERT_TRUE(dialog);
        dialog->SetRGB(0, 128, 255);
        dialog->accept();
    });
    EXPECT_EQ(s.choose_color(0), make_colorref(0, 128, 255));
    when_modal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(s.choose_color(0), MODULE_NO_COLOR);

    // The engine services stay in place.
    EXPECT_EQ(fx_host_of(&host.services), &host);
}

} // namespace
