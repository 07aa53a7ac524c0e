// "Object File Info": the object-file bar, which says which file (and which
// of its states) the actor shows over its frames. The State Name Browse
// lists the states of the object the opener gave, or else of the first
// object of the file named in the Filename field, read on demand and
// forgotten whenever that field changes.
#pragma once

#include "editors/stage/action/dialogs/bar_dialog.h"

class QCheckBox;

class CObjFileInfoDlg : public CBarDialog {
    Q_OBJECT
public:
    explicit CObjFileInfoDlg(QWidget* parent = nullptr);
    ~CObjFileInfoDlg() override;

    int EditBar(Bar* bar, int lowest, int highest);

    BarDialogServices services;
    // Set by an opener that has read the file already: the Filename field
    // and its Browse are disabled and the states come from givenObject.
    bool fileFixed = false;
    Object* givenObject = nullptr;

    std::string fileName;
    std::string stateName;
    int spline = 0;
    int discontinuous = 0;
    float velocityStart = 1;
    float velocityEnd = 1;

    QLineEdit* fileEdit;
    QPushButton* browseFileButton;
    QLineEdit* stateEdit;
    QPushButton* browseStateButton;
    CurveRows curve;

    void OnBrowseFile();
    void OnBrowseState();
    void OnFileNameChanged();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void FreeReadObject();

    QWidget* fileLabel_;
    Object* readObject_ = nullptr; // read by the dialog for the state list, owned
};
