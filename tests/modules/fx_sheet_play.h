// What the effect dialog tests share: an effect's edit entry run on a copy
// of its defaults, and the controls of a page found by their names.
#pragma once

#include "modules/api/fx_module.h"
#include "platform/ui/property_sheet.h"
#include "tests/support/dialog_play.h"

#include <cstring>
#include <vector>

// The values an edit entry works on: the module's defaults, its initial
// flags and frames 1 to 100.
struct FxEditRun {
    FxEditFn edit;
    std::vector<int32_t> fields;
    uint32_t flags, start = 1, end = 100;

    FxEditRun(FxEditFn entry, const int32_t* defaults, int count, uint32_t initial_flags)
        : edit(entry), fields(defaults, defaults + count), flags(initial_flags)
    {
    }
    // The entry's answer, the sheet played by an in_dialog set up before.
    int32_t run(const FxServices* services = nullptr)
    {
        return edit(services, fields.data(), &flags, &start, &end, 1, 9999);
    }
    bool unchanged(const int32_t* defaults) const
    {
        return std::memcmp(fields.data(), defaults, fields.size() * sizeof(int32_t)) == 0;
    }
};

// The control of that name (its label without '&') on the sheet's page.
template <typename T> T* page_control(CPropertySheet* sheet, int page, const char* name)
{
    T* found = sheet->GetPage(page)->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}
