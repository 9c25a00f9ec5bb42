/*
 * Reads, replaces, deletes and moves files, reporting failure by return value. The work sits in
 * the try functions, which fill an error string; the plain versions call them and log that string.
 * A write goes through a fixed order: parent folder, temp file, data, fsync, close, rename, folder
 * sync. Moving between filesystems reuses the read and the atomic write, so it also raises the
 * shared count of finished writes.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "engine/core/log.h"

namespace engine::files {
namespace fs = std::filesystem;
namespace {

// Raised only after a rename has put the new contents in place, so failed writes don't count.
std::uint64_t& writtenCount() {
    static std::uint64_t count = 0;
    return count;
}

std::string reason(int code) {
    return std::generic_category().message(code);
}

// Closes on scope exit; close errors after a successful fsync are checked by the writer.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now and returns errno on failure (0 when fine).
    int close() {
        const int result = ::close(fd_);
        // Cleared even when closing failed, so the destructor can't close the same number again
        // after the system has given it to another file.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Returns 0 or the errno value. A write may take only part of the data: if 4 of 10 bytes are
// accepted, the pointer advances by 4 and the loop goes on with the remaining 6. A call
// interrupted by a signal is simply repeated.
int writeAll(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

// A fresh, exclusively created file in `folder`, so two writers never share a temp file.
int createTempFile(const fs::path& folder, const fs::path& target, fs::path& temp) {
    // Grows with every attempt, so a retry tries a new name: for "a.txt" in process 70 the names
    // run ".a.txt.tmp.70.0", ".a.txt.tmp.70.1" and so on.
    static unsigned counter = 0;
    int code = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Appended piece by piece: g++ 12 at -O3 warns (-Wrestrict) on "." + std::string.
        std::string name(".");
        name += target.filename().string();
        name += ".tmp.";
        name += std::to_string(::getpid());
        name += '.';
        name += std::to_string(counter++);
        temp = folder / name;
        // O_EXCL makes the call fail if the name exists, instead of opening a file someone else is
        // writing.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        code = errno;
        // Only a taken name is worth another try; other errors, such as a missing permission, end
        // the loop.
        if (code != EEXIST) break;
    }
    // Set again because the caller reads errno for its message, and the string cleanup in between
    // may have changed it.
    errno = code;
    return -1;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool ensureParent(const fs::path& file, std::string& error) {
    const fs::path parent = file.parent_path();
    // A bare file name has no parent part and lies in the current folder, so nothing needs
    // creating.
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    // Something other than a folder may already stand at this path; that becomes an error here
    // rather than a puzzling one later.
    if (!ec && !fs::is_directory(parent, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        error = "cannot create the folder " + parent.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

bool tryReadText(const fs::path& file, std::string& out, std::string& error) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = reason(errno);
        return false;
    }
    struct stat info {};
    // Opening a folder for reading succeeds on POSIX, so it is caught here to give a clear
    // message.
    if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "it is a folder, not a file";
        return false;
    }
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = reason(errno);
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    // Assigned only after the last read, so the caller's string keeps its old value on failure.
    out = std::move(text);
    return true;
}

bool tryWriteTextAtomic(const fs::path& file, std::string_view text, std::string& error) {
    if (!file.has_filename()) {
        error = "the path names no file";
        return false;
    }
    if (!ensureParent(file, error)) return false;
    // The temp file has to share the target's folder, since a rename is atomic only within one
    // filesystem.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();

    fs::path temp;
    FileDescriptor fd(createTempFile(folder, file, temp));
    if (fd.get() < 0) {
        error = "cannot create a temporary file in " + folder.string() + ": " + reason(errno);
        return false;
    }
    // Shared exit for failures once the temp file exists. An error from removing it is dropped so
    // that the first cause is what gets reported.
    auto fail = [&](const std::string& what) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        error = what;
        return false;
    };
    if (const int code = writeAll(fd.get(), text)) {
        return fail("writing " + temp.string() + " failed: " + reason(code));
    }
    // Must come before the rename: otherwise a crash could leave the new name pointing at data
    // that never reached the disk.
    if (::fsync(fd.get()) != 0)
        return fail("flushing " + temp.string() + " failed: " + reason(errno));
    // Closed by hand because some filesystems report write errors only at this point, while the
    // old file is still in place.
    if (const int code = fd.close()) {
        return fail("closing " + temp.string() + " failed: " + reason(code));
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) return fail("cannot replace it: " + ec.message());
    syncFolder(folder);
    ++writtenCount();
    return true;
}

std::optional<std::string> readText(const fs::path& file) {
    std::string text;
    std::string error;
    if (!tryReadText(file, text, error)) {
        log::error("engine::files::readText(): cannot read " + file.string() + ": " + error);
        return std::nullopt;
    }
    return text;
}

bool writeTextAtomic(const fs::path& file, std::string_view text) {
    std::string error;
    if (!tryWriteTextAtomic(file, text, error)) {
        log::error("engine::files::writeTextAtomic(): cannot write " + file.string() + ": " +
                   error);
        return false;
    }
    return true;
}

bool exists(const fs::path& file) {
    std::error_code ec;
    const bool found = fs::exists(file, ec);
    if (ec) {
        log::error("engine::files::exists(): cannot look at " + file.string() + ": " +
                   ec.message());
        return false;
    }
    return found;
}

bool tryRemove(const fs::path& file, std::string& error) {
    std::error_code ec;
    // Looks at a link itself rather than its target, so a link to a folder is deleted as a link
    // and not refused as a folder.
    const fs::file_status status = fs::symlink_status(file, ec);
    // Tested before the error code, which may be set for a missing file although that counts as
    // success here.
    if (status.type() == fs::file_type::not_found) return true;
    if (!ec && status.type() == fs::file_type::directory) {
        ec = std::make_error_code(std::errc::is_a_directory);
    }
    if (!ec) fs::remove(file, ec);
    if (ec) {
        error = "cannot delete " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool remove(const fs::path& file) {
    std::string error;
    if (tryRemove(file, error)) return true;
    log::error("engine::files::remove(): " + error);
    return false;
}

bool tryMove(const fs::path& from, const fs::path& to, std::string& error) {
    const std::string what = "cannot move " + from.string() + " to " + to.string() + ": ";
    std::string why;
    if (!ensureParent(to, why)) {
        error = what + why;
        return false;
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    // A rename can't cross filesystems; only this error leads to the copy, the others are reported
    // below.
    if (ec == std::errc::cross_device_link) {
        // Different filesystems: the copy is atomic at `to`, and `from` goes only once the
        // copy is safe.
        std::string text;
        // The write runs only if the read succeeded, and whichever fails leaves its reason in the
        // same string.
        if (!tryReadText(from, text, why) || !tryWriteTextAtomic(to, text, why)) {
            error = what + why;
            return false;
        }
        ec.clear();
        fs::remove(from, ec);
        // At this point the contents exist in both places, and the result is still false because
        // the source was not removed.
        if (ec) {
            error = what + "copied, but the original stays: " + ec.message();
            return false;
        }
        return true;
    }
    if (ec) {
        error = what + ec.message();
        return false;
    }
    return true;
}

bool move(const fs::path& from, const fs::path& to) {
    std::string error;
    if (tryMove(from, to, error)) return true;
    log::error("engine::files::move(): " + error);
    return false;
}

std::uint64_t filesWritten() {
    return writtenCount();
}

}  // namespace engine::files
