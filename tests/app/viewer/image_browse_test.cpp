// View Image: the dialog's answers and questions with a scripted dialog.
#include "app/preferences/preferences.h"
#include "app/viewer/view_image.h"
#include "tests/app/viewer/viewer_test_files.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

namespace {

// A dialog that returns the scripted paths (an empty one cancels) and
// records how it was opened.
struct ScriptedDialog {
    // Paths handed out in order. An empty entry, or running out, cancels the dialog.
    std::deque<std::string> paths;
    // Each run as the code under test filled it before the answer was written in: start folder,
    // file and filter.
    std::vector<ImageDialogRun> opened;
    // The filter index reported back with every accepted path.
    int filter = 0;

    ImageDialogRunner runner()
    {
        return [this](QWidget*, ImageDialogRun& run) {
            // Recorded before answering, so the record shows what the dialog was opened with, not
            // what it returned.
            opened.push_back(run);
            // A cancel returns false and leaves `run` and the queue untouched.
            if (paths.empty() || paths.front().empty())
                return false;
            run.chosen_path = paths.front();
            run.chosen_filter = filter;
            paths.pop_front();
            return true;
        };
    }
};

class ViewImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = scratch_dir("viewimage");
        ASSERT_TRUE(write_test_picture(dir + "/good.bmp"));
        // The name says BMP but the content is text, so it exists and yet fails the format check.
        std::ofstream(dir + "/bad.bmp") << "not a picture";
    }
    std::string dir;
    Preferences prefs;
    ImageBrowseMemory memory;
    ScriptedDialog dialog;
    MessageRecorder messages;
};

TEST_F(ViewImage, AGoodPictureIsTakenAndItsFolderRemembered)
{
    dialog.paths = {dir + "/good.bmp"};
    dialog.filter = 4;
    std::string path = "start.bmp", title;
    // Returns 1 when a picture is taken. The path is overwritten and the title gets only the file
    // name.
    EXPECT_EQ(browse_image_file(path, &title, prefs, memory, nullptr, dialog.runner()), 1);
    EXPECT_EQ(path, dir + "/good.bmp");
    EXPECT_EQ(title, "good.bmp");
    // The filter the user picked is kept for the next browse.
    EXPECT_EQ(memory.filter_index, 4);
    EXPECT_EQ(messages.count(), 0u);
    ASSERT_EQ(dialog.opened.size(), 1u);
    EXPECT_EQ(dialog.opened[0].initial_file, "start.bmp");
    // With nothing remembered, the dialog starts on filter 1 with no folder and with the current
    // path as its file.
    EXPECT_EQ(dialog.opened[0].filter_index, 1);
    EXPECT_TRUE(dialog.opened[0].initial_dir.empty());

    // The next dialog opens in that folder on that filter.
    dialog.paths = {dir + "/good.bmp"};
    // The second run reports filter 0. The checks below show that the remembered filter stays at 4
    // afterwards.
    dialog.filter = 0;
    browse_image_file(path, nullptr, prefs, memory, nullptr, dialog.runner());
    EXPECT_EQ(dialog.opened[1].initial_dir, dir);
    EXPECT_EQ(dialog.opened[1].filter_index, 4);
    EXPECT_EQ(memory.filter_index, 4);
}

TEST_F(ViewImage, QuestionsAboutFilesThatAreNoPictures)
{
    // No keeps a missing file as chosen.
    dialog.paths = {dir + "/missing.bmp"};
    // Answering No to the question keeps the missing file as the choice and still returns 1.
    messages.answer(ANSWER_NO);
    std::string path;
    EXPECT_EQ(browse_image_file(path, nullptr, prefs, memory, nullptr, dialog.runner()), 1);
    EXPECT_EQ(path, dir + "/missing.bmp");
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last_text(), "File not found.\nDo you wish to specify a different file ?");
    EXPECT_EQ(messages.messages()[0].buttons, MESSAGE_YES_NO_CANCEL);
    EXPECT_EQ(messages.messages()[0].icon, ICON_QUESTION);
    EXPECT_EQ(messages.messages()[0].default_button, 1);

    // Yes asks again; the second choice is good.
    messages.clear();
    dialog.paths = {dir + "/bad.bmp", dir + "/good.bmp"};
    // Yes reopens the dialog. The second scripted path is good, so the loop ends there with that
    // path.
    messages.answer(ANSWER_YES);
    EXPECT_EQ(browse_image_file(path, nullptr, prefs, memory, nullptr, dialog.runner()), 1);
    EXPECT_EQ(path, dir + "/good.bmp");
    EXPECT_EQ(messages.last_text(), "Unsupported file format.\nDo you wish to specify a different file ?");

    // Cancel gives up.
    dialog.paths = {dir + "/bad.bmp"};
    messages.answer(ANSWER_CANCEL);
    // Cancel at the question gives up with 0, even though the dialog returned a path.
    EXPECT_EQ(browse_image_file(path, nullptr, prefs, memory, nullptr, dialog.runner()), 0);

    // A cancelled dialog gives 0 and asks nothing.
    messages.clear();
    // An empty entry makes the scripted dialog cancel before any file is checked.
    dialog.paths = {""};
    EXPECT_EQ(browse_image_file(path, nullptr, prefs, memory, nullptr, dialog.runner()), 0);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(ViewImage, FileChecks)
{
    // A file that is not empty but whose content is not recognised, so it reports an unknown
    // format rather than damage.
    std::ofstream(dir + "/p.cmp") << std::string(100, 'x');
    EXPECT_EQ(check_image_file(dir + "/good.bmp"), "");
    // A name ending in .AVI passes the check even though no such file was written.
    EXPECT_EQ(check_image_file(dir + "/anything.AVI"), "");
    EXPECT_EQ(check_image_file(dir + "/p.cmp"),
              "Unsupported file format.\nDo you wish to specify a different file ?");
    EXPECT_EQ(check_image_file(dir + "/none.png"),
              "File not found.\nDo you wish to specify a different file ?");
    // An empty file of any kind is damaged, not of an unknown format.
    for (const char* name : {"/empty.bmp", "/empty.cmp", "/empty.tga"}) {
        // Flushing an unwritten stream leaves an empty file of that name.
        std::ofstream(dir + name).flush();
        EXPECT_EQ(check_image_file(dir + name),
                  "The file is damaged.\nDo you wish to specify a different file ?")
            << name;
    }
}

} // namespace
