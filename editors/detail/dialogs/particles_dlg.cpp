/*
 * Edits a table of ParticleSetting rows in place, one row at a time. The subgroup combo lists the
 * row names. Choosing or typing a name first stores the shown fields into the current row with
 * store_row, then loads the other row with show_row, so current_ names the row the controls
 * mirror. showing_ keeps subgroup_chosen from acting while the dialog changes the combo itself. OK
 * checks size and seed through DoDataExchange, then stores the current row once more before
 * closing.
 */
#include "editors/detail/dialogs/particles_dlg.h"

#include "core/kernel/message_sink.h"
#include "platform/ui/controls/number_text.h"
#include "platform/ui/file_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <string>

namespace {

// Pairs of a description and a pattern, separated by '|'.
constexpr const char* OBJECT_FILTER = "Object files (*.qob)|*.qob|All Files (*.*)|*.*||";

// Adds the texts in order, so an item's index equals the value it stands for.
QComboBox* choice_list(QWidget* parent, const char* name, const char* const* texts, int count)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (int i = 0; i < count; ++i)
        combo->addItem(texts[i]);
    return combo;
}

// Returns everything before the last '/', or empty when there is none; "a/b/c.qob" gives "a/b".
// Backslashes are not treated as separators.
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

CParticlesDlg::CParticlesDlg(std::vector<ParticleSetting>* rows, QWidget* parent)
    : CDialogBase(parent), rows_(rows)
{
    setWindowTitle("Particles Data");
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    subgroup = new QComboBox(this);
    subgroup->setObjectName("subgroup");
    // The combo is editable so a row name can be typed. NoInsert keeps typed text from being added
    // as a new item.
    subgroup->setEditable(true);
    subgroup->setInsertPolicy(QComboBox::NoInsert);
    form->addRow("S&ubgroup", subgroup);
    type = choice_list(this, "type", PARTICLE_TYPE_NAMES, PARTICLE_TYPE_COUNT);
    form->addRow("Particle &Type", type);
    auto* fileRow = new QHBoxLayout;
    file = new QLineEdit(this);
    file->setObjectName("file");
    browse = new QPushButton("&Browse...", this);
    browse->setObjectName("browse");
    browse->setAutoDefault(false);
    fileRow->addWidget(file);
    fileRow->addWidget(browse);
    form->addRow("Particle &File Name", fileRow);
    // The label that addRow created for the file row gets the line edit as its buddy, so its
    // mnemonic focuses the file field.
    qobject_cast<QLabel*>(form->labelForField(fileRow))->setBuddy(file);
    centering = choice_list(this, "centering", PARTICLE_CENTERING_NAMES, 4);
    form->addRow("&Centering", centering);
    sizing = choice_list(this, "sizing", PARTICLE_SIZING_NAMES, 4);
    form->addRow("Si&zing", sizing);
    size = new QLineEdit(this);
    size->setObjectName("size");
    form->addRow("Particle S&ize", size);
    alignment = choice_list(this, "alignment", PARTICLE_ALIGNMENT_NAMES, 3);
    form->addRow("&Alignment", alignment);
    seed = new QLineEdit(this);
    seed->setObjectName("seed");
    form->addRow("Random S&eed", seed);
    column->addLayout(form);
    add_ok_cancel(column);

    // A change of type or sizing is stored at once, and then the fields that depend on it are
    // enabled or disabled.
    connect(type, &QComboBox::activated, this, [this] {
        store_row();
        update_enables();
    });
    connect(sizing, &QComboBox::activated, this, [this] {
        store_row();
        update_enables();
    });
    connect(subgroup, &QComboBox::activated, this, [this](int index) { subgroup_chosen(index); });
    connect(subgroup->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { subgroup_typed(text); });
    // Focus leaving the combo's edit is handled in eventFilter.
    subgroup->lineEdit()->installEventFilter(this);
    connect(browse, &QPushButton::clicked, this, [this] { on_browse(); });
}

bool CParticlesDlg::OnInitDialog()
{
    if (rows_) {
        // showing_ keeps subgroup_chosen from storing rows and showing others while the list is
        // rebuilt.
        showing_ = true;
        subgroup->clear();
        for (const ParticleSetting& row : *rows_)
            subgroup->addItem(row.name ? row.name : "");
        showing_ = false;
        // An empty table shows no row, which clears every field.
        show_row(rows_->empty() ? -1 : 0);
    }
    return CDialogBase::OnInitDialog();
}

void CParticlesDlg::show_row(int row)
{
    // An index at or past the end, or any index when there is no table, becomes -1. A negative
    // index stays as given.
    if (!rows_ || row >= int(rows_->size()))
        row = -1;
    current_ = row;
    // With no row, the default ParticleFields fill the controls.
    const ParticleFields f = row < 0 ? ParticleFields{} : unpack_particle_row((*rows_)[row]);
    showing_ = true;
    // Syncs the combo while showing_ is set, so subgroup_chosen does not run again.
    if (row >= 0 && subgroup->currentIndex() != row)
        subgroup->setCurrentIndex(row);
    auto choose = [](QComboBox* combo, int value) {
        // A stored value beyond the combo's items leaves no selection rather than a wrong one; for
        // example, alignment 3 with 3 items gives index -1.
        combo->setCurrentIndex(value < combo->count() ? value : -1);
    };
    choose(type, f.type);
    choose(centering, f.centering);
    choose(sizing, f.sizing);
    choose(alignment, f.alignment);
    file->setText(QString::fromStdString(f.file));
    // Size is shown with at most 6 significant digits in the shortest form.
    size->setText(QString::fromStdString(format_shortest_general(f.size, 6)));
    seed->setText(QString::number(f.seed));
    showing_ = false;
    // The enables are refreshed only after showing_ is cleared.
    update_enables();
}

ParticleFields CParticlesDlg::read_fields() const
{
    ParticleFields f;
    f.type = type->currentIndex();
    f.centering = centering->currentIndex();
    f.sizing = sizing->currentIndex();
    f.alignment = alignment->currentIndex();
    f.file = file->text().toStdString();
    bool ok = false;
    const double s = size->text().toDouble(&ok);
    // An unparsable or infinite size becomes 0, and an unparsable seed also becomes 0. The range
    // checks run only on OK, so a store triggered by a type change can keep these zeros.
    f.size = ok && std::isfinite(s) ? s : 0;
    const unsigned n = seed->text().toUInt(&ok);
    f.seed = ok ? n : 0;
    return f;
}

int CParticlesDlg::store_row()
{
    // With no table or no current row there is nothing to keep, and this counts as success.
    if (!rows_ || current_ < 0)
        return 1;
    if (store_particle_row(read_fields(), &(*rows_)[current_]))
        return 1;
    report_message("Not enough memory to keep the particle file name; the settings of \"" +
                   std::string((*rows_)[current_].name ? (*rows_)[current_].name : "") +
                   "\" are unchanged.");
    // Reloads the row so the controls show the settings that were kept.
    show_row(current_);
    return 0;
}

void CParticlesDlg::set_enabled_keeping_focus(QWidget* control, bool enabled)
{
    // The focus leaves a control that is being disabled for the next one.
    if (!enabled && control->hasFocus())
        focusNextChild();
    control->setEnabled(enabled);
}

void CParticlesDlg::update_enables()
{
    // File and Browse are enabled only for the file-name particle type; size only when sizing is
    // Specify.
    const bool byFile = type->currentIndex() == PARTICLE_FILENAME;
    set_enabled_keeping_focus(file, byFile);
    set_enabled_keeping_focus(browse, byFile);
    set_enabled_keeping_focus(size, sizing->currentIndex() == PARTICLE_SIZING_SPECIFY);
}

void CParticlesDlg::subgroup_chosen(int index)
{
    // Ignores activations that the dialog itself caused.
    if (showing_)
        return;
    // The old row is stored before switching, so its edits are not lost.
    store_row();
    show_row(index);
}

void CParticlesDlg::subgroup_typed(const QString& text)
{
    QLineEdit* edit = subgroup->lineEdit();
    // Typed text is upper-cased in place with the cursor kept where it was; typing "arm" shows
    // "ARM" with the cursor at 3.
    const QString upper = text.toUpper();
    if (upper != text) {
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    }
    if (!rows_)
        return;
    const int row = find_particle_row(*rows_, upper.toStdString());
    // A name that matches another row switches to that row while the user is still typing.
    if (row >= 0 && row != current_) {
        store_row();
        show_row(row);
        // Puts back the upper-cased typed text after show_row changed the combo's current index.
        edit->setText(upper);
    }
}

bool CParticlesDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the combo box with typed text that names a row selects it.
    if (watched == subgroup->lineEdit() && event->type() == QEvent::FocusOut && rows_) {
        // The check row != current_ avoids storing and reloading the row already shown.
        const int row = find_particle_row(*rows_, subgroup->currentText().toStdString());
        if (row >= 0 && row != current_) {
            store_row();
            show_row(row);
        }
    }
    // The event is passed on, so the edit still gets its focus-out.
    return CDialogBase::eventFilter(watched, event);
}

void CParticlesDlg::on_browse()
{
    FileDialogRequest request;
    request.open = true;
    request.title = "Browse";
    request.filter = OBJECT_FILTER;
    request.default_ext = "qob";
    // Browsing starts in the remembered folder, or in the file dialog's default folder when none
    // is kept.
    request.initial_dir = objectDirectory ? *objectDirectory : std::string();
    // An injected fileDialog takes the place of the program's own dialog.
    const bool chosen = fileDialog ? fileDialog(request) : run_file_dialog(this, request);
    if (!chosen || request.file_name.empty())
        return;
    // Remembers the chosen file's folder for the next Browse.
    if (objectDirectory)
        *objectDirectory = folder_of(request.file_name);
    file->setText(QString::fromStdString(request.file_name));
}

void CParticlesDlg::DoDataExchange(CDataExchange& dx)
{
    // Only checks: the fields are loaded and read by show_row and store_row.
    if (!dx.save())
        return;
    // These locals exist only for checking. A parse or range failure marks dx as failed, and OnOK
    // then stops.
    double sizeValue = 0;
    long seedValue = 0;
    dx.text(size, sizeValue);
    dx.text(seed, seedValue);
    // The seed must lie between 0 and 65535.
    dx.range(seed, seedValue, 0, 65535);
}

void CParticlesDlg::OnOK()
{
    // Checks come before the store, so a bad size is never stored as 0 on OK. A failed check or a
    // failed store keeps the dialog open.
    if (!UpdateData(true) || !store_row())
        return;
    CDialogBase::OnOK();
}
