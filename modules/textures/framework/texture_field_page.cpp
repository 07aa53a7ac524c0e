/*
 * Builds parameter pages from layout tables. The constructor adds a swatch row for each colour
 * field and then an edit row for each numeric field, with an optional up-down control and slider.
 * It skips entries whose slots fall outside the parameter block and copies starting values from
 * the holder's head. load pushes the page's values into the controls and attaches the swatches
 * through the host, validate and read_back pull them back through save_controls, and store writes
 * them into a head. Controls are found again by object names made from a kind and an id, and
 * CInfoPage shows a copied read-only text.
 */
#include "modules/textures/framework/texture_field_page.h"

#include "core/kernel/messages.h"
#include "platform/ui/controls/color_model.h"
#include "platform/ui/controls/spin_button_ctrl.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// A colour component as the swatch shows it: whole, 0..255 (a switched-off,
// negative component shows as 0).
int colour_byte(float value)
{
    // The negated test also sends NaN to 0, along with zero and negatives; otherwise the value is
    // truncated and capped, e.g. -1 gives 0, 12.7 gives 12 and 300 gives 255.
    if (!(value > 0.0f))
        return 0;
    return value >= 255.0f ? 255 : int(value);
}

ModuleColor colour_word(const float* rgb)
{
    return make_colorref(colour_byte(rgb[0]), colour_byte(rgb[1]), colour_byte(rgb[2]));
}

// For example ("edit", 1012) gives "edit1012"; number_edit, swatch_button and load look controls
// up by these names, so they must match the layout's ids.
QString control_name(const char* kind, int id)
{
    return QString("%1%2").arg(kind).arg(id);
}

} // namespace

void CTextureNumEdit::keyPressEvent(QKeyEvent* event)
{
    // Without an up-down control, Up and Down go straight to QLineEdit and skip CNumEdit's
    // handling.
    if (!Spin() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    CNumEdit::keyPressEvent(event);
}

CTextureFieldPage::CTextureFieldPage(CTexturePageHolder& holder, const TexturePageLayout& layout)
    : CTextureModulePage(holder, QString::fromUtf8(layout.title))
{
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    column->addStretch(1);
    int row = 0;
    const TextureParams& head = holder.head();
    for (const TextureSwatchField& field : layout.swatches) {
        // A swatch uses three consecutive slots, so red_slot + 2 must still be a valid index;
        // red_slot = TEXTURE_PARAM_COUNT - 3 is the last one accepted.
        if (field.red_slot < 0 || field.red_slot + 2 >= TEXTURE_PARAM_COUNT)
            continue;
        auto* label = new QLabel(QString::fromUtf8(field.label), this);
        auto* button = new QPushButton(this);
        button->setObjectName(control_name("control", field.control_id));
        button->setMinimumSize(48, 24);
        label->setBuddy(button);
        grid->addWidget(label, row, 0);
        grid->addWidget(button, row, 1);
        ++row;
        // loaded keeps the raw floats, which may be negative or fractional, while color and
        // loaded_color hold the byte colour; store compares the two colours to tell whether the
        // swatch was left alone.
        Swatch swatch{field, button, 0, 0, {}};
        std::memcpy(swatch.loaded, head.values + field.red_slot, sizeof swatch.loaded);
        swatch.color = swatch.loaded_color = colour_word(swatch.loaded);
        const std::size_t index = swatches_.size();
        swatches_.push_back(swatch);
        // The lambda captures the index, not a reference, because later push_backs can move the
        // vector's elements.
        connect(button, &QPushButton::clicked, this, [this, index] { choose_swatch_color(index); });
    }
    for (const TextureNumberField& field : layout.numbers) {
        if (field.slot < 0 || field.slot >= TEXTURE_PARAM_COUNT)
            continue;
        auto* label = new QLabel(QString::fromUtf8(field.label), this);
        auto* edit = new CTextureNumEdit(this);
        edit->setObjectName(control_name("edit", field.edit_id));
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        if (field.spin_id) {
            auto* spin = new CSpinButtonCtrl(this);
            spin->setObjectName(control_name("spin", field.spin_id));
            grid->addWidget(spin, row, 2);
        }
        if (field.slider_id) {
            auto* slider = new QSlider(Qt::Horizontal, this);
            slider->setObjectName(control_name("slider", field.slider_id));
            grid->addWidget(slider, row, 3);
        }
        ++row;
        const float value = head.values[field.slot];
        // shown stays 0 and exchanged stays false until load runs, so save_controls leaves the
        // value of a field that was never loaded alone.
        numbers_.push_back({field, edit, value, value, 0.0, false});
        connect(edit, &CNumEdit::numberChanged, this, [this] { SetModified(true); });
    }
    // The slider column takes the spare width.
    grid->setColumnStretch(3, 1);
}

CTextureNumEdit* CTextureFieldPage::number_edit(int edit_id) const
{
    return findChild<CTextureNumEdit*>(control_name("edit", edit_id));
}

QPushButton* CTextureFieldPage::swatch_button(int control_id) const
{
    return findChild<QPushButton*>(control_name("control", control_id));
}

void CTextureFieldPage::load()
{
    for (Number& n : numbers_) {
        const TextureNumberField& f = n.field;
        auto* spin =
            f.spin_id ? findChild<CSpinButtonCtrl*>(control_name("spin", f.spin_id)) : nullptr;
        auto* slider =
            f.slider_id ? findChild<QSlider*>(control_name("slider", f.slider_id)) : nullptr;
        DDX_NumEdit(*n.edit, spin, slider);
        n.loaded = n.value; // what an untouched field gives back from now on
        // A value that is no number (a damaged file) shows as the bottom.
        float shown = std::isnan(n.value) ? float(f.low * f.scale + f.offset) : n.value;
        // false loads the value into the edit, using the position range low..high with value =
        // scale x position + offset.
        DDX_NumEditFloat(false, *n.edit, f.low, f.high, f.offset, f.scale, shown);
        // What the edit actually shows is recorded so that save_controls can recognise an
        // untouched field. For example, a loaded value the edit displays rounded reads back equal
        // to shown and returns the original loaded value, not the rounded one.
        n.shown = n.edit->GetValue();
        n.exchanged = true;
    }
    const TextureHost& host = holder().host();
    // Swatches are attached with the page's current colour on every load, and only when the host
    // offers attach_swatch.
    for (const Swatch& s : swatches_)
        if (host.attach_swatch)
            host.attach_swatch(host.user, static_cast<QWidget*>(s.button), s.color);
}

void CTextureFieldPage::save_controls()
{
    for (Number& n : numbers_) {
        if (!n.exchanged)
            continue;
        double value = 0.0;
        DDX_NumEditDouble(true, *n.edit, n.field.low, n.field.high, n.field.offset, n.field.scale,
                          value);
        // An untouched field keeps what came in, even outside the range.
        n.value = value == n.shown ? n.loaded : float(value);
    }
    const TextureHost& host = holder().host();
    for (Swatch& s : swatches_) {
        // With no get_swatch_color, or a swatch that gives no colour, the page keeps the colour it
        // already holds.
        const int64_t colour =
            host.get_swatch_color
                ? host.get_swatch_color(host.user, static_cast<QWidget*>(s.button))
                : MODULE_NO_COLOR;
        if (colour != MODULE_NO_COLOR)
            s.color = ModuleColor(colour);
    }
}

bool CTextureFieldPage::validate()
{
    // Always passes: it only moves the controls' values into the page.
    save_controls();
    return true;
}

void CTextureFieldPage::read_back()
{
    save_controls();
}

void CTextureFieldPage::store(TextureParams& head)
{
    for (const Number& n : numbers_)
        head.values[n.field.slot] = n.value;
    for (const Swatch& s : swatches_) {
        float* rgb = head.values + s.field.red_slot;
        // An unchanged swatch gives back its loaded floats. For example, loaded {-1, 12.7, 300}
        // shows as bytes (0, 12, 255) and stores {-1, 12, 255}; signbit keeps a negative
        // component, including -0.0.
        if (s.color == s.loaded_color) {
            // Unchanged: whole components, and a switched-off one stays off.
            for (int k = 0; k < 3; ++k)
                rgb[k] = std::signbit(s.loaded[k]) ? s.loaded[k] : float(colour_byte(s.loaded[k]));
            continue;
        }
        // A changed colour stores the chosen 0..255 components, so a component that was switched
        // off comes back non-negative.
        rgb[0] = float(colorref_red(s.color));
        rgb[1] = float(colorref_green(s.color));
        rgb[2] = float(colorref_blue(s.color));
    }
}

void CTextureFieldPage::choose_swatch_color(std::size_t index)
{
    if (index >= swatches_.size())
        return;
    Swatch& s = swatches_[index];
    const TextureHost& host = holder().host();
    void* control = static_cast<QWidget*>(s.button);
    // The chooser starts from the swatch's colour and falls back to the page's own colour when the
    // host reports none.
    int64_t colour =
        host.get_swatch_color ? host.get_swatch_color(host.user, control) : MODULE_NO_COLOR;
    if (colour == MODULE_NO_COLOR)
        colour = s.color;
    const int64_t chosen =
        host.choose_color ? host.choose_color(host.user, ModuleColor(colour)) : MODULE_NO_COLOR;
    // A cancelled choice, or a host without a chooser, changes nothing and does not mark the page
    // modified.
    if (chosen == MODULE_NO_COLOR)
        return;
    SetModified(true);
    const int64_t previous = host.set_swatch_color
                                 ? host.set_swatch_color(host.user, control, ModuleColor(chosen))
                                 : MODULE_NO_COLOR;
    // The page keeps the choice itself only when the host's swatch did not take it; otherwise
    // save_controls fetches it back from the swatch.
    if (previous == MODULE_NO_COLOR)
        s.color = ModuleColor(chosen);
}

CSizePage::CSizePage(CTexturePageHolder& holder, const TexturePageLayout& layout)
    : CTextureFieldPage(holder, layout)
{
}

CColorPage::CColorPage(CTexturePageHolder& holder, const TexturePageLayout& layout)
    : CTextureFieldPage(holder, layout)
{
}

CNoisePage::CNoisePage(CTexturePageHolder& holder, const TexturePageLayout& layout)
    : CTextureFieldPage(holder, layout)
{
}

CControlsPage::CControlsPage(CTexturePageHolder& holder, const TexturePageLayout& layout)
    : CTextureFieldPage(holder, layout)
{
}

CAnimPage::CAnimPage(CTexturePageHolder& holder, const TexturePageLayout& layout)
    : CTextureFieldPage(holder, layout)
{
}

CInfoPage::CInfoPage(CTexturePageHolder& holder, const char* text)
    : CTextureModulePage(holder, QStringLiteral("Info")), edit_(new QPlainTextEdit(this)),
      has_text_(text != nullptr)
{
    // strnlen bounds the copy, so an unterminated text is cut at kTextureInfoTextLimit bytes.
    if (text)
        text_ = QString::fromUtf8(text, qsizetype(strnlen(text, kTextureInfoTextLimit)));
    edit_->setObjectName(control_name("edit", 1012));
    edit_->setReadOnly(true);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* column = new QVBoxLayout(this);
    column->addWidget(edit_);
}

void CInfoPage::load()
{
    // Without a text the page stays empty and shows an error box each time it loads.
    if (!has_text_) {
        error_box(static_cast<QWidget*>(this), "Error loading info text");
        return;
    }
    edit_->setPlainText(text_);
}
