/*
 * Builds and drives the colour chooser. The spectrum, luminance bar and sample are plain widgets
 * whose paint and mouse events the dialog takes through its event filter. A change from a field,
 * the slider or a drag in an area updates the six integer members, then writes the other controls
 * under a BusyScope so their change signals do not come back in. Only the areas whose picture
 * changed are then asked to repaint. Area pictures are cached as images keyed by what they show:
 * exact 24-bit images, or indices into the 216-colour cube when EightBit holds.
 */
#include "platform/ui/controls/color_dlg.h"

#include "platform/ui/controls/busy_scope.h"
#include "platform/ui/controls/color_button.h"
#include "platform/ui/controls/number_text.h"
#include "platform/ui/controls/spin_button_ctrl.h"
#include "platform/ui/window_fit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>

namespace {

// The inside of each area in pixels; the areas carry a one-pixel black frame
// around it.
constexpr int kSpectrumWidth = 240;
constexpr int kSpectrumHeight = 180;
constexpr int kLumBarWidth = 16;
constexpr int kSampleWidth = 64;
constexpr int kSampleHeight = 40;

// The two frame pixels are added to the inside size. The opaque attribute tells Qt that the area
// paints every pixel itself, so Qt need not clear the background first.
QWidget* make_area(QWidget* parent, int width, int height)
{
    auto* area = new QWidget(parent);
    area->setFixedSize(width + 2, height + 2);
    area->setAttribute(Qt::WA_OpaquePaintEvent);
    return area;
}

// Index i of the table is cube colour i; entries 216 to 255 stay black.
QVector<QRgb> cube_table()
{
    QVector<QRgb> table(256, qRgb(0, 0, 0));
    for (int i = 0; i < 216; ++i) {
        const ColorRef c = cube_colour(i);
        table[i] = qRgb(colorref_red(c), colorref_green(c), colorref_blue(c));
    }
    return table;
}

// An image of the area's size whose pixel at (x, y) has the colour `at`
// gives, exact in 24 bits or dithered onto the cube in 8 bits.
template <class ColourAt> QImage make_image(int width, int height, bool eightBit, ColourAt at)
{
    // An empty image comes back for a non-positive size or when the image cannot be allocated;
    // PaintArea then fills the area black.
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, eightBit ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (image.isNull())
        return {};
    if (eightBit)
        image.setColorTable(cube_table());
    // Rows are written through scanLine because each line may be padded. In the 8-bit case the
    // dither threshold comes from row y and column x, as in the swatch's tile.
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const ColorRef c = at(x, y);
            if (eightBit) {
                line[x] = static_cast<uchar>(cube_index_dithered(c, y, x));
            } else {
                // RGB888 holds three bytes per pixel, in red, green, blue order.
                line[3 * x] = static_cast<uchar>(colorref_red(c));
                line[3 * x + 1] = static_cast<uchar>(colorref_green(c));
                line[3 * x + 2] = static_cast<uchar>(colorref_blue(c));
            }
        }
    }
    return image;
}

} // namespace

CColorDlg::CColorDlg(ColorRef initial, bool palette, QWidget* parent)
    : QDialog(parent), usePalette(palette)
{
    setWindowTitle(tr("Color"));
    // This runs before the controls exist, so SetRGB only stores the RGB and HSL members here.
    SetRGB(colorref_red(initial), colorref_green(initial), colorref_blue(initial));

    spectrum = make_area(this, kSpectrumWidth, kSpectrumHeight);
    lumBar = make_area(this, kLumBarWidth, kSpectrumHeight);
    sample = make_area(this, kSampleWidth, kSampleHeight);
    slider = new QSlider(Qt::Vertical, this);
    // Position 0 stands at the top, where the bar is brightest.
    slider->setInvertedAppearance(true);
    // Keys and the wheel are inverted along with the look, so the up key still moves the handle
    // up.
    slider->setInvertedControls(true);
    slider->setTickPosition(QSlider::TicksRight);
    slider->setFixedHeight(kSpectrumHeight + 2);

    static const char* const labels[FIELD_COUNT] = {"&Hue", "&Sat",   "&Lum",
                                                    "&Red", "&Green", "&Blue"};
    auto* fields = new QGridLayout;
    for (int f = 0; f < FIELD_COUNT; ++f) {
        edits[f] = new QLineEdit(this);
        edits[f]->setFixedWidth(44);
        spins[f] = new CSpinButtonCtrl(this);
        auto* label = new QLabel(tr(labels[f]), this);
        label->setBuddy(edits[f]);
        // Hue, Sat and Lum fill rows 0 to 2 in grid columns 0 to 2, and Red, Green and Blue fill
        // columns 3 to 5, each as label, edit and spin.
        const int row = f % 3;
        const int column = f < RED ? 0 : 3;
        fields->addWidget(label, row, column);
        fields->addWidget(edits[f], row, column + 1);
        fields->addWidget(spins[f], row, column + 2);
        // Text the dialog writes itself arrives with busy raised and is ignored; changes not made
        // under busy, such as typing, reach OnFieldChanged.
        connect(edits[f], &QLineEdit::textChanged, this, [this, f] {
            if (!busy)
                OnFieldChanged(static_cast<Field>(f));
        });
    }
    connect(slider, &QSlider::valueChanged, this, [this](int position) { OnSlider(position); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* areas = new QHBoxLayout;
    areas->addWidget(spectrum);
    areas->addWidget(lumBar);
    areas->addWidget(slider);
    auto* lower = new QHBoxLayout;
    lower->addWidget(sample, 0, Qt::AlignTop);
    lower->addLayout(fields);
    auto* main = new QVBoxLayout(this);
    main->addLayout(areas);
    main->addLayout(lower);
    main->addWidget(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);
    // Place the areas now: the crosshair and tracking work in dialog
    // coordinates.
    main->activate();

    // The filter on the three areas paints them and takes their mouse events. The filter on the
    // dialog itself lets left-button clicks and drags elsewhere reach TrackMouse too, which
    // ignores points outside the bar and the spectrum.
    for (QWidget* area : {spectrum, lumBar, sample})
        area->installEventFilter(this);
    installEventFilter(this);
    LoadFields();
    fit_window(this);
}

// Hue stops at 239 because 240 is the same hue as 0; saturation and luminance reach 240, and the
// channels reach 255.
int CColorDlg::Maximum(Field f)
{
    switch (f) {
    case HUE:
        return 239;
    case SAT:
    case LUM:
        return 240;
    default:
        return 255;
    }
}

void CColorDlg::LoadFields()
{
    {
        // busy stays raised through all of this, so no edit or slider change signal is handled
        // while the controls are first filled.
        BusyScope scope(busy);
        const int values[FIELD_COUNT] = {hue, saturation, luminance, red, green, blue};
        for (int f = 0; f < FIELD_COUNT; ++f)
            WriteField(static_cast<Field>(f), values[f]);
        slider->setRange(0, 240);
        slider->setSingleStep(5);
        slider->setPageStep(30);
        slider->setTickInterval(30);
        // The slider reads 240 minus luminance, so luminance 240 puts it at position 0, the top.
        slider->setValue(240 - luminance);
        for (int f = 0; f < FIELD_COUNT; ++f) {
            spins[f]->SetRange(0, Maximum(static_cast<Field>(f)));
            SetSpinPos(static_cast<Field>(f), values[f]);
            spins[f]->SetBuddy(edits[f]);
        }
        // Only the hue spin is set to wrap, since hue is circular.
        spins[HUE]->SetWrap(true);
    }
    // This runs after the scope, with busy back at zero, and places the crosshair from hue and
    // saturation.
    UpdateCrosshair(nullptr);
}

void CColorDlg::WriteField(Field f, int value)
{
    BusyScope scope(busy);
    edits[f]->setText(QString::number(value));
}

void CColorDlg::SetSpinPos(Field f, int value)
{
    // The spin's own position only; its edit keeps what it shows.
    BusyScope scope(busy);
    spins[f]->SetPos(static_cast<uint16_t>(value));
}

void CColorDlg::SetRGB(int r, int g, int b)
{
    // Stores RGB and derives HSL, then rewrites only the HSL fields, their spins and the slider;
    // the RGB edits are not rewritten here.
    red = r, green = g, blue = b;
    const HslColor hsl = rgb_to_hsl(r, g, b);
    hue = hsl.hue, saturation = hsl.saturation, luminance = hsl.luminance;
    if (!slider)
        return; // the fields are made after the colour is known
    {
        BusyScope scope(busy);
        WriteField(HUE, hue);
        WriteField(SAT, saturation);
        WriteField(LUM, luminance);
        SetSpinPos(HUE, hue);
        SetSpinPos(SAT, saturation);
        SetSpinPos(LUM, luminance);
        slider->setValue(240 - luminance);
    }
    // The lum bar and crosshair are refreshed only when no caller holds busy.
    if (busy == 0) {
        InvalidateLumBar();
        UpdateCrosshair(nullptr);
    }
}

void CColorDlg::SetHSL(int h, int s, int l)
{
    // Only the RGB members and edits change here; the HSL members are left alone, so each caller
    // in this file stores hue, saturation and luminance before calling.
    const ColorRef c = hsl_to_rgb(h, s, l);
    // When the HSL values give the colour already held, the RGB fields are not rewritten.
    if (c != GetColor()) {
        red = colorref_red(c), green = colorref_green(c), blue = colorref_blue(c);
        if (slider) {
            BusyScope scope(busy);
            WriteField(RED, red);
            WriteField(GREEN, green);
            WriteField(BLUE, blue);
            SetSpinPos(RED, red);
            SetSpinPos(GREEN, green);
            SetSpinPos(BLUE, blue);
        }
    }
    if (busy == 0)
        InvalidateSample();
}

void CColorDlg::OnFieldChanged(Field f)
{
    // Pointers to the members in Field order let one path read and store any of the six fields.
    int* members[FIELD_COUNT] = {&hue, &saturation, &luminance, &red, &green, &blue};
    // ValidateField puts the typed text back in range. For Hue, 300 is rewritten as 239 and a
    // negative value as 0; text of four or more characters is put back to the current value with a
    // beep.
    const FieldCheck check = ValidateField(edits[f]->text().toStdString(), *members[f], Maximum(f));
    if (check.rewrite)
        WriteField(f, text_to_int(check.text));
    if (check.beep)
        QApplication::beep();

    *members[f] = text_to_int(edits[f]->text().toStdString());
    // The value read back from the edit, after any rewrite above, moves the spin as well.
    SetSpinPos(f, *members[f]);
    // An RGB field recomputes HSL. Hue or saturation recomputes RGB and moves the crosshair and
    // the bar's colours. Luminance moves the slider and recomputes RGB.
    switch (f) {
    case RED:
    case GREEN:
    case BLUE:
        SetRGB(red, green, blue);
        InvalidateSample();
        break;
    case HUE:
    case SAT:
        SetHSL(hue, saturation, luminance);
        InvalidateLumBar();
        UpdateCrosshair(nullptr);
        break;
    case LUM: {
        {
            // busy keeps the slider's valueChanged from running OnSlider, which would write the
            // Lum field while it is being edited.
            BusyScope scope(busy);
            slider->setValue(240 - luminance);
        }
        SetSpinPos(LUM, luminance);
        SetHSL(hue, saturation, luminance);
        InvalidateLumBar();
        break;
    }
    default:
        break;
    }
}

void CColorDlg::OnSlider(int position)
{
    // Slider moves made by the dialog come with busy raised and stop here.
    if (busy)
        return;
    // For example, slider position 30 gives luminance 210.
    luminance = 240 - position;
    WriteField(LUM, luminance);
    SetSpinPos(LUM, luminance);
    SetHSL(hue, saturation, luminance);
    InvalidateLumBar();
}

AreaRect CColorDlg::GetAreaRect(const QWidget* area) const
{
    if (!area)
        return {};
    // The inside is the area's origin in dialog coordinates with the frame pixel taken off each
    // side: an area at (10, 10) that is 242 wide gives left 11 and right 251.
    const QPoint origin = area->mapTo(this, QPoint(0, 0));
    AreaRect r;
    r.left = origin.x() + 1;
    r.top = origin.y() + 1;
    r.right = origin.x() + area->width() - 1;
    r.bottom = origin.y() + area->height() - 1;
    // An empty inside yields a default AreaRect.
    if (r.empty())
        return {};
    return r;
}

void CColorDlg::TrackMouse(QPoint point)
{
    // Mouse events that arrive before the controls exist are ignored.
    if (!slider)
        return;
    const AreaRect bar = GetAreaRect(lumBar);
    const AreaRect spec = GetAreaRect(spectrum);
    // The bar is tested first. A point there changes luminance only, so the crosshair and the
    // bar's picture stay as they are.
    if (bar.contains(point.x(), point.y())) {
        const int l = lum_at(bar, point.y());
        if (l != luminance) {
            luminance = l;
            WriteField(LUM, luminance);
            {
                BusyScope scope(busy);
                slider->setValue(240 - luminance);
            }
            SetSpinPos(LUM, luminance);
            SetHSL(hue, saturation, luminance);
        }
        // A click on the bar moves focus to the Lum edit even when the value did not change.
        edits[LUM]->setFocus();
    } else if (spec.contains(point.x(), point.y())) {
        int h = 0, s = 0;
        hue_sat_at(spec, point.x(), point.y(), h, s);
        if (h != hue || s != saturation) {
            hue = h, saturation = s;
            WriteField(HUE, hue);
            WriteField(SAT, saturation);
            SetSpinPos(HUE, hue);
            SetSpinPos(SAT, saturation);
            SetHSL(hue, saturation, luminance);
            InvalidateLumBar();
            // The crosshair goes to the pixel that was clicked, not to where hue and saturation
            // map back.
            UpdateCrosshair(&point);
        }
    }
}

void CColorDlg::UpdateCrosshair(const QPoint* point)
{
    const AreaRect spec = GetAreaRect(spectrum);
    int x, y;
    // A given point outside the spectrum leaves the crosshair where it is; with no point, it is
    // placed from hue and saturation.
    if (point) {
        if (!spec.contains(point->x(), point->y()))
            return;
        x = point->x(), y = point->y();
    } else {
        crosshair_at(spec, hue, saturation, x, y);
    }
    // The spectrum repaints only when the crosshair moved; crossX starts at -100, so the first
    // placement always repaints.
    if (x != crossX || y != crossY) {
        crossX = x, crossY = y;
        if (spectrum)
            spectrum->update();
    }
}

void CColorDlg::InvalidateSample()
{
    // sampleKey holds the colour of the cached sample image and starts at -1, which no 24-bit
    // colour equals.
    if (sample && static_cast<long long>(GetColor()) != sampleKey)
        sample->update();
}

void CColorDlg::InvalidateLumBar()
{
    // The bar depends only on hue and saturation, keyed as hue | saturation << 8, so hue 160 with
    // saturation 240 gives 61600. A change of luminance alone leaves the key unchanged.
    if (lumBar && (hue | saturation << 8) != lumBarKey)
        lumBar->update();
}

bool CColorDlg::EightBit() const
{
    return usePalette && is_palette_display();
}

// Columns give hue and rows give saturation, all at middle luminance, so the picture never depends
// on the current colour and its cache needs no key.
QImage CColorDlg::SpectrumImage(int width, int height, bool eightBit) const
{
    return make_image(width, height, eightBit, [width, height](int x, int y) {
        return hsl_to_rgb_mid(spectrum_column_hue(x, width), spectrum_row_saturation(y, height));
    });
}

QImage CColorDlg::LumBarImage(int width, int height, bool eightBit) const
{
    // Every column of a row has the same colour, and the top row has luminance 240.
    return make_image(width, height, eightBit, [this, height](int, int y) {
        return hsl_to_rgb(hue, saturation, lum_bar_row_luminance(y, height));
    });
}

QImage CColorDlg::SampleImage(int width, int height, bool eightBit) const
{
    const ColorRef c = GetColor();
    return make_image(width, height, eightBit, [c](int, int) { return c; });
}

void CColorDlg::PaintArea(QWidget* area)
{
    QPainter painter(area);
    painter.setPen(Qt::black);
    painter.drawRect(area->rect().adjusted(0, 0, -1, -1));
    const QRect inner = area->rect().adjusted(1, 1, -1, -1);
    const bool eightBit = EightBit();
    const QImage::Format format = eightBit ? QImage::Format_Indexed8 : QImage::Format_RGB888;
    // A cached image is rebuilt when it is missing, has another size or has the other format.
    auto stale = [&](const QImage& image) {
        return image.isNull() || image.size() != inner.size() || image.format() != format;
    };
    QImage* image = nullptr;
    // An inside of one pixel or less in either direction gets no image and is filled black.
    if (inner.width() > 1 && inner.height() > 1) {
        if (area == sample) {
            if (stale(sampleImage) || sampleKey != static_cast<long long>(GetColor())) {
                sampleImage = SampleImage(inner.width(), inner.height(), eightBit);
                sampleKey = GetColor();
            }
            image = &sampleImage;
        } else if (area == lumBar) {
            const long long key = hue | saturation << 8;
            if (stale(lumBarImage) || lumBarKey != key) {
                lumBarImage = LumBarImage(inner.width(), inner.height(), eightBit);
                lumBarKey = key;
            }
            image = &lumBarImage;
        } else {
            if (stale(spectrumImage))
                spectrumImage = SpectrumImage(inner.width(), inner.height(), eightBit);
            image = &spectrumImage;
        }
    }
    // A failed image also falls back to black.
    if (image && !image->isNull())
        painter.drawImage(inner.topLeft(), *image);
    else
        painter.fillRect(inner, Qt::black);
    // The crosshair is painted last, so it lies over the spectrum picture.
    if (area == spectrum)
        PaintCrosshair(painter, GetAreaRect(spectrum));
}

void CColorDlg::PaintCrosshair(QPainter& painter, const AreaRect& inner)
{
    // Four black arms around the point, the centre left open, clipped to
    // the spectrum; painted in the spectrum's own coordinates.
    const QPoint origin = spectrum->mapTo(this, QPoint(0, 0));
    const QRect clip(inner.left - origin.x(), inner.top - origin.y(), inner.width(),
                     inner.height());
    // crossX and crossY are in dialog coordinates; subtracting the origin puts them in the
    // spectrum's. For example, crossX 100 with origin x 10 gives x 90, and the left arm then
    // covers x 82 to 86.
    const int x = crossX - origin.x();
    const int y = crossY - origin.y();
    // A QRect built from two points includes both corners, so each arm is 5 pixels long and 3
    // thick, and the open centre spans 7 pixels.
    const QRect arms[4] = {QRect(QPoint(x - 8, y - 1), QPoint(x - 4, y + 1)),
                           QRect(QPoint(x + 4, y - 1), QPoint(x + 8, y + 1)),
                           QRect(QPoint(x - 1, y - 8), QPoint(x + 1, y - 4)),
                           QRect(QPoint(x - 1, y + 4), QPoint(x + 1, y + 8))};
    for (const QRect& arm : arms) {
        const QRect part = arm.intersected(clip);
        if (!part.isEmpty())
            painter.fillRect(part, Qt::black);
    }
}

bool CColorDlg::eventFilter(QObject* watched, QEvent* event)
{
    // This constructor gives the filter only to the three areas and the dialog, so a paint event
    // here belongs to an area. Returning true skips the area's own painting.
    if (event->type() == QEvent::Paint && watched != this) {
        PaintArea(static_cast<QWidget*>(watched));
        return true;
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // For a move, the held buttons count; for a press or release, only the button that changed
        // counts.
        const bool left = type == QEvent::MouseMove ? (mouse->buttons() & Qt::LeftButton)
                                                    : mouse->button() == Qt::LeftButton;
        if (left) {
            auto* widget = static_cast<QWidget*>(watched);
            TrackMouse(widget->mapTo(this, mouse->position().toPoint()));
        }
    }
    // Mouse events are not consumed, so they still reach their widget.
    return QDialog::eventFilter(watched, event);
}

bool run_color_dialog(QWidget* parent, ColorRef& colour, bool usePalette)
{
    // On Cancel, colour is left as it was passed in.
    CColorDlg dialog(colour, usePalette, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    colour = dialog.GetColor();
    return true;
}
