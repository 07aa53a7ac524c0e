#include "app/shell/num_lock.h"

#include <QGuiApplication>
#include <dlfcn.h>
#include <memory>

namespace {

// The two X11 client calls needed, taken from the library the window system
// plug-in has already loaded, so that the program itself does not link it.
using InternAtomFn = unsigned long (*)(void* display, const char* name, int onlyIfExists);
using GetNamedIndicatorFn = int (*)(void* display, unsigned long name, int* index, int* state,
                                    void* map, int* real);

// The indicator call of the client library, which stays open while a reader
// holds it, and what it is asked with.
struct X11Indicator {
    void* library = nullptr;
    GetNamedIndicatorFn indicator = nullptr;
    void* display = nullptr;
    unsigned long name = 0; // the server's atom for "Num Lock"

    X11Indicator() = default;
    X11Indicator(const X11Indicator&) = delete;
    X11Indicator& operator=(const X11Indicator&) = delete;
    ~X11Indicator()
    {
        if (library)
            dlclose(library);
    }
};

[[maybe_unused]] NumLockReader x11_reader(void* display)
{
    auto calls = std::make_shared<X11Indicator>();
    calls->library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!calls->library)
        return {};
    auto intern = reinterpret_cast<InternAtomFn>(dlsym(calls->library, "XInternAtom"));
    calls->indicator =
        reinterpret_cast<GetNamedIndicatorFn>(dlsym(calls->library, "XkbGetNamedIndicator"));
    if (!intern || !calls->indicator)
        return {};
    calls->display = display;
    calls->name = intern(display, "Num Lock", 0);
    if (!calls->name)
        return {};
    return [calls]() -> std::optional<bool> {
        int state = 0;
        if (!calls->indicator(calls->display, calls->name, nullptr, &state, nullptr, nullptr))
            return std::nullopt;
        return state != 0;
    };
}

} // namespace

NumLockReader resolve_num_lock_reader()
{
#if QT_CONFIG(xcb)
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui)
        return {};
    if (auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>()) {
        if (void* display = x11->display())
            return x11_reader(display);
    }
#endif
    return {};
}

std::optional<bool> CNumLock::State()
{
    if (!resolved_) {
        resolved_ = true;
        if (resolve_)
            read_ = resolve_();
    }
    if (!read_)
        return std::nullopt;
    if (stale_) {
        stale_ = false;
        state_ = read_();
    }
    return state_;
}
