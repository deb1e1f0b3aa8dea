/*
 * Turns a name into a message number by its line position in a shared table file. A registration
 * reads the whole table under the runtime guard, looks for the name, and appends it when it is not
 * found.
 */
#include "Platform/Plt_WindowMessageNames.h"

#include "Platform/Plt_Runtime.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace
{
constexpr const char* kTableFile = "window-messages";

bool ReadNameTable(int inFd, std::string& outText)
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = read(inFd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0)
            outText.append(buffer, static_cast<size_t>(n));
    }
}

bool WriteNameLine(int inFd, const std::string& inText)
{
    size_t done = 0;
    while (done < inText.size())
    {
        // Reading to the end left the file position there, so this write appends. A partial write
        // continues from where it stopped.
        const ssize_t n = write(inFd, inText.data() + done, inText.size() - done);
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0)
            done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

// The table holds one name per line; a name holding a line break could not be found again.
uint32_t Plt_RegisterWindowMessage(std::string_view inName)
{
    if (inName.empty() || inName.find('\n') != std::string_view::npos)
    {
        errno = EINVAL;
        return 0;
    }
    // The guard serialises every registration of the namespace.
    Plt_RuntimeGuard guard;
    if (!guard.Ok())
        return 0;
    const int fd = openat(guard.Fd(), kTableFile, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    std::string table;
    uint32_t number = 0;
    if (ReadNameTable(fd, table))
    {
        uint32_t index = 0;
        size_t at = 0;
        for (size_t end; (end = table.find('\n', at)) != std::string::npos; at = end + 1, ++index)
            if (end - at == inName.size() &&
                strncasecmp(table.data() + at, inName.data(), inName.size()) == 0)
            {
                number = kPlt_FirstRegisteredMessage + index;
                break;
            }
        // The range holds 16128 names; after a search without a match, index equals the number of
        // lines.
        if (number == 0 && kPlt_FirstRegisteredMessage + index > kPlt_LastRegisteredMessage)
            errno = ENOSPC;
        else if (number == 0 && WriteNameLine(fd, std::string(inName) + '\n'))
            number = kPlt_FirstRegisteredMessage + index;
    }
    // Kept because close may overwrite the errno that explains a result of 0.
    const int error = errno;
    close(fd);
    errno = error;
    return number;
}
