// Test helper: a texture host record of plain callbacks that accepts a
// number of pages and logs what the module asks ("add <title>",
// "remove <position>").
#pragma once

#include "modules/api/texture_module.h"

#include <string>
#include <vector>

struct FakeHost {
    int accept = 100;
    std::vector<std::string> log;
    std::vector<void*> pages;

    TextureHost record()
    {
        TextureHost host{};
        host.user = this;
        host.add_page = [](void* user, const TexturePageRecord* page,
                           void* module_page) -> int32_t {
            auto* self = static_cast<FakeHost*>(user);
            self->log.push_back(std::string("add ") + page->title);
            if (int(self->pages.size()) >= self->accept)
                return 0;
            self->pages.push_back(module_page);
            return 1;
        };
        host.remove_page = [](void* user, void* module_page) {
            auto* self = static_cast<FakeHost*>(user);
            for (std::size_t i = 0; i < self->pages.size(); ++i)
                if (self->pages[i] == module_page) {
                    self->log.push_back("remove " + std::to_string(i + 1));
                    self->pages.erase(self->pages.begin() + long(i));
                    return;
                }
            self->log.push_back("remove unknown");
        };
        host.attach_swatch = [](void*, void*, ModuleColor) -> int32_t { return 1; };
        host.set_swatch_color = [](void*, void*, ModuleColor) -> int64_t {
            return MODULE_NO_COLOR;
        };
        host.get_swatch_color = [](void*, void*) -> int64_t { return MODULE_NO_COLOR; };
        return host;
    }
};
