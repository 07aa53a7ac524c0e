// The particle effect's dialog: the sheet "Particle Controls" with its
// pages General, Faces, Travel and Wind over the settings it edits.
#pragma once

#include "modules/effects/framework/pages/fx_pages.h"
#include "modules/effects/particle/particle_rules.h"
#include "platform/ui/property_sheet.h"

class QCheckBox;

namespace particle {

class CParticlePage0 : public CPropertyPage {
public:
    CParticlePage0(Settings& settings, int min_frame, int max_frame);
    FxFrameRows frames;
    std::vector<QAbstractButton*> modes;
    QCheckBox* bounce;
    QCheckBox* taper;
    QCheckBox* reverse;
    QCheckBox* return_home;
    FxNumberRows numbers;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    Settings& settings_;
    int min_frame_, max_frame_;
};

class CParticlePage1 : public CPropertyPage {
public:
    CParticlePage1(Settings& settings, const FxServices* services);
    FxNumberRows delay;
    FxSubgroupRow subgroup;
    FxNumberRows numbers;
    QLineEdit* scaling;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    Settings& settings_;
};

// The Travel and Wind pages: number rows only.
class CParticleNumberPage : public CPropertyPage {
public:
    CParticleNumberPage(Settings& settings, Page page);
    FxNumberRows numbers;

protected:
    void DoDataExchange(CDataExchange& dx) override { numbers.exchange(dx); }
};
using CParticlePage2 = CParticleNumberPage;
using CParticlePage3 = CParticleNumberPage;

class CParticleSheet : public CPropertySheet {
public:
    CParticleSheet(Settings& settings, const FxServices* services, int min_frame, int max_frame,
                   QWidget* parent = nullptr);
    // Shows the pages modally; true on OK (the settings then hold the
    // values read back).
    bool Run();

    CParticlePage0 general;
    CParticlePage1 faces;
    CParticlePage2 travel;
    CParticlePage3 wind;
};

// The module's edit entry: the sheet on a copy of the values, written back
// on OK (1); 0 on Cancel or when no window can be shown.
int32_t fx_edit(const FxServices* services, int32_t* fields, uint32_t* flags, uint32_t* start,
                uint32_t* end, int32_t min_frame, int32_t max_frame);

} // namespace particle
