// The dialogs of the bars that move, turn and size an actor ("Position
// Info", "Alignment Info", "Sizing Info"), of the axis bar ("Axis Info") and
// of the align-to-path bar ("Align to Path Info").
#pragma once

#include "editors/stage/action/dialogs/bar_dialog.h"

#include <vector>

class QAbstractButton;
class QCheckBox;
class QRadioButton;

// Three values at the end frame, the curve flags and the two velocity
// scalings. Discontinuous Knot is enabled only while Spline Interpolation
// is checked.
class CTrackValuesDlg : public CBarDialog {
    Q_OBJECT
public:
    CTrackValuesDlg(const char* caption, const char* values, QWidget* parent);

    int EditBar(Bar* bar, int lowest, int highest);

    float values[3] = {};
    int spline = 0;
    int discontinuous = 0;
    float velocityStart = 1;
    float velocityEnd = 1;

    QLineEdit* valueEdits[3];
    CurveRows curve;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CPositionInfoDlg : public CTrackValuesDlg {
    Q_OBJECT
public:
    explicit CPositionInfoDlg(QWidget* parent = nullptr);
};

class CAlignInfoDlg : public CTrackValuesDlg {
    Q_OBJECT
public:
    explicit CAlignInfoDlg(QWidget* parent = nullptr);
};

class CSizingInfoDlg : public CTrackValuesDlg {
    Q_OBJECT
public:
    explicit CSizingInfoDlg(QWidget* parent = nullptr);
};

class CAxisInfoDlg : public CBarDialog {
    Q_OBJECT
public:
    explicit CAxisInfoDlg(QWidget* parent = nullptr);
    int EditBar(Bar* bar, int lowest, int highest);

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// The special action: 0 None, 1 Keep Y Horizontal, 2 Conform Group to
// Path, 3 Conform Object to Path.
class CAlignPathInfoDlg : public CBarDialog {
    Q_OBJECT
public:
    explicit CAlignPathInfoDlg(QWidget* parent = nullptr);
    int EditBar(Bar* bar, int lowest, int highest);

    int choice = 0;
    std::vector<QAbstractButton*> choiceButtons;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// A group box of radio buttons, added to the form; the buttons in order.
std::vector<QAbstractButton*> add_radio_group(QFormLayout* form, const char* title,
                                              const std::vector<const char*>& labels,
                                              const char* name, QWidget* parent);
