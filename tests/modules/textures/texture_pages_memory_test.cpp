// A texture module's pages when memory runs out while they are built: every
// allocation the module's own code makes while its pages are built is made
// to fail in turn. Each time the module answers with no pages and frees what
// it built, and the sheet goes on with its own pages alone. Likewise while
// the pages' values are read back: every allocation made then fails in
// turn, and each time the entry keeps the values it had and the user is
// told.
//
// The failures come from this program's own operator new: while armed, the
// n-th allocation whose caller lies in the module file (or any allocation,
// when no module is named) fails (throwing new throws std::bad_alloc, the
// nothrow forms return null). While pages are built, allocations of Qt and
// of the host are left alone.
#include "platform/ui/controls/num_edit.h"
#include "platform/ui/property_sheet.h"
#include "render/modules/texture_loader.h"
#include "render/ui/texture_page_host.h"
#include "tests/support/message_recorder.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The failure plan of this test program; armed only around the module's
// create_pages.
struct AllocationFault {
    bool armed = false;
    long countdown = 0;     // the allocation that fails, counted from 1
    bool fired = false;     // that allocation was reached
    void* module = nullptr; // load address of the module whose calls count; null: all
};

AllocationFault& fault()
{
    static AllocationFault plan;
    return plan;
}

// Whether this allocation, made from `caller`, is the one to fail.
bool fail_now(void* caller)
{
    AllocationFault& plan = fault();
    if (!plan.armed)
        return false;
    Dl_info info{};
    if (plan.module && (!dladdr(caller, &info) || info.dli_fbase != plan.module))
        return false;
    if (--plan.countdown > 0)
        return false;
    plan.armed = false;
    plan.fired = true;
    return true;
}

void* allocate(std::size_t size)
{
    return std::malloc(size ? size : 1);
}

} // namespace

void* operator new(std::size_t size)
{
    void* p = fail_now(__builtin_return_address(0)) ? nullptr : allocate(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t size)
{
    void* p = fail_now(__builtin_return_address(0)) ? nullptr : allocate(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return fail_now(__builtin_return_address(0)) ? nullptr : allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return fail_now(__builtin_return_address(0)) ? nullptr : allocate(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

void* load_address(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) ? info.dli_fbase : nullptr;
}

// No allocation of the test may be left over: the leak check of the
// sanitizer build, run now rather than at the program's end.
bool leaks_found()
{
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

TEST(TexturePagesOutOfMemory, EveryFailedAllocationLeavesTheSheetWithItsOwnPages)
{
    for (const char* file :
         {"scratch", "peened", "pebbled", "fuzz", "embers", "twigs", "brushed", "masonry"}) {
        MessageRecorder messages;
        CPropertySheet sheet{"Attributes"};
        CPropertyPage own{"Object"};
        sheet.AddPage(&own);
        auto host = std::make_unique<CTexturePageHost>(sheet);
        std::unique_ptr<TextureModule> module =
            load_texture_module(std::string(file) + ".qtx", nullptr, true);
        ASSERT_TRUE(module) << file;
        const TextureParams defaults = *module->defaults;

        // Fail the first, the second, ... allocation until building needs
        // no more than were let through.
        long failures = 0;
        for (long n = 1;; ++n) {
            TextureParams params = defaults;
            fault() = {true, n, false, load_address(reinterpret_cast<void*>(module->create_pages))};
            void* holder = open_texture_pages(*module, *host, params);
            const bool fired = fault().fired;
            fault().armed = false;
            if (!fired) {
                // Nothing failed: the pages are there as usual.
                ASSERT_NE(holder, nullptr) << file;
                EXPECT_GT(sheet.GetPageCount(), 1) << file;
                close_texture_pages(*module, *host, holder);
                break;
            }
            ++failures;
            EXPECT_EQ(holder, nullptr) << file << " allocation " << n;
            if (holder)
                close_texture_pages(*module, *host, holder);
            // The sheet keeps its own page alone and still works.
            ASSERT_EQ(sheet.GetPageCount(), 1) << file << " allocation " << n;
            EXPECT_EQ(sheet.GetPage(0), &own);
            EXPECT_TRUE(host->proxies().empty()) << file << " allocation " << n;
            EXPECT_TRUE(sheet.SetActivePage(0));
            ASSERT_LT(n, 10000) << file; // a build that never ends
        }
        EXPECT_GT(failures, 0) << file;
        EXPECT_TRUE(messages.messages().empty()) << file;
        host.reset();
        sheet.RemovePage(&own);
        EXPECT_FALSE(leaks_found()) << file;
    }
}

bool same_values(const TextureParams& a, const TextureParams& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The values are read back when the sheet stores the entry, after its pages
// took their controls' values. Numbers are typed with many digits, so that a
// page that reads its controls then needs memory for their texts.
TEST(TexturePagesOutOfMemory, EveryFailedAllocationWhileValuesAreReadKeepsTheEntrysValues)
{
    for (const char* file : {"scratch", "peened", "pebbled", "fuzz", "embers", "twigs", "brushed",
                             "masonry", "testmod_position"}) {
        SCOPED_TRACE(file);
        MessageRecorder messages;
        CPropertySheet sheet{"Attributes"};
        auto host = std::make_unique<CTexturePageHost>(sheet);
        std::unique_ptr<TextureModule> module =
            load_texture_module(std::string(file) + ".qtx", nullptr, true);
        ASSERT_TRUE(module);
        TextureParams params = *module->defaults;
        void* holder = open_texture_pages(*module, *host, params);
        ASSERT_NE(holder, nullptr);
        sheet.show();
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            ASSERT_TRUE(sheet.SetActivePage(i));
        for (CNumEdit* edit : sheet.findChildren<CNumEdit*>()) {
            const QString text = edit->text();
            edit->setText(text + (text.contains('.') ? "" : ".") + "000000000000000000000");
        }
        ASSERT_TRUE(sheet.Apply());
        TextureParams shown{};
        read_texture_pages(*module, holder, shown);

        // What the entry held before; unlike anything the pages show.
        TextureParams held{};
        for (float& value : held.values)
            value = -12345.0f;
        long failures = 0;
        for (long n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "allocation " << n);
            messages.clear();
            TextureParams entry = held;
            fault() = {true, n, false, nullptr};
            read_texture_pages(*module, holder, entry);
            const bool fired = fault().fired;
            fault().armed = false;
            if (!fired) {
                EXPECT_TRUE(same_values(entry, shown));
                EXPECT_TRUE(messages.messages().empty());
                break;
            }
            ++failures;
            EXPECT_TRUE(same_values(entry, held));
            ASSERT_EQ(messages.count(), 1u);
            EXPECT_EQ(messages.last_text(), "Not enough memory");
            // Nothing was half stored: the next reading gives the pages' values.
            TextureParams again = held;
            read_texture_pages(*module, holder, again);
            EXPECT_TRUE(same_values(again, shown));
            ASSERT_LT(n, 10000);
        }
        // The stock pages keep their values as numbers; the test module's
        // free-form page reads its controls and so needs memory.
        if (std::string(file) == "testmod_position")
            EXPECT_GT(failures, 0);
        close_texture_pages(*module, *host, holder);
        host.reset();
        EXPECT_FALSE(leaks_found());
    }
}

} // namespace
