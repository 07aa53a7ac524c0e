// The "Render Setup" sheet of a project render: Frames, General, Image
// Files, AVI File, Time Effects, Anti-Alias and Options. Its values live in a
// RenderSheetValues record its owner keeps for the run: the sheet starts from
// it when valid and stores into it on OK (Cancel leaves it).
#pragma once

#include "platform/ui/property_sheet.h"
#include "render/driver/render_settings.h"
#include "render/ui/num_field.h"
#include "render/ui/sheet_controls.h"

#include <functional>
#include <memory>

class CRenderPage4;
class CRenderPage5;
class CRenderPage6;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;

// What OK says when the Frames page lists no frame to render.
inline constexpr const char* kNoFramesToRender =
    "There are no frames to render.\nAdd a range of frames on the Frames page.";

class CRenderPage0 : public CPropertyPage {
    Q_OBJECT
public:
    CRenderPage0(RenderSheetValues* values, int frameCount, QWidget* parent = nullptr);
    QListWidget* list;
    QLineEdit* from;
    QLineEdit* to;
    QLineEdit* step;
    QPushButton* add;
    QPushButton* remove;
    QPushButton* up;
    QPushButton* down;
    void OnAdd();
    void OnRemove();
    void OnMove(int by);
    void UpdateButtons();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnSelect();
    RenderSheetValues* values_;
    int frameCount_;
};

class CRenderPage1 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CRenderPage1(RenderSheetValues* values, QWidget* parent = nullptr);
    QCheckBox* save;
    QCheckBox* skip;
    QLineEdit* name;
    QPushButton* browse;
    QComboBox* type;
    QSlider* quality;
    LabelledSlider qualityRow; // the quality slider with its labels
    // The remembered image folder for Browse; may be null.
    std::string* imageDirectory = nullptr;
    void UpdateEnable();
    // The file name is checked and completed on OK only, so that the other
    // pages can be reached before it is typed.
    bool OnApply() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnBrowse();
    RenderSheetValues* values_;
    bool checkName_ = false;
};

class CRenderPage2 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CRenderPage2(RenderSheetValues* values, QWidget* parent = nullptr);
    QCheckBox* generate;
    QLineEdit* name;
    QPushButton* browse;
    QComboBox* compressor;
    QPushButton* about;
    QPushButton* configure;
    QSlider* quality;
    LabelledSlider qualityRow;
    QCheckBox* keyFrameOn;
    QLineEdit* keyFrames;
    QLabel* keyFramesUnit;
    QCheckBox* dataRateOn;
    QLineEdit* dataRate;
    QLabel* dataRateUnit;
    // The encoder's own dialogs, which the application provides.
    std::function<void(QWidget*, uint32_t)> showAbout;
    std::function<int(QWidget*, uint32_t, std::vector<uint8_t>&)> runConfigure;
    std::string* aviDirectory = nullptr;
    void UpdateEnable();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnBrowse();
    RenderSheetValues* values_;
    std::vector<uint8_t> state_;
};

class CRenderPage3 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CRenderPage3(RenderSheetValues* values, QWidget* parent = nullptr);
    QCheckBox* fields;
    QCheckBox* reverse;
    NumField extraFrames;
    QSlider* shutter;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    RenderSheetValues* values_;
};

class CRenderSheet : public CPropertySheet {
    Q_OBJECT
public:
    CRenderSheet(RenderSheetValues* remembered, int frameCount, QWidget* parent = nullptr);
    ~CRenderSheet() override;
    int DoModal();
    // OK keeps the sheet open while the Frames page lists no frame.
    void accept() override;
    RenderSheetValues values;

    std::unique_ptr<CRenderPage0> frames;
    std::unique_ptr<CRenderPage4> general;
    std::unique_ptr<CRenderPage1> imageFiles;
    std::unique_ptr<CRenderPage2> aviFile;
    std::unique_ptr<CRenderPage3> timeEffects;
    std::unique_ptr<CRenderPage5> antiAlias;
    std::unique_ptr<CRenderPage6> options;

private:
    RenderSheetValues* remembered_;
};
