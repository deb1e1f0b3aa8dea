#include "Platform/Plt_Diagnostics.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace
{
// What Plt_WriteConsole puts on standard output, read back through a pipe put in its place.
std::string ConsoleBytesOf(const std::string& inLine)
{
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    const bool written = Plt_WriteConsole(inLine.data(), inLine.size());
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(ends[1]);
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<size_t>(n));
    close(ends[0]);
    return written ? bytes : "write failed";
}
} // namespace

// The terminal reads UTF-8: the system's code-page text reaches it converted, plain ASCII as it
// is. The history files' time separator (0xA8) once made a reader of the console's output give up.
TEST(Plt_Diagnostics, TheConsoleGetsTheSystemsTextAsUTF8)
{
    EXPECT_EQ(ConsoleBytesOf("plain line\n"), "plain line\n");
    EXPECT_EQ(ConsoleBytesOf("Saved 10\xA8"
                             "02.kro, Caf\xE9, 5 \x80\n"),
              "Saved 10\xC2\xA8"
              "02.kro, Caf\xC3\xA9, 5 \xE2\x82\xAC\n");
}
