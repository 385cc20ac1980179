#pragma once
// A file read whole or not at all, for the readers of every module (content text, fonts, pictures): one
// larger than `maxBytes` is refused before a byte of it is read, and one that cannot be read to its end (an
// error, no memory, a file that changes meanwhile) is an error, never shorter bytes. Errors are
// ContentErrors naming the file. Header-only, so modules that link no core (drawing) can use it.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/ContentError.h"

namespace engine {

namespace whole_file_detail {
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
} // namespace whole_file_detail

inline std::string DescribeBytes(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (std::size_t{1} << 10) && bytes % (std::size_t{1} << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

inline std::string ReadWholeFile(const std::string& fullPath, std::size_t maxBytes) {
    struct stat st {};
    if (::stat(fullPath.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) throw ContentError(fullPath, "no such file");
        throw ContentError(fullPath, std::string("cannot open the file: ") + std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) throw ContentError(fullPath, "is a folder, not a file");
    whole_file_detail::Fd in{::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) throw ContentError(fullPath, std::string("cannot open the file: ") + std::strerror(errno));
    if (::fstat(in.fd, &st) != 0)
        throw ContentError(fullPath, std::string("cannot read the file: ") + std::strerror(errno));
    const bool regular = S_ISREG(st.st_mode);
    const auto tooLarge = [&](const std::string& size) {
        return ContentError(fullPath, "is " + size + ", more than the " + DescribeBytes(maxBytes) +
                                          " a file of its kind may have; it is not read");
    };
    if (regular && static_cast<unsigned long long>(st.st_size) > maxBytes)
        throw tooLarge(DescribeBytes(static_cast<std::size_t>(st.st_size)));

    // A regular file is read to the size it had when opened, and must end there; anything else (a pipe)
    // is read to its end, up to the bound.
    std::string text;
    text.resize(regular ? static_cast<std::size_t>(st.st_size) : std::size_t{64} << 10);
    std::size_t done = 0;
    for (;;) {
        if (done == text.size()) {
            if (regular) {
                char extra;
                ssize_t n;
                do
                    n = ::read(in.fd, &extra, 1);
                while (n < 0 && errno == EINTR);
                if (n < 0)
                    throw ContentError(fullPath,
                                       std::string("cannot read the file: ") + std::strerror(errno));
                if (n > 0) throw ContentError(fullPath, "grew while it was read; it is not used");
                break;
            }
            if (text.size() > maxBytes) throw tooLarge("more than " + DescribeBytes(maxBytes));
            text.resize(std::min(text.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(in.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ContentError(fullPath, std::string("cannot read the file: ") + std::strerror(errno));
        if (n == 0) {
            if (regular)
                throw ContentError(fullPath, "could only read " + std::to_string(done) + " of its " +
                                                 std::to_string(text.size()) + " bytes; it is not used");
            text.resize(done);
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return text;
}

} // namespace engine
