// Staging files of any content: the reader must refuse what it cannot read
// without crashing, hanging or leaking.
#include "core/model/actor.h"
#include "core/files/staging_file.h"
#include "fuzz/files/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (silence_messages(), true);
    (void)silenced;
    FuzzFile file(data, size);
    for (int settings_only = 0; settings_only < 2; ++settings_only) {
        List actors;
        list_new(&actors);
        uint16_t frames, loop;
        read_staging_file(file.name(), &actors, &frames, &loop, settings_only);
        free_actor_list(&actors);
    }
    return 0;
}
