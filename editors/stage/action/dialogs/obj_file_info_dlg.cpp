/*
 * Runs the Object File Info dialog over an object-file bar. The bar holds the file name as its
 * attached string, a state name inside its data, the curve flags in its type word and two velocity
 * scalings. State Browse needs an object: givenObject when set, otherwise the first object of the
 * file named in the edit. That read object is kept in readObject_ until the name changes, the run
 * ends or the dialog is destroyed. With fileFixed set, the file row is disabled, so only the
 * state, frames and curve can change.
 */
#include "editors/stage/action/dialogs/obj_file_info_dlg.h"

#include "core/files/object_file.h"
#include "core/kernel/messages.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "core/model/state.h"
#include "editors/common/editor_host.h"
#include "editors/common/state_dialog_request.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/file_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Data words of an object-file bar, and its state name: 17 characters and
// a terminating zero at this byte of the data.
constexpr int VELOCITY_START_WORD = 3;
// Bars whose data ends before the state slot neither show nor store a state name; EditBar checks
// the data size each time.
constexpr int VELOCITY_END_WORD = 4;
constexpr int STATE_NAME_DATA_OFFSET = 20;
constexpr int STATE_NAME_BYTES = BAR_NAME_LENGTH + 1;

// Builds a labelled row of an edit and a Browse button and returns the button for connecting. The
// label comes back through caption so the caller can disable it together with the edit.
QPushButton* add_named_row(QFormLayout* form, const char* label, const char* name, QLineEdit** edit,
                           QWidget** caption, QWidget* parent)
{
    *edit = new QLineEdit(parent);
    (*edit)->setObjectName(name);
    auto* browse = new QPushButton("&Browse", parent);
    browse->setObjectName(QString(name) + "Browse");
    auto* row = new QHBoxLayout;
    row->addWidget(*edit);
    row->addWidget(browse);
    auto* text = new QLabel(label, parent);
    text->setBuddy(*edit);
    form->addRow(text, row);
    *caption = text;
    return browse;
}

} // namespace

CObjFileInfoDlg::CObjFileInfoDlg(QWidget* parent) : CBarDialog("Object File Info", parent)
{
    // The state label is not kept, because only the file row is ever disabled.
    QWidget* stateLabel = nullptr;
    browseFileButton = add_named_row(form, "&Filename", "file", &fileEdit, &fileLabel_, this);
    browseStateButton = add_named_row(form, "S&tate Name", "state", &stateEdit, &stateLabel, this);
    curve = add_curve_rows(form, this);
    connect(browseFileButton, &QPushButton::clicked, this, &CObjFileInfoDlg::OnBrowseFile);
    connect(browseStateButton, &QPushButton::clicked, this, &CObjFileInfoDlg::OnBrowseState);
    // Any edit of the file name drops the object read for State Browse, so the next Browse reads
    // the new file.
    connect(fileEdit, &QLineEdit::textChanged, this, &CObjFileInfoDlg::OnFileNameChanged);
    add_ok_cancel(column);
}

CObjFileInfoDlg::~CObjFileInfoDlg()
{
    FreeReadObject();
}

// Resetting the pointer to null keeps the next call from freeing the same object again.
void CObjFileInfoDlg::FreeReadObject()
{
    free_object(readObject_, nullptr);
    readObject_ = nullptr;
}

// fileFixed is applied after the base setup, so the file label, edit and Browse button start
// disabled when the file may not change.
bool CObjFileInfoDlg::OnInitDialog()
{
    const bool result = CBarDialog::OnInitDialog();
    fileLabel_->setEnabled(!fileFixed);
    fileEdit->setEnabled(!fileFixed);
    browseFileButton->setEnabled(!fileFixed);
    return result;
}

void CObjFileInfoDlg::OnFileNameChanged()
{
    FreeReadObject();
}

// The dialog starts from the name in the edit. It uses the host's object file dialog when there is
// a host, otherwise a file dialog parented to this dialog. Only a chosen file replaces the edit
// text, which also drops readObject_ through textChanged.
void CObjFileInfoDlg::OnBrowseFile()
{
    FileDialogRequest request;
    request.title = "Browse";
    request.filter = "Object files (*.qob)|*.qob|All Files (*.*)|*.*||";
    request.default_ext = "qob";
    request.file_name = fileEdit->text().toStdString();
    const bool chosen = services.host ? services.host->RunObjectFileDialog(request)
                                      : run_file_dialog_in(this, request, nullptr);
    if (chosen)
        fileEdit->setText(QString::fromStdString(request.file_name));
}

void CObjFileInfoDlg::OnBrowseState()
{
    // givenObject takes precedence over a file read, and a read object is reused until the name
    // changes.
    Object* object = givenObject ? givenObject : readObject_;
    if (!object) {
        List read;
        list_new(&read);
        const std::string name = fileEdit->text().toStdString();
        // If the load fails or the list holds no object, the list is freed and Browse ends without
        // showing a message here.
        if (!load_object_file(name.c_str(), &read, this, 0) || !read.head->next) {
            free_object_list(&read, nullptr);
            return;
        }
        // Only the first object of the file is kept; the rest of the list is freed.
        readObject_ = reinterpret_cast<Object*>(list_rem_head(&read));
        free_object_list(&read, nullptr);
        object = readObject_;
    }
    if (!object->states.head->next) {
        error_message("The object has no states defined");
        return;
    }
    if (!services.host)
        return;
    StateDialogRequest request;
    request.kind = STATE_DIALOG_SELECT;
    request.object = object;
    request.caption = "Select State";
    // Only a chosen, non-null state fills the edit; otherwise the edit keeps its text.
    if (services.host->RunStateDialog(request) && request.state)
        stateEdit->setText(request.state->name);
}

// The state name is capped at BAR_NAME_LENGTH characters, which is the most EditBar copies into
// the slot. A name the dialog accepts is therefore never cut.
void CObjFileInfoDlg::DoDataExchange(CDataExchange& dx)
{
    ExchangeFrames(dx);
    dx.text(fileEdit, fileName);
    dx.max_chars(fileEdit, fileName, BAR_PATH_LENGTH);
    dx.text(stateEdit, stateName);
    dx.max_chars(stateEdit, stateName, BAR_NAME_LENGTH);
    exchange_curve_rows(dx, curve, spline, discontinuous, velocityStart, velocityEnd);
}

int CObjFileInfoDlg::EditBar(Bar* bar, int low, int high)
{
    LoadFrames(bar, low, high);
    fileName = bar_name_text(bar);
    char state[STATE_NAME_BYTES] = {};
    // At most BAR_NAME_LENGTH bytes are copied into a zeroed buffer, so state stays terminated
    // even when the bar's slot is not.
    if (bar_data_size(bar) >= std::size_t(STATE_NAME_DATA_OFFSET + STATE_NAME_BYTES))
        std::memcpy(state, bar_data(bar) + STATE_NAME_DATA_OFFSET, STATE_NAME_BYTES - 1);
    stateName = state;
    const CurveFlags flags = read_curve_flags(BAR_OBJECT_FILE, bar->type);
    spline = flags.spline;
    discontinuous = flags.discontinuous;
    velocityStart = bar_float(bar, VELOCITY_START_WORD);
    velocityEnd = bar_float(bar, VELOCITY_END_WORD);
    // The read object is freed right after the run, whether OK or cancel was chosen, so it never
    // outlives EditBar.
    const int result = DoModal();
    FreeReadObject();
    if (result != int(IDOK))
        return int(IDCANCEL);
    // The file name is replaced before anything else is written, so a failed copy leaves the bar
    // as it was.
    if (!replace_bar_name(bar, fileName))
        return EDIT_BAR_NO_MEMORY;
    StoreFrames(bar);
    bar->type = write_curve_flags(BAR_OBJECT_FILE, bar->type, {spline != 0, discontinuous != 0});
    if (bar_data_size(bar) >= std::size_t(STATE_NAME_DATA_OFFSET + STATE_NAME_BYTES)) {
        unsigned char* out = bar_data(bar) + STATE_NAME_DATA_OFFSET;
        // The slot is zeroed before the copy so a shorter name leaves no bytes of the old one
        // behind. For example, replacing a 10-character name with a 4-character one clears every
        // byte from 4 onward.
        std::memset(out, 0, STATE_NAME_BYTES);
        std::memcpy(out, stateName.data(),
                    std::min<std::size_t>(stateName.size(), BAR_NAME_LENGTH));
    }
    bar_set_float(bar, VELOCITY_START_WORD, velocityStart);
    bar_set_float(bar, VELOCITY_END_WORD, velocityEnd);
    return int(IDOK);
}
