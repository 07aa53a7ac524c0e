/*
 * Builds a Qt file dialog from a FileDialogRequest, runs it modally and writes what was chosen
 * back into the request. The request's filter string becomes Qt name filters, and its 1-based
 * filter_index picks the filter shown first and afterwards records the one that was chosen.
 * set_chosen_file splits the chosen path into its offset and title. run_file_dialog_in wraps any
 * runner with a remembered folder.
 */
#include "platform/ui/file_dialog.h"

#include "platform/ui/file_filter.h"

#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <filesystem>
#include <memory>

bool run_file_dialog(QWidget* parent, FileDialogRequest& request)
{
    // On the heap: a dialog on the stack would be deleted twice if its parent
    // went away while it runs.
    QPointer<QFileDialog> guard = new QFileDialog(parent);
    QFileDialog& dialog = *guard;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setWindowTitle(QString::fromStdString(!request.title.empty() ? request.title
                                                 : request.open         ? "Open"
                                                                        : "Save As"));
    if (request.open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwrite_prompt);
    }

    std::vector<FileFilter> filters = parse_file_filters(request.filter);
    QStringList names;
    for (const FileFilter& filter : filters)
        names << QString::fromStdString(qt_name_filter(filter));
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        int index = request.filter_index;
        if (index < 1 || index > names.size())
            index = 1;
        dialog.selectNameFilter(names[index - 1]);
    }
    if (!request.default_ext.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.default_ext));
    if (!request.initial_dir.empty())
        dialog.setDirectory(QString::fromStdString(request.initial_dir));
    if (!request.file_name.empty())
        dialog.selectFile(QString::fromStdString(request.file_name));

    int result = dialog.exec();
    // If the parent, and with it the dialog, was destroyed during exec, the QPointer is null and
    // nothing is left to read.
    if (!guard)
        return false;
    // From here the dialog is owned, so it is deleted on every return below.
    std::unique_ptr<QFileDialog> owned(guard.data());
    if (result != QDialog::Accepted)
        return false;
    QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    // The dialog may report the filter as shown, without its globs.
    QString selected = dialog.selectedNameFilter();
    // A filter matches by its full Qt name or by its trimmed description. When none matches,
    // filter_index stays as the caller set it.
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (selected == names[int(i)] ||
            selected == QString::fromStdString(filters[i].description).trimmed()) {
            request.filter_index = int(i) + 1;
            break;
        }
    }
    set_chosen_file(request, chosen.first().toStdString());
    return true;
}

void set_chosen_file(FileDialogRequest& request, const std::string& path)
{
    request.file_name = path;
    std::size_t slash = path.find_last_of('/');
    // For "/a/b/c.txt", the last '/' is at 4, so file_offset is 5, name is "c.txt" and file_title
    // is "c". A path without '/' gives 0.
    request.file_offset = slash == std::string::npos ? 0 : int(slash + 1);
    std::string name = path.substr(std::size_t(request.file_offset));
    std::size_t dot = name.find_last_of('.');
    // Only the last extension is removed, so "x.tar.gz" gives "x.tar". A name that starts with its
    // only dot, such as ".cfg", is kept whole.
    request.file_title = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool run_file_dialog_in(QWidget* parent, FileDialogRequest& request, std::string* directory,
                        const FileDialogRunner& run)
{
    if (directory)
        request.initial_dir = *directory;
    // An empty runner falls back to the standard dialog, so tests can pass their own.
    const bool chosen = run ? run(parent, request) : run_file_dialog(parent, request);
    // The folder is updated only on a choice with a path, and becomes that file's parent
    // directory.
    if (chosen && directory && !request.file_name.empty())
        *directory = std::filesystem::path(request.file_name).parent_path().string();
    return chosen;
}

FileDialogRequest avi_open_request()
{
    FileDialogRequest request;
    request.open = true;
    request.filter = "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*||";
    request.default_ext = "avi";
    request.must_exist = true;
    return request;
}
