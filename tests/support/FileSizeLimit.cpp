/*
 * Forks a child, lowers its file size limit, runs the work there and brings the resulting text
 * back through a pipe. The parent reads to the end of the pipe, then collects the exit status and
 * puts a note before the text if the child failed. Only that text crosses over: what the work
 * changes in memory stays in the child.
 */
#include "support/FileSizeLimit.h"

#include <cerrno>
#include <csignal>
#include <exception>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may take fewer bytes than offered, so the rest is sent in further rounds.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

[[noreturn]] void RunChild(int fd, int64_t limit, const std::function<std::string()>& work)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (::setrlimit(RLIMIT_FSIZE, &size) != 0) {
        WriteAll(fd, "setrlimit failed");
        ::_exit(2);
    }
    std::string result;
    try {
        result = work();
    } catch (const std::exception& e) {
        result = std::string("raised: ") + e.what();
    }
    // The size limit applies to files, not pipes, so the result may be longer than the limit.
    WriteAll(fd, result);
    ::close(fd);
    // No exit handlers: they belong to the parent's application and test run.
    ::_exit(0);
}

} // namespace

std::string RunWithFileSizeLimit(int64_t limit, const std::function<std::string()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        ::close(fds[0]);
        RunChild(fds[1], limit, work);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[4096];
    // Reading comes before waiting: a child with more text than the pipe holds blocks until it is
    // read, and waiting first would hang both.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status))
        return "child ended by signal " + std::to_string(WTERMSIG(status)) + " after: " + result;
    if (WEXITSTATUS(status) != 0)
        return "child failed (" + std::to_string(WEXITSTATUS(status)) + "): " + result;
    return result;
}
