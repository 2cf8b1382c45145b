/*
 * Reads whole files with a size cap and replaces files by writing a temporary one and renaming it.
 * Both directions use POSIX calls through FileDescriptor, which closes on each return path.
 * Reading checks the opened descriptor before taking data. Writing must keep its order: write,
 * fsync, close, rename, then fsync of the folder, since renaming earlier could expose a file whose
 * data is not yet on disk.
 */
#include "engine/util/text_file.hpp"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

void SetError(std::string* error, const std::filesystem::path& path, std::string_view what, int err) {
    if (error) *error = fmt::format("{}: {}: {}", path.string(), what, std::strerror(err));
}

// Owns one descriptor and closes it on destruction; a negative value means none. Copying is
// disabled because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    // Closes now and reports the result (a failed close can mean the data never reached disk).
    int Close() {
        const int result = ::close(fd_);
        // Cleared even when close fails, so the destructor does not close a number that may since
        // belong to another file.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // write may take fewer bytes than asked, so the rest is retried: after 4096 of 10000
        // bytes, 5904 remain.
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string* error) {
    // O_NONBLOCK: opening a FIFO or a device must not wait for a writer before the check below
    // refuses it; reads of a regular file ignore the flag.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        SetError(error, path, "cannot open", errno);
        return std::nullopt;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answers describe the very file that is
    // read even if the path changes.
    if (::fstat(file.Get(), &info) != 0) {
        SetError(error, path, "cannot read", errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        if (error) *error = fmt::format("{}: not a regular file", path.string());
        return std::nullopt;
    }
    if (static_cast<std::size_t>(info.st_size) > kMaxTextFileBytes) {
        if (error) {
            *error = fmt::format("{}: too large ({} bytes, the limit is {})", path.string(),
                                 static_cast<long long>(info.st_size), kMaxTextFileBytes);
        }
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[16384];
    // Reads until end of file, as the size from fstat only sets the reservation and may be out of
    // date.
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            SetError(error, path, "cannot read", errno);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
        if (text.size() > kMaxTextFileBytes) {  // grew while we read it
            if (error) *error = fmt::format("{}: too large", path.string());
            return std::nullopt;
        }
    }
    return text;
}

bool WriteTextFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error) {
    // A path such as "saves/" has no file name to replace.
    if (path.filename().empty()) {
        if (error) *error = fmt::format("{}: not a file name", path.string());
        return false;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    static std::atomic<unsigned> counter{0};
    // The same folder keeps the rename within one file system; process id and counter keep names
    // distinct across processes and threads.
    const std::filesystem::path temp =
        folder / fmt::format(".{}.tmp-{}-{}", path.filename().string(), ::getpid(), counter++);

    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.Get() < 0) {
        SetError(error, path, "cannot create a temporary file", errno);
        return false;
    }
    const auto fail = [&](std::string_view what) {
        // Saved first, because close and unlink may overwrite errno.
        const int err = errno;
        if (file.Get() >= 0) file.Close();
        ::unlink(temp.c_str());
        SetError(error, path, what, err);
        return false;
    };
    if (!WriteAll(file.Get(), text)) return fail("cannot write");
    if (::fsync(file.Get()) != 0) return fail("cannot flush to disk");
    if (file.Close() != 0) return fail("cannot close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace");

    // The rename itself lives in the folder: flush the folder so it survives a power loss.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot fsync a folder (EINVAL); there is nothing more to do on those.
    if (dir.Get() < 0 || (::fsync(dir.Get()) != 0 && errno != EINVAL)) {
        // The rename has already happened, so path holds the new text although this returns false.
        SetError(error, path, "written, but the folder could not be flushed", errno);
        return false;
    }
    return true;
}

}  // namespace engine
