// The profile on arbitrary input. The input starts with an INI text (read
// like a file) and goes on with a sequence of edits: writes of numbers,
// texts and fractions and deletes of sections, naming sections and keys that
// exist or new ones. Every edit must do what it says or refuse and change
// nothing; every state must survive its own text; and at the end the profile
// is saved, read back through a file, and must be the same.
#include "platform/base/profile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void check_reads_back(const Profile& profile)
{
    const std::string text = profile.to_text();
    Profile again;
    again.parse(text);
    check(again.to_text() == text);
    for (const std::string& section : profile.sections())
        for (const std::string& key : profile.keys(section)) {
            check(profile.key_exists(section, key));
            check(again.get_string(section, key, "\x01missing") ==
                  profile.get_string(section, key, "\x02missing"));
            profile.get_int(section, key, 0);
            profile_get_double(profile, section, key, 0.0);
        }
}

// Section and key names compare without regard to ASCII case.
bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// A name that exists in the profile (so that edits meet real entries), or a
// new one from the input.
std::string pick(FuzzedDataProvider& input, const std::vector<std::string>& known)
{
    if (!known.empty() && input.ConsumeBool())
        return known[input.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
    return input.ConsumeRandomLengthString(24);
}

enum Edit { WRITE_INT, WRITE_STRING, WRITE_DOUBLE, DELETE_SECTION, EDITS };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string saved =
        "/dev/shm/solvane-fuzz-profile-" + std::to_string(getpid()) + ".ini";
    FuzzedDataProvider input(data, size);
    Profile profile;
    profile.parse(input.ConsumeRandomLengthString(4096));
    check_reads_back(profile);

    for (int step = 0; step < 16 && input.remaining_bytes() > 0; ++step) {
        const std::string before = profile.to_text();
        const std::string section = pick(input, profile.sections());
        const Edit edit = Edit(input.ConsumeIntegralInRange<int>(0, EDITS - 1));
        if (edit == DELETE_SECTION) {
            bool existed = false;
            for (const std::string& s : profile.sections())
                existed = existed || same_name(s, section);
            const bool deleted = profile.delete_section(section);
            check(deleted == existed);
            if (deleted) {
                for (const std::string& s : profile.sections())
                    check(!same_name(s, section));
            } else {
                check(profile.to_text() == before);
            }
        } else {
            const std::string key = pick(input, profile.keys(section));
            bool written = false;
            if (edit == WRITE_INT) {
                const int value = input.ConsumeIntegral<int>();
                written = profile.write_int(section, key, value);
                if (written)
                    check(profile.get_int(section, key, value ^ 1) == value);
            } else if (edit == WRITE_STRING) {
                const std::string value = input.ConsumeRandomLengthString(64);
                written = profile.write_string(section, key, value);
                if (written)
                    check(profile.get_string(section, key, "\x01") == value);
            } else {
                const double value = input.ConsumeFloatingPoint<double>();
                written = profile_write_double(profile, section, key, value);
                if (written)
                    check(profile.get_string(section, key) == format_profile_double(value));
            }
            if (written)
                check(profile.key_exists(section, key));
            else
                check(profile.to_text() == before);
        }
        check_reads_back(profile);
    }

    // Saved and read back through a file.
    if (profile.save_to(saved)) {
        Profile again;
        check(again.open(saved));
        check(again.to_text() == profile.to_text());
        std::remove(saved.c_str());
    }
    return 0;
}
