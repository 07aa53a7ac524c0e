// "Globals Info": the property sheet of a globals bar (the GLOBALS actor's
// sky colours, ambient light, fog, pictures and star field) on four pages.
// Leaving the "General" page checks the frames and the transition, and
// shortens the star field's ease frames to the bar's frames with a note.
#pragma once

#include "editors/stage/action/globals_rules.h"
#include "platform/ui/controls/color_model.h"
#include "platform/ui/property_sheet.h"

#include <functional>
#include <string>
#include <vector>

class CActionGlblSheet;
class CColorButton;
class EditorHost;
class QLineEdit;
struct Bar;

class CActionGlblPage0 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CActionGlblPage0(CActionGlblSheet* sheet);

    int start = 1;
    int end = 1;
    int lowest = 1;
    int highest = 9999;
    int transition = 0;
    // Horizon, (+) zenith, (-) zenith, ambient light.
    ColorRef colours[4] = {};

    QLineEdit* startEdit;
    QLineEdit* endEdit;
    QLineEdit* transitionEdit;
    CColorButton* swatches[4];

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    CActionGlblSheet* sheet_;
};

class CActionGlblPage1 : public CPropertyPage {
    Q_OBJECT
public:
    CActionGlblPage1();

    float fogBottom = 0;
    float fogTop = 0;
    float fogLength = 0;
    ColorRef fogColour = 0;

    CColorButton* fogSwatch;
    QLineEdit* bottomEdit;
    QLineEdit* topEdit;
    QLineEdit* lengthEdit;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CActionGlblPage2 : public CPropertyPage {
    Q_OBJECT
public:
    CActionGlblPage2();

    // Chooses a picture or video, starting from path; true with the chosen
    // path. None: the program's image file dialog through the host.
    std::function<bool(std::string& path)> browseImage;
    EditorHost* host = nullptr;

    std::string brushName;
    int brushSequence = 0;
    std::string backdropName;
    int backdropSequence = 0;

    QLineEdit* brushEdit;
    QLineEdit* brushSequenceEdit;
    QLineEdit* backdropEdit;
    QLineEdit* backdropSequenceEdit;

    // A Browse: the chosen name into the field, and a video's frame count
    // into its "Max Seq.".
    void OnBrowse(QLineEdit* name, QLineEdit* sequence);

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CActionGlblPage3 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CActionGlblPage3(CActionGlblSheet* sheet);

    StarFields stars;

    QLineEdit* densityEdit;
    QLineEdit* sizeEdit;
    QLineEdit* saturationEdit;
    QLineEdit* speedEdit;
    QLineEdit* easeInEdit;
    QLineEdit* easeOutEdit;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    CActionGlblSheet* sheet_;
};

class CActionGlblSheet : public CPropertySheet {
    Q_OBJECT
public:
    explicit CActionGlblSheet(QWidget* parent = nullptr);
    ~CActionGlblSheet() override;

    // Fills the pages from the bar, runs the sheet and on OK writes the
    // pages back. IDOK when written; IDCANCEL; 2 when the changed brush
    // name could not be copied (nothing written).
    int EditBar(Bar* bar, int lowest, int highest);

    CActionGlblPage0 page0;
    CActionGlblPage1 page1;
    CActionGlblPage2 page2;
    CActionGlblPage3 page3;
};
