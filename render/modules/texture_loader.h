// Loading texture modules (.qtx): a file name becomes a loaded, checked and
// initialised TextureModule. Loads through a TextureModuleList are shared by
// file name (any letter case); the list belongs to its owner (a render, an
// attribute sheet) and unloads its modules when it goes.
//
// Every failure is shown as one message box parented to the message window,
// unless quiet is set or there is no window, and leaves nothing loaded.
#pragma once

#include "modules/api/texture_module.h"
#include "platform/base/shared_library.h"

#include <memory>
#include <string>
#include <vector>

// One loaded module: its file, library, entry and a copy of its descriptor.
struct TextureModule {
    std::string file_name; // as given to the loader
    SharedLibrary library;
    InquireTextureFn inquire = nullptr;
    TextureInitFn init = nullptr;
    TextureTerminateFn terminate = nullptr;
    TextureEvaluateFn evaluate = nullptr;
    const char* name = nullptr;
    const uint8_t* kinds = nullptr;
    const TextureParams* defaults = nullptr;
    const TextureAxes* axes = nullptr;
    uint16_t mode = 0; // 0 "QTXT", 2 "LTXT"
    uint16_t zero = 0;
    void* cookie = nullptr;
    TextureCreatePagesFn create_pages = nullptr;
    TextureDestroyPagesFn destroy_pages = nullptr;
    TextureReadValuesFn read_values = nullptr;
    // Set once the module made widgets that may outlive it: the library then
    // stays mapped until the program ends.
    bool keep_mapped = false;

    TextureModule() = default;
    ~TextureModule();
    TextureModule(const TextureModule&) = delete;
    TextureModule& operator=(const TextureModule&) = delete;
};

constexpr uint16_t TEXTURE_MODE_SURFACE = 0;
constexpr uint16_t TEXTURE_MODE_LIGHT = 2;

class TextureModuleList {
public:
    TextureModuleList() = default;
    ~TextureModuleList() { clear(); }
    TextureModuleList(const TextureModuleList&) = delete;
    TextureModuleList& operator=(const TextureModuleList&) = delete;

    // The first module loaded under this name, compared without regard to
    // letter case, or null.
    TextureModule* find(const std::string& file_name) const;
    void append(std::unique_ptr<TextureModule> module);
    // Unloads every module, last first.
    void clear();
    std::size_t size() const { return modules_.size(); }
    bool empty() const { return modules_.empty(); }
    TextureModule* at(std::size_t index) const { return modules_[index].get(); }

private:
    std::vector<std::unique_ptr<TextureModule>> modules_;
};

// Loads the module into the list (which owns it), or returns the module the
// list already holds under that name. Null on failure.
TextureModule* load_texture_module(const std::string& file_name, void* window,
                                   TextureModuleList& list, bool quiet);

// Loads a module without a list, for the caller alone (attribute sheet, the Maps page's test
// of a chosen file). Null on failure.
std::unique_ptr<TextureModule> load_texture_module(const std::string& file_name, void* window,
                                                   bool quiet);

// Empties the node: terminate when set, the library freed (unless it must
// stay mapped), the name cleared. Safe to call twice.
void unload_texture_module(TextureModule& module);

// Names compared without regard to letter case; bytes of multibyte (UTF-8)
// sequences are compared as characters, never folded byte by byte.
bool module_names_equal(const std::string& a, const std::string& b);

// Whether a module's error text is fit to show: not empty, shorter than 40
// characters, only letters, digits, punctuation and blanks.
bool is_showable_module_text(const char* text);
