// Test fixture: one texture module file's pages in a real sheet, through
// the program's page host. The pages' classes are the module's own copies,
// so their controls are found by their names only ("edit<id>",
// "control<id>").
#pragma once

#include "platform/ui/controls/num_edit.h"
#include "platform/ui/property_sheet.h"
#include "render/modules/texture_loader.h"
#include "render/ui/texture_page_host.h"
#include "tests/support/message_recorder.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class ModulePagesInSheet : public testing::Test {
protected:
    // Loads <file>.qtx and opens its pages on its defaults.
    void open(const char* file)
    {
        close();
        module = load_texture_module(std::string(file) + ".qtx", nullptr, true);
        ASSERT_TRUE(module) << file;
        params = *module->defaults;
        holder = open_texture_pages(*module, *host, params);
        ASSERT_TRUE(holder) << file;
        sheet.show();
    }
    void close()
    {
        if (holder)
            close_texture_pages(*module, *host, holder);
        holder = nullptr;
    }
    void TearDown() override { close(); }

    // The module's own page widget at this sheet position.
    QWidget* page_widget(int index)
    {
        auto* proxy = qobject_cast<CTexturePage*>(sheet.GetPage(index));
        return proxy ? proxy->module_widget() : nullptr;
    }
    CNumEdit* number_edit(int page, int id)
    {
        QWidget* w = page_widget(page);
        return w ? w->findChild<CNumEdit*>(QString("edit%1").arg(id)) : nullptr;
    }
    QPushButton* swatch_button(int page, int id)
    {
        QWidget* w = page_widget(page);
        return w ? w->findChild<QPushButton*>(QString("control%1").arg(id)) : nullptr;
    }
    // Applies the sheet and reads the pages' values into `params`.
    void confirm()
    {
        EXPECT_TRUE(sheet.Apply());
        read_texture_pages(*module, holder, params);
    }

    MessageRecorder messages;
    CPropertySheet sheet{"Attributes"};
    std::unique_ptr<CTexturePageHost> host = std::make_unique<CTexturePageHost>(sheet);
    std::unique_ptr<TextureModule> module;
    TextureParams params{};
    void* holder = nullptr;
};
