// Every writer of the program saving over a file in the situations that
// threaten it: a full disk, a file or a folder marked read-only, a symbolic
// link, a file of restricted permissions. Each writer either replaces the
// file as it should (through the link, keeping its permissions) or leaves
// the previous file exactly as it was with its own message; no temporary file
// is ever left behind.
//
// The tests run as root here, and root may write any file. Read-only means
// no write permission bit at all, which the saves refuse for every user
// alike (see save_target_writable), so the table holds for root as well. A
// full disk is a file size limit set for the length of the save: writing past
// it fails as writing on a full disk does.
#include "app/viewer/picture_io.h"
#include "core/files/dxf_writer.h"
#include "core/files/object_file.h"
#include "core/files/staging_file.h"
#include "core/kernel/list.h"
#include "core/model/object.h"
#include "display/offscreen_bitmap.h"
#include "platform/base/profile.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

int kWindow = 0; // stands for a parent window
void* const window = &kWindow;

const std::string OLD_CONTENT = "the previous file";

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned mode_of(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string with_path(const char* format, const std::string& path)
{
    std::string text = format;
    const std::size_t at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, path);
}

// Writing a file beyond `bytes` fails (as on a full disk) while this lives.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        previous_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_signal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_{};
    void (*previous_signal_)(int) = nullptr;
};

// What every writer saves: a named object, an empty project, a small
// picture, a settings file.
struct Content {
    Object* object = new_object();
    List actors;
    COffscreenBitmap bitmap;
    Content()
    {
        std::strcpy(object->name, "CUBE");
        list_new(&actors);
        bitmap.Create(24, 16, 24);
        for (int i = 0; i < bitmap.RowBytes() * bitmap.Height(); ++i)
            bitmap.bits[i] = static_cast<uint8_t>(i * 7);
    }
    ~Content() { free_object(object, nullptr); }
};

struct Writer {
    const char* name;
    const char* file;
    // Saves the content to the path; true when it reports success.
    std::function<bool(Content&, const std::string&)> save;
    // The writer's messages when it cannot create the file and when writing
    // it fails (%s stands for the file's name).
    const char* cannot_create;
    const char* cannot_write;
};

// A picture writer: every format reports through the viewer's messages.
Writer picture_writer(const char* name, const char* file, int format)
{
    return {name, file,
            [format](Content& c, const std::string& path) {
                return save_picture(&c.bitmap, path.c_str(), window, format, 24, 2) == 1;
            },
            "Error: Failed to open file\n\nWriting file \"%s\"",
            "Error: Write error\n\nWriting file \"%s\""};
}

const Writer WRITERS[] = {
    {"object", "cube.qob",
     [](Content& c, const std::string& path) {
         return save_object_file(path.c_str(), c.object, window, 0) == 1;
     },
     "Can't create output file - %s", "Error writing object file - %s"},
    {"staging", "project.qst",
     [](Content& c, const std::string& path) {
         return write_staging_file(path.c_str(), &c.actors, 30, 0) == 1;
     },
     "Error opening output file", "Error writing output file"},
    {"dxf", "cube.dxf",
     [](Content& c, const std::string& path) {
         return write_dxf(path.c_str(), c.object, DxfSaveOptions{}) == 1;
     },
     "Can't create output file", "Error writing DXF object file"},
    picture_writer("png picture (direct)", "frame.png", PICTURE_FORMAT_PNG),
    picture_writer("jpeg picture (direct)", "frame.jpg", PICTURE_FORMAT_JFIF_444),
    picture_writer("tiff picture (direct)", "frame.tif", PICTURE_FORMAT_TIFF),
    picture_writer("bmp picture (imaging library)", "frame.bmp", PICTURE_FORMAT_BMP),
    picture_writer("wmf picture (own writer)", "frame.wmf", PICTURE_FORMAT_WMF),
    {"settings", "solvane.ini",
     [](Content&, const std::string& path) {
         Profile profile;
         profile.write_string("Directories", "Object", "/home/someone/objects/and/more");
         return profile.save_to(path);
     },
     "Can't write the settings file %s: Permission denied",
     "Can't write the settings file %s: File too large"},
};

enum Outcome { CANNOT_CREATE, CANNOT_WRITE, REPLACED };

struct Situation {
    const char* name;
    Outcome outcome;
    // Makes the situation around the target (which holds OLD_CONTENT in
    // `folder`); returns the name to save to.
    std::function<std::string(const std::string& folder, const std::string& target)> make;
    bool full_disk = false;
    unsigned mode_after = 0; // the target's permissions afterwards, when checked
};

const Situation SITUATIONS[] = {
    {"full disk", CANNOT_WRITE,
     [](const std::string&, const std::string& target) { return target; }, true, 0644},
    {"read-only file", CANNOT_CREATE,
     [](const std::string&, const std::string& target) {
         ::chmod(target.c_str(), 0444);
         return target;
     },
     false, 0444},
    {"read-only folder", CANNOT_CREATE,
     [](const std::string& folder, const std::string& target) {
         ::chmod(folder.c_str(), 0555);
         return target;
     },
     false, 0644},
    {"symbolic link", REPLACED,
     [](const std::string& folder, const std::string& target) {
         const std::string link = folder + "/link-to-" + fs::path(target).filename().string();
         fs::create_symlink(fs::path(target).filename(), link);
         return link;
     },
     false, 0644},
    {"restricted permissions kept", REPLACED,
     [](const std::string&, const std::string& target) {
         ::chmod(target.c_str(), 0640);
         return target;
     },
     false, 0640},
};

TEST(WritersSafety, EveryWriterKeepsOrReplacesTheFileAsItShouldAndLeavesNoTemporaryFile)
{
    for (const Writer& writer : WRITERS) {
        for (const Situation& situation : SITUATIONS) {
            SCOPED_TRACE(testing::Message() << writer.name << ", " << situation.name);
            TempDir dir;
            const std::string folder = dir.make_dir("folder");
            const std::string target =
                dir.write_file(std::string("folder/") + writer.file, OLD_CONTENT);
            ::chmod(target.c_str(), 0644);
            const std::size_t entries_before =
                std::distance(fs::directory_iterator(folder), fs::directory_iterator());
            const std::string saved_to = situation.make(folder, target);
            const std::size_t entries =
                std::distance(fs::directory_iterator(folder), fs::directory_iterator());

            Content content;
            MessageRecorder messages;
            bool saved = false;
            if (situation.full_disk) {
                FullDisk full(OLD_CONTENT.size());
                saved = writer.save(content, saved_to);
            } else {
                saved = writer.save(content, saved_to);
            }
            ::chmod(folder.c_str(), 0755);

            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
                      static_cast<std::ptrdiff_t>(entries))
                << "a temporary file was left";
            EXPECT_GE(entries, entries_before);
            if (situation.mode_after) {
                EXPECT_EQ(mode_of(target), situation.mode_after);
            }
            if (situation.outcome == REPLACED) {
                EXPECT_TRUE(saved);
                EXPECT_EQ(messages.count(), 0u);
                const std::string now = read_file(target);
                EXPECT_NE(now, OLD_CONTENT);
                EXPECT_FALSE(now.empty());
                EXPECT_EQ(read_file(saved_to), now);
                if (saved_to != target) {
                    EXPECT_TRUE(fs::is_symlink(saved_to));
                }
                continue;
            }
            EXPECT_FALSE(saved);
            EXPECT_EQ(read_file(target), OLD_CONTENT);
            EXPECT_EQ(messages.count(), 1u);
            if (messages.count() != 0) {
                EXPECT_EQ(messages.last_text(),
                          with_path(situation.outcome == CANNOT_CREATE ? writer.cannot_create
                                                                       : writer.cannot_write,
                                    saved_to));
            }
        }
    }
}

// A save where nothing stands in the way creates the file, with no message.
TEST(WritersSafety, EveryWriterCreatesANewFile)
{
    for (const Writer& writer : WRITERS) {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        Content content;
        MessageRecorder messages;
        const std::string target = dir / writer.file;
        EXPECT_TRUE(writer.save(content, target));
        EXPECT_EQ(messages.count(), 0u);
        EXPECT_FALSE(read_file(target).empty());
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

} // namespace
