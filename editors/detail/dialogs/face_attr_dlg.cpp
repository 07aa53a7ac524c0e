/*
 * Shows three colour swatches for a face's colour, reflection and filter; clicking one opens the
 * colour chooser. OnInitDialog loads the swatches from the FaceColours triples and OnOK writes
 * them back, so Cancel leaves the triples untouched.
 */
#include "editors/detail/dialogs/face_attr_dlg.h"

#include "platform/ui/controls/color_button.h"
#include "platform/ui/controls/color_model.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace {

// Packs an R, G, B triple into a ColorRef; rgb_of below unpacks one back into a triple.
ColorRef colorref_of(const uint8_t rgb[3])
{
    return make_colorref(rgb[0], rgb[1], rgb[2]);
}

void rgb_of(ColorRef c, uint8_t rgb[3])
{
    rgb[0] = uint8_t(colorref_red(c));
    rgb[1] = uint8_t(colorref_green(c));
    rgb[2] = uint8_t(colorref_blue(c));
}

} // namespace

CFaceAttrDlg::CFaceAttrDlg(FaceColours* colours, QWidget* parent)
    : CDialogBase(parent), colours_(colours)
{
    setWindowTitle("Face Attributes");
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto swatch = [this, form](const char* text, const char* name) {
        auto* button = new CColorButton(this);
        button->setObjectName(name);
        // Keeps a swatch from becoming the default button, so Enter is not taken by it.
        button->setAutoDefault(false);
        form->addRow(text, button);
        connect(button, &QPushButton::clicked, button, [button] { button->ChooseColor(); });
        return button;
    };
    color = swatch("&Color", "color");
    reflect = swatch("&Reflect", "reflect");
    filter = swatch("&Filter", "filter");
    column->addLayout(form);
    add_ok_cancel(column);
}

bool CFaceAttrDlg::OnInitDialog()
{
    // The swatches are filled before the base initialisation runs.
    color->SetColor(colorref_of(colours_->color));
    reflect->SetColor(colorref_of(colours_->reflect));
    filter->SetColor(colorref_of(colours_->filter));
    return CDialogBase::OnInitDialog();
}

void CFaceAttrDlg::OnOK()
{
    rgb_of(color->GetColor(), colours_->color);
    rgb_of(reflect->GetColor(), colours_->reflect);
    rgb_of(filter->GetColor(), colours_->filter);
    // The colours are stored before the base OnOK ends the dialog.
    CDialogBase::OnOK();
}
