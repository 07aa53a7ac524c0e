/*
 * Edits a layer set through a working copy. OnInitDialog copies layers into working_, each button
 * changes working_, and FillList redraws the runs from it. Only OnOK copies working_ back, so
 * Cancel leaves layers untouched. Each row stores its run's bounds packed in one number, which
 * OnSelect unpacks into From and To.
 */
#include "editors/stage/dialogs/layer_list_dlg.h"

#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CLayerListDlg::CLayerListDlg(QWidget* parent) : CDialogBase(parent)
{
    setWindowTitle("Layer List");
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    list = new QListWidget(this);
    list->setObjectName("layers");
    grid->addWidget(list, 0, 0, 6, 1);
    auto* fromLabel = new QLabel("&From", this);
    auto* toLabel = new QLabel("&To", this);
    fromEdit = new QLineEdit(this);
    toEdit = new QLineEdit(this);
    fromEdit->setObjectName("from");
    toEdit->setObjectName("to");
    fromLabel->setBuddy(fromEdit);
    toLabel->setBuddy(toEdit);
    grid->addWidget(fromLabel, 0, 1);
    grid->addWidget(fromEdit, 0, 2);
    grid->addWidget(toLabel, 1, 1);
    grid->addWidget(toEdit, 1, 2);
    auto button = [this, grid](const char* text, int row) {
        auto* b = new QPushButton(text, this);
        // With autoDefault off, these buttons never become the default button, so Enter still goes
        // to OK.
        b->setAutoDefault(false);
        grid->addWidget(b, row, 1, 1, 2);
        return b;
    };
    addRange = button("A&dd Range", 2);
    removeRange = button("Re&m. Range", 3);
    addAll = button("&Add All", 4);
    removeAll = button("&Remove All", 5);
    column->addLayout(grid);
    add_ok_cancel(column);

    connect(list, &QListWidget::currentRowChanged, this, [this] { OnSelect(); });
    connect(fromEdit, &QLineEdit::textChanged, this, [this] { UpdateRangeButtons(); });
    connect(toEdit, &QLineEdit::textChanged, this, [this] { UpdateRangeButtons(); });
    connect(addRange, &QPushButton::clicked, this, [this] { OnAddRange(); });
    connect(removeRange, &QPushButton::clicked, this, [this] { OnRemoveRange(); });
    connect(addAll, &QPushButton::clicked, this, [this] { OnAddAll(); });
    connect(removeAll, &QPushButton::clicked, this, [this] { OnRemoveAll(); });
}

bool CLayerListDlg::OnInitDialog()
{
    working_ = layers;
    // Starts with the range 0..99 in the edits.
    fromEdit->setText("0");
    toEdit->setText("99");
    FillList();
    UpdateRangeButtons();
    return CDialogBase::OnInitDialog();
}

void CLayerListDlg::FillList()
{
    list->clear();
    for (const LayerRun& run : layer_runs(working_)) {
        auto* item = new QListWidgetItem(QString::fromStdString(layer_run_text(run)), list);
        // OnSelect reads the high 16 bits as From and the low 16 as To; for the run 3-9 that means
        // (3 << 16) | 9.
        item->setData(Qt::UserRole, uint(layer_run_data(run)));
    }
}

bool CLayerListDlg::ReadRange(long* from, long* to) const
{
    // Short-circuits: To is not parsed when From is no number.
    return parse_int_text(fromEdit->text().toStdString(), *from) &&
           parse_int_text(toEdit->text().toStdString(), *to);
}

void CLayerListDlg::UpdateRangeButtons()
{
    long from = 0, to = 0;
    // Both range buttons are disabled while either edit is no number or layer_range_usable refuses
    // the pair.
    const bool usable = ReadRange(&from, &to) && layer_range_usable(from, to);
    addRange->setEnabled(usable);
    removeRange->setEnabled(usable);
}

void CLayerListDlg::OnSelect()
{
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const uint data = item->data(Qt::UserRole).toUInt();
    fromEdit->setText(QString::number(data >> 16));
    toEdit->setText(QString::number(data & 0xffff));
}

void CLayerListDlg::ChangeRange(bool shown)
{
    long from = 0, to = 0;
    // The edits are read and checked again at the click, so an unusable range changes nothing.
    if (!ReadRange(&from, &to) || !layer_range_usable(from, to))
        return;
    set_layer_range(&working_, int(from), int(to), shown);
    FillList();
}

void CLayerListDlg::OnAddRange()
{
    ChangeRange(true);
}

void CLayerListDlg::OnRemoveRange()
{
    ChangeRange(false);
}

void CLayerListDlg::OnAddAll()
{
    // Add All replaces the working set with all_layers().
    working_ = all_layers();
    FillList();
}

void CLayerListDlg::OnRemoveAll()
{
    // Clearing every byte hides all layers.
    for (uint8_t& byte : working_.bytes)
        byte = 0;
    FillList();
}

void CLayerListDlg::OnOK()
{
    // The only place the caller's set changes.
    layers = working_;
    CDialogBase::OnOK();
}
