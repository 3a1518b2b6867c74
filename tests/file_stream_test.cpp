// FileStream: asset and data paths, reading and writing, and the two BMP pixel readers on whole and short files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gfx/bmp_pixels.h"
#include "platform/file_stream.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder named after the process id and points asset lookups at it; TearDown
// clears both folder overrides so later tests see the defaults, then deletes the folder.
class FileStreamTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tavorinex_fs_" + std::to_string(getpid()));
        fs::create_directories(folder);
        setAssetFolder(folder.string());
    }
    void TearDown() override {
        setAssetFolder("");
        setDataFolder("");
        fs::remove_all(folder);
    }
    // Writes raw bytes under the test folder, replacing any file of that name.
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path folder;
};

TEST_F(FileStreamTest, AssetPathIsTheFolderFollowedByTheName) {
    EXPECT_EQ(assetPath("click.wav"), folder.string() + "/click.wav");
    // The current directory is moved away from the test folder, so the open below succeeds only
    // because a name opened with false is resolved under the asset folder.
    const fs::path before = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    writeFile("a.bin", {1, 2, 3});
    FileStream s;
    EXPECT_TRUE(s.openRead("a.bin", false));
    fs::current_path(before);
}

TEST_F(FileStreamTest, WithoutAnOverrideAssetsLieBesideTheExecutable) {
    setAssetFolder("");
    char exe[PATH_MAX] = {};
    // readlink does not end its result with a NUL, so it is given one byte less than the zeroed
    // buffer, which keeps the terminator.
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string expected = fs::path(exe).parent_path().string() + "/";
    EXPECT_EQ(assetFolder(), expected);
    EXPECT_EQ(assetPath("x.bmp"), expected + "x.bmp");
}

TEST_F(FileStreamTest, ReadCountsDownRemaining) {
    writeFile("five.bin", {1, 2, 3, 4, 5});
    FileStream s;
    ASSERT_TRUE(s.openRead("five.bin", false));
    EXPECT_EQ(s.remaining, 5u);
    uint8_t buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(s.read(buffer, 3), 3);
    EXPECT_EQ(s.remaining, 2u);
    // Only the two bytes left, 4 and 5, land in buffer[0] and buffer[1]; buffer[2] still holds 3
    // from the first read.
    EXPECT_EQ(s.read(buffer, 8), 2);  // short read leaves the rest untouched
    EXPECT_EQ(buffer[1], 5);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(s.remaining, 0u);
    EXPECT_EQ(s.read(buffer, 8), 0);
}

TEST_F(FileStreamTest, MissingFilesAndClosedStreams) {
    FileStream s;
    EXPECT_FALSE(s.openRead("missing.bin", false));
    EXPECT_FALSE(s.openRead((folder / "missing.bin").string(), true));
    // After failed opens the stream stays closed, read and write return 0 without touching the
    // byte, and closing twice is allowed.
    EXPECT_FALSE(s.isOpen());
    uint8_t b = 7;
    EXPECT_EQ(s.read(&b, 1), 0);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(s.write(&b, 1), 0);
    s.close();
    s.close();
}

TEST_F(FileStreamTest, PathsTooLongAreRefusedNotCut) {
    // PATH_MAX characters alone, before any folder is prefixed, exceed the limit, so both opens
    // must fail and assetPath must return an empty string instead of a shortened path.
    const std::string longName(PATH_MAX, 'a');
    FileStream s;
    EXPECT_FALSE(s.openRead(longName, false));
    EXPECT_FALSE(s.openWrite(longName, false));
    EXPECT_EQ(assetPath(longName), "");
}

TEST_F(FileStreamTest, OpenWriteTruncates) {
    writeFile("settings.dat", {1, 2, 3, 4, 5, 6, 7, 8});
    {
        FileStream s;
        ASSERT_TRUE(s.openWrite("settings.dat", false));
        EXPECT_EQ(s.remaining, 0u);
        const uint8_t two[2] = {42, 43};
        // Writing two bytes is expected to return 1, not a byte count.
        EXPECT_EQ(s.write(two, 2), 1);
    }
    EXPECT_EQ(fs::file_size(folder / "settings.dat"), 2u);
}

// A BMP-like file: 54 header bytes, then what the reader reads.
std::vector<uint8_t> withHeader(const std::vector<uint8_t>& body) {
    // Header bytes are filled with 0xEE so that no pixel can come from them; callers read these 54
    // bytes themselves before the pixel readers run.
    std::vector<uint8_t> bytes(54 + body.size(), 0xEE);
    std::copy(body.begin(), body.end(), bytes.begin() + 54);
    return bytes;
}

TEST_F(FileStreamTest, RgbRowsArePaddedAndBottomUp) {
    struct Case {
        uint32_t width;
        uint32_t padding;
    };
    // Each row holds 3 * width bytes padded to a multiple of four: widths 1, 2, 3 and 4 need 1, 2,
    // 3 and 0 padding bytes.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 0}}) {
        SCOPED_TRACE(c.width);
        std::vector<uint8_t> body;
        // Bottom row white, top row pure green; padding bytes are junk.
        for (int row = 0; row < 2; ++row) {
            for (uint32_t x = 0; x < c.width; ++x) {
                const uint8_t bgr[3] = {static_cast<uint8_t>(row ? 0 : 255), 255, static_cast<uint8_t>(row ? 0 : 255)};
                body.insert(body.end(), bgr, bgr + 3);
            }
            body.insert(body.end(), c.padding, 0x77);
        }
        writeFile("p.bmp", withHeader(body));
        FileStream s;
        ASSERT_TRUE(s.openRead("p.bmp", false));
        uint8_t header[54];
        s.read(header, 54);
        // Output starts with the top row, the second one in the file, so green fills
        // pixels[0..width) and white the rest; 0xAAAA shows any pixel left unwritten.
        std::vector<uint16_t> pixels(c.width * 2, 0xAAAA);
        readBmpRgbPixels(s, pixels.data(), c.width, 2);
        EXPECT_EQ(s.remaining, body.size());
        for (uint32_t x = 0; x < c.width; ++x) {
            EXPECT_EQ(pixels[x], 0x07C0);
            EXPECT_EQ(pixels[c.width + x], 0xFFDF);
        }
    }
}

TEST_F(FileStreamTest, IndexedRowsUseTheWholePaletteAndPadToFour) {
    for (uint32_t width : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(width);
        // A full palette is 256 entries of four bytes, blue at byte 0 and red at byte 2 of each;
        // entry 255 proves the reader uses the last entry too.
        std::vector<uint8_t> palette(1024, 0);
        palette[4 * 1 + 2] = 255;  // entry 1 red
        palette[4 * 255 + 0] = 255;  // entry 255 blue
        // Indexed rows take one byte a pixel rounded up to four, so width 5 takes 8 bytes and
        // width 4 takes 4.
        const uint32_t stride = (width + 3) & ~3u;
        std::vector<uint8_t> bytes(54, 0);
        bytes.insert(bytes.end(), palette.begin(), palette.end());
        bytes.resize(bytes.size() + 10, 0xCC);  // a gap before the pixel data
        // The pixel data starts after a 10-byte gap, so the reader must go to offset rather than
        // read straight on from the palette.
        const uint32_t offset = static_cast<uint32_t>(bytes.size());
        for (uint32_t x = 0; x < stride; ++x) bytes.push_back(x < width ? 1 : 0x55);    // bottom row
        for (uint32_t x = 0; x < stride; ++x) bytes.push_back(x < width ? 255 : 0x55);  // top row
        writeFile("i.bmp", bytes);
        FileStream s;
        ASSERT_TRUE(s.openRead("i.bmp", false));
        uint8_t header[54];
        s.read(header, 54);
        std::vector<uint16_t> pixels(width * 2, 0xAAAA);
        readBmpIndexedPixels(s, pixels.data(), width, 2, offset);
        for (uint32_t x = 0; x < width; ++x) {
            EXPECT_EQ(pixels[x], 0x001F);
            EXPECT_EQ(pixels[width + x], 0xF800);
        }
    }
}

TEST_F(FileStreamTest, ShortFilesGiveZeroPixelsNeverStrayReads) {
    // Three rows of 2 pixels promised (8 bytes a row), one and a half rows present, bottom-up.
    std::vector<uint8_t> rgb = {255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 0};
    writeFile("short.bmp", withHeader(rgb));
    FileStream s;
    ASSERT_TRUE(s.openRead("short.bmp", false));
    uint8_t header[54];
    s.read(header, 54);
    std::vector<uint16_t> pixels(6, 0xAAAA);
    readBmpRgbPixels(s, pixels.data(), 2, 3);
    // Rows are 8 bytes: the bottom row gets two whites and its padding, the middle row only 255,
    // 0, 0, one blue pixel, and the top row nothing; written top row first, every missing pixel
    // comes out 0 rather than 0xAAAA.
    const uint16_t expected[6] = {0, 0, 0x001F, 0, 0xFFDF, 0xFFDF};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pixels[i], expected[i]) << i;

    std::vector<uint8_t> indexed(54, 0);
    std::vector<uint8_t> palette(1024, 0xFF);  // every entry white
    indexed.insert(indexed.end(), palette.begin(), palette.end());
    indexed.push_back(7);  // one byte of a 4 x 2 picture
    writeFile("short8.bmp", indexed);
    ASSERT_TRUE(s.openRead("short8.bmp", false));
    s.read(header, 54);
    std::vector<uint16_t> idx(8, 0xAAAA);
    readBmpIndexedPixels(s, idx.data(), 4, 2, 54 + 1024);
    // A 4 x 2 picture needs 8 bytes but only one is present: index 7, white, is the first pixel of
    // the bottom row, which is output row 1, so only idx[4] is white.
    const uint16_t expectedIdx[8] = {0, 0, 0, 0, 0xFFDF, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(idx[i], expectedIdx[i]) << i;
}

std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FileStreamTest, ReplacingAFileKeepsTheOldOneWholeWhenAnyStepFails) {
    // With only the asset folder chosen, dataPath resolves into the test folder, so the file
    // writeFile made is the one being replaced.
    const std::string path = dataPath("settings.dat");
    const std::vector<uint8_t> before = {1, 2, 3};
    const std::vector<uint8_t> after = {9, 8, 7, 6, 5};
    writeFile("settings.dat", before);
    // A failure is injected at each replacement step in turn; each must leave the old bytes in
    // place and the folder holding only settings.dat, and the injection is cleared before
    // checking.
    for (const ReplaceStep step : kEveryReplaceStep) {
        injectReplaceFailure(step);
        EXPECT_FALSE(replaceFileAtomically(path, after.data(), after.size())) << static_cast<int>(step);
        injectReplaceFailure(ReplaceStep::None);
        EXPECT_EQ(readAll(path), before) << static_cast<int>(step);
        // No temporary file is left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << static_cast<int>(step);
    }
    ASSERT_TRUE(replaceFileAtomically(path, after.data(), after.size()));
    EXPECT_EQ(readAll(path), after);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::others_read);
    // No missing parent folder is made here, so the replacement fails.
    EXPECT_FALSE(replaceFileAtomically((folder / "missing" / "x").string(), after.data(), after.size()));
}


// A FIFO or a folder at a file's place is refused at once and named as such: opening a FIFO the usual way
// waits for a writer (or reader) for good, deaf to the signals that end the game.
TEST_F(FileStreamTest, OnlyRegularFilesAreOpenedAndAFifoNeverBlocks) {
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    struct Case {
        const char* name;
        bool write;
        int error;
    };
    const Case cases[] = {
        {"fifo", false, kNotARegularFile}, {"fifo", true, kNotARegularFile},
        {"folder", false, kNotARegularFile}, {"missing", false, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.write ? " for writing" : " for reading"));
        const std::string path = (folder / c.name).string();
        // The open runs on its own thread so a blocking open is caught by the timeout; the
        // future's destructor waits for the task, so c and path, captured by reference, outlive
        // it.
        auto opening = std::async(std::launch::async, [&] {
            FileStream stream;
            const bool opened = c.write ? stream.openWrite(path, true) : stream.openRead(path, true);
            return opened ? 0 : stream.openError;
        });
        if (opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Let the blocked open go, so that the test ends.
            const int other = open(path.c_str(), (c.write ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
            ADD_FAILURE() << "the open is still waiting";
            opening.wait();
            if (other >= 0) close(other);
            continue;
        }
        // A refused FIFO or folder reports kNotARegularFile, while a missing file reports the
        // system's ENOENT.
        EXPECT_EQ(opening.get(), c.error);
    }
    EXPECT_EQ(describeFileError(kNotARegularFile), "it is not a regular file");
}

// A failed replacement says why, in the player's words.
TEST_F(FileStreamTest, AFailedReplacementSaysWhy) {
    const std::vector<uint8_t> bytes = {1, 2, 3};
    struct Case {
        const char* what;
        std::string path;
        std::string why;
    };
    std::ofstream(folder / "file") << "x";
    // A path through a regular file gets the same words as a missing folder, and an empty path its
    // own message.
    const Case cases[] = {
        {"no folder", (folder / "missing" / "x").string(), "the folder does not exist"},
        {"a file in the folder's way", (folder / "file" / "x").string(), "the folder does not exist"},
        {"no path at all", "", "there is no folder to keep it in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(replaceFileAtomically(c.path, bytes.data(), bytes.size()));
        EXPECT_EQ(describeFileError(lastReplaceError()), c.why);
    }
    injectReplaceFailure(ReplaceStep::Write);
    EXPECT_FALSE(replaceFileAtomically((folder / "x").string(), bytes.data(), bytes.size()));
    injectReplaceFailure(ReplaceStep::None);
    // lastReplaceError keeps the cause of the latest failed replacement, and an injected write
    // failure is described as a full disk.
    EXPECT_EQ(describeFileError(lastReplaceError()), "the disk is full");
}

// The temporary files of replacements cut short by a kill are cleared, and nothing else: not a file
// whose name merely looks like one, not a folder.
TEST_F(FileStreamTest, StaleTemporaryFilesAreClearedAndNothingElse) {
    const std::vector<std::string> stale = {"puzzle_game.tmp-a1B2c3", "records.tmp-ZZZZZZ", "records.x9Y8z7"};
    const std::vector<std::string> kept = {"records",         "puzzle_game.tmp-abc", "holiday.jpg.backup",
                                           "notes.abcdef",    "puzzle_game.tmp-ab!def", "b0.bmpa",
                                           "puzzle_game"};
    // A temporary file written just now may be another program's save in progress.
    const std::vector<std::string> young = {"puzzle_game.tmp-Q1w2E3", "settings.dat.r5T6y7"};
    // Files are backdated five seconds past kStaleTemporaryAge, so age alone keeps none of them;
    // the young files keep the current time.
    const auto aMinuteAgo = fs::file_time_type::clock::now() - std::chrono::seconds(kStaleTemporaryAge + 5);
    for (const std::string& name : stale) {
        writeFile(name, {1});
        fs::last_write_time(folder / name, aMinuteAgo);
    }
    for (const std::string& name : kept) {
        writeFile(name, {1});
        fs::last_write_time(folder / name, aMinuteAgo);
    }
    // settings.dat is written fresh alongside them, and a folder named like a temporary file must
    // survive too.
    writeFile("settings.dat", {1});
    for (const std::string& name : young) writeFile(name, {1});
    fs::create_directory(folder / "pictures.tmp-qwerty");
    clearStaleTemporaryFiles(folder.string() + "/");
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
    for (const std::string& name : young) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / "pictures.tmp-qwerty"));
}

// Sets or unsets an environment variable for the life of the object, then puts the old value back.
class ScopedVariable {
public:
    // The old value is copied into old_ because the pointer from getenv may not survive the setenv
    // that follows.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        hadValue_ = old != nullptr;
        if (hadValue_) old_ = old;
        set(value);
    }
    // Restores the old value, or unsets the variable if it had none; copying is deleted so that
    // the restore happens once.
    ~ScopedVariable() { set(hadValue_ ? old_.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const char* value) {
        if (value == nullptr) unsetenv(name_);
        else setenv(name_, value, 1);
    }
    // name_ is kept as a pointer, so the caller's string must outlive the object; the tests pass
    // literals.
    const char* name_;
    bool hadValue_ = false;
    std::string old_;
};

TEST_F(FileStreamTest, DataFolderFollowsTheXdgRulesInTheRealGame) {
    struct Case {
        const char* xdgDataHome;  // null: unset
        const char* home;
        const char* expected;
    };
    // A trailing slash in XDG_DATA_HOME or HOME yields no doubled slash, and an empty
    // XDG_DATA_HOME counts as unset.
    const Case kCases[] = {
        {"/srv/data", "/home/p", "/srv/data/tavorinex/"},
        {"/srv/data/", "/home/p", "/srv/data/tavorinex/"},
        {nullptr, "/home/p", "/home/p/.local/share/tavorinex/"},
        {"", "/home/p", "/home/p/.local/share/tavorinex/"},
        // The base directory rules ignore a relative path.
        {"relative/data", "/home/p/", "/home/p/.local/share/tavorinex/"},
    };
    // Clearing both overrides makes dataFolder follow the environment, which each case sets for
    // its own loop pass only.
    setAssetFolder("");
    setDataFolder("");
    for (const Case& c : kCases) {
        ScopedVariable xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(dataFolder(), c.expected) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
        EXPECT_EQ(dataPath("puzzle_game"), std::string(c.expected) + "puzzle_game");
    }
    // Without a usable HOME the account's home folder from the password database stands in.
    ScopedVariable xdg("XDG_DATA_HOME", nullptr);
    ScopedVariable home("HOME", nullptr);
    // Only the suffix and the leading slash are checked, since the account's home differs between
    // machines.
    EXPECT_NE(dataFolder().find("/.local/share/tavorinex/"), std::string::npos);
    EXPECT_EQ(dataFolder().front(), '/');
}

TEST_F(FileStreamTest, ChosenFoldersKeepTheDataAwayFromThePlayersOwn) {
    // XDG_DATA_HOME is set so that the chosen folders are seen to win over the environment.
    ScopedVariable xdg("XDG_DATA_HOME", "/srv/data");
    // A chosen asset folder holds the data too, unless a data folder of its own is chosen.
    EXPECT_EQ(dataPath("settings.dat"), folder.string() + "/settings.dat");
    setDataFolder((folder / "data").string());
    EXPECT_EQ(dataPath("settings.dat"), (folder / "data" / "settings.dat").string());
    EXPECT_EQ(assetPath("click.wav"), folder.string() + "/click.wav");
    setDataFolder("");
    // A name too long for a path gives an empty data path, as it does for assetPath.
    EXPECT_EQ(dataPath(std::string(PATH_MAX, 'a')), "");
}

TEST_F(FileStreamTest, TheDataFolderIsMadeOnTheFirstWriteOnly) {
    setAssetFolder("");
    setDataFolder("");
    const fs::path xdgHome = folder / "share";
    ScopedVariable xdg("XDG_DATA_HOME", xdgHome.c_str());
    const std::string path = dataPath("settings.dat");
    FileStream s;
    // Opening for reading by full path must fail without making the data folder.
    EXPECT_FALSE(s.openRead(path, true));
    EXPECT_FALSE(fs::exists(xdgHome)) << "reading made the folder";

    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(replaceFileAtomically(path, bytes.data(), bytes.size()));
    EXPECT_EQ(readAll(path), bytes);
    // The new data folder is made for its owner alone: read, write and search for the owner,
    // nothing for group or others.
    EXPECT_EQ(fs::status(xdgHome / "tavorinex").permissions() & fs::perms::all, fs::perms::owner_all);
    // Other folders are not made on the way.
    EXPECT_FALSE(replaceFileAtomically((folder / "elsewhere" / "x").string(), bytes.data(), bytes.size()));
    EXPECT_FALSE(fs::exists(folder / "elsewhere"));
}

TEST_F(FileStreamTest, AnUnwritableDataFolderLosesNothingAndFailsQuietly) {
    setAssetFolder("");
    setDataFolder("");
    const std::vector<uint8_t> bytes = {4, 3, 2, 1};
    // XDG_DATA_HOME names a file, so no folder can be made under it.
    writeFile("not_a_folder", {7});
    ScopedVariable xdg("XDG_DATA_HOME", (folder / "not_a_folder").c_str());
    EXPECT_FALSE(replaceFileAtomically(dataPath("settings.dat"), bytes.data(), bytes.size()));
    EXPECT_EQ(readAll(folder / "not_a_folder"), std::vector<uint8_t>{7});

    // The data folder's own name is taken by a file: that file is left as it was.
    fs::create_directories(folder / "share");
    std::ofstream(folder / "share" / "tavorinex") << "keep";
    // Both ScopedVariables for XDG_DATA_HOME nest: xdg2 puts back xdg's value on leaving, then xdg
    // puts back the original.
    ScopedVariable xdg2("XDG_DATA_HOME", (folder / "share").c_str());
    EXPECT_FALSE(replaceFileAtomically(dataPath("puzzle_game"), bytes.data(), bytes.size()));
    std::ifstream kept(folder / "share" / "tavorinex");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");
}

}  // namespace
