/*
 * Shows a modal dialog in which the user types text and picks a font family and one of its styles
 * from a catalog the caller passes in. The constructor puts a text field above two lists and fills
 * the family list. Any change of the family row refills the style list through FillStyles. On
 * save, DoDataExchange copies the text, and it copies the family, style and face only when both
 * rows are valid. run_font_text_dialog seeds the dialog with the caller's choice and writes it
 * back only after OK.
 */
#include "editors/spline/dialogs/font_text_dlg.h"

#include "platform/ui/command_ids.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

// families_ is a const reference member, so the vector passed in must outlive the dialog.
CFontTextDlg::CFontTextDlg(const std::vector<FontFamily>& families, QWidget* parent)
    : CDialogBase(parent), text(new QLineEdit(this)), fonts(new QListWidget(this)),
      styles(new QListWidget(this)), families_(families)
{
    setWindowTitle("Font Text");
    text->setObjectName("text");
    fonts->setObjectName("fonts");
    styles->setObjectName("styles");
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow("&Text", text);
    form->addRow("&Font", fonts);
    form->addRow("Font St&yle", styles);
    column->addLayout(form);
    add_ok_cancel(column);
    for (const FontFamily& family : families_)
        fonts->addItem(QString::fromStdString(family.name));
    // Every family row change refills the styles, whether it comes from the user or from
    // OnInitDialog.
    connect(fonts, &QListWidget::currentRowChanged, this, [this] { FillStyles(); });
}

void CFontTextDlg::FillStyles()
{
    styles->clear();
    const int row = fonts->currentRow();
    // With no family row (-1) or an out-of-range row, the style list stays empty.
    if (row < 0 || row >= int(families_.size()))
        return;
    for (const FontStyle& style : families_[size_t(row)].styles)
        styles->addItem(QString::fromStdString(style.name));
    // Taking the first style makes picking a family enough for a font to be chosen, while a family
    // without styles leaves no style row.
    if (styles->count() > 0)
        styles->setCurrentRow(0);
}

bool CFontTextDlg::OnInitDialog()
{
    const bool loaded = CDialogBase::OnInitDialog();
    // setCurrentRow fires currentRowChanged, which fills the styles; otherwise they are filled
    // directly, or just cleared when there are no families.
    if (fonts->count() > 0 && fonts->currentRow() < 0)
        fonts->setCurrentRow(0);
    else
        FillStyles();
    return loaded;
}

void CFontTextDlg::DoDataExchange(CDataExchange& dx)
{
    // Only the text goes both ways; choice.family and choice.style are never shown in the lists.
    dx.text(text, choice.text);
    if (!dx.save())
        return;
    // chosen is cleared first, so an invalid row leaves it 0 while family, style and face keep
    // their earlier values.
    choice.chosen = 0;
    const int family = fonts->currentRow();
    const int style = styles->currentRow();
    if (family < 0 || family >= int(families_.size()))
        return;
    const FontFamily& f = families_[size_t(family)];
    if (style < 0 || style >= int(f.styles.size()))
        return;
    choice.family = f.name;
    choice.style = f.styles[size_t(style)].name;
    choice.face = f.styles[size_t(style)];
    choice.chosen = 1;
}

int run_font_text_dialog(const std::vector<FontFamily>& families, FontTextChoice* choice,
                         QWidget* parent)
{
    CFontTextDlg dialog(families, parent);
    dialog.choice = *choice;
    // Cancel or any other result leaves *choice untouched and yields 0.
    if (dialog.DoModal() != static_cast<int>(IDOK))
        return 0;
    *choice = dialog.choice;
    return 1;
}
