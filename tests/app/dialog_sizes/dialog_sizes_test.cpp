// Every dialog the program opens shows all its controls and its whole title
// when it opens, at the default font and at one and a half times that size:
// no control lies outside its window or is squeezed below the size it needs,
// no tab hides behind scroll arrows, no label shows a mnemonic '&', every
// colour swatch has a label and every text box shows its whole text.
//
// The table lists each dialog with the values it is opened on; a dialog added
// to the program gets a row here.
#include "app/dialogs/dxf_options_dlg.h"
#include "app/dialogs/preferences_sheet.h"
#include "app/dialogs/state_dialogs.h"
#include "app/dialogs/transform_params_dlg.h"
#include "app/toolbars/customize_dlg.h"
#include "app/toolbars/reset_to_dlg.h"
#include "app/toolbars/toolbar_tables.h"
#include "app/toolbars/toolbars_dlg.h"
#include "core/model/object.h"
#include "core/model/state.h"
#include "editors/common/dialogs/avi_options_dlg.h"
#include "editors/common/dialogs/extrude_page_rules.h"
#include "editors/common/dialogs/extrude_pages.h"
#include "editors/common/dialogs/frame_number_dlg.h"
#include "editors/common/dialogs/fx_frame_dlg.h"
#include "editors/common/dialogs/object_list_dlg.h"
#include "editors/common/dialogs/state_anim_dlg.h"
#include "editors/detail/dialogs/applique_dlg.h"
#include "editors/detail/dialogs/conform_dialogs.h"
#include "editors/detail/dialogs/deform_dialogs.h"
#include "editors/detail/dialogs/edge_filter_dlg.h"
#include "editors/detail/dialogs/face_attr_dlg.h"
#include "editors/detail/dialogs/freeze_dlg.h"
#include "editors/detail/dialogs/image_to_object_dlg.h"
#include "editors/detail/dialogs/magnetism_dlg.h"
#include "editors/detail/dialogs/mold_dialogs.h"
#include "editors/detail/dialogs/particles_dlg.h"
#include "editors/detail/dialogs/primitive_dialogs.h"
#include "editors/detail/dialogs/smoothing_dlg.h"
#include "editors/detail/dialogs/specify_range_dlg.h"
#include "editors/detail/dialogs/strip_data_dlg.h"
#include "editors/detail/dialogs/subgroup_dialogs.h"
#include "editors/forms/dialogs/forms_param_dlg.h"
#include "editors/spline/dialogs/bevel_extrude_dlg.h"
#include "editors/spline/dialogs/font_text_dlg.h"
#include "editors/stage/action/dialogs/actor_info_dlg.h"
#include "editors/stage/action/dialogs/actor_name_dlgs.h"
#include "editors/stage/action/dialogs/globals_sheet.h"
#include "editors/stage/action/dialogs/light_camera_dlgs.h"
#include "editors/stage/action/dialogs/obj_file_info_dlg.h"
#include "editors/stage/action/dialogs/track_bar_dlgs.h"
#include "editors/stage/dialogs/actor_list_dlg.h"
#include "editors/stage/dialogs/frame_count_dlg.h"
#include "editors/stage/dialogs/layer_list_dlg.h"
#include "editors/stage/dialogs/persp_anim_dlg.h"
#include "modules/effects/lens_flare/flare_dialog.h"
#include "modules/effects/particle/particle_fields.h"
#include "modules/effects/particle/particle_sheet.h"
#include "modules/effects/shredder/shredder_fields.h"
#include "modules/effects/shredder/shredder_rules.h"
#include "modules/effects/shredder/shredder_sheet.h"
#include "platform/ui/about_dialog.h"
#include "platform/ui/controls/color_button.h"
#include "platform/ui/controls/color_dlg.h"
#include "platform/ui/prompt_dialogs.h"
#include "platform/ui/property_sheet.h"
#include "platform/video/avi_encoders.h"
#include "platform/video/avi_types.h"
#include "render/ui/attrib_sheet.h"
#include "render/ui/encoder_dialogs.h"
#include "render/ui/output_file_dlg.h"
#include "render/ui/quick_render_sheet.h"
#include "render/ui/render_sheet.h"
#include "tests/app/toolbars/toolbar_fixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The editors the animation dialogs serve: nothing to show or capture.
struct IdleStateAnimHost : StateAnimHost {
    // Every hook does nothing or reports failure, so the State Animation dialog can open and close
    // without picking a state, rendering or playing anything.
    bool SelectState(std::string*) override { return false; }
    bool CapturePicture(COffscreenBitmap*) override { return false; }
    void RenderFrame(const std::string&, const std::string&, double) override {}
    void RestoreViews() override {}
    void PlayAvi(const std::string&) override {}
};

// Reports frame 1 as current and accepts every ShowFrame, so the Perspective Animation dialog
// opens as if a frame were shown, while capture reports failure and the other hooks do nothing.
struct IdlePerspAnimHost : PerspAnimHost {
    int CurrentFrame() override { return 1; }
    bool ShowFrame(int, QWidget*) override { return true; }
    bool CapturePicture(COffscreenBitmap*) override { return false; }
    void RestoreFrame(int, QWidget*) override {}
    void PlayAvi(const std::string&) override {}
};

// The Detail editor's toolbars in a main window of their own, for the
// Toolbars and Customize Toolbar dialogs.
struct ToolbarValues {
    // The layouts are loaded into the set before the window is built from it, so the window starts
    // with the Detail editor's toolbars.
    ToolbarValues()
    {
        load_toolbar_layouts(profile, EDITOR_DETAIL, set);
        window = std::make_unique<EditorWindow>(EDITOR_DETAIL, set, target, strings);
    }
    Profile profile;
    ToolBarSet set;
    CountingTarget target;
    ResourceTables strings = test_strings();
    // Declared last, so it is destroyed before the set, target and strings it was built from.
    std::unique_ptr<EditorWindow> window;
};

// The values the dialogs are opened on; they outlive every dialog.
struct DialogValues {
    SmoothingParams smoothing;
    ImageToObjectParams imageToObject;
    SpecifyRange range;
    StripDataChoice strip;
    EdgeFilterSettings edgeFilter;
    std::vector<ParticleSetting> particles;
    DeformParams deform;
    SpinParams spin;
    ConformParams conform;
    FaceColours faceColours;
    uint16_t freezeWord = 0;
    TransformParams transform;
    RenderSheetValues render;
    QuickRenderValues quickRender;
    FormsParams forms;
    FormsParamsContext formsContext;
    std::vector<FontFamily> fontFamilies;
    IdleStateAnimHost stateAnimHost;
    IdlePerspAnimHost perspAnimHost;
    std::unique_ptr<ToolbarValues> toolbars;
    // Built with the same 1 and 100 that the Particle Controls row passes to its sheet, so the
    // settings and the sheet agree.
    particle::Settings particle =
        particle::settings_from(particle::defaults, particle::INITIAL_FLAGS, 1, 100);
    shredder::Settings shredder =
        shredder::settings_from(shredder::defaults, shredder::INITIAL_FLAGS, 1, 100);
    Object* object = nullptr;
    State* state = nullptr;
    List objects;

    // Builds one object named CUBE in the object list with one state, BEND, so the state dialogs,
    // the object list and the Attributes sheet have something to show.
    DialogValues()
    {
        list_new(&objects);
        object = new_named_object("CUBE");
        list_add_tail(&objects, &object->node);
        state = new_state("BEND", STATE_SHAPE | STATE_FACE_COLORS);
        list_add_tail(&object->states, &state->node);
    }
    // Built on first use only, so rows other than Toolbars and CustomizeToolbar never load toolbar
    // layouts or create an editor window.
    ToolbarValues& Toolbars()
    {
        if (!toolbars)
            toolbars = std::make_unique<ToolbarValues>();
        return *toolbars;
    }
    // The object is unlinked from the list before it is freed, so the list never points at freed
    // memory.
    ~DialogValues()
    {
        list_remove(&object->node);
        free_object(object, nullptr);
    }
};

// A dialog, how it runs, and the sheet pages it holds but does not own.
struct OpenDialog {
    // Owns the dialog; the run function holds a raw pointer into it, so run must not be called
    // once this is reset.
    std::unique_ptr<QDialog> window;
    std::function<void()> run;
    // Declared after window, so these are destroyed before the dialog; fit_faults removes them
    // from the sheet first, so the sheet never keeps pointers to freed pages.
    std::vector<std::unique_ptr<CPropertyPage>> pages;
};

// Runs the dialog as the program does: sheets add their pages when they run.
template <typename Dialog> OpenDialog opened(std::unique_ptr<Dialog> dialog)
{
    Dialog* d = dialog.get();
    OpenDialog open;
    // A compile-time requires-expression picks DoModal when the dialog type has one and
    // QDialog::exec otherwise, so each dialog runs the modal loop the program itself uses.
    if constexpr (requires { d->DoModal(); })
        open.run = [d] { d->DoModal(); };
    else
        open.run = [d] { d->exec(); };
    open.window = std::move(dialog);
    return open;
}

struct DialogCase {
    // Also the gtest name of the case, so it must be unique and made only of letters, digits and
    // underscores.
    const char* name;
    // Gets a fresh DialogValues for each scale and builds the dialog on it; the dialog must not
    // outlive those values.
    std::function<OpenDialog(DialogValues&)> open;
};

template <typename Dialog, typename... Args> OpenDialog make(Args&&... args)
{
    return opened(std::make_unique<Dialog>(std::forward<Args>(args)...));
}

// The typical length of a path the Output File dialog is given.
const char* const kPicturePath = "/home/user/pictures/renders/frame0001.bmp";

const DialogCase kDialogs[] = {
    // Prompts and shared dialogs.
    {"AskFloat", [](DialogValues&) { return make<CAskFloatDlg>("Enter the &Value:", 1.5f); }},
    {"AskInt", [](DialogValues&) { return make<CAskIntDlg>("&Number of copies:", 3L); }},
    {"AskChoice",
     [](DialogValues&) {
         return make<CAskChoiceDlg>(
             "Primitive &Type:", std::vector<std::string>{"Sphere", "Cube", "Cone"}, 0);
     }},
    {"AskName", [](DialogValues&) { return make<CAskNameDlg>("Object &Name:", "CUBE"); }},
    {"About", [](DialogValues&) { return make<CAboutDlg>(); }},
    {"Color", [](DialogValues&) { return make<CColorDlg>(0x3060c0u); }},
    // Application dialogs.
    {"DxfSaveOptions", [](DialogValues&) { return make<CDxfSaveOptionsDlg>(); }},
    {"DxfLoadOptions", [](DialogValues&) { return make<CDxfLoadOptionsDlg>(); }},
    {"TransformParams", [](DialogValues& v) { return make<CTransformParamsDlg>(v.transform); }},
    {"StateData", [](DialogValues& v) { return make<CStateDataDlg>(v.object, false); }},
    {"NewState", [](DialogValues& v) { return make<CNewStateDlg>(v.object, false); }},
    {"DeleteStates", [](DialogValues& v) { return make<CDeleteStatesDlg>(v.object); }},
    {"SelectState", [](DialogValues& v) { return make<CSelectStateDlg>(v.object); }},
    {"StateProperties",
     [](DialogValues& v) { return make<CStatePropsDlg>(v.object, false, v.state); }},
    {"Preferences", [](DialogValues&) { return make<CPreferencesSheet>("Editor Preferences"); }},
    {"ResetTo", [](DialogValues&) { return make<CResetToDlg>(); }},
    {"Toolbars",
     [](DialogValues& v) {
         // Both toolbar rows share the lazily built window of this DialogValues, so the toolbars
         // and the Common toolbar come from the same editor window.
         ToolbarValues& t = v.Toolbars();
         return make<CToolbarsDlg>(EDITOR_DETAIL, &t.window->frame, t.window->toolbars,
                                   t.set.layouts, t.window->context);
     }},
    {"CustomizeToolbar",
     [](DialogValues& v) {
         return make<CCustomizeToolBarDlg>(v.Toolbars().window->Find("Common"));
     }},
    // Dialogs several editors open.
    {"AviOptions", [](DialogValues&) { return make<CAviOptionsDlg>(); }},
    {"FxFrame", [](DialogValues&) { return make<CFxFrameDlg>(); }},
    {"FrameNumber", [](DialogValues&) { return make<CFrameNumberDlg>(1, 100, 1); }},
    {"StateAnimation", [](DialogValues& v) { return make<CStateAnimDlg>(&v.stateAnimHost); }},
    // Detail editor.
    {"Smoothing", [](DialogValues& v) { return make<CSmoothingDlg>(&v.smoothing); }},
    {"ImageToObject", [](DialogValues& v) { return make<CImageToObjectDlg>(&v.imageToObject); }},
    {"ObjectList",
     [](DialogValues& v) { return make<CObjectListDlg>("Select Object", &v.objects); }},
    {"SpecifyRange", [](DialogValues& v) { return make<CSpecifyRangeDlg>(&v.range); }},
    {"StripData", [](DialogValues& v) { return make<CStripDataDlg>(&v.strip); }},
    {"Applique", [](DialogValues& v) { return make<CAppliqueDlg>(v.object); }},
    {"Magnetism", [](DialogValues&) { return make<CMagnetismDlg>(); }},
    {"SubgroupList", [](DialogValues&) { return make<CSubgroupListDlg>(); }},
    {"SubgroupName", [](DialogValues&) { return make<CSubgroupNameDlg>(); }},
    {"BoneSubgroups", [](DialogValues&) { return make<CBoneSubgroupsDlg>(); }},
    {"EdgeFilter", [](DialogValues& v) { return make<CEdgeFilterDlg>(v.edgeFilter); }},
    {"Particles", [](DialogValues& v) { return make<CParticlesDlg>(&v.particles); }},
    {"PrimitiveSphere", [](DialogValues&) { return make<CPrimitivePropDlg>(PrimitiveKind(0)); }},
    {"DeformTool", [](DialogValues&) { return make<CPrimitivePropDlg>(PRIMITIVE_DEFORM_TOOL); }},
    {"Deform", [](DialogValues& v) { return make<CDeformDlg>(0, v.deform); }},
    {"Spin", [](DialogValues& v) { return make<CSpinDlg>(v.spin, 0); }},
    {"Sweep", [](DialogValues& v) { return make<CSpinDlg>(v.spin, 1); }},
    {"Extrude",
     [](DialogValues& v) {
         // The Extrude sheet is assembled here instead of by a dialog class: the pages are built,
         // the first given the object list, and each added to the sheet before it runs.
         auto sheet = std::make_unique<CPropertySheet>(extrude_sheet_caption(0), nullptr, false);
         std::vector<std::unique_ptr<CPropertyPage>> pages;
         auto general = std::make_unique<CExtrudePage0>();
         general->objects = &v.objects;
         pages.push_back(std::move(general));
         pages.push_back(std::make_unique<CExtrudePage1>());
         for (auto& page : pages)
             sheet->AddPage(page.get());
         // The pages move into the OpenDialog, so they live exactly as long as the sheet that
         // shows them.
         OpenDialog open = opened(std::move(sheet));
         open.pages = std::move(pages);
         return open;
     }},
    {"ConformSphere", [](DialogValues& v) { return make<CConformSphereDlg>(v.conform); }},
    {"ConformCylinder", [](DialogValues& v) { return make<CConformCylinderDlg>(v.conform); }},
    {"ConformPath", [](DialogValues& v) { return make<CConformPathDlg>(v.conform, &v.objects); }},
    {"FaceAttributes", [](DialogValues& v) { return make<CFaceAttrDlg>(&v.faceColours); }},
    {"Freeze", [](DialogValues& v) { return make<CFreezeDlg>(&v.freezeWord); }},
    // Stage editor.
    {"ActorList", [](DialogValues&) { return make<CActorListDlg>(); }},
    {"FrameCount", [](DialogValues&) { return make<CFrameCountDlg>(); }},
    {"LayerList", [](DialogValues&) { return make<CLayerListDlg>(); }},
    {"PerspectiveAnimation",
     [](DialogValues& v) { return make<CPerspAnimDlg>(&v.perspAnimHost, 30, 0); }},
    // Spline editor.
    {"BevelExtrude", [](DialogValues&) { return make<CBevelExtrudeDlg>(); }},
    {"FontText", [](DialogValues& v) { return make<CFontTextDlg>(v.fontFamilies); }},
    // Forms editor.
    {"FormsParameters",
     [](DialogValues& v) { return make<CFormsParamDlg>(v.forms, v.formsContext); }},
    // Action editor.
    {"ActorInfo", [](DialogValues&) { return make<CActorInfoDlg>(); }},
    {"ActionGlobals", [](DialogValues&) { return make<CActionGlblSheet>(); }},
    {"AssociationInfo", [](DialogValues&) { return make<CAssociationInfoDlg>(); }},
    {"FollowPathInfo", [](DialogValues&) { return make<CFollowPathInfoDlg>(); }},
    {"TrackInfo", [](DialogValues&) { return make<CTrackInfoDlg>(); }},
    {"LightInfo", [](DialogValues&) { return make<CLightInfoDlg>(); }},
    {"CameraInfo", [](DialogValues&) { return make<CCameraInfoDlg>(); }},
    {"ObjFileInfo", [](DialogValues&) { return make<CObjFileInfoDlg>(); }},
    {"PositionInfo", [](DialogValues&) { return make<CPositionInfoDlg>(); }},
    {"AlignInfo", [](DialogValues&) { return make<CAlignInfoDlg>(); }},
    {"SizingInfo", [](DialogValues&) { return make<CSizingInfoDlg>(); }},
    {"AxisInfo", [](DialogValues&) { return make<CAxisInfoDlg>(); }},
    {"AlignPathInfo", [](DialogValues&) { return make<CAlignPathInfoDlg>(); }},
    // Rendering.
    {"Render", [](DialogValues& v) { return make<CRenderSheet>(&v.render, 30); }},
    {"QuickRender", [](DialogValues& v) { return make<CQuickRenderSheet>(&v.quickRender, false); }},
    {"QuickRenderGlobals",
     [](DialogValues& v) { return make<CQuickRenderSheet>(&v.quickRender, true); }},
    {"Attributes",
     [](DialogValues& v) {
         auto sheet = std::make_unique<CAttribSheet>();
         // The sheet is filled from the CUBE object before it opens, so its controls hold that
         // object's values when measured.
         sheet->LoadFromObject(v.object);
         return opened(std::move(sheet));
     }},
    {"EncoderConfigure",
     [](DialogValues&) {
         // The same code is passed as the encoder and used to build its encoded state, so the two
         // agree.
         const uint32_t code = make_fourcc('F', 'M', 'P', '4');
         return make<CEncoderConfigureDlg>(code, encode_avi_encoder_state(code, {2, 1}), nullptr);
     }},
    {"OutputFile",
     [](DialogValues&) {
         auto dialog = std::make_unique<COutputFileDlg>();
         dialog->fileName = kPicturePath;
         return opened(std::move(dialog));
     }},
    // An effect module's sheet, as its edit entry runs it.
    {"ParticleControls",
     [](DialogValues& v) {
         auto sheet = std::make_unique<particle::CParticleSheet>(v.particle, nullptr, 1, 100);
         particle::CParticleSheet* s = sheet.get();
         OpenDialog open;
         // These sheets open through Run instead of DoModal or exec; the check in fit_faults fires
         // only if Run enters an event loop.
         open.run = [s] { s->Run(); };
         open.window = std::move(sheet);
         return open;
     }},
    {"ShredderControls",
     [](DialogValues& v) {
         auto sheet = std::make_unique<shredder::CShredderSheet>(v.shredder, nullptr, 1, 100);
         shredder::CShredderSheet* s = sheet.get();
         OpenDialog open;
         open.run = [s] { s->Run(); };
         open.window = std::move(sheet);
         return open;
     }},
    {"LensFlareControls",
     [](DialogValues&) {
         auto dialog = std::make_unique<CFlareDialog>(SUNGLARE_VARIANT);
         // The values are built for the same variant the dialog was made with, so fields and
         // controls match.
         dialog->values =
             flare_dialog_values(SUNGLARE_VARIANT, flare_field_defaults(), 0x01, 1, 30);
         return opened(std::move(dialog));
     }},
    {"LensFlare2Controls",
     [](DialogValues&) {
         auto dialog = std::make_unique<CFlareDialog>(STARGLARE_VARIANT);
         dialog->values =
             flare_dialog_values(STARGLARE_VARIANT, flare_field_defaults(), 0x01, 1, 30);
         return opened(std::move(dialog));
     }},
};

// The font of the application scaled for the life of the object.
class ScaledFont {
public:
    // The font is saved before it is changed and put back by the destructor, so one scaled case
    // never leaks its size into the next.
    explicit ScaledFont(double scale) : saved_(QApplication::font())
    {
        QFont font = saved_;
        // A font set in pixels reports a point size of -1, so its pixel size is scaled instead: 12
        // pixels at 1.5 becomes 18, and 13 becomes 19 after the int truncation.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        else
            font.setPixelSize(int(font.pixelSize() * scale));
        QApplication::setFont(font);
    }
    ~ScaledFont() { QApplication::setFont(saved_); }

private:
    QFont saved_;
};

// Names a widget for a fault line as its class, then its object name in single quotes, then its
// label, button or group title in double quotes, e.g. QLabel 'size' "&Size:".
std::string describe(const QWidget* w)
{
    std::string text = w->metaObject()->className();
    if (!w->objectName().isEmpty())
        text += " '" + w->objectName().toStdString() + "'";
    if (auto* label = qobject_cast<const QLabel*>(w))
        text += " \"" + label->text().toStdString() + "\"";
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text += " \"" + button->text().toStdString() + "\"";
    if (auto* group = qobject_cast<const QGroupBox*>(w))
        text += " \"" + group->title().toStdString() + "\"";
    return text;
}

// A '&' that is not doubled marks a mnemonic.
bool has_mnemonic(const QString& text)
{
    // A pair "&&" is skipped as a literal ampersand: "A&&B" gives false, "&Value" and "Salt &&
    // &Pepper" give true, and a lone '&' at the end counts as a mnemonic.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '&') {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

// Widgets that scroll inside a list or a scroll area, and the scroll
// arrows of tab bars, are the scrolling control's own business.
// The parts of a combo box or a spin box are laid out by it.
bool scrolls_inside(const QWidget* w, const QWidget* window)
{
    // Walks from the widget's parent up to, but not including, the window; the widget's own type
    // does not count, only its ancestors.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    }
    return false;
}

// A control given a fixed size was drawn for that size.
bool fixed_size(const QWidget* w)
{
    // True for widgets given setFixedSize or an equal minimum and maximum; their size is taken as
    // chosen, not squeezed.
    return w->minimumSize() == w->maximumSize();
}

void check_controls(const QWidget* window, const std::string& where,
                    std::vector<std::string>* faults)
{
    // The window's rect starts at 0,0, so each control's area is mapped into window coordinates
    // before comparing.
    const QRect inside = window->rect();
    auto fault = [&](const QWidget* w, const std::string& what) {
        faults->push_back(where + ": " + describe(w) + " " + what);
    };
    const auto children = window->findChildren<QWidget*>();
    for (const QWidget* w : children) {
        // Hidden controls, separate top-level windows such as popups, and parts laid out by a
        // scrolling or compound control are left out.
        if (!w->isVisibleTo(window) || w->isWindow() || scrolls_inside(w, window))
            continue;
        const QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(area))
            fault(w, "lies outside the window");
        // geometry() is in the parent's coordinates and the parent's rect starts at 0,0, so this
        // finds a control that spills out of its group box or page even when it still lies inside
        // the window.
        const QRect parentArea = w->parentWidget()->rect();
        if (!parentArea.contains(w->geometry()))
            fault(w, "lies outside its parent");
        auto* label = qobject_cast<const QLabel*>(w);
        // Single-line plain-text labels, check boxes and radio buttons must get their full
        // sizeHint, so their whole text shows; word-wrapped and rich-text labels and other
        // controls only need their minimumSizeHint.
        const bool text_control = (label && !label->wordWrap() && !label->text().isEmpty() &&
                                   label->textFormat() != Qt::RichText) ||
                                  qobject_cast<const QCheckBox*>(w) ||
                                  qobject_cast<const QRadioButton*>(w);
        const QSize need = text_control ? w->sizeHint() : w->minimumSizeHint();
        // An invalid hint (either side negative) means the widget states no need, so it is not
        // checked; fixed-size widgets are skipped too.
        if (need.isValid() && !fixed_size(w) &&
            (w->width() < need.width() || w->height() < need.height()))
            fault(w, "is squeezed to " + std::to_string(w->width()) + "x" +
                         std::to_string(w->height()) + " below " + std::to_string(need.width()) +
                         "x" + std::to_string(need.height()));
        // A label whose '&' has no buddy shows the ampersand or underlines a letter that focuses
        // nothing; rich-text labels are skipped because '&' there is markup.
        if (label && !label->buddy() && label->textFormat() != Qt::RichText &&
            has_mnemonic(label->text()))
            fault(w, "shows its '&' (no control to focus)");
        if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
            // A tab bar narrower than its size hint cannot show every tab and falls back to scroll
            // arrows.
            if (tabs->width() < tabs->sizeHint().width())
                fault(w, "hides tabs behind scroll arrows");
        }
        if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
            const QFontMetrics metrics(edit->font());
            const int text = metrics.horizontalAdvance(edit->text());
            const QMargins m = edit->textMargins();
            // Only normal echo and texts of at most 64 characters are checked; an 8-pixel
            // allowance is taken on top of the text margins, so a 100-pixel box with margins of 2
            // and 2 fits text up to 88 pixels wide.
            if (edit->echoMode() == QLineEdit::Normal && edit->text().size() <= 64 &&
                edit->width() - m.left() - m.right() - 8 < text)
                fault(w, "cuts its text \"" + edit->text().toStdString() + "\"");
        }
        if (auto* swatch = qobject_cast<const CColorButton*>(w)) {
            bool labelled = false;
            // The swatch counts as labelled when any label visible in the window names it as
            // buddy.
            for (const QLabel* l : window->findChildren<QLabel*>())
                labelled = labelled || (l->buddy() == swatch && l->isVisibleTo(window));
            if (!labelled)
                fault(w, "has no label (a swatch shows no text)");
        }
    }
}

// The width the window's title needs: its text and the room of the
// window's icon, buttons and frame.
int title_need(const QWidget* window)
{
    // Window managers commonly draw the title in bold, and put an icon, three
    // buttons and their padding beside it.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Uses the application font, which ScaledFont has scaled, so the need grows with the scale as
    // the title does.
    return metrics.horizontalAdvance(window->windowTitle()) + 7 * metrics.height();
}

void check_window(QDialog* window, const std::string& where, std::vector<std::string>* faults)
{
    // Pending layout and polish events are handled first, so sizes are measured after the dialog
    // has laid itself out.
    QApplication::processEvents();
    if (window->width() < title_need(window))
        faults->push_back(where + ": the title \"" + window->windowTitle().toStdString() +
                          "\" needs " + std::to_string(title_need(window)) +
                          " pixels, the window is " + std::to_string(window->width()));
    auto* sheet = qobject_cast<CPropertySheet*>(window);
    if (!sheet) {
        check_controls(window, where, faults);
        return;
    }
    // Only the active page is visible, so each page is made active, laid out by processEvents and
    // checked in turn; each fault names the page title.
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        sheet->SetActivePage(i);
        QApplication::processEvents();
        check_controls(window, where + " page \"" + sheet->GetPage(i)->title().toStdString() + "\"",
                       faults);
    }
}

std::vector<std::string> fit_faults(const DialogCase& c, double scale)
{
    std::vector<std::string> faults;
    // The font is scaled before the values and the dialog exist, so the dialog is built at the
    // scaled size; declared first, it is restored only after the dialog and values are gone.
    ScaledFont font(scale);
    DialogValues values;
    OpenDialog open = c.open(values);
    QDialog* window = open.window.get();
    // std::to_string prints six decimals, so a fault reads like "AskFloat at 1.500000: ...".
    const std::string where = std::string(c.name) + " at " + std::to_string(scale);
    bool checked = false;
    // The zero-delay timer runs once the dialog's modal loop handles events, checks the open
    // dialog, then ends the loop with done; with the window as context the timer is dropped if the
    // window is destroyed first.
    QTimer::singleShot(0, window, [&] {
        check_window(window, where, &faults);
        checked = true;
        window->done(QDialog::Rejected);
    });
    open.run();
    // If run returned without ever processing events, the timer never fired and the dialog counts
    // as not opened.
    if (!checked)
        faults.push_back(where + ": did not open");
    // The pages are removed before open is destroyed, because OpenDialog destroys its pages before
    // its window.
    if (auto* sheet = qobject_cast<CPropertySheet*>(window))
        for (auto& page : open.pages)
            sheet->RemovePage(page.get());
    return faults;
}

class DialogSizes : public testing::TestWithParam<DialogCase> {};

TEST_P(DialogSizes, ShowsEveryControlAndTheWholeTitle)
{
    // Each scale builds its own values and dialog; EXPECT rather than ASSERT lets the 1.5 scale
    // run even when 1.0 fails.
    for (double scale : {1.0, 1.5}) {
        const std::vector<std::string> faults = fit_faults(GetParam(), scale);
        std::string all;
        // Every fault goes on its own line of the failure message, so one run reports all of them.
        for (const std::string& f : faults)
            all += f + "\n";
        EXPECT_TRUE(faults.empty()) << all;
    }
}

// The row name becomes the test name, e.g. EveryDialog/DialogSizes.AskFloat/AskFloat.
INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogSizes, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
