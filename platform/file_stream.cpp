#include "platform/file_stream.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os.h"

namespace {

ReplaceStep injectedReplaceFailure = ReplaceStep::None;

std::string& folderOverride() {
    static std::string folder;
    return folder;
}

std::string& dataOverride() {
    static std::string folder;
    return folder;
}

std::string withSeparator(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string executableFolder() {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), PATH_MAX);
    if (n <= 0) return std::string();
    std::string path(buffer.data(), static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

// An installed game keeps its executable in <prefix>/bin/ and its assets in <prefix>/share/tavorinex/.
std::string installedAssetFolder(const std::string& executableFolder) {
    const std::string bin = "/bin/";
    if (executableFolder.size() < bin.size() ||
        executableFolder.compare(executableFolder.size() - bin.size(), bin.size(), bin) != 0)
        return std::string();
    const std::string folder =
        executableFolder.substr(0, executableFolder.size() - bin.size() + 1) + "share/tavorinex/";
    return isDirectory(folder) ? folder : std::string();
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') return entry->pw_dir;
    return std::string();
}

// Makes every missing folder of `folder` (which ends with a separator), private to the player.
bool makeFolders(const std::string& folder) {
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(folder);
}

// The joined path must fit the platform's path limit, terminator included; longer ones are refused.
std::string resolve(const std::string& name, bool isFullPath) {
    std::string path = isFullPath ? name : assetPath(name);
    if (path.empty() || path.size() + 1 > PATH_MAX) return std::string();
    return path;
}

}  // namespace

std::string assetFolder() {
    if (!folderOverride().empty()) return folderOverride();
    const std::string folder = executableFolder();
    const std::string installed = installedAssetFolder(folder);
    return installed.empty() ? folder : installed;
}

void setAssetFolder(const std::string& folder) { folderOverride() = withSeparator(folder); }

std::string assetPath(const std::string& name) {
    std::string folder = assetFolder();
    if (folder.empty()) return std::string();
    std::string path = folder + name;
    if (path.size() + 1 > PATH_MAX) return std::string();
    return path;
}

void reportAssetProblem(const std::string& name) {
    static std::mutex guard;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> lock(guard);
    if (!reported.insert(name).second) return;
    const std::string path = assetPath(name);
    std::fprintf(stderr, "tavorinex: the asset \"%s\" is missing or damaged (%s); the game goes on without it.\n",
                 name.c_str(), path.empty() ? "no asset folder" : path.c_str());
}

std::string dataFolder() {
    if (!dataOverride().empty()) return dataOverride();
    if (!folderOverride().empty()) return folderOverride();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return withSeparator(xdg) + "tavorinex/";
    const std::string home = homeFolder();
    if (home.empty()) return std::string();
    return withSeparator(home) + ".local/share/tavorinex/";
}

void setDataFolder(const std::string& folder) { dataOverride() = withSeparator(folder); }

std::string dataPath(const std::string& name) {
    const std::string folder = dataFolder();
    if (folder.empty()) return std::string();
    std::string path = folder + name;
    if (path.size() + 1 > PATH_MAX) return std::string();
    return path;
}

std::string canonicalFilePath(const std::string& path) {
    if (path.empty()) return std::string();
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::string();
    std::string result = resolved;
    std::free(resolved);
    struct stat info;
    return stat(result.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? result : std::string();
}

void injectReplaceFailure(ReplaceStep step) { injectedReplaceFailure = step; }

bool replaceFileAtomically(const std::string& path, const void* data, size_t size) {
    if (path.empty()) return false;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    if (!folder.empty() && folder == dataFolder() && !isDirectory(folder) && !makeFolders(folder)) return false;
    std::string temporary = path + ".XXXXXX";
    const int fd = injectedReplaceFailure == ReplaceStep::Open ? -1 : mkstemp(temporary.data());
    if (fd < 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    bool ok = injectedReplaceFailure != ReplaceStep::Write;
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && injectedReplaceFailure != ReplaceStep::Flush && fsync(fd) == 0;
    // mkstemp makes the file private; the game's files are as readable as any other it writes.
    ok = ok && fchmod(fd, 0644) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && injectedReplaceFailure != ReplaceStep::Rename && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    if (ok) os::fileReplaced(path, data, size);
    return ok;
}

bool FileStream::openRead(const std::string& name, bool isFullPath) {
    close();
    const std::string path = resolve(name, isFullPath);
    if (path.empty()) return false;
    handle = std::fopen(path.c_str(), "rb");
    if (handle == nullptr) return false;
    remaining = 0;
    if (std::fseek(handle, 0, SEEK_END) == 0) {
        const long length = std::ftell(handle);
        // long has 32 bits on some targets (wasm32): compared as 64 bits, the cap works on every one.
        if (length > 0) remaining = static_cast<uint64_t>(length) > UINT32_MAX ? UINT32_MAX : uint32_t(length);
    }
    std::fseek(handle, 0, SEEK_SET);
    return true;
}

bool FileStream::openWrite(const std::string& name, bool isFullPath) {
    close();
    const std::string path = resolve(name, isFullPath);
    if (path.empty()) return false;
    handle = std::fopen(path.c_str(), "wb");
    remaining = 0;
    return handle != nullptr;
}

int32_t FileStream::read(void* destination, int32_t count) {
    if (handle == nullptr || count <= 0) return 0;
    const size_t got = std::fread(destination, 1, static_cast<size_t>(count), handle);
    remaining -= got > remaining ? remaining : static_cast<uint32_t>(got);
    return static_cast<int32_t>(got);
}

int32_t FileStream::write(const void* source, int32_t count) {
    if (handle == nullptr || count < 0) return 0;
    return std::fwrite(source, 1, static_cast<size_t>(count), handle) == static_cast<size_t>(count) ? 1 : 0;
}

void FileStream::close() {
    if (handle != nullptr) std::fclose(handle);
    handle = nullptr;
}

bool FileStream::seek(uint32_t position) {
    return handle != nullptr && std::fseek(handle, static_cast<long>(position), SEEK_SET) == 0;
}
