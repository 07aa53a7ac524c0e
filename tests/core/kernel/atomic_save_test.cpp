// The one atomic save: replacing, keeping permissions, following links,
// refusing read-only targets, and never leaving a temporary file.
#include "core/kernel/atomic_save.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own empty folder, named from the process id and the test name. entries()
// counts everything in that folder, so any temporary file left behind raises the count.
class AtomicSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("solvane-atomic-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Any folder left over with the same name is removed first, so each test starts from an
        // empty folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // Full owner permission is restored before removal, so cleanup still works if a test left
        // the folder without write or search permission.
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
        // The unnamed stream flushes and closes at the end of the statement, so the file is
        // complete before the next line reads it.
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
    // The target gets an unusual mode so the test can show that commit gives the replacement these
    // same bits.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    AtomicSave save;
    FILE* stream = save.open(target.c_str());
    ASSERT_NE(stream, nullptr);
    std::fputs("new content", stream);
    EXPECT_EQ(read(target), "old"); // nothing visible before the commit
    // Before the commit, the temporary file sits beside the target, which makes two entries.
    // Afterwards only one entry remains, so the temporary became the target.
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
        // Destroying the save without a commit must leave the target and the folder the same as an
        // explicit abort does.
        AtomicSave save; // destroyed without commit
        ASSERT_NE(save.open(target.c_str()), nullptr);
    }
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicSaveTest, NewFileInAFolderThatIsThere)
{
    const fs::path target = folder / "new.qst";
    AtomicSave save;
    ASSERT_NE(save.open(target.c_str()), nullptr);
    EXPECT_EQ(save.commit(), 1);
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(entries(), 1u);

    AtomicSave missing;
    errno = 0;
    // Opening in a folder that does not exist fails with ENOENT, and a commit after that failed
    // open returns 0.
    EXPECT_EQ(missing.open((folder / "no-such-folder" / "x.qob").c_str()), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(missing.commit(), 0);
}

// Root may write anything, so read-only is the absence of every write
// permission bit, refused for every user alike; tests running as root see the
// refusals a user sees.
TEST_F(AtomicSaveTest, ReadOnlyFilesAndFoldersAreRefusedAndLeftAsTheyWere)
{
    const fs::path target = folder / "cube.qob";
    // One case strips every write bit from the file. The other keeps the file writable but strips
    // every write bit from the folder. The folder keeps its read and exec bits, so the file can
    // still be read.
    const struct {
        const char* what;
        fs::perms file, folder;
    } cases[] = {
        {"read-only file", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         fs::perms::owner_all},
        {"read-only folder", fs::perms::owner_read | fs::perms::owner_write,
         fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
             fs::perms::group_exec},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(target, "old");
        fs::permissions(target, c.file);
        fs::permissions(folder, c.folder);
        // save_target_writable must report 0 before anything is written.
        EXPECT_EQ(save_target_writable(target.c_str()), 0);
        AtomicSave save;
        errno = 0;
        EXPECT_EQ(save.open(target.c_str()), nullptr);
        EXPECT_EQ(errno, EACCES);
        // save_bytes_atomically, which does not go through a separate open, is refused too.
        EXPECT_EQ(save_bytes_atomically(target.c_str(), "new", 3), 0);
        // The folder is made writable again before the checks, so each case starts from the same
        // folder state.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(read(target), "old");
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, c.file);
        EXPECT_EQ(entries(), 1u);
        // The file is made writable again so the next case's write(target, "old") can open it, and
        // so the check after the loop finds a writable target.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(save_target_writable(target.c_str()), 1);
}

TEST_F(AtomicSaveTest, WhatIsNotAFileIsRefused)
{
    fs::create_directory(folder / "sub");
    errno = 0;
    // A directory target fails with EISDIR. A path running through a file that does not exist
    // fails and leaves the directory untouched. Empty and null paths give 0.
    EXPECT_EQ(save_bytes_atomically((folder / "sub").c_str(), "x", 1), 0);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(save_bytes_atomically((folder / "sub" / "x" / "y").c_str(), "x", 1), 0);
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
    EXPECT_EQ(save_bytes_atomically("", "x", 1), 0);
    EXPECT_EQ(save_bytes_atomically(nullptr, "x", 1), 0);
}

TEST_F(AtomicSaveTest, SymbolicLinkKeepsPointingAtTheNewContent)
{
    const fs::path real = folder / "real.qob";
    const fs::path link = folder / "link.qob";
    const fs::path chain = folder / "chain.qob";
    write(real, "old");
    // link holds the relative name real.qob, which resolves inside folder. chain points at link,
    // so saving through chain follows two links.
    fs::create_symlink("real.qob", link);
    fs::create_symlink(link, chain);
    for (const fs::path& name : {link, chain}) {
        AtomicSave save;
        FILE* stream = save.open(name.c_str());
        ASSERT_NE(stream, nullptr);
        // Each pass writes the name it saved through, so the content shows which path reached
        // real.qob.
        std::fputs(name.filename().c_str(), stream);
        ASSERT_EQ(save.commit(), 1);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_TRUE(fs::is_symlink(chain));
        EXPECT_EQ(read(real), name.filename().string());
    }
    // The three entries are real, link and chain. No temporary remains, and no link was replaced
    // by a regular file.
    EXPECT_EQ(entries(), 3u);
}

// A link to a file not yet there gets that file; a loop of links is refused.
TEST_F(AtomicSaveTest, DanglingLinksAreFollowedAndLoopsRefused)
{
    const fs::path link = folder / "later.qob";
    fs::create_symlink("made-later.qob", link);
    // The link points at a name that does not exist yet. Saving creates that file and leaves the
    // link in place.
    ASSERT_EQ(save_bytes_atomically(link.c_str(), "new", 3), 1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(folder / "made-later.qob"), "new");

    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    errno = 0;
    EXPECT_EQ(save_bytes_atomically((folder / "loop-a").c_str(), "x", 1), 0);
    EXPECT_EQ(errno, ELOOP);
    // The four entries are later.qob, made-later.qob, loop-a and loop-b. The refused save left
    // nothing behind.
    EXPECT_EQ(entries(), 4u);
}

// Writing beyond a file size limit fails as on a full disk.
TEST_F(AtomicSaveTest, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const fs::path target = folder / "cube.qob";
    write(target, "old");
    const std::string big(64 * 1024, 'x');
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // SIGXFSZ is ignored, so writing past the 1024-byte soft limit makes the write fail with EFBIG
    // instead of ending the process. The 64 KiB buffer is sure to pass that limit.
    auto* previous_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    errno = 0;
    const int saved = save_bytes_atomically(target.c_str(), big.data(), big.size());
    // errno is copied at once, because the calls that restore the limit and the handler below may
    // change it.
    const int error = errno;
    // The limit and the handler are restored before any check, so the reads here, TearDown and
    // later tests are not held to 1024 bytes.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_signal);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1u);
}

// Two saves of one target at once write their own temporary files; the last
// to finish wins.
TEST_F(AtomicSaveTest, SavesAtOnceUseTheirOwnTemporaryFiles)
{
    const fs::path target = folder / "cube.qob";
    AtomicSave first, second;
    FILE* a = first.open(target.c_str());
    FILE* b = second.open(target.c_str());
    ASSERT_TRUE(a && b);
    // The two saves use different temporary names, and both temporaries sit in the target's own
    // folder, so each commit renames within that folder.
    EXPECT_NE(first.temporary_name(), second.temporary_name());
    EXPECT_EQ(fs::path(first.temporary_name()).parent_path(), folder);
    std::fputs("first", a);
    std::fputs("second", b);
    EXPECT_EQ(first.commit(), 1);
    EXPECT_EQ(second.commit(), 1);
    // The second commit replaces what the first one wrote, and no temporary from either save is
    // left.
    EXPECT_EQ(read(target), "second");
    EXPECT_EQ(entries(), 1u);
}
