/*
 * Tests the effect module host by its results: loading and checking module files, swapping held
 * fields between big-endian storage and native order, applying object effects to a small mesh,
 * running a global effect over a frame band by band, the services table the host gives to modules,
 * and an effect entry's round trip through a staging file. The helpers build entries as the editor
 * does, and read or write held fields byte by byte. MessageRecorder counts what reaches the user.
 * The object tests use the "move" module, which fails when field 8 is non-zero and leaves field 9
 * at FE_TOWARDZERO after each call. The global tests use "invert", whose init and free calls show
 * up in module_events().
 */
#include "core/files/staging_file.h"
#include "core/kernel/list.h"
#include "core/kernel/memory.h"
#include "core/kernel/strings.h"
#include "core/model/actor.h"
#include "core/model/bar.h"
#include "core/model/object.h"
#include "render/modules/fx_host.h"
#include "tests/modules/module_events.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cfenv>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace {

// The address serves only as a non-null window handle that later checks compare by identity. The
// host shows messages only when it has a window.
int window_anchor;
void* const window = &window_anchor;

// The path of a built test module with the effect suffix, so that a test can name it by its short
// name.
std::string qfx(const std::string& name)
{
    return test_module_path(name, ".qfx");
}

struct BarFree {
    void operator()(Bar* bar) const { free_bar(bar); }
};
using BarPtr = std::unique_ptr<Bar, BarFree>;

// A new entry of the named module, as the editor that adds an effect makes it.
BarPtr new_entry(const std::string& name)
{
    // The module is loaded only long enough to build the data block, and is unloaded before
    // returning. A module that fails to load gives a null entry, which the callers assert against.
    FxModule module;
    if (!fx_load_module(module, qfx(name).c_str()))
        return nullptr;
    // The path is passed here and becomes the entry's name (NewEntryHoldsDefaultsBigEndian checks
    // this), so later calls find the module through the entry alone.
    BarPtr entry(fx_new_data_block(module, qfx(name).c_str()));
    fx_unload_module(module);
    return entry;
}

// An entry's field in native order.
int32_t held_field(Bar* entry, int index)
{
    // Fields are held big-endian, four bytes each, so the bytes are put together most significant
    // first. The bytes 00 00 80 00 give 0x8000, whatever the machine's own byte order.
    const auto* bytes = reinterpret_cast<const uint8_t*>(fx_fields(entry) + index);
    return int32_t(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
                   bytes[3]);
}

// The reverse of held_field: -3 is written as ff ff ff fd, the order the entry keeps between
// calls.
void set_held_field(Bar* entry, int index, int32_t value)
{
    auto* bytes = reinterpret_cast<uint8_t*>(fx_fields(entry) + index);
    const auto v = uint32_t(value);
    bytes[0] = uint8_t(v >> 24);
    bytes[1] = uint8_t(v >> 16);
    bytes[2] = uint8_t(v >> 8);
    bytes[3] = uint8_t(v);
}

std::vector<uint8_t> entry_bytes(Bar* entry)
{
    const auto* data = reinterpret_cast<const uint8_t*>(fx_fields(entry));
    // The entry's size counts the block header, so only the bytes after it are the fields.
    // Comparing these copies shows whether any held byte changed.
    return {data, data + entry->size - FX_BLOCK_HEADER_SIZE};
}

Object* two_point_object()
{
    // Two points and no edges or faces. The move tests check only point 1, which starts at (10,
    // 20, 30).
    Object* object = new_object_geometry(2, 0, 0);
    if (object) {
        object->points[0] = {0.0f, 0.0f, 0.0f};
        object->points[1] = {10.0f, 20.0f, 30.0f};
    }
    return object;
}

struct ObjectFree {
    void operator()(Object* object) const { free_object(object, nullptr); }
};
using ObjectPtr = std::unique_ptr<Object, ObjectFree>;

// --- Loading ----------------------------------------------------------------

struct FxLoadCase {
    // An empty name and "/dev/null" therefore reach the loader exactly as written.
    const char* file; // a test module name, or a path when it starts with '/'
    // The expected answer of fx_load_module; kind is checked only when this is non-zero.
    int result;
    int kind;
};

class FxLoadTable : public testing::TestWithParam<FxLoadCase> {};

TEST_P(FxLoadTable, AcceptsOnlyEvenDescriptorsOfTheTwoKinds)
{
    const FxLoadCase& c = GetParam();
    MessageRecorder messages;
    FxModule module;
    // Names that are empty or start with '/' go to the loader unchanged. Every other name becomes
    // a built module path.
    const std::string file = c.file[0] == '/' || !c.file[0] ? c.file : qfx(c.file);
    EXPECT_EQ(fx_load_module(module, file.c_str()), c.result);
    // The library stays loaded only after a successful load, so a refused file leaves nothing
    // loaded.
    EXPECT_EQ(module.library.is_loaded(), c.result == 1);
    if (c.result) {
        EXPECT_EQ(module.kind, c.kind);
        // Each kind carries exactly its own entry points: object effects have apply, and global
        // effects have init, render_frame and free.
        EXPECT_EQ(module.kind == FX_KIND_OBJECT, module.apply != nullptr);
        EXPECT_EQ(module.kind == FX_KIND_GLOBAL, module.init && module.render_frame && module.free);
    }
    EXPECT_EQ(messages.count(), 0u); // the host never reports load failures itself
}

std::string fx_case_name(const testing::TestParamInfo<FxLoadCase>& info)
{
    // Test names allow only letters, digits and underscores, so every other character becomes '_'
    // ("/dev/null" gives "_dev_null"). The empty case needs a name of its own.
    std::string name = info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name.empty() ? "empty" : name;
}

// Two modules load, one of each kind. Three malformed descriptors, a missing file, an empty name
// and a file that is no library are all refused.
INSTANTIATE_TEST_SUITE_P(
    Modules, FxLoadTable,
    testing::Values(FxLoadCase{"move", 1, FX_KIND_OBJECT}, FxLoadCase{"invert", 1, FX_KIND_GLOBAL},
                    FxLoadCase{"fx_wrong_version", 0, 0}, FxLoadCase{"fx_wrong_id", 0, 0},
                    FxLoadCase{"fx_odd_answer", 0, 0}, FxLoadCase{"missing", 0, 0},
                    FxLoadCase{"", 0, 0}, FxLoadCase{"/dev/null", 0, 0}),
    fx_case_name);

TEST(FxHost, TextureModuleIsNoEffect)
{
    FxModule module;
    // A texture module is refused by the effect loader, and so is a null path.
    EXPECT_EQ(fx_load_module(module, test_module_path("position", ".qtx").c_str()), 0);
    EXPECT_EQ(fx_load_module(module, nullptr), 0);
}

TEST(FxHost, DescriptorIsCopied)
{
    FxModule module;
    ASSERT_EQ(fx_load_module(module, qfx("move").c_str()), 1);
    // The descriptor's values are copied into the module: 10 fields, field 1 of fixed type with
    // the default 0x8000 (0.5 in 16.16), and initial flags 0x03.
    EXPECT_EQ(module.field_count, 10u);
    EXPECT_EQ(module.codes[1], FX_CODE_FIXED);
    EXPECT_EQ(module.defaults[1], 0x8000);
    EXPECT_EQ(module.initial_flags, 0x03);
    fx_unload_module(module);
    // Unloading clears the library and the entry points, so a stale apply cannot be called.
    EXPECT_FALSE(module.library.is_loaded());
    EXPECT_EQ(module.apply, nullptr);
}

// --- Byte order ---------------------------------------------------------------

TEST(FxHost, SwapReversesIntegerAndFixedFieldsOnly)
{
    // Field 0 is raw and field 3 has code 7, and both are left as they are. The int fields 1 and 4
    // and the fixed field 2 have their four bytes reversed.
    const uint8_t codes[5] = {FX_CODE_RAW, FX_CODE_INT, FX_CODE_FIXED, 7, FX_CODE_INT};
    uint8_t fields[20] = {'a',  'b',  'c', 'd', 1, 2, 3,    4,    0x00, 0x00,
                          0x01, 0x00, 9,   8,   7, 6, 0xff, 0xfe, 0xfd, 0xfc};
    uint8_t original[20];
    std::memcpy(original, fields, sizeof fields);

    fx_swap_data_block(fields, codes, 5);
    const uint8_t swapped[20] = {'a',  'b',  'c', 'd', 4, 3, 2,    1,    0x00, 0x01,
                                 0x00, 0x00, 9,   8,   7, 6, 0xfc, 0xfd, 0xfe, 0xff};
    EXPECT_EQ(0, std::memcmp(fields, swapped, sizeof fields));

    // The swap is its own inverse, so a second swap restores the original bytes. The host relies
    // on this to go from held order to native order and back.
    fx_swap_data_block(fields, codes, 5);
    EXPECT_EQ(0, std::memcmp(fields, original, sizeof fields));
}

TEST(FxHost, NewEntryHoldsDefaultsBigEndian)
{
    BarPtr entry = new_entry("move");
    ASSERT_TRUE(entry);
    // The low byte of type is the block type, and the bits above it carry the module's initial
    // flags.
    EXPECT_EQ(entry->size, 60);
    EXPECT_EQ(entry->type & 0xff, FX_BLOCK_TYPE);
    EXPECT_EQ(entry->type >> 8, 0x03); // the module's initial flags
    EXPECT_EQ(std::string(entry->name), qfx("move"));
    EXPECT_EQ(held_field(entry.get(), 0), 1);
    // 0.5 in 16.16 is stored as the bytes 00 00 80 00.
    const auto* bytes = reinterpret_cast<const uint8_t*>(fx_fields(entry.get()) + 1);
    EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 4)), (std::vector<uint8_t>{0, 0, 0x80, 0}));
    // The default of field 2 is -1.0 in 16.16, that is -0x10000.
    EXPECT_EQ(held_field(entry.get(), 2), -0x10000);
}

// --- Object effects -----------------------------------------------------------

class FxApply : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with a fresh "move" entry and a fresh two-point object.
        entry = new_entry("move");
        ASSERT_TRUE(entry);
        object = two_point_object();
        ASSERT_TRUE(object);
        // Cleared so that each test sees only the module calls it made itself.
        module_events().clear();
    }
    void TearDown() override
    {
        // RoundingModeIsRestoredAfterEveryCall changes the caller's mode, so it is reset here for
        // the tests that follow.
        std::fesetround(FE_TONEAREST);
        // Tests in which the host frees the object set it to nullptr before this runs.
        free_object(object, nullptr);
    }
    MessageRecorder messages;
    BarPtr entry;
    Object* object = nullptr;
};

TEST_F(FxApply, MovesPointsAndKeepsEntryInHeldOrder)
{
    // Puts 20 bytes of text into the raw fields 3 to 7. If the host swapped them to native order
    // and failed to swap them back, the comparison below would catch it.
    std::memcpy(fx_fields(entry.get()) + 3, "Left arm subgroup\0\0", 20); // raw text fields
    const std::vector<uint8_t> before = entry_bytes(entry.get());

    // With the default fields, point 1 moves from (10, 20, 30) to (11, 20.5, 29), and the same
    // object is returned.
    EXPECT_EQ(fx_apply_object(window, object, entry.get(), 3, 0), object);
    EXPECT_FLOAT_EQ(object->points[1].x, 11.0f);
    EXPECT_FLOAT_EQ(object->points[1].y, 20.5f);
    EXPECT_FLOAT_EQ(object->points[1].z, 29.0f);

    // Everything but the field the module writes reads as before.
    std::vector<uint8_t> after = entry_bytes(entry.get());
    // Field 9 starts at byte 36. Zeroing those bytes in the later copy compares every other field
    // against the copy taken before, where they were zero.
    EXPECT_EQ(held_field(entry.get(), 9), FE_TOWARDZERO);
    std::fill(after.begin() + 36, after.end(), 0);
    EXPECT_EQ(after, before);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(FxApply, RoundingModeIsRestoredAfterEveryCall)
{
    // Whatever mode the caller sets, it is back after the call, while field 9 shows FE_TOWARDZERO
    // each time.
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TONEAREST}) {
        std::fesetround(mode);
        set_held_field(entry.get(), 8, 0);
        ASSERT_EQ(fx_apply_object(window, object, entry.get(), 1, 0), object);
        EXPECT_EQ(std::fegetround(), mode);
        EXPECT_EQ(held_field(entry.get(), 9), FE_TOWARDZERO);
    }
    // Also after a failing call (which frees the object).
    std::fesetround(FE_UPWARD);
    set_held_field(entry.get(), 8, 1);
    // Even without a window, a failing call returns null and the rounding mode is still restored.
    EXPECT_EQ(fx_apply_object(nullptr, object, entry.get(), 1, 0), nullptr);
    // The host has freed the object, so TearDown must not free it again.
    object = nullptr;
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    EXPECT_EQ(held_field(entry.get(), 9), FE_TOWARDZERO);
}

TEST_F(FxApply, FailingEffectFreesTheObjectAndReportsThroughItsWindow)
{
    set_held_field(entry.get(), 8, 1);
    std::vector<std::string> warnings;
    // The only message is the module's own report, shown with the caller's window. The host's
    // failure notice goes only to the warnings list.
    EXPECT_EQ(fx_apply_object(window, object, entry.get(), 1, 0, &warnings), nullptr);
    object = nullptr; // freed by the host (ASan would see a second free)
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Move failed on purpose");
    EXPECT_EQ(messages.messages()[0].window, window);
    EXPECT_EQ(warnings, std::vector<std::string>{"FX module failed: " + qfx("move")});
}

TEST_F(FxApply, FailedObjectLeavesTheEditorsViewThroughItsHooks)
{
    set_held_field(entry.get(), 8, 1);
    std::vector<Object*> stopped;
    ObjectEditorHooks hooks;
    hooks.context = &stopped;
    // The host calls this with the failing object before freeing it, passing back the context, so
    // the editor can stop showing that object.
    hooks.stop_solid_view = [](void* context, Object* stopping) {
        static_cast<std::vector<Object*>*>(context)->push_back(stopping);
    };
    // Kept because object is cleared once the host has freed it.
    Object* shown = object;
    EXPECT_EQ(fx_apply_object(nullptr, object, entry.get(), 1, 0, nullptr, &hooks), nullptr);
    object = nullptr;
    EXPECT_EQ(stopped, std::vector<Object*>{shown});
}

TEST_F(FxApply, WrongSizeIsRefusedAndLeavesObjectAndEntry)
{
    // Four bytes short of the 60 that "move" needs, with the same type. The name is copied so that
    // the size check can find and name the module.
    BarPtr short_entry(alloc_bar(56, entry->type));
    ASSERT_TRUE(short_entry);
    short_entry->name = str_dup(entry->name);
    const std::vector<uint8_t> before = entry_bytes(short_entry.get());
    std::vector<std::string> warnings;

    // The size is refused before the module runs. The call returns null but does not free the
    // object, which TearDown still frees.
    EXPECT_EQ(fx_apply_object(window, object, short_entry.get(), 1, 0, &warnings), nullptr);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Error: Incorrect data block size in FX: " + qfx("move"));
    EXPECT_EQ(entry_bytes(short_entry.get()), before);
    EXPECT_FLOAT_EQ(object->points[1].x, 10.0f); // not called, still the caller's
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(module_events().empty());
}

TEST_F(FxApply, GlobalOrMissingModuleLeavesObjectUnchangedWithAWarning)
{
    struct Case {
        std::string file;
        std::string warning;
    };
    // A global module, a missing file and a bad descriptor each leave the object as it was. The
    // call returns the object and adds one warning.
    const Case cases[] = {
        {qfx("invert"), "Global FX applied to an object: " + qfx("invert")},
        {qfx("missing"), "Error: Failed to load FX module - " + qfx("missing")},
        {qfx("fx_wrong_id"), "Error: Failed to load FX module - " + qfx("fx_wrong_id")},
    };
    for (const Case& c : cases) {
        // The old name is freed before the entry is pointed at the next module.
        str_free(entry->name);
        entry->name = str_dup(c.file.c_str());
        std::vector<std::string> warnings;
        const std::vector<uint8_t> before = entry_bytes(entry.get());
        // A quiet render: no window.
        EXPECT_EQ(fx_apply_object(nullptr, object, entry.get(), 1, 0, &warnings), object);
        EXPECT_FLOAT_EQ(object->points[1].x, 10.0f);
        EXPECT_EQ(entry_bytes(entry.get()), before);
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    }
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_TRUE(module_events().empty()); // the global effect was never called
}

// --- Global effects -----------------------------------------------------------

class FxGlobalsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Fills host.services; the window is set afterwards so that the host's messages show.
        fx_init_services(host);
        host.window = window;
        globals.width = 5;
        globals.height = 6;
        // Rows hold width * 3 bytes rounded up to a multiple of 4: 15 becomes 16, so the frame is
        // 96 bytes.
        stride = (globals.width * 3 + 3) & ~3;
        pixels.assign(std::size_t(stride * globals.height), 0);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 7);
        globals.pixels = pixels.data();
        entry = new_entry("invert");
        ASSERT_TRUE(entry);
        module_events().clear();
    }
    MessageRecorder messages;
    FxHost host{};
    FxGlobals globals{};
    FxModule module;
    int stride = 0;
    std::vector<uint8_t> pixels;
    BarPtr entry;
};

TEST_F(FxGlobalsTest, InvertsTheFrameBandByBand)
{
    const std::vector<uint8_t> original = pixels;
    const std::vector<uint8_t> held = entry_bytes(entry.get());
    // A non-zero answer means the module is loaded, the entry is in native order and init has run.
    ASSERT_NE(fx_start_globals(module, host, globals, entry.get(), 1, 0), 0);
    EXPECT_TRUE(module.library.is_loaded());
    EXPECT_EQ(fx_fields(entry.get())[0], 4); // native while running
    std::vector<std::array<int32_t, 4>> dirty;
    // Each render_frame call fills dirty with the rectangle it changed, and the loop ends when it
    // returns 0. Clearing dirty between calls keeps each band separate.
    while (module.render_frame(&globals)) {
        dirty.push_back({globals.dirty[0], globals.dirty[1], globals.dirty[2], globals.dirty[3]});
        std::fill(std::begin(globals.dirty), std::end(globals.dirty), 0);
    }
    // Finishing with true calls free, unloads the module, puts the entry back in held order and
    // clears the state.
    fx_finish_globals(module, globals, entry.get(), true);

    // Read as left, top, right, bottom: rows 0 to 4 and then 4 to 6 of the 6 rows, across the full
    // width of 5.
    EXPECT_EQ(dirty, (std::vector<std::array<int32_t, 4>>{{0, 0, 5, 4}, {0, 4, 5, 6}}));
    for (int row = 0; row < globals.height; ++row)
        for (int i = 0; i < globals.width * 3; ++i) {
            const std::size_t at = std::size_t(row * stride + i);
            EXPECT_EQ(pixels[at], uint8_t(255 - original[at]));
        }
    EXPECT_EQ(entry_bytes(entry.get()), held);
    EXPECT_FALSE(module.library.is_loaded());
    EXPECT_EQ(globals.state, nullptr);
    EXPECT_EQ(module_events(), (std::vector<std::string>{"invert:init", "invert:free"}));
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(FxGlobalsTest, FailingInitIsFinishedWithoutFree)
{
    // Field 1 set to 1 makes invert's init fail.
    set_held_field(entry.get(), 1, 1);
    const std::vector<uint8_t> held = entry_bytes(entry.get());
    // On a failed init the host unloads without calling free, and restores the held order. It
    // shows the module's report first and then its own failure notice.
    EXPECT_EQ(fx_start_globals(module, host, globals, entry.get(), 1, 0), 0);
    EXPECT_FALSE(module.library.is_loaded());
    EXPECT_EQ(entry_bytes(entry.get()), held);
    EXPECT_EQ(module_events(), std::vector<std::string>{"invert:init"});
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.messages()[0].text, "Invert failed on purpose");
    EXPECT_EQ(messages.messages()[1].text, "FX module failed: " + qfx("invert"));
}

TEST_F(FxGlobalsTest, ObjectEffectOrWrongSizeIsRefused)
{
    BarPtr object_entry = new_entry("move");
    ASSERT_TRUE(object_entry);
    // An object effect is refused by the global start, and so is a global entry one field short.
    EXPECT_EQ(fx_start_globals(module, host, globals, object_entry.get(), 1, 0), 0);
    entry->size = 24; // one field short
    EXPECT_EQ(fx_start_globals(module, host, globals, entry.get(), 1, 0), 0);
    // Restored to the size the entry was made with, before the entry is used or freed again.
    entry->size = 28;
    EXPECT_FALSE(module.library.is_loaded());
    EXPECT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.messages()[0].text, "Object FX applied to globals: " + qfx("move"));
    EXPECT_EQ(messages.messages()[1].text,
              "Error: Incorrect data block size in FX: " + qfx("invert"));

    // Without a window nothing shows.
    host.window = nullptr;
    // With no window the refusal still happens, but no message is shown.
    EXPECT_EQ(fx_start_globals(module, host, globals, object_entry.get(), 1, 0), 0);
    EXPECT_EQ(messages.count(), 2u);
    EXPECT_TRUE(module_events().empty());
}

TEST_F(FxGlobalsTest, FinishingTwiceSwapsOnce)
{
    const std::vector<uint8_t> held = entry_bytes(entry.get());
    // The second finish must not swap again, or the fields would be left in native order.
    ASSERT_NE(fx_start_globals(module, host, globals, entry.get(), 1, 0), 0);
    fx_finish_globals(module, globals, entry.get(), true);
    fx_finish_globals(module, globals, entry.get(), true);
    EXPECT_EQ(entry_bytes(entry.get()), held);
}

// --- Services -------------------------------------------------------------------

const char* choose_left_arm(void* argument)
{
    // Counts its calls so that the test can see whether the host asked the chooser.
    ++*static_cast<int*>(argument);
    return "Left arm";
}

TEST(FxServices, ReportAndPickGoThroughTheHost)
{
    MessageRecorder messages;
    FxHost host;
    fx_init_services(host);
    const FxServices* services = &host.services;
    EXPECT_EQ(fx_host_of(services), &host);

    // Reports are dropped until the host has a window.
    services->report(services, "quiet"); // no window yet
    EXPECT_EQ(messages.count(), 0u);
    host.window = window;
    services->report(services, "Out of particles");
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "Out of particles");

    EXPECT_EQ(services->pick_subgroup(services), nullptr); // no chooser
    int calls = 0;
    // pick_subgroup returns the chooser's answer, calling it with chooser_arg.
    host.chooser = choose_left_arm;
    host.chooser_arg = &calls;
    EXPECT_STREQ(services->pick_subgroup(services), "Left arm");
    EXPECT_EQ(calls, 1);

    // A table that is not the host's own is ignored.
    FxServices forged = host.services;
    // The copy has a different address, so the host's functions ignore it even though they are
    // called directly. Nulling the copy's pointers shows that the host's own functions are the
    // ones called.
    forged.report = nullptr;
    forged.pick_subgroup = nullptr;
    services->report(&forged, "forged");
    services->report(nullptr, "null");
    EXPECT_EQ(services->pick_subgroup(&forged), nullptr);
    EXPECT_EQ(services->pick_subgroup(nullptr), nullptr);
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fx_host_of(&forged), nullptr);
}

TEST(FxServices, MemoryAndColourServicesWithoutUi)
{
    FxHost host;
    fx_init_services(host);
    // A second argument of 1 asks for cleared memory, and all 64 bytes read zero. Free takes the
    // same size back.
    auto* block = static_cast<uint8_t*>(host.services.alloc(64, 1));
    ASSERT_TRUE(block);
    EXPECT_TRUE(std::all_of(block, block + 64, [](uint8_t b) { return b == 0; }));
    host.services.free(block, 64);
    int control = 0;
    // Without a UI, every colour service refuses: attach answers 0, and the others answer
    // MODULE_NO_COLOR.
    EXPECT_EQ(host.services.attach_swatch(&control, 0x123456), 0);
    EXPECT_EQ(host.services.get_swatch_color(&control), MODULE_NO_COLOR);
    EXPECT_EQ(host.services.set_swatch_color(&control, 1), MODULE_NO_COLOR);
    EXPECT_EQ(host.services.choose_color(1), MODULE_NO_COLOR);
}

// --- Stored entries ---------------------------------------------------------------

std::string file_bytes(const std::string& path)
{
    // The whole file as raw bytes; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FxStaging, EffectEntryRoundTripsByteForByteAndStillRuns)
{
    MessageRecorder messages;
    TempDir dir;
    List actors;
    // One actor, "ROBOT", holding the effect entry. The entry is released to the list, and
    // free_actor_list frees it with the actor.
    list_new(&actors);
    Actor* actor = new_actor();
    ASSERT_TRUE(actor);
    std::strcpy(actor->name, "ROBOT");
    list_add_tail(&actors, &actor->node);
    BarPtr entry = new_entry("move");
    ASSERT_TRUE(entry);
    // Start, end, field 0 and the text are all given values other than their defaults, so the
    // round trip checks them.
    entry->start = 2;
    entry->end = 9;
    set_held_field(entry.get(), 0, -3);
    std::memcpy(fx_fields(entry.get()) + 3, "Left arm\0", 9);
    const std::vector<uint8_t> held = entry_bytes(entry.get());
    list_add_tail(&actor->bars[BARS_EFFECT], &entry.release()->node);

    // The first read adds the CAMERA and GLOBALS actors; from then on a
    // save of what was read is the file that was read, byte for byte, and
    // the effect's chunk is the one first written.
    const std::string first = dir / "first.qst";
    const std::string second = dir / "second.qst";
    const std::string third = dir / "third.qst";
    // 10 and 0 are passed where the later writes pass the highest and loop values read back from
    // the file.
    ASSERT_EQ(write_staging_file(first.c_str(), &actors, 10, 0), 1);
    free_actor_list(&actors);
    uint16_t highest = 0, loop = 0;
    ASSERT_EQ(read_staging_file(first.c_str(), &actors, &highest, &loop, 0), 1);
    ASSERT_EQ(write_staging_file(second.c_str(), &actors, highest, loop), 1);
    free_actor_list(&actors);
    ASSERT_EQ(read_staging_file(second.c_str(), &actors, &highest, &loop, 0), 1);
    ASSERT_EQ(write_staging_file(third.c_str(), &actors, highest, loop), 1);
    EXPECT_EQ(file_bytes(second), file_bytes(third));
    const std::string written = file_bytes(first);
    // From the first "SPFX" to the end of the first file. That tail must appear unchanged in the
    // third file.
    const std::string effect_chunk = written.substr(written.find("SPFX"));
    EXPECT_NE(file_bytes(third).find(effect_chunk), std::string::npos);

    Actor* read = find_actor("ROBOT", &actors);
    ASSERT_TRUE(read);
    ASSERT_FALSE(list_is_empty(&read->bars[BARS_EFFECT]));
    Bar* back = reinterpret_cast<Bar*>(read->bars[BARS_EFFECT].head);
    EXPECT_EQ(back->size, 60);
    // Flags 0x03 in the high byte and the effect block type in the low byte, as the new entry had.
    EXPECT_EQ(back->type, 0x0325);
    EXPECT_EQ(back->start, 2);
    EXPECT_EQ(entry_bytes(back), held);

    ObjectPtr object(two_point_object());
    ASSERT_TRUE(object);
    // The read entry still runs: field 0 of -3 moves point 1's x from 10 to 7.
    EXPECT_EQ(fx_apply_object(nullptr, object.get(), back, 3, 0), object.get());
    EXPECT_FLOAT_EQ(object->points[1].x, 7.0f);
    free_actor_list(&actors);
}

} // namespace

namespace {

TEST(FxHost, StoredBareNameLoadsFromTheModuleDirectory)
{
    FxModule module;
    // A name with no directory is looked up in the module directory.
    EXPECT_EQ(fx_load_module(module, "TESTMOD_MOVE.QFX"), 1);
}

} // namespace
