/*
 * Edits the file name, image type and quality used to save one picture. DoDataExchange moves them
 * between the public fields fileName, fileType and quality and the controls. The quality row is
 * enabled only while the chosen type is compressed, and UpdateQualityEnable keeps it in step with
 * the type combo. Browse builds a save request from the current type with BrowseRequest, runs the
 * platform file dialog, and passes the result to TakeBrowseResult. That call may switch the type
 * and updates the remembered folder.
 */
#include "render/ui/output_file_dlg.h"

#include "platform/ui/file_dialog.h"
#include "render/driver/render_settings.h"
#include "render/ui/sheet_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

COutputFileDlg::COutputFileDlg(QWidget* parent) : CDialogBase(parent)
{
    setWindowTitle("Output File");
    auto* layout = new QVBoxLayout(this);
    type_ = image_type_box(layout, this);

    qualityRow_ = labelled_slider(layout, "Compressed Image &Quality", "Low", "High",
                                  QUALITY_SLIDER_MIN, QUALITY_SLIDER_MAX, this);
    slider_ = qualityRow_.slider;
    slider_->setPageStep(QUALITY_SLIDER_PAGE);

    const FileNameRow file = labelled_file_name(layout, "File&name(s)", "&Browse", this);
    name_ = file.edit;
    browse_ = file.browse;
    add_ok_cancel(layout);

    connect(type_, &QComboBox::currentIndexChanged, this, [this] { UpdateQualityEnable(); });
    connect(browse_, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

void COutputFileDlg::DoDataExchange(CDataExchange& dx)
{
    // Loading: the combo is placed from the format code in fileType. UpdateQualityEnable is then
    // called directly, because setCurrentIndex to the index already shown emits no
    // currentIndexChanged.
    if (!dx.save()) {
        const int index = image_file_type_index(fileType);
        type_->setCurrentIndex(index);
        slider_->setValue(slider_of_quality(quality));
        name_->setText(QString::fromStdString(fileName));
        UpdateQualityEnable();
        return;
    }
    std::string name;
    dx.text(name_, name);
    // If the name could not be read, or it is empty, the exchange fails before any field is
    // written, so fileName, fileType and quality all keep their earlier values.
    if (dx.failed())
        return;
    if (name.empty()) {
        dx.fail(name_, "Please specify a filename");
        return;
    }
    fileName = name;
    // An index of -1 (nothing selected) leaves fileType as it was rather than storing the data of
    // a missing entry.
    if (type_->currentIndex() >= 0)
        fileType = type_->currentData().toInt();
    quality = quality_of_slider(slider_->value());
}

void COutputFileDlg::UpdateQualityEnable()
{
    qualityRow_.SetEnabled(type_->currentIndex() >= 0 &&
                           image_type_compressed(type_->currentData().toInt()));
}

FileDialogRequest COutputFileDlg::BrowseRequest() const
{
    FileDialogRequest request;
    request.open = false;
    request.filter = image_file_filter();
    // With no type selected, the first table entry is used for the pattern and the filter index.
    const int index = type_->currentIndex() < 0 ? 0 : type_->currentIndex();
    const char* pattern = image_file_types()[index].pattern;
    const std::string extension = image_default_extension(pattern);
    // The dialog is pre-filled with the type's pattern only when an extension can be derived from
    // it. Otherwise file_name stays empty and no default extension is set.
    if (!extension.empty()) {
        request.file_name = pattern;
        request.default_ext = extension;
    }
    // The dialog's filter index counts from 1, so combo index 0 becomes filter 1 and index 5
    // becomes 6.
    request.filter_index = index + 1;
    request.overwrite_prompt = true;
    if (imageDirectory)
        request.initial_dir = *imageDirectory;
    return request;
}

void COutputFileDlg::TakeBrowseResult(const FileDialogRequest& request)
{
    const std::string& path = request.file_name;
    // The folder is the text before the last '/'. For example, "/img/out/a.png" gives "/img/out".
    // A path with no '/' leaves the remembered folder unchanged.
    if (imageDirectory) {
        const std::size_t slash = path.find_last_of('/');
        if (slash != std::string::npos)
            *imageDirectory = path.substr(0, slash);
    }
    const int index = request.filter_index - 1;
    // The filter index is converted back to 0-based. The combo moves only when the index differs
    // and is in range, and that move fires currentIndexChanged, which re-runs UpdateQualityEnable.
    if (index != type_->currentIndex() && index >= 0 && index < IMAGE_FILE_TYPE_COUNT)
        type_->setCurrentIndex(index);
    name_->setText(QString::fromStdString(path));
}

void COutputFileDlg::OnBrowse()
{
    FileDialogRequest request = BrowseRequest();
    if (run_file_dialog(this, request))
        TakeBrowseResult(request);
}
