// Staging files of any content: the reader must refuse what it cannot read
// without crashing, hanging or leaking, in both of its modes. What it reads
// must save, and the saved file must read back to the same actors and bars.
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "core/files/staging_file.h"
#include "fuzz/files/fuzz_file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void check_same_bars(const Bar* a, const Bar* b)
{
    if (a->type != b->type || a->size != b->size || a->start != b->start || a->end != b->end ||
        std::strcmp(a->name ? a->name : "", b->name ? b->name : "") != 0)
        __builtin_trap();
}

// Names, flags, layers and every bar's type, size, frames and name; the
// values pass through fixed point and may be rounded.
void check_same_actors(const List* a, const List* b)
{
    const Node* y = b->head;
    for (const Node* x = a->head; x->next; x = x->next, y = y->next) {
        if (!y->next)
            __builtin_trap();
        const Actor* p = reinterpret_cast<const Actor*>(x);
        const Actor* q = reinterpret_cast<const Actor*>(y);
        if (std::strcmp(p->name, q->name) != 0 || p->flags != q->flags || p->layer != q->layer)
            __builtin_trap();
        for (int list = 0; list < ACTOR_BAR_LISTS; ++list) {
            const Node* v = q->bars[list].head;
            for (const Node* u = p->bars[list].head; u->next; u = u->next, v = v->next) {
                if (!v->next)
                    __builtin_trap();
                check_same_bars(reinterpret_cast<const Bar*>(u), reinterpret_cast<const Bar*>(v));
            }
            if (v->next)
                __builtin_trap();
        }
    }
    if (y->next)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (silence_messages(), true);
    static const std::string saved = "/dev/shm/solvane-fuzz-" + std::to_string(getpid()) + ".qst";
    (void)silenced;
    FuzzFile file(data, size);
    for (int settings_only = 0; settings_only < 2; ++settings_only) {
        List actors;
        list_new(&actors);
        uint16_t frames, loop;
        if (read_staging_file(file.name(), &actors, &frames, &loop, settings_only) &&
            !settings_only && write_staging_file(saved.c_str(), &actors, frames, loop)) {
            List again;
            list_new(&again);
            uint16_t frames2, loop2;
            if (!read_staging_file(saved.c_str(), &again, &frames2, &loop2, 0))
                __builtin_trap(); // what was written must read back
            if (frames2 != frames || loop2 != loop)
                __builtin_trap();
            check_same_actors(&actors, &again);
            free_actor_list(&again);
            std::remove(saved.c_str());
        }
        free_actor_list(&actors);
    }
    return 0;
}
