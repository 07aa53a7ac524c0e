// The dialogs of the bars that name another actor: "Association Info",
// "Follow Path Info" and "Track to Object Info". Their Browse button
// chooses the actor from the edit list (never the bar's own actor or
// GLOBALS); it is enabled only when a list was handed in.
#pragma once

#include "editors/stage/action/dialogs/bar_dialog.h"

class CActorNameBarDlg : public CBarDialog {
    Q_OBJECT
public:
    CActorNameBarDlg(const char* caption, const char* nameLabel, QWidget* parent);

    BarDialogServices services;
    std::string name;

    QLineEdit* nameEdit;
    QPushButton* browseButton;

    void OnBrowse();

protected:
    bool OnInitDialog() override;
    void ExchangeName(CDataExchange& dx);
    QWidget* FieldControl(BarField field) override;

    // Loads the frames and the name; after OK copies the name (false when
    // there was no memory for it) and stores the frames.
    void Load(const Bar* bar, int lowest, int highest, List* actors, Actor* own);
    bool Store(Bar* bar);

private:
    List* actors_ = nullptr;
    Actor* own_ = nullptr;
};

class CAssociationInfoDlg : public CActorNameBarDlg {
    Q_OBJECT
public:
    explicit CAssociationInfoDlg(QWidget* parent = nullptr);
    int EditBar(Bar* bar, int lowest, int highest, List* actors, Actor* own);

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CFollowPathInfoDlg : public CActorNameBarDlg {
    Q_OBJECT
public:
    explicit CFollowPathInfoDlg(QWidget* parent = nullptr);
    int EditBar(Bar* bar, int lowest, int highest, List* actors, Actor* own);

    int acceleration = 0;
    float startSpeed = 0;
    int deceleration = 0;
    float endSpeed = 0;

    QLineEdit* accelerationEdit;
    QLineEdit* startSpeedEdit;
    QLineEdit* decelerationEdit;
    QLineEdit* endSpeedEdit;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    QWidget* FieldControl(BarField field) override;
};

class CTrackInfoDlg : public CActorNameBarDlg {
    Q_OBJECT
public:
    explicit CTrackInfoDlg(QWidget* parent = nullptr);
    int EditBar(Bar* bar, int lowest, int highest, List* actors, Actor* own);

    float initialRotation = 0;
    float finalRotation = 0;

    QLineEdit* initialEdit;
    QLineEdit* finalEdit;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
