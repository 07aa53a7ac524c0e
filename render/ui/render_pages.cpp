/*
 * Builds the General, Anti-Alias and Options pages that both render sheets share. Each page reads
 * and writes a RenderGeneralValues record through a pointer its owner passes in. General keeps its
 * size radios in step with the four size edits: a preset fills and disables them, while Custom
 * enables them. Anti-Alias passes the stored threshold through threshold_of_slider in both
 * directions. Options carries ColorRef colours straight between its buttons and the record.
 */
#include "render/ui/render_pages.h"

#include "platform/ui/controls/color_button.h"
#include "render/ui/sheet_controls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The same call reads or writes depending on direction. The min..max check runs only when saving,
// and a value out of range fails the exchange at this edit.
void exchange_int(CDataExchange& dx, QLineEdit* edit, int& value, long min, long max)
{
    dx.text(edit, value);
    if (dx.save())
        dx.range(edit, value, min, max);
}

} // namespace

CRenderPage4::CRenderPage4(RenderGeneralValues* values, QWidget* parent)
    : CPropertyPage("General", parent), values_(values)
{
    auto* layout = new QVBoxLayout(this);
    auto* sizeBox = new QGroupBox("Image Size", this);
    auto* sizeLayout = new QVBoxLayout(sizeBox);
    for (const char* text : {"&320x240 (1x1)", "&480x360 (1x1)", "&640x480 (1x1)", "&Custom"}) {
        auto* radio = new QRadioButton(text, sizeBox);
        sizeLayout->addWidget(radio);
        // The index is taken before the push, so the radios get 0, 1 and 2 for the presets and 3
        // for Custom. That is the same numbering dx.radio stores in sizeChoice.
        const int choice = int(sizes.size());
        connect(radio, &QRadioButton::clicked, this, [this, choice] { OnSizeChoice(choice); });
        sizes.push_back(radio);
    }
    auto* form = new QFormLayout;
    width = labelled_edit(form, "&Width", this);
    height = labelled_edit(form, "&Height", this);
    aspectX = labelled_edit(form, "&X", this);
    aspectY = labelled_edit(form, "&Y", this);
    sizeLayout->addLayout(form);
    layout->addWidget(sizeBox);
    auto* modeBox = new QGroupBox("Render Mode", this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    for (const char* text :
         {"&Trace", "&Scanline", "C&olor Shade", "Co&lor Wire", "&B/W Shade", "B/W W&ire"}) {
        auto* radio = new QRadioButton(text, modeBox);
        modeLayout->addWidget(radio);
        modes.push_back(radio);
    }
    layout->addWidget(modeBox);
}

void CRenderPage4::OnSizeChoice(int choice)
{
    int w = 0, h = 0;
    // For a preset, the edits get its width and height with a 1:1 aspect. For Custom, preset_size
    // is expected to return false, and the edits keep their text but become editable.
    const bool preset = preset_size(choice, &w, &h);
    if (preset) {
        width->setText(QString::number(w));
        height->setText(QString::number(h));
        aspectX->setText("1");
        aspectY->setText("1");
    }
    for (QLineEdit* edit : {width, height, aspectX, aspectY})
        edit->setEnabled(!preset);
}

void CRenderPage4::DoDataExchange(CDataExchange& dx)
{
    dx.radio(sizes, values_->sizeChoice);
    // Width and height must lie in 1..32767. The aspect values may also be 0.
    exchange_int(dx, width, values_->width, 1, 32767);
    exchange_int(dx, height, values_->height, 1, 32767);
    exchange_int(dx, aspectX, values_->aspectX, 0, 32767);
    exchange_int(dx, aspectY, values_->aspectY, 0, 32767);
    dx.radio(modes, values_->modeIndex);
    if (!dx.save()) {
        // Only choices 0 to 2 lock the edits. Choice 3 (Custom), and any negative choice, leaves
        // them editable.
        const bool custom = values_->sizeChoice < 0 || values_->sizeChoice > 2;
        for (QLineEdit* edit : {width, height, aspectX, aspectY})
            edit->setEnabled(custom);
    }
}

CRenderPage5::CRenderPage5(RenderGeneralValues* values, QWidget* parent)
    : CPropertyPage("Anti-Alias", parent), values_(values)
{
    auto* layout = new QVBoxLayout(this);
    threshold =
        labelled_slider(layout, "&Anti-Aliasing (Threshold Value)", "Off", "Best", 0, 255, this)
            .slider;
    better = new QCheckBox("&Use Better Anti Aliasing (slower, Rayrace only)", this);
    layout->addWidget(better);
    rayLimit =
        labelled_slider(layout, "Anti-Aliasing (&Ray Limit)", "Low", "High", 1, 256, this).slider;
    layout->addStretch(1);
}

void CRenderPage5::DoDataExchange(CDataExchange& dx)
{
    // The threshold slider runs reversed: its left end "Off" stores 255.
    int position = threshold_of_slider(values_->threshold);
    // The same mapping is used both ways: on load it turns the stored value into a slider
    // position, and on save it turns the position back into the stored value.
    dx.slider(threshold, position);
    if (dx.save())
        values_->threshold = threshold_of_slider(position);
    dx.check(better, values_->betterAntiAlias);
    dx.slider(rayLimit, values_->rayLimit);
}

CRenderPage6::CRenderPage6(RenderGeneralValues* values, QWidget* parent)
    : CPropertyPage("Options", parent), values_(values)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    resolveDepth = add_num_field(form, "&Resolve Depth", true, this);
    softShadow = add_num_field(form, "&Soft Shadow", true, this);
    spherePoints = add_num_field(form, "&Sphere Points", true, this);
    groundPoints = add_num_field(form, "&Ground Points", true, this);
    genlock = new CColorButton(this);
    form->addRow("Ge&nlock Color", genlock);
    lineColor = new CColorButton(this);
    form->addRow("&Line Color", lineColor);
    layout->addLayout(form);
    showLines = new QCheckBox("S&how Lines", this);
    layout->addWidget(showLines);
    layout->addStretch(1);
    connect(genlock, &QPushButton::clicked, this, [this] { genlock->ChooseColor(); });
    connect(lineColor, &QPushButton::clicked, this, [this] { lineColor->ChooseColor(); });
}

void CRenderPage6::DoDataExchange(CDataExchange& dx)
{
    exchange_num_field(dx, resolveDepth, 1, 100, values_->resolveDepth);
    exchange_num_field(dx, softShadow, 1, 255, values_->softShadow);
    exchange_num_field(dx, spherePoints, 12, 50, values_->spherePoints);
    exchange_num_field(dx, groundPoints, 2, 50, values_->groundPoints);
    dx.check(showLines, values_->showLines);
    // After a failure the colour buttons are left alone. A failed save therefore stores no colour,
    // and a failed load does not repaint the buttons.
    if (dx.failed())
        return;
    if (dx.save()) {
        values_->genlockColor = genlock->GetColor();
        values_->lineColor = lineColor->GetColor();
    } else {
        genlock->SetColor(values_->genlockColor);
        lineColor->SetColor(values_->lineColor);
    }
}
