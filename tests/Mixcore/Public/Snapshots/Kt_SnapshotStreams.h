// Snapshot streams taken apart for tests: each section's body by its id, and a console whose strip
// counts a test sets.
#pragma once

#include "Mixcore/Public/Strips/DM_StripQueries.h"
#include "Storage/St_Serial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace Kt
{
using Kt_Bytes = std::vector<uint8_t>;

inline Kt_Bytes StreamBytes(St_Serial& inSerial)
{
    inSerial.ResetReadPositions();
    Kt_Bytes bytes(inSerial.GetUsed());
    EXPECT_TRUE(inSerial.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    inSerial.ResetReadPositions();
    return bytes;
}

// Section bodies by id, in stream order; a header whose end lies outside fails the test.
inline std::vector<std::pair<int, Kt_Bytes>> Sections(const Kt_Bytes& inStream)
{
    std::vector<std::pair<int, Kt_Bytes>> sections;
    size_t at = 0;
    while (at + 5 <= inStream.size())
    {
        uint32_t next = 0;
        memcpy(&next, &inStream[at + 1], 4);
        EXPECT_TRUE(next >= at + 5 && next <= inStream.size()) << "section at " << at;
        if (next < at + 5 || next > inStream.size())
            break;
        sections.emplace_back(inStream[at],
                              Kt_Bytes(inStream.begin() + at + 5, inStream.begin() + next));
        at = next;
    }
    EXPECT_EQ(at, inStream.size());
    return sections;
}

// A stream of the sections, each with the offset that ends it.
inline Kt_Bytes JoinSections(const std::vector<std::pair<int, Kt_Bytes>>& inSections)
{
    Kt_Bytes stream;
    for (const auto& [id, body] : inSections)
    {
        const uint32_t next = static_cast<uint32_t>(stream.size() + 5 + body.size());
        stream.push_back(static_cast<uint8_t>(id));
        stream.insert(stream.end(), reinterpret_cast<const uint8_t*>(&next),
                      reinterpret_cast<const uint8_t*>(&next) + 4);
        stream.insert(stream.end(), body.begin(), body.end());
    }
    return stream;
}

// Two streams section by section: the first section that differs, with the place of its first
// differing byte, is the failure.
inline void ExpectSameStream(const Kt_Bytes& inActual, const Kt_Bytes& inExpected)
{
    const auto actual = Sections(inActual);
    const auto expected = Sections(inExpected);
    for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
    {
        const Kt_Bytes& a = actual[i].second;
        const Kt_Bytes& b = expected[i].second;
        ASSERT_EQ(actual[i].first, expected[i].first) << "section " << i;
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        ASSERT_TRUE(at == a.size() && at == b.size())
            << "section " << actual[i].first << " differs at byte " << at << " of " << a.size()
            << "/" << b.size();
    }
    EXPECT_EQ(actual.size(), expected.size());
}

// A console that uses the first strips of each type, as many as a test sets.
class Kt_StripCountConsole : public DM_IF_StripQueries
{
public:
    Kt_StripCountConsole() { sQueries = this; }
    ~Kt_StripCountConsole() { sQueries = nullptr; }

    bool StripIsAvailable(DM_StripType inStrip) const override
    {
        const auto found = mCounts.find(inStrip.GetType());
        return inStrip.IsValid() &&
               (inStrip.IsNone() || found == mCounts.end() || inStrip.GetIndex() < found->second);
    }
    bool IsStereo(DM_StripType inStrip) const override
    {
        return mStereo.count(inStrip.mValue) != 0;
    }

    std::map<EStripType, int32_t> mCounts;
    std::map<uint16_t, bool> mStereo;
};
} // namespace Kt
