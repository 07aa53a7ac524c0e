// The four surface pages of the attribute sheet: Basic (colours, specular
// hardness, Phong, quickdraw), Special (reflectivity, filter, shininess,
// index of refraction), Misc. (name, fog length, roughness, brightness) and
// Light (the light-source settings on four tabs). Each page exchanges the
// sheet's AttribValues with its controls; the sheet reads and writes the
// object.
#pragma once

#include "platform/ui/property_sheet.h"
#include "render/ui/num_field.h"

#include <vector>

class CAttribSheet;
class CColorButton;
class CNumEdit;
class CSpinButtonCtrl;
class QAbstractButton;
class QCheckBox;
class QFormLayout;
class QLineEdit;
class QSlider;
class QStackedWidget;
class QTabBar;
struct AttribValues;

// Index of refraction presets of the Special page.
constexpr double REFRACTION_AIR = 1.00;
constexpr double REFRACTION_GLASS = 1.22;
constexpr double REFRACTION_WATER = 1.33;
constexpr double REFRACTION_PLASTIC = 1.11;

class CAttribPage : public CPropertyPage {
    Q_OBJECT
public:
    CAttribPage(CAttribSheet& sheet, const QString& title);
    CAttribSheet& attrib_sheet() const { return sheet_; }

protected:
    AttribValues& values() const;
    // Marks the page modified when any of these changes.
    void watch(QCheckBox* box);
    void watch(CNumEdit* edit);
    void watch(QLineEdit* edit);
    void watch(QAbstractButton* radio);

private:
    CAttribSheet& sheet_;
};

class CAttribPage0 : public CAttribPage {
    Q_OBJECT
public:
    explicit CAttribPage0(CAttribSheet& sheet);
    bool OnApply() override;

    CColorButton* color;
    QCheckBox* colorAll;
    CColorButton* specular;
    NumField hardness;
    QCheckBox* phong;
    std::vector<QAbstractButton*> quickdraw;

    void OnColor();
    void OnSpecular();

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CAttribPage1 : public CAttribPage {
    Q_OBJECT
public:
    explicit CAttribPage1(CAttribSheet& sheet);

    CColorButton* reflect;
    QCheckBox* reflectAll;
    CColorButton* filter;
    QCheckBox* filterAll;
    NumField shininess;
    NumField refraction;
    QAbstractButton* air;
    QAbstractButton* glass;
    QAbstractButton* water;
    QAbstractButton* plastic;

    void OnReflect();
    void OnFilter();
    // Writes the preset into the index edit as "%f" text.
    void OnPreset(double index);

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CAttribPage2 : public CAttribPage {
    Q_OBJECT
public:
    explicit CAttribPage2(CAttribSheet& sheet);

    QLineEdit* name;
    NumField fogLength;
    NumField roughness;
    NumField brightness;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

class CAttribPage3 : public CAttribPage {
    Q_OBJECT
public:
    explicit CAttribPage3(CAttribSheet& sheet);

    QTabBar* tabs;
    QStackedWidget* stack;
    // Basic tab
    QCheckBox* lightSource;
    QCheckBox* castsShadows;
    QCheckBox* softShadows;
    QCheckBox* noLensFlare;
    CColorButton* color;
    QLineEdit* intensity;
    // Directionality, Shape and Falloff tabs
    std::vector<QAbstractButton*> directionality;
    std::vector<QAbstractButton*> shape;
    std::vector<QAbstractButton*> falloff;

    // Shows the controls of tab 0 to 3 (Basic, Directionality, Shape,
    // Falloff), keeping what the tab shown before holds; false for another
    // index.
    bool ShowTab(int index);
    int currentTab() const { return current_; }
    void OnColor();

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void ExchangeTab(CDataExchange& dx, int tab);
    int current_ = -1;
};
