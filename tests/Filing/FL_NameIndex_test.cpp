// The name index against a plain map of lower-cased names, through a long run of filings and
// erasures under every spelling: entries moved back by an erasure must still be found.
#include "Filing/FL_NameIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace
{
std::string Lowered(std::string inName)
{
    for (char& c : inName)
        c = Cmn_CodePage::ToLower(c);
    return inName;
}

TEST(FL_NameIndex, FollowsAMapOfLowerCasedNamesThroughFilingsAndErasures)
{
    // Few names in many spellings (the accented ones too), so that runs of the table are long
    // and every slot is filed and freed many times over.
    const std::string letters = "aBc\xc9\xe9";
    std::mt19937 random(108);
    auto name = [&]
    {
        std::string text;
        for (int i = 1 + static_cast<int>(random() % 3); i > 0; --i)
            text += letters[random() % letters.size()];
        return text;
    };
    FL_NameIndex<int> index;
    std::map<std::string, int*> expected;
    int objects[4] = {};
    for (int step = 0; step < 20000; ++step)
    {
        const std::string text = name();
        if (random() % 3)
        {
            int* object = &objects[random() % 4];
            index.Set(text.c_str(), object);
            expected[Lowered(text)] = object;
        }
        else
        {
            index.Erase(text.c_str());
            expected.erase(Lowered(text));
        }
        const std::string probe = name();
        const auto found = expected.find(Lowered(probe));
        ASSERT_EQ(index.Find(probe.c_str()), found == expected.end() ? nullptr : found->second)
            << "step " << step << ", '" << probe << "'";
        ASSERT_EQ(index.size(), expected.size()) << "step " << step;
    }
    for (const auto& [lowered, object] : expected)
        EXPECT_EQ(index.Find(lowered.c_str()), object);
    index.Clear();
    EXPECT_EQ(index.Find("a"), nullptr);
}
} // namespace
