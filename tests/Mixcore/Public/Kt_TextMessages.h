// Reading the text messages that a recording notifier received.
#pragma once

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kt
{
// One received text message: its text (the terminating NUL checked and dropped) and its mask.
struct Kt_SentText
{
    std::string mText;
    uint32_t mMask;
    bool operator==(const Kt_SentText&) const = default;
};

inline void PrintTo(const Kt_SentText& inText, std::ostream* outStream)
{
    std::string shown;
    for (char c : inText.mText)
        shown += c == '\r' ? std::string("<CR>") : std::string(1, c);
    *outStream << "\"" << shown << "\"/" << inText.mMask;
}

// Every message of the sender, which must all be text messages of inProperty.
inline std::vector<Kt_SentText> SentTexts(const Kt_RecordingSender& inSender,
                                          const DM_PropertyBase& inProperty)
{
    std::vector<Kt_SentText> texts;
    for (const Kt_Message& message : inSender.mMessages)
    {
        EXPECT_EQ(message.mHeader, 0x60000000u | inProperty.GetPropertyID());
        if (message.mBytes.empty() || message.mBytes.back() != 0)
        {
            ADD_FAILURE() << "text message without its terminating NUL";
            continue;
        }
        texts.push_back(
            {std::string(message.mBytes.begin(), message.mBytes.end() - 1), message.mMask});
    }
    return texts;
}
} // namespace Kt
