// The shredder effect's dialog: the sheet "Shredder Controls" with its
// pages General, Timing and Trajectory over the settings it edits.
#pragma once

#include "modules/effects/framework/pages/fx_pages.h"
#include "modules/effects/shredder/shredder_rules.h"
#include "platform/ui/property_sheet.h"

class QCheckBox;

namespace shredder {

class CShredderPage0 : public CPropertyPage {
public:
    CShredderPage0(Settings& settings, const FxServices* services, int min_frame, int max_frame);
    FxFrameRows frames;
    std::vector<QAbstractButton*> pieces;
    std::vector<QAbstractButton*> bounding;
    QCheckBox* bounce;
    QCheckBox* flip;
    FxSubgroupRow subgroup;
    FxNumberRows numbers;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    Settings& settings_;
    int min_frame_, max_frame_;
};

// Timing.
class CPropertyPage1 : public CPropertyPage {
public:
    explicit CPropertyPage1(Settings& settings);
    FxNumberRows numbers;

protected:
    void DoDataExchange(CDataExchange& dx) override { numbers.exchange(dx); }
};

// Trajectory.
class CPropertyPage3 : public CPropertyPage {
public:
    explicit CPropertyPage3(Settings& settings);
    FxNumberRows numbers;
    QLineEdit* gravity;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    Settings& settings_;
};

class CShredderSheet : public CPropertySheet {
public:
    CShredderSheet(Settings& settings, const FxServices* services, int min_frame, int max_frame,
                   QWidget* parent = nullptr);
    // Shows the pages modally; true on OK.
    bool Run();

    CShredderPage0 general;
    CPropertyPage1 timing;
    CPropertyPage3 trajectory;
};

// The module's edit entry: the sheet on a copy of the values, written back
// on OK (1); 0 on Cancel or when no window can be shown.
int32_t fx_edit(const FxServices* services, int32_t* fields, uint32_t* flags, uint32_t* start,
                uint32_t* end, int32_t min_frame, int32_t max_frame);

} // namespace shredder
