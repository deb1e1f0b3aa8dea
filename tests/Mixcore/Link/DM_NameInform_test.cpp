// A strip's name as six 8-bit fields: padded with blanks, cut at six, the default name while the
// name is empty; one packet per character.
#include "Mixcore/Link/DM_NameInform.h"

#include "tests/Mixcore/Link/Kt_InformImages.h"
#include "tests/Mixcore/Public/Kt_StripFakes.h"

#include <string>

namespace
{
// Gives a strip names of several lengths and reads back the two master DSP words that hold them.
// DSPName turns those words into text again so that strings can be compared, while the packet list
// and two hexadecimal words pin down the order of the fields.
constexpr uint32_t kNameWord = 14830;

class NameInform : public Kt::InformImages
{
protected:
    // The six characters the master DSP holds.
    static std::string DSPName()
    {
        std::string text;
        // Two words of three characters each make the six.
        for (uint32_t word = kNameWord; word < kNameWord + 2; ++word)
            for (uint32_t shift = 0; shift < 24; shift += 8)
                text += static_cast<char>((DSPWord(eCME_Image_MasterMain, word) >> shift) & 0xFF);
        return text;
    }

    Kt::Kt_FakeStripConsole mConsole;
};
} // namespace

TEST_F(NameInform, TheDisplayNameFillsSixCharacterFields)
{
    DM_Strip& strip = *mConsole.GetStrip(DM_StripType(eStripType_Input_MicLine, 2));
    const std::string defaultName = strip.GetDefaultName().c_str();
    // A longer default name would make the unsigned 6 - size() below wrap round to a huge padding
    // length.
    ASSERT_LE(defaultName.size(), 6u);
    AttachInformBehavior(
        strip.mName,
        new NameInformMixEngine(CME_ImageAddress(eCME_Image_MasterMain, 24 * kNameWord), &strip));
    EXPECT_EQ(defaultName + std::string(6 - defaultName.size(), ' '), DSPName());

    const struct
    {
        const char* mName;
        const char* mWritten;
    } kCases[] = {{"Kick", "Kick  "}, {"Overheads L", "Overhe"}, {"Vox", "Vox   "}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        const std::vector<uint64_t> marks = Marks();
        strip.mName.SetValue(DM_Name<16>(c.mName));
        EXPECT_EQ(c.mWritten, DSPName());
        // Six packets even for "Vox": its three blanks are sent too, and each word is listed once
        // for each of its three characters.
        EXPECT_EQ((Writes{{kNameWord, 1},
                          {kNameWord, 1},
                          {kNameWord, 1},
                          {kNameWord + 1, 1},
                          {kNameWord + 1, 1},
                          {kNameWord + 1, 1}}),
                  WritesSince(marks, eCME_Image_MasterMain));
    }

    strip.mName.SetValue(DM_Name<16>("Kick"));
    // 'K' is 0x4B, 'i' 0x69 and 'c' 0x63; the next word holds 'k', 0x6B, below two blanks of 0x20.
    EXPECT_EQ(0x63694Bu, DSPWord(eCME_Image_MasterMain, kNameWord)); // the first in bits 0-7
    EXPECT_EQ(0x20206Bu, DSPWord(eCME_Image_MasterMain, kNameWord + 1));
    strip.mName.SetValue(DM_Name<16>(""));
    EXPECT_EQ(defaultName + std::string(6 - defaultName.size(), ' '), DSPName());
}
