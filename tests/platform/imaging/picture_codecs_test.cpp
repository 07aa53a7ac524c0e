// Binding the codec library: a library that is missing or is not a codec
// library of this version is refused with its reason; a process whose codec
// library is missing gets a failure code from every operation and is told
// once.
#include "platform/imaging/picture_codecs.h"
#include "platform/imaging/picture_library.h"

#include "core/kernel/message_sink.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Two ways to fail: a path that does not exist, whose error names the file, and a shared library
// that loads but is not a codec library. Either way the call returns 0 and leaves no table and no
// library loaded.
TEST(PictureCodecs, LibrariesThatAreNotCodecLibrariesAreRefusedWithTheirReason)
{
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"/nonexistent/libsolvane_picture_codecs.so", "libsolvane_picture_codecs.so"},
        {"libm.so.6", "not a picture codec library"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        PictureCodecBinding binding;
        EXPECT_EQ(bind_picture_codecs(c.path, &binding), 0);
        EXPECT_EQ(binding.table, nullptr);
        EXPECT_FALSE(binding.library.is_loaded());
        EXPECT_NE(binding.error.find(c.reason), std::string::npos) << binding.error;
    }
}

TEST(PictureCodecs, TheBuiltLibraryBindsAndTheVariableChoosesAnother)
{
    // At least one candidate must be found; the last one in the list is the one bound here.
    const std::vector<std::string> found = picture_codec_candidates();
    ASSERT_FALSE(found.empty());
    PictureCodecBinding binding;
    EXPECT_EQ(bind_picture_codecs(found.back(), &binding), 1) << binding.error;
    EXPECT_NE(binding.table, nullptr);

    // With the variable set the candidate list is exactly its value; it is unset before the check
    // so later tests see the usual list again.
    setenv("SOLVANE_PICTURE_LIBRARY", "/elsewhere/codecs.so", 1);
    const std::vector<std::string> chosen = picture_codec_candidates();
    unsetenv("SOLVANE_PICTURE_LIBRARY");
    EXPECT_EQ(chosen, std::vector<std::string>{"/elsewhere/codecs.so"});
}

// Runs in a process of its own (the binding is made once per process).
TEST(PictureCodecsDeathTest, AMissingLibraryFailsEveryOperationAndIsReportedOnce)
{
    // The threadsafe style runs the statement in a newly started copy of the test binary, so the
    // binding is made there, once, with the variable already set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SOLVANE_PICTURE_LIBRARY", "/nonexistent/codecs.so", 1);
            int reports = 0;
            std::string text;
            set_message_sink([&](const MessageRequest& r) {
                // The sink counts reports: two information calls and one save, all failing, must
                // together give exactly one message, and that message must name the path.
                ++reports;
                text = r.text;
                return ANSWER_OK;
            });
            PictureFileInfo info;
            const int first = picture_file_info("/any/picture.png", &info);
            const int second = picture_file_info("/any/picture.png", &info);
            PictureBitmap record;
            picture_bitmap_setup(&record, 4, 4, 24);
            auto rows = [](PictureBitmap*, uint8_t*, int, int, void*) { return 1; };
            const int save = picture_save_file("/tmp/never.png", &record, PICTURE_FORMAT_PNG, 24, 2,
                                               0, rows, nullptr);
            const bool ok = first == PICTURE_ERR_NO_LIBRARY && second == PICTURE_ERR_NO_LIBRARY &&
                            save == PICTURE_ERR_NO_LIBRARY && reports == 1 &&
                            text.find("picture library could not be loaded") != std::string::npos &&
                            text.find("/nonexistent/codecs.so") != std::string::npos;
            set_message_sink({});
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
