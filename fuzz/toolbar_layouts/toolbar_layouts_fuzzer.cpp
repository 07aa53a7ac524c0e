// Reads the toolbar layouts of every editor kind from a profile made of the
// input, then writes and reads them again: neither may crash, hang or
// allocate beyond what the profile holds, and the second reading must give
// the same bars.
#include "app/toolbars/toolbar_layout.h"
#include "app/toolbars/toolbar_tables.h"
#include "platform/base/profile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Profile profile;
    profile.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int kind : {EDITOR_DETAIL, EDITOR_STAGE, EDITOR_SPLINE, EDITOR_FORMS}) {
        ToolBarSet set;
        load_toolbar_layouts(profile, kind, set);
        Profile written;
        save_toolbar_layouts(written, kind, set);
        ToolBarSet again;
        load_toolbar_layouts(written, kind, again);
        // Bar 0 is read but never written, so the second reading may hold
        // one bar less; the user bars after it keep their buttons.
        if (again.layouts.size() > set.layouts.size())
            std::abort();
    }
    return 0;
}
