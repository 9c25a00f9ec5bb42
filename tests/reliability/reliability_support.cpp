/*
 * Gives the reliability tests a way to do damage without harming the test process: work runs in a
 * forked child whose verdict comes back as text over a pipe, empty meaning success. The mount and
 * privilege helpers change the calling process for good, so they are meant to run inside such a
 * child, and they explain a failure through `why`. privateMountsWork joins the two by trying a
 * mount in a child. The plain file helpers below them also serve AssetsCopy, which links a
 * folder's files into a temporary one and swaps single links for real files.
 */
#include "tests/reliability/reliability_support.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace reliability {

namespace fs = std::filesystem;

std::string inChild(const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("pipe failed: ") + std::strerror(errno);
    const pid_t pid = ::fork();
    if (pid < 0) return std::string("fork failed: ") + std::strerror(errno);
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        // A standard exception becomes the report here; otherwise it would unwind into the test
        // framework's code inside the child.
        try {
            report = work();
        } catch (const std::exception& e) {
            report = std::string("the child threw: ") + e.what();
        }
        const char* p = report.data();
        size_t left = report.size();
        // A write may take fewer bytes than asked: if 4096 of 10000 go through, p moves on by 4096
        // and 5904 are left.
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        ::close(fds[1]);
        ::_exit(report.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    // Reads before waiting, since a report larger than the pipe's buffer would block the child
    // while the parent waited for its exit. The end of the data shows only when no write end is
    // open, hence the parent's close above.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        report.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // What the child wrote before dying is kept in front, so a kill after no output reads "the
    // child died of signal 9".
    if (WIFSIGNALED(status))
        return report + "the child died of signal " + std::to_string(WTERMSIG(status));
    // Covers work that ends the process itself with a nonzero status. When there is a report, its
    // text says more than the status 1 that goes with it.
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && report.empty())
        return "the child exited with " + std::to_string(WEXITSTATUS(status));
    return report;
}

namespace {

bool writeProcFile(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The text must go in with one write, as the kernel takes an id map only once; a short write
    // counts as failure.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// A mount namespace of the process's own: directly with the privilege to mount, else inside
// a user namespace in which the process's user is root (where the kernel allows those).
bool ownMountNamespace(std::string& why) {
    if (::unshare(CLONE_NEWNS) == 0) return true;
    // Kept now because the next unshare overwrites errno, and the message names both failures.
    const int direct = errno;
    // Read before entering the user namespace, where the ids are unmapped at first and would not
    // come back as the outer ones.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        why = std::string("no mount namespace: ") + std::strerror(direct) +
              "; no user namespace: " + std::strerror(errno);
        return false;
    }
    // The order matters: without privilege the kernel refuses a gid_map until setgroups is denied.
    // For user 1000 the uid line is "0 1000 1": root inside is 1000 outside, for a range of one
    // id.
    if (!writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        why = std::string("cannot map the user into its namespace: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool mountPrivateTmpfs(const fs::path& where, int kib, bool readOnly, std::string& why) {
    if (!ownMountNamespace(why)) return false;
    // A new namespace keeps the sharing of the mounts it copied, so where / is shared the tmpfs
    // could otherwise appear outside.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("cannot make the mounts private: ") + std::strerror(errno);
        return false;
    }
    const std::string options = "size=" + std::to_string(kib) + "k";
    const unsigned long flags = readOnly ? MS_RDONLY : 0;
    if (::mount("tmpfs", where.c_str(), "tmpfs", flags, options.c_str()) != 0) {
        why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool privateMountsWork(std::string& why) {
    // -1 means not tried yet, 0 refused, 1 works. Later calls reuse the answer and its reason
    // without another fork.
    static int known = -1;
    static std::string reason;
    if (known < 0) {
        TempFolder probe;
        // Done in a child so that the namespace and its 64 KiB mount end with it and the test
        // process keeps its own mounts.
        const std::string result = inChild([&] {
            std::string w;
            return mountPrivateTmpfs(probe.path(), 64, false, w) ? std::string() : w;
        });
        known = result.empty() ? 1 : 0;
        reason = result;
    }
    why = reason;
    return known == 1;
}

bool dropRootKeeping(const fs::path& folder, std::string& why) {
    if (::geteuid() != 0) return true;
    const struct passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    std::error_code ec;
    // lchown changes a link itself, not its target, so the originals behind an AssetsCopy keep
    // their owner. The iterator does not yield `folder`, which is handed over afterwards.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (::lchown(it->path().c_str(), uid, gid) != 0) {
            why = "cannot hand " + it->path().string() + " over: " + std::strerror(errno);
            return false;
        }
    if (::chown(folder.c_str(), uid, gid) != 0) {
        why = "cannot hand " + folder.string() + " over: " + std::strerror(errno);
        return false;
    }
    // Groups first: once the user id has changed, the process may not change them any more.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0) {
        why = std::string("cannot become the user nobody: ") + std::strerror(errno);
        return false;
    }
    if (::geteuid() == 0) {
        why = "the process still runs as root";
        return false;
    }
    return true;
}

long fillFilesystem(const fs::path& folder) {
    long total = 0;
    const fs::path filler = folder / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 0;
    const std::string block(4096, 'f');
    // Whole blocks first for speed, then single bytes to use up room too small for a block. The
    // filler stays, so the filesystem is still full on return.
    for (size_t chunk : {size_t{4096}, size_t{1}}) {
        for (;;) {
            const ssize_t n = ::write(fd, block.data(), chunk);
            if (n <= 0) break;
            total += n;
        }
    }
    ::fsync(fd);
    ::close(fd);
    return total;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& e : fs::directory_iterator(folder, ec))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

AssetsCopy::AssetsCopy(const fs::path& original) : original_(original) {
    // A folder is visited before its contents, so the parent exists when a link is made. Links
    // hold the path as given, so `original` should be absolute: a relative one would be resolved
    // from the link's own folder.
    for (const auto& e : fs::recursive_directory_iterator(original_)) {
        const fs::path target = folder_.path() / e.path().lexically_relative(original_);
        if (e.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(e.path(), target);
    }
}

void AssetsCopy::replace(const std::string& relative, const std::string& bytes) {
    const fs::path target = folder_.path() / relative;
    std::error_code ec;
    // The link has to go first; opening it for writing would follow it and truncate the original
    // file.
    fs::remove(target, ec);
    writeFile(target, bytes);
}

void AssetsCopy::remove(const std::string& relative) {
    std::error_code ec;
    fs::remove(folder_.path() / relative, ec);
}

std::string AssetsCopy::original(const std::string& relative) const {
    // Reads from the source folder, so the bytes are still available after replace() or remove().
    return readFile(original_ / relative);
}

}  // namespace reliability
