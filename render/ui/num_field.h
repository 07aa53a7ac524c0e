// A number field of the render settings pages: the shared numeric edit with
// its spin button and, where the page has one, a slider, all three kept in
// step by the edit. Typed text is clamped into the range when it is
// committed, so saving such a field never fails.
#pragma once

#include "render/driver/render_settings.h"

class CDataExchange;
class CNumEdit;
class CSpinButtonCtrl;
class QFormLayout;
class QSlider;
class QWidget;

struct NumField {
    CNumEdit* edit = nullptr;
    CSpinButtonCtrl* spin = nullptr;
    QSlider* slider = nullptr; // null for a field without one
};

// Adds a labelled row "edit, spin[, slider]" to the form.
NumField add_num_field(QFormLayout* form, const char* label, bool withSlider, QWidget* parent);

// An integer field of minimum..maximum.
void exchange_num_field(CDataExchange& dx, NumField& field, int minimum, int maximum, int& value);
// A real field whose positions 0..scale.positions stand for
// scale.base + position x scale.step.
void exchange_num_field(CDataExchange& dx, NumField& field, const SliderScale& scale,
                        double& value);
