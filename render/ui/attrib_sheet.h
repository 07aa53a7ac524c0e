// The "Attributes" sheet of one object. In its object mode it shows Basic,
// Special, Misc., Light and Maps; opening an entry of the Maps list swaps
// those for the entry's pages (General and Names, then Wrapping and Usage for
// a brush or the texture module's own pages), and OK or Cancel there swaps
// back; only OK or Cancel in the object mode end the sheet. Beside the pages
// a preview renders a sample with the current values in idle time.
//
// The sheet's state is an AttribSheetModel; pages only show it. The sheet
// can end for Edit Axes (IDOK with the entry mode's Edit Axes mark) and be
// run again afterwards with everything as it was.
#pragma once

#include "platform/ui/property_sheet.h"
#include "render/ui/attrib_services.h"
#include "render/ui/attrib_sheet_model.h"

#include <memory>

class CAttribPage0;
class CAttribPage1;
class CAttribPage2;
class CAttribPage3;
class CAttribPage4;
class CAttribPage5;
class CAttribPage7;
class CAttribPage8;
class CAttribPreviewDlg;
class CAttribTextureHost;
class CBrushNamesPage;
class CTextureNamesPage;
class IdlePump;
struct TextureModule;

class CAttribSheet : public CPropertySheet {
    Q_OBJECT
public:
    explicit CAttribSheet(AttribServices services = {}, QWidget* parent = nullptr);
    ~CAttribSheet() override;

    // Fills the sheet from the object; 0 when its entries cannot be copied.
    int LoadFromObject(Object* object);
    // Attributes of another object (an attribute file) into the sheet; 0
    // when its entries cannot be copied.
    int LoadValues(const Object* object, int mode);
    // Writes the values into an object (STORE_OWN after OK; STORE_COPY for
    // samples and attribute files); 1, or 0 when memory fails.
    int StoreToObject(Object* object, int mode, bool strip);

    // Gives the sheet its object pages when it has none and asks for a new
    // preview; DoModal starts with it.
    void Open();
    // Runs the sheet: the object pages when it has none; IDOK or IDCANCEL.
    int DoModal();

    // Opens the pages of the entry at that row of the Maps list; 0 when the
    // request no longer fits (another entry there, a page refusing its
    // values, a request not pending).
    int OnMapProperties(int index, MapEntry* entry);
    // Ends the sheet so that the entry's axes can be edited; 0 when the
    // request no longer fits. From the General page: index 0, no entry.
    int OnEditAxes(int index, MapEntry* entry);
    // After the axis tool of an Edit Axes round: releases the request and
    // marks the axes as set by hand when they changed.
    void FinishEditAxes(bool changed);
    // Leaves the entry pages, keeping (save) or dropping their values;
    // false when the page in front refuses to be left.
    bool CloseModulePages(bool save);

    // Requests from the pages, handled once the current event is done.
    void PostMapProperties(int index, MapEntry* entry);
    void PostEditAxes(int index, MapEntry* entry);

    // Sets a brush's axis position and size for the wrap method from the
    // object's bounds.
    void FitBrushAxes(FrameSize& axes, int wrap) const;

    // Runs the services' transformation dialog on entry axes (in the
    // object's frame); true when they changed.
    bool TransformAxes(QWidget* parent, FrameSize& axes);
    // Runs the file dialog from the remembered folder and remembers the
    // chosen one; false when cancelled.
    bool RunFileDialog(QWidget* parent, FileDialogRequest& request, std::string* directory);

    // Load and Save of the preview panel (object mode only).
    void LoadAttributesFile();
    void SaveAttributesFile();

    // The preview must render again.
    void RequestRebuild() { rebuild_ = true; }
    bool TakeRebuild();
    bool RebuildPending() const { return rebuild_; }
    // One idle step of the preview; true while it wants more idle time.
    bool IdleStep();

    // OK and Cancel leave the entry pages while an entry is open.
    void accept() override;
    void reject() override;

    AttribSheetModel& model() { return model_; }
    AttribServices& services() { return services_; }
    Object* object() const { return object_; }

    CAttribPage0* basic() const { return basic_.get(); }
    CAttribPage1* special() const { return special_.get(); }
    CAttribPage2* misc() const { return misc_.get(); }
    CAttribPage3* light() const { return light_.get(); }
    CAttribPage4* maps() const { return maps_.get(); }
    CAttribPage5* general() const { return general_.get(); }
    CBrushNamesPage* brushNames() const { return brushNames_.get(); }
    CAttribPage7* wrapping() const { return wrapping_.get(); }
    CAttribPage8* usage() const { return usage_.get(); }
    CTextureNamesPage* textureNames() const { return textureNames_.get(); }
    CAttribPreviewDlg* preview() const { return preview_; }
    CAttribTextureHost& textureHost() const { return *host_; }
    TextureModule* textureModule() const { return module_.get(); }

    // Adds a page; true when the page count grew by exactly one.
    bool TryAddPage(CPropertyPage* page);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void AddObjectPages();
    // Removes the pages, the page in front last; its leaving runs none of
    // its checks.
    void RemovePages(const std::vector<CPropertyPage*>& pages);
    std::vector<CPropertyPage*> ObjectPages() const;
    // Ends the queued request of the Maps page or (general) of the entry's
    // General page: clears its pending flag and lowers the busy count that
    // the request raised. Nothing when no request is pending.
    void ReleaseRequest(bool general);
    void CloseTextureModule(bool save);

    AttribSheetModel model_;
    AttribServices services_;
    Object* object_ = nullptr;
    std::unique_ptr<CAttribPage0> basic_;
    std::unique_ptr<CAttribPage1> special_;
    std::unique_ptr<CAttribPage2> misc_;
    std::unique_ptr<CAttribPage3> light_;
    std::unique_ptr<CAttribPage4> maps_;
    std::unique_ptr<CAttribPage5> general_;
    std::unique_ptr<CBrushNamesPage> brushNames_;
    std::unique_ptr<CAttribPage7> wrapping_;
    std::unique_ptr<CAttribPage8> usage_;
    std::unique_ptr<CTextureNamesPage> textureNames_;
    CAttribPreviewDlg* preview_ = nullptr; // a child widget
    std::unique_ptr<CAttribTextureHost> host_;
    std::unique_ptr<TextureModule> module_;
    void* holder_ = nullptr;
    std::unique_ptr<IdlePump> idle_;
    bool rebuild_ = true;
    int buttonBusy_ = 0;
};
