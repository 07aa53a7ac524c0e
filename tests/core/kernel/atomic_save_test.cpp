#include "core/kernel/atomic_save.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class AtomicSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("solvane-atomic-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
    std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::size_t entries()
    {
        return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    fs::path folder;
};

} // namespace

TEST_F(AtomicSaveTest, CommitReplacesTheTarget)
{
    const fs::path target = folder / "cube.qob";
    write(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    AtomicSave save;
    FILE* stream = save.open(target.c_str());
    ASSERT_NE(stream, nullptr);
    std::fputs("new content", stream);
    EXPECT_EQ(read(target), "old"); // nothing visible before the commit
    EXPECT_EQ(entries(), 2u);
    EXPECT_EQ(save.commit(), 1);
    EXPECT_EQ(read(target), "new content");
    EXPECT_EQ(entries(), 1u);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicSaveTest, AbortLeavesTheOldFileAndNoTemporary)
{
    const fs::path target = folder / "cube.qob";
    write(target, "old");
    {
        AtomicSave save;
        FILE* stream = save.open(target.c_str());
        ASSERT_NE(stream, nullptr);
        std::fputs("half", stream);
        save.abort();
    }
    {
        AtomicSave save; // destroyed without commit
        ASSERT_NE(save.open(target.c_str()), nullptr);
    }
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicSaveTest, NewFileAndUnwritableFolder)
{
    const fs::path target = folder / "new.qst";
    AtomicSave save;
    ASSERT_NE(save.open(target.c_str()), nullptr);
    EXPECT_EQ(save.commit(), 1);
    EXPECT_TRUE(fs::exists(target));

    if (::geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        AtomicSave refused;
        EXPECT_EQ(refused.open((folder / "other.qob").c_str()), nullptr);
        fs::permissions(folder, fs::perms::owner_all);
    }
    AtomicSave missing;
    EXPECT_EQ(missing.open((folder / "no-such-folder" / "x.qob").c_str()), nullptr);
    EXPECT_EQ(missing.commit(), 0);
}

TEST_F(AtomicSaveTest, SymbolicLinkKeepsPointingAtTheNewContent)
{
    const fs::path real = folder / "real.qob";
    const fs::path link = folder / "link.qob";
    write(real, "old");
    fs::create_symlink(real, link);
    AtomicSave save;
    FILE* stream = save.open(link.c_str());
    ASSERT_NE(stream, nullptr);
    std::fputs("new", stream);
    ASSERT_EQ(save.commit(), 1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "new");
}
