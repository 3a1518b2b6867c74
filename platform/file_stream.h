// Every file the game touches goes through FileStream: assets by bare name beside the executable, the
// player's pictures by full path. Multi-byte values in files are little-endian.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

// The folder that holds the assets: the one chosen by a test or the replay tool, else
// <prefix>/share/tavorinex/ for an executable installed in <prefix>/bin/ when that folder exists, else the
// running executable's own folder. Always ends with a separator; empty when it cannot be found.
std::string assetFolder();
void setAssetFolder(const std::string& folder);
// The asset folder joined with a bare file name; empty when the result would be too long to open.
std::string assetPath(const std::string& name);
// Names an asset file that is missing or cannot be read on stderr, once per name for the whole run:
// the game goes on without it.
void reportAssetProblem(const std::string& name);

// The folder of the files the player must not lose (the saved game, the settings): the one chosen by
// setDataFolder, else a chosen asset folder (so that tests and the replay tool never touch the player's
// own files), else $XDG_DATA_HOME/tavorinex/ (~/.local/share/tavorinex/ when the variable is unset, empty
// or not an absolute path). Empty when there is no home folder to put it in. It is not made here:
// replaceFileAtomically makes it on the first write.
std::string dataFolder();
void setDataFolder(const std::string& folder);
// The data folder joined with a bare file name; empty when the path would be too long to open.
std::string dataPath(const std::string& name);

// The absolute path of an existing regular file, with every link and "." or ".." resolved, so that two
// names of one file compare equal; empty when there is no such file.
std::string canonicalFilePath(const std::string& path);

// Replaces the file at `path` with `size` bytes so that a reader sees either the old file or the whole
// new one: the bytes go to a temporary file in the same folder, which is flushed and renamed over the
// old one, and the folder is flushed after it. A missing data folder is made first (private to the
// player); any other folder must exist. False, with the old file untouched and no temporary file left,
// when any step fails; lastReplaceError then says why.
bool replaceFileAtomically(const std::string& path, const void* data, size_t size);
// The reason the last failed replacement failed: an errno value or one of the codes below.
int lastReplaceError();
// Codes beside errno's: the path names something other than a regular file; there is no data folder.
constexpr int kNotARegularFile = -2;
constexpr int kNoDataFolder = -3;
// The error of an open that found no file (nor the folder it would lie in): nothing is stored there.
inline bool isNoSuchFile(int error) { return error == ENOENT || error == ENOTDIR; }
// A file error in the player's words: "the disk is full", "no permission", ...
std::string describeFileError(int error);
// Removes the temporary files of replacements cut short (the game was killed between writing one and
// renaming it) from `folder`: those not written for kStaleTemporaryAge seconds.
constexpr int kStaleTemporaryAge = 60;
void clearStaleTemporaryFiles(const std::string& folder);
// The steps of a replacement, for tests that make one of them fail.
enum class ReplaceStep : int8_t { None = -1, Open, Write, Flush, Rename };
constexpr ReplaceStep kEveryReplaceStep[] = {ReplaceStep::Open, ReplaceStep::Write, ReplaceStep::Flush,
                                             ReplaceStep::Rename};
// Tests: make `step` of the next replacements fail; ReplaceStep::None for none.
void injectReplaceFailure(ReplaceStep step);

struct FileStream {
    std::FILE* handle = nullptr;
    uint32_t remaining = 0;  // bytes not yet read
    // Why the last open failed: an errno value (ENOENT: there is no such file) or kNotARegularFile.
    int openError = 0;

    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    ~FileStream() { close(); }

    // Regular files only, opened without waiting on a FIFO or a device.
    bool openRead(const std::string& name, bool isFullPath);
    bool openWrite(const std::string& name, bool isFullPath);
    int32_t read(void* destination, int32_t count);
    int32_t write(const void* source, int32_t count);
    void close();
    bool isOpen() const { return handle != nullptr; }
    // Moves to an absolute file position; `remaining` is left as it is, as the pixel readers need.
    bool seek(uint32_t position);
};

// Opens a file the game keeps for the player. A missing file is nothing stored yet; one that is there but
// cannot be read is named on stderr as "the WHAT PATH", with what the game does instead, and is left as it
// is: the caller must not write it over.
enum class PlayerFileOpen : uint8_t { Opened, Missing, Unreadable };
PlayerFileOpen openPlayerFile(FileStream& stream, const std::string& path, const char* what, const char* instead);

// Little-endian helpers for fields read out of a byte block.
inline uint16_t loadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t loadLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void storeLE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void storeLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
