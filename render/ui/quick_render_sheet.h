// The "QuickRender Settings" sheet: General, Lighting, (with global
// settings) Globals and Stars/Fog, Anti-Alias and Options. Its values live
// in a QuickRenderValues record that its owner keeps for the run: the sheet
// starts from it when it is valid and stores into it on OK.
#pragma once

#include "platform/ui/property_sheet.h"
#include "render/driver/quick_render_scene.h"
#include "render/ui/num_field.h"

#include <functional>
#include <memory>
#include <string>

class CColorButton;
class CRenderPage4;
class CRenderPage5;
class CRenderPage6;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CQuickRenderPage0 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CQuickRenderPage0(QuickRenderValues* values, QWidget* parent = nullptr);
    QCheckBox* addLight;
    NumField horizontal;
    NumField vertical;
    CColorButton* color;
    QLineEdit* intensity;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QuickRenderValues* values_;
};

class CQuickRenderPage1 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CQuickRenderPage1(QuickRenderValues* values, QWidget* parent = nullptr);
    CColorButton* background;
    CColorButton* ambient;
    NumField defocus;
    QLineEdit* globalBrush;
    QPushButton* browseBrush;
    QLineEdit* backdrop;
    QPushButton* browseBackdrop;
    // The program's picture file dialog behind the two Browse buttons (path
    // in and out; false when cancelled); without it they stay disabled.
    std::function<bool(QWidget*, std::string&)> browseImage;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnBrowse(QLineEdit* name);
    QuickRenderValues* values_;
};

class CQuickRenderPage2 : public CPropertyPage {
    Q_OBJECT
public:
    explicit CQuickRenderPage2(QuickRenderValues* values, QWidget* parent = nullptr);
    QLineEdit* fogLength;
    CColorButton* fogColor;
    QLineEdit* fogTop;
    QLineEdit* fogBottom;
    NumField density;
    NumField size;
    NumField saturation;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QuickRenderValues* values_;
};

class CQuickRenderSheet : public CPropertySheet {
    Q_OBJECT
public:
    // `remembered` holds the values between runs; `globals` adds the
    // Globals and Stars/Fog pages.
    CQuickRenderSheet(QuickRenderValues* remembered, bool globals, QWidget* parent = nullptr);
    ~CQuickRenderSheet() override;
    // Adds the pages, runs, removes them; on OK the values are remembered.
    int DoModal();
    // The values being edited (the result after OK).
    QuickRenderValues values;

    std::unique_ptr<CRenderPage4> general;
    std::unique_ptr<CQuickRenderPage0> lighting;
    std::unique_ptr<CQuickRenderPage1> globalsPage;
    std::unique_ptr<CQuickRenderPage2> starsFog;
    std::unique_ptr<CRenderPage5> antiAlias;
    std::unique_ptr<CRenderPage6> options;

private:
    QuickRenderValues* remembered_;
    bool globals_;
};
