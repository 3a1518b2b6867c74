#include "platform/file_stream.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os.h"

namespace {

ReplaceStep injectedReplaceFailure = ReplaceStep::None;
int replaceError = 0;

// A replacement's temporary file: the file's name, this mark and six random characters.
constexpr const char* kTemporaryMark = ".tmp-";

bool failReplace(int error) {
    replaceError = error;
    return false;
}

bool isRandomTail(const char* tail) {
    if (std::strlen(tail) != 6) return false;
    for (const char* c = tail; *c != '\0'; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

// A temporary file of a replacement: the file's name, the mark and six random characters; or, as
// earlier versions named them, the name of a file beside it, a dot and six random characters.
bool isTemporaryName(int folder, const char* name) {
    const char* mark = std::strstr(name, kTemporaryMark);
    if (mark != nullptr && mark != name && isRandomTail(mark + std::strlen(kTemporaryMark))) return true;
    const size_t length = std::strlen(name);
    if (length < 8 || name[length - 7] != '.' || !isRandomTail(name + length - 6)) return false;
    const std::string target(name, length - 7);
    struct stat info;
    return fstatat(folder, target.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

// Opens without waiting: a FIFO or a device at a file's place would block the game for good, deaf to
// the signals that end it. Anything but a regular file is refused, with `error` set.
int openRegular(const std::string& path, int flags, int& error) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        // A FIFO without a reader, or a device that is not there, refuses a write at once.
        error = errno == ENXIO ? kNotARegularFile : errno;
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = kNotARegularFile;
        ::close(fd);
        return -1;
    }
    const int status = fcntl(fd, F_GETFL);
    if (status >= 0) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    error = 0;
    return fd;
}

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

int lastReplaceError() { return replaceError; }

std::string describeFileError(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case EFBIG: return "the file would be larger than the system allows";
        case EACCES:
        case EPERM: return "no permission";
        case EROFS: return "the disk is read-only";
        case ENOENT:
        case ENOTDIR: return "the folder does not exist";
        case kNotARegularFile: return "it is not a regular file";
        case kNoDataFolder: return "there is no folder to keep it in";
        case EIO: return "the disk could not be written";
        default: return std::strerror(error);
    }
}

void clearStaleTemporaryFiles(const std::string& folder) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return;
    // A replacement writes and renames its temporary file within a moment: one a minute old was cut short,
    // a younger one may be another program's save in progress in the same folder (a replay run beside the
    // game, tests side by side).
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(directory)) {
        struct stat info;
        if (entry->d_type == DT_DIR || !isTemporaryName(dirfd(directory), entry->d_name) ||
            fstatat(dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            info.st_mtime > now - kStaleTemporaryAge)
            continue;
        unlinkat(dirfd(directory), entry->d_name, 0);
    }
    closedir(directory);
}

bool replaceFileAtomically(const std::string& path, const void* data, size_t size) {
    replaceError = 0;
    if (path.empty()) return failReplace(kNoDataFolder);
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    if (!folder.empty() && folder == dataFolder() && !isDirectory(folder) && !makeFolders(folder))
        return failReplace(errno == EEXIST ? ENOTDIR : errno);
    std::string temporary = path + kTemporaryMark + "XXXXXX";
    const int fd = injectedReplaceFailure == ReplaceStep::Open ? -1 : mkstemp(temporary.data());
    if (fd < 0) return failReplace(injectedReplaceFailure == ReplaceStep::Open ? ENOSPC : errno);
    const auto* bytes = static_cast<const uint8_t*>(data);
    int error = injectedReplaceFailure == ReplaceStep::Write ? ENOSPC : 0;
    for (size_t done = 0; error == 0 && done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : ENOSPC;
        else done += static_cast<size_t>(n);
    }
    if (error == 0 && injectedReplaceFailure == ReplaceStep::Flush) error = EIO;
    if (error == 0 && fsync(fd) != 0) error = errno;
    // mkstemp makes the file private; the game's files are as readable as any other it writes.
    if (error == 0 && fchmod(fd, 0644) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && injectedReplaceFailure == ReplaceStep::Rename) error = EACCES;
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return failReplace(error);
    }
    // The rename is in the folder's own data: until the folder reaches the disk, a power cut may bring
    // back the old file.
    syncFolder(folder.empty() ? std::string("./") : folder);
    os::fileReplaced(path, data, size);
    return true;
}

bool FileStream::openRead(const std::string& name, bool isFullPath) {
    close();
    const std::string path = resolve(name, isFullPath);
    if (path.empty()) {
        openError = ENAMETOOLONG;
        return false;
    }
    const int fd = openRegular(path, O_RDONLY, openError);
    if (fd < 0) return false;
    handle = fdopen(fd, "rb");
    if (handle == nullptr) {
        openError = errno;
        ::close(fd);
        return false;
    }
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
    if (path.empty()) {
        openError = ENAMETOOLONG;
        return false;
    }
    const int fd = openRegular(path, O_WRONLY | O_CREAT, openError);
    if (fd < 0) return false;
    if (ftruncate(fd, 0) != 0 || (handle = fdopen(fd, "wb")) == nullptr) {
        openError = errno;
        ::close(fd);
        return false;
    }
    remaining = 0;
    return true;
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

PlayerFileOpen openPlayerFile(FileStream& stream, const std::string& path, const char* what, const char* instead) {
    if (stream.openRead(path, true)) return PlayerFileOpen::Opened;
    if (isNoSuchFile(stream.openError)) return PlayerFileOpen::Missing;
    std::fprintf(stderr, "tavorinex: the %s %s could not be read (%s): %s.\n", what, path.c_str(),
                 describeFileError(stream.openError).c_str(), instead);
    return PlayerFileOpen::Unreadable;
}
