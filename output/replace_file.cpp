#include "output/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/ending_signals.h"
#include "platform/system_error.h"
#include "platform/unique_fd.h"

namespace {

// A new file next to the one it will replace, removed when it goes unless it was renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        const std::size_t slash = target.rfind('/');
        const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
        const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
        std::random_device random;
        constexpr int kAttempts = 100;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            std::string path = directory + "." + base + "." + UniqueSuffix(random);
            // O_EXCL: the name is ours alone, and a link planted there fails rather than being followed.
            fd_.Reset(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (fd_.Get() >= 0) {
                path_ = std::move(path);
                return;
            }
            if (errno != EEXIST) ThrowSystemError(errno, "cannot create a temporary file");
        }
        ThrowSystemError(EEXIST, "cannot create a temporary file");
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        fd_.Reset();
        if (!path_.empty()) unlink(path_.c_str());
    }

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = write(fd_.Get(), bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                ThrowSystemError(errno, "cannot write a temporary file");
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void RenameTo(const std::string& target) {
        // A network file system may report a failed write only here.
        if (close(fd_.Release()) != 0) ThrowSystemError(errno, "cannot close a temporary file");
        if (!ExchangeWith(target) && rename(path_.c_str(), target.c_str()) != 0) {
            ThrowSystemError(errno, "cannot rename a temporary file");
        }
        path_.clear();
    }

private:
    // A rename onto an existing file makes ext4 write the new file out at once, its guard for
    // programs that replace files without fsync, and that costs a millisecond or more per run.
    // Exchanging the two names and removing the old file under the temporary name is as
    // atomic for a reader and leaves the writing to the system. Returns false, with things as
    // they were, where that cannot be done: nothing there yet, a directory there, or a file
    // system without exchange.
    bool ExchangeWith(const std::string& target) {
        if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) return false;
        if (unlink(path_.c_str()) == 0) return true;
        if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
            // The new file is in place; what it replaced stays under the temporary name.
            const int error = errno;
            path_.clear();
            ThrowSystemError(error, "cannot remove the replaced file");
        }
        return false;
    }

    static std::string UniqueSuffix(std::random_device& random) {
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
        std::string suffix(12, ' ');
        for (char& c : suffix) c = kLetters[pick(random)];
        return suffix;
    }

    UniqueFd fd_;
    std::string path_;
};

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
    // An ending signal that comes meanwhile arrives once the temporary file has been renamed or
    // removed, so that none is left behind.
    const EndingSignals held;
    TemporaryFile file(path);
    file.Write(bytes);
    file.RenameTo(path);
}
