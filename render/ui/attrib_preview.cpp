/*
 * Runs the small live preview of the attribute sheet. The panel holds the option controls, the
 * preview window and the Load and Save buttons, and it owns the renderer, the scene and the
 * texture loader. Restart reads the options, builds a scene from the sheet's current values and
 * begins a render into the window's image target. IdleStep then advances that render a bounded
 * number of steps at a time. The window paints the target's pixels, and its right-click menu
 * changes the render choice, which makes the sheet ask for a rebuild. Enter and Esc pressed in any
 * control of the panel are sent on to the sheet as OK and Cancel.
 */
#include "render/ui/attrib_preview.h"

#include "platform/base/rounding_guard.h"
#include "render/driver/renderer_factory.h"
#include "render/renderer/renderer.h"
#include "render/ui/attrib_sheet.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

// Both the main Return key and the keypad Enter map to OK; any key other than these and Escape is
// left to the control.
PreviewKeyCommand preview_key_command(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return PREVIEW_KEY_OK;
    case Qt::Key_Escape:
        return PREVIEW_KEY_CANCEL;
    default:
        return PREVIEW_KEY_NONE;
    }
}

namespace {

constexpr int kPreviewSize = 120;

// Adds a group box of radio buttons with narrow margins to the given layout and returns the
// buttons in the order of the texts.
std::vector<QAbstractButton*> radios(QWidget* parent, QVBoxLayout* layout,
                                     std::initializer_list<const char*> texts)
{
    auto* box = new QGroupBox(parent);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(4, 2, 4, 2);
    std::vector<QAbstractButton*> group;
    for (const char* text : texts) {
        auto* radio = new QRadioButton(text, box);
        inner->addWidget(radio);
        group.push_back(radio);
    }
    layout->addWidget(box);
    return group;
}

// Returns the index of the first checked button, or fallback when none is checked, so reading the
// options keeps the previous value instead of becoming -1.
int checked_index(const std::vector<QAbstractButton*>& group, int fallback)
{
    for (std::size_t i = 0; i < group.size(); ++i)
        if (group[i]->isChecked())
            return int(i);
    return fallback;
}

} // namespace

// --- The window --------------------------------------------------------------

CAttribPreviewWnd::CAttribPreviewWnd(CAttribPreviewDlg& dialog, int width, int height,
                                     QWidget* parent)
    : QWidget(parent), dialog_(dialog)
{
    // The image target covers the whole fixed-size window as a single zone with square pixels, and
    // it reports progress back through this window as its status sink.
    setFixedSize(width, height);
    target.width = width;
    target.height = height;
    target.aspectX = target.aspectY = 1.0f;
    target.zoneX = target.zoneY = 0;
    target.zoneWidth = width;
    target.zoneHeight = height;
    target.status = this;
    // opened records whether the target opened; if it did not, Clear does nothing and paintEvent
    // fills the window with black.
    opened = target.Open() != 0;
    Clear();
}

void CAttribPreviewWnd::Clear()
{
    if (!opened)
        return;
    // Zeroes each row at 3 bytes per pixel and skips any row the target returns as null.
    for (int y = 0; y < target.height; ++y)
        if (uint8_t* row = target.ImageRow(y))
            std::memset(row, 0, std::size_t(target.width) * 3);
    update();
}

void CAttribPreviewWnd::RefreshRect(const Rect& rect)
{
    update(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void CAttribPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!opened) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Copies the target's rows into a BGR888 image, which also uses 3 bytes per pixel, so each
    // scanline is exactly width * 3 bytes.
    QImage image(target.width, target.height, QImage::Format_BGR888);
    for (int y = 0; y < target.height; ++y)
        std::memcpy(image.scanLine(y), target.ImageRow(y), std::size_t(target.width) * 3);
    painter.drawImage(0, 0, image);
}

QMenu* CAttribPreviewWnd::ChoiceMenu()
{
    // The menu is built once, on first use. Each action stores its choice value and, when
    // triggered, hands that value to the dialog.
    if (!menu_) {
        menu_ = new QMenu(this);
        const std::pair<const char*, int> items[] = {
            {"&Trace", PREVIEW_TRACE}, {"&Scan", PREVIEW_SCAN}, {"&Default", PREVIEW_DEFAULT}};
        for (const auto& [text, choice] : items) {
            QAction* action = menu_->addAction(text);
            action->setCheckable(true);
            action->setData(choice);
            connect(action, &QAction::triggered, this,
                    [this, choice = choice] { dialog_.SetChoice(choice); });
        }
    }
    // The check marks are refreshed on every call from the dialog's current choice, so the menu
    // also reflects choices that did not come from it.
    for (QAction* action : menu_->actions())
        action->setChecked(action->data().toInt() == dialog_.options.choice);
    return menu_;
}

void CAttribPreviewWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        ChoiceMenu()->popup(event->globalPosition().toPoint());
    else
        QWidget::mousePressEvent(event);
}

// --- The panel ---------------------------------------------------------------

CAttribPreviewDlg::CAttribPreviewDlg(CAttribSheet& sheet, QWidget* parent)
    : QWidget(parent), sheet_(sheet)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    shapes = radios(this, left, {"Plane", "Sphere", "Object"});
    sizes = radios(this, left, {"100x100", "Obj. Size"});
    backdrop = new QCheckBox("Backdrop", this);
    envMap = new QCheckBox("Env. Map", this);
    left->addWidget(backdrop);
    left->addWidget(envMap);
    auto* right = new QVBoxLayout;
    views = radios(this, right, {"Front", "Right", "Top", "Back", "Left", "Bottom"});
    align = new QCheckBox("Align Obj to World", this);
    right->addWidget(align);
    top->addLayout(left);
    top->addLayout(right);
    layout->addLayout(top);
    auto* frame = new QGroupBox(this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    window = new CAttribPreviewWnd(*this, kPreviewSize, kPreviewSize, frame);
    frameLayout->addWidget(window, 0, Qt::AlignCenter);
    layout->addWidget(frame, 0, Qt::AlignHCenter);
    auto* files = new QHBoxLayout;
    load = new QPushButton("Load", this);
    save = new QPushButton("Save", this);
    files->addWidget(load);
    files->addWidget(save);
    layout->addLayout(files);
    layout->addStretch(1);

    // The initial radio selections come from the default options; each of those indices must be
    // within its group's size.
    shapes[std::size_t(options.shape)]->setChecked(true);
    sizes[std::size_t(options.size)]->setChecked(true);
    views[std::size_t(options.view)]->setChecked(true);
    for (auto* group : {&shapes, &sizes, &views})
        for (QAbstractButton* b : *group)
            connect(b, &QAbstractButton::clicked, this, &CAttribPreviewDlg::OnOption);
    for (QCheckBox* box : {backdrop, envMap, align})
        connect(box, &QCheckBox::clicked, this, &CAttribPreviewDlg::OnOption);
    connect(load, &QPushButton::clicked, this, [this] { sheet_.LoadAttributesFile(); });
    connect(save, &QPushButton::clicked, this, [this] { sheet_.SaveAttributesFile(); });
    // The filter is installed on every child widget that exists at this point, so Enter or Esc
    // pressed in any of them reaches the sheet.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool CAttribPreviewDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Returning true consumes the key, so the focused control never sees it.
        switch (preview_key_command(static_cast<QKeyEvent*>(event)->key())) {
        case PREVIEW_KEY_OK:
            sheet_.accept();
            return true;
        case PREVIEW_KEY_CANCEL:
            sheet_.reject();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

CAttribPreviewDlg::~CAttribPreviewDlg()
{
    // Makes sure a render still running is ended and its textures unloaded before the panel goes
    // away.
    EndRender();
}

void CAttribPreviewDlg::EndRender()
{
    // End is called only for a render that has not finished; IdleStep and Restart have already
    // called End for renders they stopped. The call runs under a RoundingGuard, as every other
    // renderer call here does.
    if (renderer_ && !done_) {
        RoundingGuard guard;
        renderer_->End(nullptr);
    }
    renderer_.reset();
    // The renderer is destroyed before the textures it used are unloaded, and done_ is set so that
    // IdleStep asks for no more time.
    textures_.UnloadAll();
    done_ = true;
}

void CAttribPreviewDlg::ReadOptions()
{
    // If no radio in a group is checked, the group's previous option value is kept.
    options.shape = checked_index(shapes, options.shape);
    options.size = checked_index(sizes, options.size);
    options.view = checked_index(views, options.view);
    options.backdrop = backdrop->isChecked();
    options.envMap = envMap->isChecked();
    options.alignToWorld = align->isChecked();
}

void CAttribPreviewDlg::OnOption()
{
    // Size does not apply to the Object shape, so the size radios are disabled while Object is
    // checked; every option change asks for a new render.
    const bool object = checked_index(shapes, options.shape) == PREVIEW_OBJECT;
    for (QAbstractButton* b : sizes)
        b->setEnabled(!object);
    sheet_.RequestRebuild();
}

void CAttribPreviewDlg::SetChoice(int choice)
{
    // Choosing the choice that is already set does nothing and asks for no rebuild.
    if (choice == options.choice)
        return;
    options.choice = choice;
    sheet_.RequestRebuild();
}

void CAttribPreviewDlg::EnableFileButtons(bool on)
{
    load->setEnabled(on);
    save->setEnabled(on);
}

void CAttribPreviewDlg::Restart()
{
    // When a render exists, the target is rewound before EndRender stops it.
    if (renderer_)
        window->target.Rewind();
    EndRender();
    // done_ is cleared here and set back to true on each early exit, so IdleStep steps only a
    // render that started successfully.
    done_ = false;
    window->Clear();
    ReadOptions();
    for (QAbstractButton* b : sizes)
        b->setEnabled(options.shape != PREVIEW_OBJECT);
    if (!window->opened) {
        done_ = true;
        return;
    }
    std::string why;
    // The render mode comes from the options; the reason text filled in by make_renderer is not
    // used here.
    renderer_ = make_renderer(preview_render_mode(options), &why);
    if (!renderer_) {
        done_ = true;
        return;
    }
    renderer_->textureModules = &textures_;
    // The sample gets the sheet's current values as a copy. strip is true for the Plane and Sphere
    // samples, which are not the edited object.
    const PreviewStore store = [this](Object* sample, bool strip) {
        return sheet_.StoreToObject(sample, STORE_COPY, strip);
    };
    if (!build_preview_scene(scene_, options, window->target.width, window->target.height,
                             sheet_.object(), sheet_.model().bounds, store)) {
        renderer_.reset();
        done_ = true;
        return;
    }
    // The target takes its camera frame and size from the camera object built for the scene, so
    // the image matches the camera.
    window->target.camera = scene_.camera->frame;
    window->target.cameraSize = scene_.camera->size;
    RoundingGuard guard;
    // If Begin fails, End is still called and done_ is set, leaving the renderer in place but
    // idle.
    if (!renderer_->Begin(&window->target, &scene_)) {
        renderer_->End(nullptr);
        done_ = true;
        return;
    }
    // The environment map is added only after Begin has succeeded.
    if (options.envMap)
        add_preview_environment(*renderer_);
}

bool CAttribPreviewDlg::IdleStep(bool rebuild)
{
    if (rebuild)
        Restart();
    if (renderer_ && !done_) {
        RoundingGuard guard;
        // At most PREVIEW_STEPS_PER_IDLE steps per call. As soon as a step returns anything other
        // than STEP_MORE, the render is ended, marked done and the window repainted.
        for (int i = 0; i < PREVIEW_STEPS_PER_IDLE; ++i) {
            if (renderer_->Step() != STEP_MORE) {
                renderer_->End(nullptr);
                done_ = true;
                window->update();
                break;
            }
        }
    }
    // Returns true while a render is still running or the sheet has a rebuild waiting, so idle
    // processing keeps calling this.
    return (renderer_ && !done_) || sheet_.RebuildPending();
}
