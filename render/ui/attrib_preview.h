// The sample preview beside the attribute sheet's pages: the options (shape,
// size, backdrop, environment map, view, alignment), a small window that
// shows the render, the Load and Save buttons of attribute files, and the
// render itself, which restarts whenever the sheet asks and advances by at
// most 256 renderer steps per idle step. A right click in the window chooses
// the renderer (Trace, Scan, Default).
#pragma once

#include "core/model/scene.h"
#include "render/output/image_target.h"
#include "render/output/status_sink.h"
#include "render/renderer/module_texture_loader.h"
#include "render/ui/attrib_preview_scene.h"

#include <QWidget>
#include <memory>
#include <vector>

class CAttribSheet;
class CAttribPreviewDlg;
class CRenderer;
class QAbstractButton;
class QCheckBox;
class QMenu;
class QPushButton;

// Keys that the panel's controls pass to the sheet instead of handling them:
// Enter is the sheet's OK and Esc its Cancel, whichever control has focus.
enum PreviewKeyCommand { PREVIEW_KEY_NONE, PREVIEW_KEY_OK, PREVIEW_KEY_CANCEL };
PreviewKeyCommand preview_key_command(int key);

// Renderer steps between two looks at the event queue.
constexpr int PREVIEW_STEPS_PER_IDLE = 256;

class CAttribPreviewWnd : public QWidget, public CRenderStatusSink {
    Q_OBJECT
public:
    CAttribPreviewWnd(CAttribPreviewDlg& dialog, int width, int height, QWidget* parent);

    CImageTarget target;
    bool opened = false;

    void RefreshRect(const Rect& rect) override;
    void SetStatusText(const char*) override {}
    // Paints the target black.
    void Clear();
    // The menu of render choices, its current choice checked.
    QMenu* ChoiceMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CAttribPreviewDlg& dialog_;
    QMenu* menu_ = nullptr;
};

class CAttribPreviewDlg : public QWidget {
    Q_OBJECT
public:
    explicit CAttribPreviewDlg(CAttribSheet& sheet, QWidget* parent = nullptr);
    ~CAttribPreviewDlg() override;

    PreviewOptions options;
    std::vector<QAbstractButton*> shapes;
    std::vector<QAbstractButton*> sizes;
    QCheckBox* backdrop;
    QCheckBox* envMap;
    std::vector<QAbstractButton*> views;
    QCheckBox* align;
    QPushButton* load;
    QPushButton* save;
    CAttribPreviewWnd* window;

    // Reads the option controls into the options.
    void ReadOptions();
    // Sets the render choice from the menu; a change asks for a new render.
    void SetChoice(int choice);
    void EnableFileButtons(bool on);

    // Starts the render again from the sheet's current values.
    void Restart();
    // One idle step: a restart when asked, then up to 256 renderer steps;
    // true while the render (or a pending restart) wants more idle time.
    bool IdleStep(bool rebuild);

    CRenderer* renderer() const { return renderer_.get(); }
    CScene& scene() { return scene_; }
    bool done() const { return done_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnOption();
    void EndRender();

    CAttribSheet& sheet_;
    CScene scene_;
    CModuleTextureLoader textures_;
    std::unique_ptr<CRenderer> renderer_;
    bool done_ = true;
};
