#include "app/shell/num_lock.h"

#include <QGuiApplication>
#include <dlfcn.h>

namespace {

// The two X11 client calls needed, taken from the library the window system
// plug-in has already loaded, so that the program itself does not link it.
using InternAtomFn = unsigned long (*)(void* display, const char* name, int onlyIfExists);
using GetNamedIndicatorFn = int (*)(void* display, unsigned long name, int* index, int* state,
                                    void* map, int* real);

std::optional<bool> x11_num_lock(void* display)
{
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return std::nullopt;
    std::optional<bool> result;
    auto intern = reinterpret_cast<InternAtomFn>(dlsym(library, "XInternAtom"));
    auto indicator = reinterpret_cast<GetNamedIndicatorFn>(dlsym(library, "XkbGetNamedIndicator"));
    if (intern && indicator) {
        const unsigned long name = intern(display, "Num Lock", 0);
        int state = 0;
        if (name && indicator(display, name, nullptr, &state, nullptr, nullptr))
            result = state != 0;
    }
    dlclose(library);
    return result;
}

} // namespace

std::optional<bool> num_lock_state()
{
#if QT_CONFIG(xcb)
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui)
        return std::nullopt;
    if (auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>()) {
        if (void* display = x11->display())
            return x11_num_lock(display);
    }
#endif
    return std::nullopt;
}
