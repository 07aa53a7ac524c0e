// Building blocks of an effect module's property pages: number rows (an
// edit, with a slider when the value has steps), integer rows, the start and
// end frame with their range checks, the subgroup name with its Browse
// button, and the modal run of a sheet. The pages are plain CPropertyPage
// objects of the shared UI library; a module adds no Qt classes of its own,
// so nothing of it stays registered with Qt once it is unloaded.
//
// A number row that the user did not touch leaves its value exactly as
// loaded, even when its text shows it rounded.
#pragma once

#include "modules/api/fx_module.h"
#include "platform/ui/controls/number_text.h"

#include <QString>
#include <string>
#include <vector>

class CDataExchange;
class CNumEdit;
class CPropertyPage;
class CPropertySheet;
class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QFormLayout;
class QLineEdit;
class QSlider;
class QWidget;

class FxNumberRows {
public:
    // A number bound to *value. With first_step < last_step the edit has a
    // slider of those steps, showing step + offset, and keeps the value in
    // that range.
    // The number shows as the shortest text that `kept` keeps as the same
    // value (a float's when null).
    QLineEdit* add(QWidget* page, QFormLayout* form, const QString& label, double* value,
                   int first_step = 0, int last_step = 0, double offset = 0,
                   KeptValue kept = nullptr);
    // An integer bound to *value: read as typed, checked against minimum ..
    // maximum with the standard range prompt, or kept in that range by a
    // slider.
    enum IntKind { ANY_INT, CHECKED_INT, SLIDER_INT };
    QLineEdit* add_int(QWidget* page, QFormLayout* form, const QString& label, int* value,
                       IntKind kind = ANY_INT, int minimum = 0, int maximum = 0);

    // Loads every row, or reads back the rows whose text changed.
    void exchange(CDataExchange& dx);

private:
    struct Row {
        QLineEdit* edit;
        CNumEdit* steps; // the same edit when it has a slider, else null
        QSlider* slider;
        double* number;
        int* integer;
        IntKind kind;
        int first, last;
        double offset;
        KeptValue kept;
        QString loaded;
    };
    std::vector<Row> rows_;
};

// The start and end frame rows: start in min .. max, end in start .. max,
// with the standard range prompts.
struct FxFrameRows {
    QLineEdit* start = nullptr;
    QLineEdit* end = nullptr;
    void add(QWidget* page, QFormLayout* form, const QString& start_label,
             const QString& end_label);
    void exchange(CDataExchange& dx, int* start_frame, int* end_frame, int min_frame,
                  int max_frame);
};

// A subgroup name of at most `max_chars` characters with a Browse button
// that offers the host's subgroup chooser.
struct FxSubgroupRow {
    QLineEdit* edit = nullptr;
    QAbstractButton* browse = nullptr;
    int max_chars = 17;
    void add(QWidget* page, QFormLayout* form, const QString& label, const FxServices* services);
    // The name (a char array of max_chars + 1 bytes).
    void exchange(CDataExchange& dx, char* name);
};

// A check box at the end of the layout, and its exchange with a switch.
QCheckBox* fx_check_box(QWidget* page, QBoxLayout* layout, const QString& label);
void fx_exchange_check(CDataExchange& dx, QCheckBox* box, bool& value);

// A group of radio buttons in a box, one per label.
std::vector<QAbstractButton*> fx_radio_group(QWidget* page, QBoxLayout* layout,
                                             const std::vector<QString>& labels);

// The window an effect's sheet belongs to: the modal dialog or the window
// in front, or null. Null also when there is no application to show it.
QWidget* fx_dialog_parent();
// Whether a window can be shown at all (an application object exists).
bool fx_can_show_dialogs();

// Runs the sheet over the pages, added in order and removed again; true on
// OK.
bool fx_run_sheet(CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages);

// The edit entry of a module whose sheet edits a settings record: `from`
// makes it of the fields, flags and frames, the sheet (constructed with the
// record, the services, the frame range and a parent) runs on it, and on OK
// `to` writes it back. 1 on OK; 0 on Cancel or when no window can be shown.
template <typename Sheet, typename Settings>
int32_t fx_edit_settings(const FxServices* services, int32_t* fields, uint32_t* flags,
                         uint32_t* start, uint32_t* end, int32_t min_frame, int32_t max_frame,
                         Settings (*from)(const int32_t*, uint32_t, uint32_t, uint32_t),
                         void (*to)(const Settings&, int32_t*, uint32_t*, uint32_t*, uint32_t*))
{
    if (!fields || !flags || !start || !end || !fx_can_show_dialogs())
        return 0;
    Settings settings = from(fields, *flags, *start, *end);
    Sheet sheet(settings, services, min_frame, max_frame, fx_dialog_parent());
    if (!sheet.Run())
        return 0;
    to(settings, fields, flags, start, end);
    return 1;
}
