// The services an effect module may call, without a UI. Memory comes from
// the program's allocator; messages go to the host's window.
#include "render/modules/fx_host.h"

#include "core/kernel/memory.h"
#include "core/kernel/message_sink.h"

#include <cstddef>

namespace {

void* host_alloc(uint32_t size, int32_t clear)
{
    return mem_alloc(size, clear ? MEMF_CLEAR : 0);
}

void host_free(void* memory, uint32_t size)
{
    mem_free(memory, size);
}

void host_report(const FxServices* services, const char* text);
const char* host_pick_subgroup(const FxServices* services);

int32_t no_attach_swatch(void*, ModuleColor)
{
    return 0;
}

int64_t no_set_swatch_color(void*, ModuleColor)
{
    return MODULE_NO_COLOR;
}

int64_t no_get_swatch_color(void*)
{
    return MODULE_NO_COLOR;
}

int64_t no_choose_color(ModuleColor)
{
    return MODULE_NO_COLOR;
}

// A report or a subgroup request is honoured only through a table that
// fx_init_services filled: its own entry must point at the routine itself.
void host_report(const FxServices* services, const char* text)
{
    if (!services || services->report != host_report || !text)
        return;
    const FxHost* host = fx_host_of(services);
    if (host && host->window)
        report_message(text, {}, ICON_ERROR, host->window);
}

const char* host_pick_subgroup(const FxServices* services)
{
    if (!services || services->pick_subgroup != host_pick_subgroup)
        return nullptr;
    const FxHost* host = fx_host_of(services);
    if (!host || !host->chooser)
        return nullptr;
    return host->chooser(host->chooser_arg);
}

} // namespace

void fx_init_services(FxHost& host)
{
    host.window = nullptr;
    host.chooser = nullptr;
    host.chooser_arg = nullptr;
    host.services.alloc = host_alloc;
    host.services.free = host_free;
    host.services.report = host_report;
    host.services.pick_subgroup = host_pick_subgroup;
    host.services.attach_swatch = no_attach_swatch;
    host.services.set_swatch_color = no_set_swatch_color;
    host.services.get_swatch_color = no_get_swatch_color;
    host.services.choose_color = no_choose_color;
}

FxHost* fx_host_of(const FxServices* services)
{
    if (!services || services->report != host_report)
        return nullptr;
    auto* bytes = reinterpret_cast<const unsigned char*>(services) - offsetof(FxHost, services);
    return const_cast<FxHost*>(reinterpret_cast<const FxHost*>(bytes));
}
