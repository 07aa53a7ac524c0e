/*
 * Widget tests for the colour button, the colour swatch that can be attached to a plain button,
 * and the colour dialog. Visible colour is checked by grabbing a widget and reading its centre
 * pixel. Modal dialogs are driven by a zero-delay single-shot timer, which fires inside the
 * dialog's event loop while the opening call is still blocked. The dialog fixture shows a dialog
 * started from pure red and waits until it is active, so that typed keys reach its fields.
 */
#include "platform/ui/controls/color_button.h"
#include "platform/ui/controls/color_dlg.h"
#include "platform/ui/controls/spin_button_ctrl.h"

#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The alpha byte is masked off so the result compares equal to qRgb values masked the same way.
QRgb centre_pixel(QWidget& w)
{
    const QImage image = w.grab().toImage();
    return image.pixel(image.width() / 2, image.height() / 2) & 0xffffff;
}

// Moves carry no button of their own but report the held buttons, as real drags do. The global
// position is mapped from the widget position.
void send_mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(ColorButton, ShowsItsColourAndRunsTheChooser)
{
    CColorButton button;
    button.resize(40, 24);
    button.SetColor(make_colorref(200, 30, 90));
    button.show();
    EXPECT_EQ(centre_pixel(button), qRgb(200, 30, 90) & 0xffffffu);

    QObject::connect(&button, &QPushButton::clicked, &button, [&button] { button.ChooseColor(); });
    bool sawDialog = false;
    // The timer body runs inside the modal loop opened by the click. An ASSERT failure there only
    // leaves the lambda, which is why sawDialog is checked afterwards.
    QTimer::singleShot(0, [&sawDialog] {
        auto* dialog = qobject_cast<CColorDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        sawDialog = true;
        EXPECT_EQ(dialog->GetColor(), make_colorref(200, 30, 90));
        // Only the green field changes, so the accepted colour is (200, 255, 90).
        dialog->Edit(CColorDlg::GREEN)->setText("255");
        dialog->accept();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(button.GetColor(), make_colorref(200, 255, 90));
    EXPECT_EQ(centre_pixel(button), qRgb(200, 255, 90) & 0xffffffu);
}

TEST(ColorButton, CancelKeepsTheColour)
{
    CColorButton button;
    button.SetColor(make_colorref(1, 2, 3));
    // Closing without accepting makes ChooseColor return false and leave the colour unchanged.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(button.ChooseColor());
    EXPECT_EQ(button.GetColor(), make_colorref(1, 2, 3));
}

// A plug-in module's own button gets the swatch from the host, which lives
// and dies with the button.
TEST(ColorButton, SwatchAttachedToAModuleButton)
{
    // A raw button: deleting it must also destroy the swatch, which the QPointer observes as null.
    auto* button = new QPushButton;
    button->resize(40, 24);
    CColorSwatch* swatch = attach_color_swatch(button);
    ASSERT_NE(swatch, nullptr);
    // Attaching a second time returns the same swatch instead of making another.
    EXPECT_EQ(attach_color_swatch(button), swatch);
    EXPECT_EQ(find_color_swatch(button), swatch);
    swatch->SetColor(make_colorref(10, 220, 40));
    button->show();
    EXPECT_EQ(centre_pixel(*button), qRgb(10, 220, 40) & 0xffffffu);
    QPointer<CColorSwatch> watch(swatch);
    delete button;
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(attach_color_swatch(nullptr), nullptr);
}

TEST(ColorButton, CubeColoursDitherToASolidTile)
{
    // All 64 tile pixels must equal the colour, because a cube colour dithers to itself.
    const QImage tile = swatch_dither_tile(make_colorref(51, 102, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(tile.pixel(x, y) & 0xffffff, qRgb(51, 102, 255) & 0xffffffu);
}

struct ColorDialog : ::testing::Test {
    ColorDialog() : dialog(make_colorref(255, 0, 0), false)
    {
        dialog.show();
        // Key clicks go to the focused widget, so the dialog has to be the active window first.
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    int field(CColorDlg::Field f) { return dialog.Edit(f)->text().toInt(); }
    void type(CColorDlg::Field f, const char* text)
    {
        QLineEdit* edit = dialog.Edit(f);
        edit->setFocus();
        // Selecting everything first makes the typed keys replace the old text.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    CColorDlg dialog;
};

TEST_F(ColorDialog, StartsFromTheColour)
{
    EXPECT_EQ(field(CColorDlg::HUE), 0);
    EXPECT_EQ(field(CColorDlg::SAT), 240);
    EXPECT_EQ(field(CColorDlg::LUM), 120);
    EXPECT_EQ(field(CColorDlg::RED), 255);
    // The slider runs opposite to luminance: slider value = 240 - luminance, so 120 maps to 120,
    // 240 to 0 and 60 to 180.
    EXPECT_EQ(dialog.Slider()->value(), 120);
    EXPECT_EQ(dialog.Spin(CColorDlg::RED)->GetPos(), 255);
    // Crosshair at hue 0, full saturation: the top left of the spectrum.
    const AreaRect spec = dialog.GetAreaRect(dialog.SpectrumArea());
    EXPECT_EQ(dialog.Crosshair(), QPoint(spec.left, spec.top));
}

// Text is checked on each keystroke, with the same limits as ValidateField: 300 becomes 255, -5
// becomes 0, a fourth digit is refused, and hue stops at 239.
TEST_F(ColorDialog, FieldsAreCheckedAsTyped)
{
    type(CColorDlg::RED, "300");
    EXPECT_EQ(dialog.Edit(CColorDlg::RED)->text(), "255");
    type(CColorDlg::GREEN, "-5");
    EXPECT_EQ(dialog.Edit(CColorDlg::GREEN)->text(), "0");
    type(CColorDlg::BLUE, "100");
    EXPECT_EQ(dialog.GetColor(), make_colorref(255, 0, 100));
    QTest::keyClicks(dialog.Edit(CColorDlg::BLUE), "0"); // a fourth character
    EXPECT_EQ(dialog.Edit(CColorDlg::BLUE)->text(), "100");
    type(CColorDlg::HUE, "240");
    EXPECT_EQ(dialog.Edit(CColorDlg::HUE)->text(), "239");
}

TEST_F(ColorDialog, HslFieldsAndSliderChangeTheColour)
{
    // Hue 80 at full saturation and half luminance is pure green.
    type(CColorDlg::HUE, "80");
    EXPECT_EQ(dialog.GetColor(), make_colorref(0, 255, 0));
    EXPECT_EQ(field(CColorDlg::GREEN), 255);
    dialog.Slider()->setValue(0); // top: brightest
    EXPECT_EQ(dialog.Luminance(), 240);
    EXPECT_EQ(field(CColorDlg::LUM), 240);
    EXPECT_EQ(dialog.GetColor(), make_colorref(255, 255, 255));
    type(CColorDlg::LUM, "60");
    EXPECT_EQ(dialog.Slider()->value(), 180);
    EXPECT_EQ(dialog.GetColor(), make_colorref(0, 127, 0));
}

TEST_F(ColorDialog, SpinStepsWriteTheirField)
{
    QTest::mouseClick(dialog.Spin(CColorDlg::BLUE)->UpButton(), Qt::LeftButton);
    EXPECT_EQ(field(CColorDlg::BLUE), 1);
    EXPECT_EQ(dialog.GetColor(), make_colorref(255, 0, 1));
    // The hue wraps.
    QTest::mouseClick(dialog.Spin(CColorDlg::HUE)->DownButton(), Qt::LeftButton);
    EXPECT_EQ(field(CColorDlg::HUE), 239);
}

// Dragging from the spectrum into the luminance bar switches to changing the
// luminance; leaving both changes nothing.
TEST_F(ColorDialog, MouseTracking)
{
    QWidget* spectrum = dialog.SpectrumArea();
    const AreaRect spec = dialog.GetAreaRect(spectrum);
    const QPoint inSpectrum(spec.width() / 2 + 1, 1); // area coordinates, inside the frame
    send_mouse(spectrum, QEvent::MouseButtonPress, inSpectrum, Qt::LeftButton);
    // The press point sits one pixel right of the midpoint. For a width of 240 the hue is 240 ×
    // 120 / 240 = 120, and the top row gives full saturation.
    EXPECT_EQ(dialog.Hue(), 240 * (spec.width() / 2) / spec.width());
    EXPECT_EQ(dialog.Saturation(), 240);
    EXPECT_EQ(dialog.Crosshair(), spectrum->mapTo(&dialog, inSpectrum));

    const AreaRect bar = dialog.GetAreaRect(dialog.LumBarArea());
    const QPoint barTop = dialog.LumBarArea()->mapTo(&dialog, QPoint(2, 1));
    const QPoint overBar = spectrum->mapFrom(&dialog, barTop);
    // The move is sent to the spectrum widget even though its position lies over the bar, so
    // tracking follows the pointer out of the area that was pressed.
    send_mouse(spectrum, QEvent::MouseMove, overBar, Qt::LeftButton);
    EXPECT_EQ(dialog.Luminance(), 240);
    EXPECT_EQ(dialog.GetColor(), make_colorref(255, 255, 255));
    EXPECT_EQ(field(CColorDlg::LUM), 240);
    EXPECT_TRUE(dialog.Edit(CColorDlg::LUM)->hasFocus());
    (void)bar;

    const ColorRef before = dialog.GetColor();
    // A point outside both areas and the release there leave the colour as it was.
    send_mouse(spectrum, QEvent::MouseMove, QPoint(-50, -50), Qt::LeftButton);
    send_mouse(spectrum, QEvent::MouseButtonRelease, QPoint(-50, -50), Qt::NoButton);
    EXPECT_EQ(dialog.GetColor(), before);
}

TEST_F(ColorDialog, AreaImages)
{
    // 24 bits: exact colours; the spectrum's top left is pure red, the
    // bottom grey; the luminance bar runs from white to black.
    const QImage spectrum = dialog.SpectrumImage(240, 100, false);
    EXPECT_EQ(spectrum.pixel(0, 0) & 0xffffff, qRgb(255, 0, 0) & 0xffffffu);
    EXPECT_EQ(spectrum.pixel(0, 99) & 0xffffff, qRgb(127, 127, 127) & 0xffffffu);
    // Row 120 of a 241-row bar is half luminance, which shows the dialog's current colour, red.
    const QImage bar = dialog.LumBarImage(10, 241, false);
    EXPECT_EQ(bar.pixel(5, 0) & 0xffffff, qRgb(255, 255, 255) & 0xffffffu);
    EXPECT_EQ(bar.pixel(5, 120) & 0xffffff, qRgb(255, 0, 0) & 0xffffffu);
    EXPECT_EQ(bar.pixel(5, 240) & 0xffffff, 0u);
    // 8 bits: indices into the colour cube.
    const QImage sample = dialog.SampleImage(8, 8, true);
    EXPECT_EQ(sample.format(), QImage::Format_Indexed8);
    EXPECT_EQ(sample.pixelIndex(0, 0), 36 * 5);
    // A one-pixel image is made without fault.
    EXPECT_EQ(dialog.SpectrumImage(1, 1, false).size(), QSize(1, 1));
}

TEST(ColorDialogModal, RunReturnsTheChosenColour)
{
    ColorRef colour = make_colorref(0, 0, 0);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CColorDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Edit(CColorDlg::LUM)->setText("240");
        dialog->accept();
    });
    // run_color_dialog takes a null parent and writes the accepted colour back through its
    // reference argument.
    EXPECT_TRUE(run_color_dialog(nullptr, colour, false));
    EXPECT_EQ(colour, make_colorref(255, 255, 255));
}

} // namespace
