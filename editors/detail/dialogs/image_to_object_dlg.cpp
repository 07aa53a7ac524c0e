/*
 * Collects the Image To Object settings: a file name, whether to add faces, and an AVI frame
 * number. Browsing and viewing go through the browse and view hooks, which the dialog calls only
 * when they are set. A successful browse also sets the frame range from the chosen file. The View
 * button is live only while the name is non-empty, and OnOK copies the three values into the
 * parameters when there are any.
 */
#include "editors/detail/dialogs/image_to_object_dlg.h"

#include "platform/video/avi_reader.h"
#include "platform/video/avi_types.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int MAX_FRAME = 9999;

} // namespace

// Example: an AVI reporting 120 frames gives 120. A non-AVI file, a count of 0 or less, or a count
// of 9999 or more gives 9999.
int image_frame_limit(const std::string& fileName)
{
    if (!is_avi_file(fileName.c_str()))
        return MAX_FRAME;
    const long count = avi_frame_count(fileName.c_str());
    return count > 0 && count < MAX_FRAME ? int(count) : MAX_FRAME;
}

CImageToObjectDlg::CImageToObjectDlg(ImageToObjectParams* params, QWidget* parent)
    : CDialogBase(parent), params_(params)
{
    setWindowTitle("Image To Object");
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* fileLabel = new QLabel("&Filename", this);
    fileEdit = new QLineEdit(this);
    fileEdit->setObjectName("file_name");
    fileLabel->setBuddy(fileEdit);
    browseButton = new QPushButton("&Browse", this);
    browseButton->setObjectName("browse");
    browseButton->setAutoDefault(false);
    grid->addWidget(fileLabel, 0, 0);
    grid->addWidget(fileEdit, 0, 1);
    grid->addWidget(browseButton, 0, 2);

    facesBox = new QCheckBox("&Add Faces to Object", this);
    facesBox->setObjectName("add_faces");
    grid->addWidget(facesBox, 1, 1);

    auto* frameLabel = new QLabel("AVI &Frame No.", this);
    frameSpin = new QSpinBox(this);
    frameSpin->setObjectName("frame");
    frameSpin->setRange(0, MAX_FRAME);
    frameLabel->setBuddy(frameSpin);
    grid->addWidget(frameLabel, 2, 0);
    grid->addWidget(frameSpin, 2, 1);

    viewButton = new QPushButton("&View Image", this);
    viewButton->setObjectName("view_image");
    viewButton->setAutoDefault(false);
    grid->addWidget(viewButton, 2, 2);
    column->addLayout(grid);
    column->addWidget(
        new QLabel("Note: Palette index 0 (256 color) or Black (24bit) is \"transparent\"", this));
    add_ok_cancel(column);

    connect(browseButton, &QPushButton::clicked, this, [this] { on_browse(); });
    connect(viewButton, &QPushButton::clicked, this, [this] { on_view(); });
    connect(fileEdit, &QLineEdit::textChanged, this, [this] { update_view_button(); });
}

bool CImageToObjectDlg::OnInitDialog()
{
    // The saved frame is set within the full range; a file's own frame limit is applied only after
    // a browse.
    frameSpin->setRange(0, MAX_FRAME);
    if (params_) {
        fileEdit->setText(QString::fromStdString(params_->fileName));
        facesBox->setChecked(params_->addFaces);
        frameSpin->setValue(params_->frame);
    }
    // Covers the cases where no text change fires, such as a null params_ or an empty saved name.
    update_view_button();
    return CDialogBase::OnInitDialog();
}

void CImageToObjectDlg::update_view_button()
{
    viewButton->setEnabled(!fileEdit->text().isEmpty());
}

void CImageToObjectDlg::on_browse()
{
    std::string path = fileEdit->text().toStdString();
    // Without a browse hook, or when it returns false, the edit and the frame range stay as they
    // were. The hook may rewrite path in place.
    if (!browse || !browse(path))
        return;
    fileEdit->setText(QString::fromStdString(path));
    // QSpinBox pulls the current frame down to the new maximum if it lies above it.
    frameSpin->setRange(0, image_frame_limit(path));
}

void CImageToObjectDlg::on_view()
{
    const std::string path = fileEdit->text().toStdString();
    // An empty name never reaches the view hook.
    if (!path.empty() && view)
        view(path);
}

void CImageToObjectDlg::OnOK()
{
    if (params_) {
        params_->fileName = fileEdit->text().toStdString();
        params_->addFaces = facesBox->isChecked();
        params_->frame = frameSpin->value();
    }
    CDialogBase::OnOK();
}
