// What the storage tests share: bytes of streams and fragments, and the run log's new lines.
#pragma once

#include "Storage/St_Serial.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KtSt
{
using Bytes = std::vector<uint8_t>;

// The whole content of a stream, chunk after chunk.
Bytes Content(const St_Serial& inSerial);
std::string Text(const St_Serial& inSerial);
// The encoding of one fragment.
Bytes Encode(const St_Fragment& inFragment);
// A memory stream holding the bytes, ready to read.
void Fill(St_Serial& outSerial, const Bytes& inBytes);
// The part of this process's run log written since the mark was made.
class LogMark
{
public:
    LogMark();
    std::string Since() const;
    // Its lines, whole, without their line ends and leading time stamps.
    std::vector<std::string> Lines() const;
    // The expressions of the failed verifications reported since the mark, whole, in order.
    std::vector<std::string> Reports() const;

private:
    size_t mStart;
};
std::string ReadFile(const std::string& inPath);
// Sets up the process's folders (temporary, history) below the test's home.
void InitFolders();
void WriteFile(const std::string& inPath, const Bytes& inBytes);
} // namespace KtSt
