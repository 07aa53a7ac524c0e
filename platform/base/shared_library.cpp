#include "platform/base/shared_library.h"

#include <dlfcn.h>
#include <utility>

namespace {

std::string last_dl_error(const char* fallback)
{
    const char* text = dlerror();
    return text ? std::string(text) : std::string(fallback);
}

} // namespace

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)),
      error_(std::move(other.error_))
{
}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    if (this != &other) {
        free();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool SharedLibrary::load(const std::string& path)
{
    free();
    error_.clear();
    if (path.empty()) {
        error_ = "no library name given";
        return false;
    }
    dlerror();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = last_dl_error("the library could not be opened");
        return false;
    }
    path_ = path;
    return true;
}

void* SharedLibrary::symbol(const char* name)
{
    error_.clear();
    if (!handle_) {
        error_ = "no library is loaded";
        return nullptr;
    }
    if (!name || !*name) {
        error_ = "no symbol name given";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle_, name);
    // A symbol may legitimately sit at address zero only in theory; treat a
    // null result as missing and keep the loader's explanation when it has one.
    if (!address)
        error_ = last_dl_error("symbol not found");
    return address;
}

void SharedLibrary::free()
{
    if (handle_) {
        dlclose(handle_);
        handle_ = nullptr;
    }
    path_.clear();
}

bool SharedLibrary::keep_mapped()
{
    if (!handle_)
        return false;
    // Reopening the loaded library with RTLD_NODELETE marks it to stay; the
    // extra reference is dropped again at once.
    void* again = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE | RTLD_NOLOAD);
    if (!again)
        return false;
    dlclose(again);
    return true;
}
