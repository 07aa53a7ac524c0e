/*
 * Tests SharedLibrary against the plugin built from test_plugin.cpp at TEST_PLUGIN_PATH: loading
 * it, looking up and calling its exported function, the error text of failed loads and lookups,
 * and handing the handle on by move and free. error() is empty after a successful load and lookup,
 * and after a failure it explains the failure, naming the file or symbol involved. Once a library
 * is moved from or freed, it reports not loaded and every lookup returns null.
 */
#include "platform/base/shared_library.h"

#include <gtest/gtest.h>

namespace {

using AnswerFunction = int (*)();

TEST(SharedLibrary, FindsAndCallsAnExportedFunction)
{
    SharedLibrary library;
    ASSERT_TRUE(library.load(TEST_PLUGIN_PATH)) << library.error();
    EXPECT_TRUE(library.is_loaded());
    EXPECT_EQ(library.path(), TEST_PLUGIN_PATH);
    // symbol returns an untyped pointer, so it has to be cast to the function's type before it can
    // be called.
    auto answer = reinterpret_cast<AnswerFunction>(library.symbol("solvane_test_answer"));
    ASSERT_NE(answer, nullptr) << library.error();
    EXPECT_EQ(answer(), 42);
    EXPECT_TRUE(library.error().empty());
}

TEST(SharedLibrary, FailuresReturnNullWithTheirReason)
{
    SharedLibrary library;
    // A failed load names the missing file in its error text.
    EXPECT_FALSE(library.load("/nonexistent/folder/missing.qtx"));
    EXPECT_FALSE(library.is_loaded());
    EXPECT_NE(library.error().find("missing.qtx"), std::string::npos) << library.error();

    EXPECT_FALSE(library.load(""));
    EXPECT_FALSE(library.error().empty());

    // A lookup with no library loaded returns null and still sets an error.
    EXPECT_EQ(library.symbol("solvane_test_answer"), nullptr);
    EXPECT_FALSE(library.error().empty());

    ASSERT_TRUE(library.load(TEST_PLUGIN_PATH));
    // A name the plugin does not export returns null, and the error text names it.
    EXPECT_EQ(library.symbol("InquireTexture"), nullptr);
    EXPECT_NE(library.error().find("InquireTexture"), std::string::npos) << library.error();
    EXPECT_EQ(library.symbol(""), nullptr);
    // An empty or null name returns null.
    EXPECT_EQ(library.symbol(nullptr), nullptr);
}

TEST(SharedLibrary, FreeAndMoveHandOverTheHandle)
{
    SharedLibrary first;
    ASSERT_TRUE(first.load(TEST_PLUGIN_PATH));
    // Moving leaves the source not loaded, so only one object owns the handle.
    SharedLibrary second(std::move(first));
    EXPECT_FALSE(first.is_loaded());
    ASSERT_TRUE(second.is_loaded());
    EXPECT_NE(second.symbol("solvane_test_answer"), nullptr);

    SharedLibrary third;
    third = std::move(second);
    EXPECT_TRUE(third.is_loaded());
    third.free();
    EXPECT_FALSE(third.is_loaded());
    EXPECT_EQ(third.symbol("solvane_test_answer"), nullptr);
    third.free(); // a second free is harmless
}

} // namespace
