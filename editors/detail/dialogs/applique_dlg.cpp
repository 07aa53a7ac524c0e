/*
 * A dialog for an Applique brush. The constructor lays out the image, frame, wrap and axes
 * controls, and DoDataExchange moves the brush to and from them. Reading the controls back checks
 * the name, may ask whether to refit the axes to a new wrap method, and writes the brush only when
 * every check passes. The axes are fitted to the object once, on the first opening. Browse, View
 * Brush and Transform Axes go through the caller's callbacks, and Edit Axes saves and then closes
 * with a request flag set.
 */
#include "editors/detail/dialogs/applique_dlg.h"

#include "core/kernel/message_sink.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/controls/busy_scope.h"
#include "platform/video/avi_reader.h"
#include "platform/video/avi_types.h"
#include "render/ui/attrib_entry_pages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton* side_button(const char* text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The frame count of an AVI file that opens, else -1.
long avi_frames_of(const std::string& path)
{
    if (!is_avi_file(path.c_str()))
        return -1;
    // The file is opened and closed again only to prove it can be read before its frames are
    // counted.
    CAviReader reader;
    if (!reader.Open(path.c_str()))
        return -1;
    reader.Close(0);
    return avi_frame_count(path.c_str());
}

} // namespace

CAppliqueDlg::CAppliqueDlg(Object* object_, QWidget* parent) : CDialogBase(parent), object(object_)
{
    setWindowTitle("Applique Controls");
    auto* column = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = new QLabel("Brush &Image", this);
    fileEdit = new QLineEdit(this);
    fileEdit->setObjectName("file_name");
    fileLabel->setBuddy(fileEdit);
    browseButton = side_button("&Browse", "browse", this);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(fileEdit, 1);
    fileRow->addWidget(browseButton);
    column->addLayout(fileRow);

    auto* frameRow = new QHBoxLayout;
    auto* frameLabel = new QLabel("AVI Fra&me No.", this);
    frameSpin = new QSpinBox(this);
    frameSpin->setObjectName("frame");
    frameSpin->setRange(0, APPLIQUE_MAX_FRAME);
    frameLabel->setBuddy(frameSpin);
    viewButton = side_button("&View Brush", "view_brush", this);
    frameRow->addWidget(frameLabel);
    frameRow->addWidget(frameSpin);
    frameRow->addStretch(1);
    frameRow->addWidget(viewButton);
    column->addLayout(frameRow);

    auto* middle = new QHBoxLayout;
    auto* group = new QGroupBox("&Wrap Method", this);
    auto* groupLayout = new QVBoxLayout(group);
    const char* wrapTexts[] = {"&Flat in X and Z", "Cylinder around &X", "Cylinder around &Z",
                               "&Sphere around Z"};
    // The radio index is the wrap number: on_wrap and the radio exchange both use positions 0..3.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(wrapTexts[i], group);
        groupLayout->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this, i] { on_wrap(i); });
        wraps.push_back(radio);
    }
    middle->addWidget(group);
    auto* boxes = new QVBoxLayout;
    repeatBox = new QCheckBox("&Repeat", this);
    mirrorBox = new QCheckBox("&Mirror", this);
    inverseBox = new QCheckBox("Inverse Vi&deo", this);
    boxes->addWidget(repeatBox);
    boxes->addWidget(mirrorBox);
    boxes->addWidget(inverseBox);
    boxes->addStretch(1);
    middle->addLayout(boxes);
    column->addLayout(middle);

    auto* axesRow = new QHBoxLayout;
    editAxesButton = side_button("&Edit Axes", "edit_axes", this);
    transformButton = side_button("&Transform Axes", "transform_axes", this);
    axesRow->addWidget(editAxesButton);
    axesRow->addWidget(transformButton);
    column->addLayout(axesRow);
    column->addWidget(
        new QLabel("(Use the brush's Y-axis to control the amount of distortion)", this));
    add_ok_cancel(column);

    connect(browseButton, &QPushButton::clicked, this, [this] { on_browse(); });
    connect(viewButton, &QPushButton::clicked, this, [this] { on_view(); });
    connect(editAxesButton, &QPushButton::clicked, this, [this] { on_edit_axes(); });
    connect(transformButton, &QPushButton::clicked, this, [this] { on_transform_axes(); });
    connect(fileEdit, &QLineEdit::textChanged, this, [this] { update_view_button(); });
}

bool CAppliqueDlg::OnInitDialog()
{
    // The axes start fitted around the object; later runs keep what the
    // user made of them.
    if (firstOpening) {
        firstOpening = false;
        // Without an object, the bounds stay as default-built.
        if (object)
            bounds = applique_bounds(object);
        confirmedWrap = brush.flags & APPLIQUE_WRAP_BITS;
        brush.axes = fit_applique_axes(confirmedWrap, bounds);
    }
    return CDialogBase::OnInitDialog();
}

void CAppliqueDlg::DoDataExchange(CDataExchange& dx)
{
    // The locals carry the brush in both directions: loading fills the controls from them, saving
    // fills them from the controls, and the brush itself is written only at the end.
    std::string name = brush.fileName;
    const AppliqueControls shown = applique_controls_of(brush.flags);
    int wrap = shown.wrap;
    int repeat = shown.repeat, mirror = shown.mirror, inverse = shown.inverse;
    int frame = std::clamp(brush.frame, 0, APPLIQUE_MAX_FRAME);

    dx.text(fileEdit, name);
    // An empty name fails the save before any other control is read, leaving the brush untouched.
    if (dx.save() && name.empty()) {
        dx.fail(fileEdit, "Please specify an image file name.");
        return;
    }
    dx.radio(wraps, wrap);
    dx.check(repeatBox, repeat);
    dx.check(mirrorBox, mirror);
    dx.check(inverseBox, inverse);
    dx.spin(frameSpin, frame);
    if (dx.failed())
        return;
    // Loading also sets which buttons are enabled, based on the wrap and on whether a name exists.
    if (!dx.save()) {
        const AppliqueEnables on = applique_enables(wrap, !name.empty());
        enable_repeat_mirror(on.repeatMirror);
        viewButton->setEnabled(on.viewBrush);
        return;
    }

    // No radio checked (a wrap below 0) counts as the wrap already confirmed.
    if (wrap < 0)
        wrap = confirmedWrap;
    // The refit question is put only when the rules say the wrap change needs it; otherwise
    // ANSWER_NONE is passed on.
    const int answer = applique_asks_refit(confirmedWrap, wrap, brush.flags)
                           ? ask_resize_brush_axes(this)
                           : int(ANSWER_NONE);
    const AppliqueWrapOutcome outcome =
        applique_wrap_outcome(confirmedWrap, wrap, brush.flags, answer);
    if (outcome.fail) {
        // A refused change fails the exchange on the chosen wrap's radio with an empty message,
        // and the brush keeps its old values.
        dx.fail(wraps[std::size_t(wrap)], std::string());
        return;
    }
    brush.fileName = name;
    brush.frame = frame;
    brush.flags = applique_flags_with(
        outcome.flags, AppliqueControls{wrap, repeat != 0, mirror != 0, inverse != 0});
    // Later saves compare against this wrap.
    confirmedWrap = wrap;
    if (outcome.refit)
        brush.axes = fit_applique_axes(wrap, bounds);
}

void CAppliqueDlg::update_view_button()
{
    viewButton->setEnabled(!fileEdit->text().isEmpty());
}

void CAppliqueDlg::enable_repeat_mirror(bool on)
{
    repeatBox->setEnabled(on);
    mirrorBox->setEnabled(on);
}

void CAppliqueDlg::on_wrap(int wrap)
{
    const bool on = applique_enables(wrap, true).repeatMirror;
    // A wrap that allows no repeat or mirror also unchecks them, so saving cannot keep those bits.
    if (!on) {
        repeatBox->setChecked(false);
        mirrorBox->setChecked(false);
    }
    enable_repeat_mirror(on);
}

void CAppliqueDlg::on_browse()
{
    // The browse callback starts from the typed path and returns non-zero with the chosen one.
    std::string path = fileEdit->text().toStdString();
    if (!browse || !browse(path))
        return;
    fileEdit->setText(QString::fromStdString(path));
    const long frames = avi_frames_of(path);
    // An AVI file's frame count goes into the frame box, clamped to its range. Other files leave
    // the box as it was.
    if (frames >= 0)
        frameSpin->setValue(int(std::clamp(frames, 0L, long(APPLIQUE_MAX_FRAME))));
    update_view_button();
}

void CAppliqueDlg::on_view()
{
    const std::string path = fileEdit->text().toStdString();
    if (!path.empty() && view)
        view(path);
}

void CAppliqueDlg::on_edit_axes()
{
    // Edit Axes first saves the controls. If that fails, the dialog stays open and no request is
    // made.
    if (busy || !UpdateData(true))
        return;
    editAxesRequest = true;
    // Closing with IDOK and editAxesRequest set hands the axes to the caller for editing in the
    // panes.
    done(IDOK);
}

void CAppliqueDlg::on_transform_axes()
{
    if (busy || !transformAxes)
        return;
    BusyScope guard(busy);
    // The callback edits a copy, and the brush takes it only when the callback reports a change.
    FrameSize axes = brush.axes;
    if (!transformAxes(axes))
        return;
    brush.axes = axes;
    // Axes set by hand drop the auto-axes flag.
    brush.flags &= uint16_t(~APPLIQUE_AUTO_AXES);
}
