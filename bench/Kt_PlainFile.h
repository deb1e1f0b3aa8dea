// The peers of the storage benchmarks: a file's save and load in plain system calls, the floor
// that the document's save and load stand on. They talk to the kernel directly, as nothing in the
// system does.
#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <memory>
#include <string>

namespace KtBench
{
// The save's work in plain calls: the bytes into a new temporary file, synced, renamed over the
// target, and the folder synced.
inline bool PlainSave(const char* inBytes, size_t inSize, const std::string& inFolder)
{
    const std::string target = inFolder + "/plain.kro";
    const std::string temp = target + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < inSize)
    {
        const ssize_t count = write(fd, inBytes + written, inSize - written);
        if (count <= 0)
            break;
        written += size_t(count);
    }
    const bool synced = fsync(fd) == 0;
    if (close(fd) != 0 || !synced || written != inSize || rename(temp.c_str(), target.c_str()) != 0)
        return false;
    const int folder = open(inFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool folderSynced = folder >= 0 && fsync(folder) == 0;
    if (folder >= 0)
        close(folder);
    return folderSynced;
}

// One read() of the whole file into memory of its size.
inline bool PlainRead(const std::string& inPath)
{
    const int fd = open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0)
    {
        if (fd >= 0)
            close(fd);
        return false;
    }
    const size_t size = size_t(status.st_size);
    const std::unique_ptr<char[]> data(new char[size]);
    size_t done = 0;
    while (done < size)
    {
        const ssize_t count = read(fd, data.get() + done, size - done);
        if (count <= 0)
            break;
        done += size_t(count);
    }
    close(fd);
    benchmark::DoNotOptimize(data.get());
    return done == size;
}
} // namespace KtBench
