/*
 * Lets the user pick an image or AVI file for the viewer and checks it before accepting it.
 * browse_image_file runs a dialog runner, which is a plain QFileDialog by default, and remembers
 * the chosen filter in ImageBrowseMemory. It then asks check_image_file whether the file can be
 * read, and a non-empty answer becomes a Yes/No/Cancel question. Yes reopens the dialog at that
 * file, Cancel gives up, and any other answer keeps the file. Filter indices are 1-based, with 0
 * meaning no filter chosen.
 */
#include "app/viewer/view_image.h"

#include "app/preferences/directory_memory.h"
#include "app/viewer/picture_io.h"
#include "core/kernel/message_sink.h"
#include "platform/imaging/picture_library.h"
#include "platform/video/avi_types.h"

#include <QFileDialog>
#include <QStringList>
namespace {

bool run_file_dialog(QWidget* parent, ImageDialogRun& run)
{
    int count = 0;
    const char* const* filters = image_filter_list(&count);
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << filters[i];
    QFileDialog dialog(parent, "Open");
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(list);
    // filter_index is 1-based; 0 or an index past the list leaves the dialog's own starting
    // filter.
    if (run.filter_index >= 1 && run.filter_index <= count)
        dialog.selectNameFilter(list[run.filter_index - 1]);
    if (!run.initial_dir.empty())
        dialog.setDirectory(QString::fromStdString(run.initial_dir));
    if (!run.initial_file.empty())
        dialog.selectFile(QString::fromStdString(run.initial_file));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    run.chosen_path = dialog.selectedFiles().first().toStdString();
    // indexOf gives -1 for a filter not in the list, which becomes 0, meaning no filter chosen.
    run.chosen_filter = static_cast<int>(list.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

std::string file_name_part(const std::string& path)
{
    // Only '/' separates directories. 'a/b/c.png' gives 'c.png', and a path without a slash is
    // returned whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

const char* const* image_filter_list(int* count)
{
    static const char* const filters[] = {
        "Image Files (*.bmp *.cmp *.eps *.jpg *.pcx *.png *.psd *.tga *.tif *.wmf)",
        "All Files (*)",
        "AVI Files (*.avi)",
        "BMP files (*.bmp)",
        "CMP files (*.cmp)",
        "EPS files (*.eps)",
        "JPEG files (*.jpg)",
        "PCX files (*.pcx)",
        "PNG files (*.png)",
        "PSD files (*.psd)",
        "TGA files (*.tga)",
        "TIFF files (*.tif)",
        "Windows Metafiles (*.wmf)",
    };
    *count = static_cast<int>(sizeof filters / sizeof *filters);
    // The list order fixes the 1-based filter indices kept in ImageBrowseMemory: 1 is the image
    // group, 2 all files, 3 AVI files.
    return filters;
}

const char* extension_for_image_type(int format)
{
    // Several codes share '*.jpg', and any code without a case falls back to '*.pcx'.
    switch (format) {
    case 1:
        return "*.pcx";
    case 3:
        return "*.tif";
    case 4:
        return "*.tga";
    case 5:
        return "*.cmp";
    case 6:
        return "*.bmp";
    case 10:
    case 11:
    case 21:
    case 22:
    case 23:
    case 24:
        return "*.jpg";
    case 15:
        return "*.wmf";
    case 55:
        return "*.ras";
    case 56:
        return "*.pct";
    case 75:
        return "*.png";
    case 76:
        return "*.psd";
    default:
        return "*.pcx";
    }
}

std::string check_image_file(const std::string& path)
{
    // An AVI file skips the picture check; an empty result means the file is accepted.
    if (is_avi_file(path.c_str()))
        return {};
    PictureFileInfo info;
    int code = picture_file_info(path.c_str(), &info);
    if (code == PICTURE_SUCCESS) {
        if (!picture_format_refused(info.format))
            return {};
        // A readable file in a refused format is reported like code 1, as an unsupported
        // compression format.
        code = 1;
    }
    const char* text;
    switch (code) {
    case 1:
    case -15:
        text = "Unsupported compression format.";
        break;
    case -12:
    case -9:
        text = "Unsupported file format.";
        break;
    case -10:
    case -8:
        text = "File not found.";
        break;
    case PICTURE_ERR_TOO_LARGE:
        text = "The picture is too large.";
        break;
    case PICTURE_ERR_DAMAGED:
        text = "The file is damaged.";
        break;
    case PICTURE_ERR_NO_LIBRARY:
        text = "The picture library is not available.";
        break;
    case -7:
    case -4:
        text = "Error reading file.";
        break;
    default:
        text = "Unable to verify file format.";
        break;
    }
    // Every failure ends with the same question, which browse_image_file asks as Yes/No/Cancel.
    return std::string(text) + "\nDo you wish to specify a different file ?";
}

int browse_image_file(std::string& path, std::string* title, Preferences& prefs,
                      ImageBrowseMemory& memory, QWidget* parent, const ImageDialogRunner& runner)
{
    ImageDialogRun run;
    run.initial_file = path;
    run.filter_index = memory.filter_index;
    set_dialog_initial_dir(prefs, DIR_IMAGE, &run.initial_dir);
    // An empty runner falls back to run_file_dialog; a caller can pass its own runner instead.
    const ImageDialogRunner& dialog = runner ? runner : ImageDialogRunner(run_file_dialog);
    for (;;) {
        if (!dialog(parent, run))
            return 0;
        // A chosen filter of 0 keeps the index remembered before.
        if (run.chosen_filter != 0) {
            memory.filter_index = run.chosen_filter;
            run.filter_index = run.chosen_filter;
        }
        path = run.chosen_path;
        // path and title are written before the check, so they hold the last chosen file even when
        // the user then cancels at the question.
        if (title)
            *title = file_name_part(run.chosen_path);
        const std::string question = check_image_file(run.chosen_path);
        if (!question.empty()) {
            MessageRequest request;
            request.window = parent;
            request.text = question;
            request.buttons = MESSAGE_YES_NO_CANCEL;
            request.icon = ICON_QUESTION;
            request.default_button = 1;
            const int answer = show_message(request);
            if (answer == ANSWER_CANCEL)
                return 0;
            if (answer == ANSWER_YES) {
                // Yes reopens the dialog with the rejected file preselected.
                run.initial_file = run.chosen_path;
                continue;
            }
        }
        // Only an accepted file updates the remembered image directory.
        remember_dialog_dir(prefs, DIR_IMAGE, run.chosen_path);
        return 1;
    }
}

