#include "render/ui/output_file_dlg.h"

#include "platform/ui/file_dialog.h"
#include "render/driver/render_settings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

COutputFileDlg::COutputFileDlg(QWidget* parent) : CDialogBase(parent)
{
    setWindowTitle("Output File");
    auto* layout = new QVBoxLayout(this);
    auto* typeLabel = new QLabel("File &Type", this);
    type_ = new QComboBox(this);
    typeLabel->setBuddy(type_);
    for (int i = 0; i < IMAGE_FILE_TYPE_COUNT; ++i)
        type_->addItem(image_file_types()[i].label, image_file_types()[i].format);
    layout->addWidget(typeLabel);
    layout->addWidget(type_);

    qualityLabel_ = new QLabel("Compressed Image &Quality", this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(QUALITY_SLIDER_MIN, QUALITY_SLIDER_MAX);
    slider_->setPageStep(QUALITY_SLIDER_PAGE);
    qualityLabel_->setBuddy(slider_);
    low_ = new QLabel("Low", this);
    high_ = new QLabel("High", this);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(low_);
    sliderRow->addWidget(slider_, 1);
    sliderRow->addWidget(high_);
    layout->addWidget(qualityLabel_);
    layout->addLayout(sliderRow);

    auto* nameLabel = new QLabel("File&name(s)", this);
    name_ = new QLineEdit(this);
    nameLabel->setBuddy(name_);
    browse_ = new QPushButton("&Browse", this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(browse_);
    layout->addWidget(nameLabel);
    layout->addLayout(nameRow);
    add_ok_cancel(layout);

    connect(type_, &QComboBox::currentIndexChanged, this, [this] { UpdateQualityEnable(); });
    connect(browse_, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

void COutputFileDlg::DoDataExchange(CDataExchange& dx)
{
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
    if (dx.failed())
        return;
    if (name.empty()) {
        dx.fail(name_, "Please specify a filename");
        return;
    }
    fileName = name;
    if (type_->currentIndex() >= 0)
        fileType = type_->currentData().toInt();
    quality = quality_of_slider(slider_->value());
}

void COutputFileDlg::UpdateQualityEnable()
{
    const bool on =
        type_->currentIndex() >= 0 && image_type_compressed(type_->currentData().toInt());
    for (QWidget* w : {static_cast<QWidget*>(slider_), static_cast<QWidget*>(low_),
                       static_cast<QWidget*>(high_), static_cast<QWidget*>(qualityLabel_)})
        w->setEnabled(on);
}

FileDialogRequest COutputFileDlg::BrowseRequest() const
{
    FileDialogRequest request;
    request.open = false;
    request.filter = image_file_filter();
    const int index = type_->currentIndex() < 0 ? 0 : type_->currentIndex();
    const char* pattern = image_file_types()[index].pattern;
    const std::string extension = image_default_extension(pattern);
    if (!extension.empty()) {
        request.file_name = pattern;
        request.default_ext = extension;
    }
    request.filter_index = index + 1;
    request.overwrite_prompt = true;
    if (imageDirectory)
        request.initial_dir = *imageDirectory;
    return request;
}

void COutputFileDlg::TakeBrowseResult(const FileDialogRequest& request)
{
    const std::string& path = request.file_name;
    if (imageDirectory) {
        const std::size_t slash = path.find_last_of('/');
        if (slash != std::string::npos)
            *imageDirectory = path.substr(0, slash);
    }
    const int index = request.filter_index - 1;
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
