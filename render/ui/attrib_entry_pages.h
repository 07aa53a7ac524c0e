// The pages of one brush or texture entry: General (subgroup, tacking state,
// mix, axes, Apply to Children), the Names page of a brush or of a texture,
// and for a brush Wrapping and Usage. They exchange the sheet's EntryValues
// with their controls; the sheet copies those into the entry.
#pragma once

#include "render/ui/attrib_maps.h"
#include "render/ui/attrib_pages.h"

class QLabel;
class QPushButton;

class CAttribEntryPage : public CAttribPage {
    Q_OBJECT
public:
    using CAttribPage::CAttribPage;

protected:
    EntryValues& entry() const;
};

class CAttribPage5 : public CAttribEntryPage {
    Q_OBJECT
public:
    explicit CAttribPage5(CAttribSheet& sheet);
    bool OnApply() override;

    QLineEdit* subgroup;
    QPushButton* browseSubgroup;
    QLineEdit* tacking;
    QPushButton* browseState;
    NumField mix;
    QPushButton* editAxes;
    QPushButton* transformAxes;
    QCheckBox* applyChildren;

    void OnBrowseSubgroup();
    void OnBrowseState();
    void OnEditAxes();
    void OnTransformAxes();

    bool pending = false;
    int busy = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CBrushNamesPage : public CAttribEntryPage {
    Q_OBJECT
public:
    explicit CBrushNamesPage(CAttribSheet& sheet);

    QLineEdit* label;
    QCheckBox* enabled;
    QLineEdit* file;
    QPushButton* browse;
    QPushButton* view;
    NumField maxSequence;

    void OnBrowse();
    void OnView();

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CTextureNamesPage : public CAttribEntryPage {
    Q_OBJECT
public:
    explicit CTextureNamesPage(CAttribSheet& sheet);

    QLineEdit* label;
    QCheckBox* enabled;
    QLineEdit* module;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CAttribPage7 : public CAttribEntryPage {
    Q_OBJECT
public:
    explicit CAttribPage7(CAttribSheet& sheet);

    std::vector<QAbstractButton*> wraps;
    QCheckBox* repeat;
    QCheckBox* mirror;
    int previousWrap = -1;

    void OnWrap(int index);

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CAttribPage8 : public CAttribEntryPage {
    Q_OBJECT
public:
    explicit CAttribPage8(CAttribSheet& sheet);

    std::vector<QAbstractButton*> usages;
    QLabel* fromLabel;
    QLineEdit* from;
    QLabel* toLabel;
    QLineEdit* to;
    QCheckBox* inverse;
    QCheckBox* genlock;
    int previousUsage = -1;

    void OnUsage(int index);

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void EnableFor(int index);
};

// The question when a brush's wrap changes: Yes, No or Cancel.
int ask_resize_brush_axes(QWidget* window);
