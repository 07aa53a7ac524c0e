/*
 * Builds the Qt controls of effect pages and moves values between them and the effect's fields
 * through CDataExchange. Each row object holds its controls and the address of the value it edits,
 * so one exchange call fills the controls when dx.save() is false and writes the values back when
 * it is true. fx_run_sheet adds pages to a sheet, runs it modally and removes them again.
 */
#include "modules/effects/framework/pages/fx_pages.h"

#include "modules/effects/framework/fx_entry.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/num_edit.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cstring>

namespace {

// Significant digits a number row without a slider shows at most.
constexpr int FX_NUMBER_DIGITS = 15;

// The edit's row: the edit alone, or the edit over its slider.
QLineEdit* add_edit_row(QWidget* page, QFormLayout* form, const QString& label, bool slider,
                        CNumEdit** steps, QSlider** bar)
{
    *steps = nullptr;
    *bar = nullptr;
    if (!slider) {
        auto* edit = new QLineEdit(page);
        form->addRow(label, edit);
        return edit;
    }
    auto* box = new QWidget(page);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    *steps = new CNumEdit(box);
    *bar = new QSlider(Qt::Horizontal, box);
    column->addWidget(*steps);
    column->addWidget(*bar);
    form->addRow(label, box);
    return *steps;
}

QString object_name(const QString& label)
{
    QString name = label;
    // '&Start ' becomes the object name 'Start': accelerator marks are dropped and outer spaces
    // trimmed.
    return name.remove('&').trimmed();
}

} // namespace

QLineEdit* FxNumberRows::add(QWidget* page, QFormLayout* form, const QString& label, double* value,
                             int first_step, int last_step, double offset, KeptValue kept)
{
    Row row{};
    row.kept = kept ? kept : kept_as_float;
    // A number row has a slider only when its step range is non-empty, first_step below last_step.
    row.edit = add_edit_row(page, form, label, first_step < last_step, &row.steps, &row.slider);
    row.edit->setObjectName(object_name(label));
    row.number = value;
    row.first = first_step;
    row.last = last_step;
    row.offset = offset;
    rows_.push_back(row);
    return row.edit;
}

QLineEdit* FxNumberRows::add_int(QWidget* page, QFormLayout* form, const QString& label, int* value,
                                 IntKind kind, int minimum, int maximum)
{
    Row row{};
    row.edit = add_edit_row(page, form, label, kind == SLIDER_INT, &row.steps, &row.slider);
    row.kind = kind;
    row.edit->setObjectName(object_name(label));
    row.integer = value;
    row.first = minimum;
    row.last = maximum;
    rows_.push_back(row);
    return row.edit;
}

void FxNumberRows::exchange(CDataExchange& dx)
{
    // Rows go in the order they were added; once one fails, later rows are neither loaded nor
    // saved.
    for (Row& row : rows_) {
        if (dx.failed())
            return;
        // A number's text may show it rounded: untouched, it stays as it was.
        if (dx.save() && row.number && row.edit->text() == row.loaded)
            continue;
        // Slider rows first pass the CNumEdit and its slider to DDX_NumEdit, then exchange the
        // value with the row's first and last steps; number rows also set the kept function and
        // pass the offset.
        if (row.steps) {
            DDX_NumEdit(*row.steps, nullptr, row.slider);
            if (row.number) {
                row.steps->Model().SetKept(row.kept);
                DDX_NumEditDouble(dx.save(), *row.steps, row.first, row.last, row.offset, 1.0,
                                  *row.number);
            } else {
                DDX_NumEditInt(dx.save(), *row.steps, row.first, row.last, *row.integer);
            }
        } else if (row.number && !dx.save()) {
            // Loading a plain number row shows its shortest general form, at most 15 significant
            // digits, given the row's kept function; saving parses the text through dx.text.
            row.edit->setText(QString::fromStdString(
                format_shortest_general(*row.number, FX_NUMBER_DIGITS, row.kept)));
        } else if (row.number) {
            dx.text(row.edit, *row.number);
        } else {
            dx.text(row.edit, *row.integer);
            // Only CHECKED_INT rows are held to minimum and maximum on saving.
            if (dx.save() && row.kind == CHECKED_INT)
                dx.range(row.edit, long(*row.integer), long(row.first), long(row.last));
        }
        // loaded is set only when loading, so the skip while saving compares with the text the
        // page last showed.
        if (!dx.save())
            row.loaded = row.edit->text();
    }
}

void FxFrameRows::add(QWidget* page, QFormLayout* form, const QString& start_label,
                      const QString& end_label)
{
    start = new QLineEdit(page);
    end = new QLineEdit(page);
    start->setObjectName(object_name(start_label));
    end->setObjectName(object_name(end_label));
    form->addRow(start_label, start);
    form->addRow(end_label, end);
}

void FxFrameRows::exchange(CDataExchange& dx, int* start_frame, int* end_frame, int min_frame,
                           int max_frame)
{
    dx.text(start, *start_frame);
    if (dx.save())
        dx.range(start, long(*start_frame), long(min_frame), long(max_frame));
    // The end frame is checked against the start frame just read, so with start 10 an end of 5
    // fails.
    dx.text(end, *end_frame);
    if (dx.save())
        dx.range(end, long(*end_frame), long(*start_frame), long(max_frame));
}

void FxSubgroupRow::add(QWidget* page, QFormLayout* form, const QString& label,
                        const FxServices* services)
{
    auto* row = new QWidget(page);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    edit->setObjectName(object_name(label));
    edit->setMaxLength(max_chars);
    auto* button = new QPushButton("&Browse", row);
    button->setObjectName("Browse");
    browse = button;
    line->addWidget(edit);
    line->addWidget(button);
    form->addRow(label, row);
    QLineEdit* target = edit;
    const int limit = max_chars;
    // The lambda holds copies of the table, edit and limit, and the row widget is the connection's
    // context, so the connection ends with the row; a null pick leaves the text alone.
    QObject::connect(button, &QPushButton::clicked, row, [services, target, limit] {
        if (const char* name = fx_pick_subgroup(services))
            target->setText(QString::fromLatin1(name).left(limit));
    });
}

void FxSubgroupRow::exchange(CDataExchange& dx, char* name)
{
    std::string text = name;
    dx.text(edit, text);
    if (!dx.save())
        return;
    // Too long a text fails here, before the name buffer is touched, so name keeps its old
    // contents.
    dx.max_chars(edit, text, max_chars);
    if (dx.failed())
        return;
    // name must hold max_chars + 1 bytes: it is zero-filled first, so the copied text always ends
    // in a zero.
    std::memset(name, 0, std::size_t(max_chars) + 1);
    std::memcpy(name, text.data(), text.size());
}

QCheckBox* fx_check_box(QWidget* page, QBoxLayout* layout, const QString& label)
{
    auto* box = new QCheckBox(label, page);
    box->setObjectName(object_name(label));
    layout->addWidget(box);
    return box;
}

void fx_exchange_check(CDataExchange& dx, QCheckBox* box, bool& value)
{
    int state = value ? 1 : 0;
    dx.check(box, state);
    if (dx.save())
        value = state != 0;
}

std::vector<QAbstractButton*> fx_radio_group(QWidget* page, QBoxLayout* layout,
                                             const std::vector<QString>& labels)
{
    auto* box = new QGroupBox(page);
    auto* column = new QVBoxLayout(box);
    std::vector<QAbstractButton*> buttons;
    for (const QString& label : labels) {
        auto* button = new QRadioButton(label, box);
        button->setObjectName(object_name(label));
        column->addWidget(button);
        buttons.push_back(button);
    }
    layout->addWidget(box);
    return buttons;
}

QWidget* fx_dialog_parent()
{
    if (!fx_can_show_dialogs())
        return nullptr;
    // An open modal widget, such as a running sheet, is preferred over the active window; null
    // when neither exists or there is no widget application.
    QWidget* parent = QApplication::activeModalWidget();
    return parent ? parent : QApplication::activeWindow();
}

bool fx_can_show_dialogs()
{
    // False when the process has only a QCoreApplication or none, where widgets cannot be shown.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool fx_run_sheet(CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages)
{
    for (CPropertyPage* page : pages)
        sheet.AddPage(page);
    const bool accepted = sheet.DoModal() == int(IDOK);
    // Pages are removed whether the sheet was accepted or not; only IDOK counts as accepted.
    for (CPropertyPage* page : pages)
        sheet.RemovePage(page);
    return accepted;
}
