// The "Output File" dialog: a file name, one of the sixteen image file
// types and, for the compressed types, a quality. The picture viewer's Save
// As runs it.
#pragma once

#include "platform/ui/dialog.h"
#include "render/ui/sheet_controls.h"

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
struct FileDialogRequest;

class COutputFileDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit COutputFileDlg(QWidget* parent = nullptr);

    std::string fileName;
    int fileType = 6; // format code
    int quality = 2;
    // The remembered image-output folder; Browse starts there and remembers
    // the chosen one. May be null.
    std::string* imageDirectory = nullptr;

    QComboBox* typeBox() const { return type_; }
    QSlider* qualitySlider() const { return slider_; }
    QLineEdit* nameEdit() const { return name_; }
    QPushButton* browseButton() const { return browse_; }

    // The file dialog Browse opens for the current type.
    FileDialogRequest BrowseRequest() const;
    // Takes a Browse result: the type of a changed filter and the path.
    void TakeBrowseResult(const FileDialogRequest& request);

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void UpdateQualityEnable();
    void OnBrowse();

    QComboBox* type_;
    QSlider* slider_;
    LabelledSlider qualityRow_;
    QLineEdit* name_;
    QPushButton* browse_;
};
