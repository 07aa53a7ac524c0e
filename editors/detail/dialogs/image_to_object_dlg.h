// Dialog 292, "Image To Object": the picture or AVI file that Object/Convert
// Image traces, whether the traced regions get faces, and the AVI frame.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// What the dialog edits; the defaults are those of a fresh run.
struct ImageToObjectParams {
    std::string fileName;
    bool addFaces = false;
    int frame = 0; // 0..9999
};

// The highest frame number the dialog accepts for the file: the frame count
// of an AVI file's first video stream (when it has one), else 9999.
int image_frame_limit(const std::string& fileName);

class CImageToObjectDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CImageToObjectDlg(ImageToObjectParams* params, QWidget* parent = nullptr);

    // The program's image file dialog (1 with the path set) and its picture
    // viewer; without them Browse and View Image do nothing.
    std::function<int(std::string&)> browse;
    std::function<void(const std::string&)> view;

    QLineEdit* fileEdit = nullptr;
    QPushButton* browseButton = nullptr;
    QPushButton* viewButton = nullptr;
    QCheckBox* facesBox = nullptr;
    QSpinBox* frameSpin = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void on_browse();
    void on_view();
    void update_view_button();

    ImageToObjectParams* params_;
};
