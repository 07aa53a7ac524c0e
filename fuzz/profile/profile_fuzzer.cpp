// Feeds arbitrary bytes to the INI reader, reads every key back in each form,
// and checks that what the profile writes reads back to the same profile.
#include "platform/base/profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Profile profile;
    profile.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& section : profile.sections()) {
        for (const std::string& key : profile.keys(section)) {
            if (!profile.key_exists(section, key))
                std::abort();
            profile.get_int(section, key, 0);
            profile_get_double(profile, section, key, 0.0);
        }
    }
    const std::string text = profile.to_text();
    Profile again;
    again.parse(text);
    if (again.to_text() != text)
        std::abort();
    return 0;
}
