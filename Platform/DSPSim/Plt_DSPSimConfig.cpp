/*
 * Reads the text that describes the simulated cards into a Plt_DSPSimConfig, one statement to a
 * line. Parse cuts off comments, splits the line into words and gives them to a new
 * Plt_LineReader, which appends to the configuration or returns an error text. The first error
 * ends the parse, with its line number, and leaves the configuration partly filled. What can be
 * judged only with all lines read, such as the total of DSPs, is left to Check at the end.
 */
#include "Platform/DSPSim/Plt_DSPSimConfig.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace
{
constexpr uint32_t kRevisionItem = 49;
constexpr uint32_t kHubSlotsItem = 39;
// ReadPeripheral writes this many values into one item, so it may not exceed kItemValues.
constexpr uint32_t kHubSlots = 5;
// The console reads this much of a card's serial number: a longer one would not tell the cards
// apart in its run log.
constexpr size_t kSerialLength = 9;

struct Plt_NamedValue
{
    std::string_view mName;
    int32_t mValue;
};
// Types with no name here can be given by number, as in "card 30".
constexpr Plt_NamedValue kCardTypes[] = {{"mixengine", 30}, {"tiverk", 28}};
constexpr Plt_NamedValue kPeripheralTypes[] = {
    {"jessek", 20}, {"brel48", 21}, {"tn48", 22}, {"madi", 26}};

// The words are views into the text given to Parse and last no longer than it. A carriage return
// counts as a blank, so lines ending in CR LF read the same; a blank line gives no words.
std::vector<std::string_view> Words(std::string_view inLine)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (true)
    {
        at = inLine.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos)
            break;
        size_t end = inLine.find_first_of(" \t\r", at);
        words.push_back(inLine.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos)
            break;
        at = end;
    }
    return words;
}

// Reads one statement; an empty result is success.
class Plt_LineReader
{
public:
    Plt_LineReader(Plt_DSPSimConfig& ioConfig, std::vector<std::string_view> inWords)
        : mConfig(ioConfig), mWords(std::move(inWords))
    {
    }

    // Needs at least one word, which Parse ensures by skipping empty lines. mAt still stands on
    // the keyword, so the readers that use Next step over it first.
    std::string Read()
    {
        const std::string_view keyword = mWords[0];
        if (keyword == "name")
            return ReadName();
        if (keyword == "card")
            return ReadCard();
        if (keyword == "peripheral" || keyword == "hub" || keyword == "option")
            return ReadPeripheral(keyword);
        if (keyword == "item")
            return ReadItem();
        return "unknown statement \"" + std::string(keyword) + "\"";
    }

private:
    bool More() const { return mAt < mWords.size(); }
    // Gives an empty word at the end instead of failing. A lone "card" thus looks up an empty
    // type, which is neither a name nor a number, and ends in the type error.
    std::string_view Next() { return mAt < mWords.size() ? mWords[mAt++] : std::string_view(); }

    // Both limits are allowed. A word that fails is used up all the same, which does no harm
    // because the callers then report an error.
    bool NextNumber(int64_t inLow, int64_t inHigh, int64_t& outValue)
    {
        return More() && Plt_DSPSimNumber(Next(), outValue) && outValue >= inLow &&
               outValue <= inHigh;
    }

    std::string ReadName()
    {
        // The size limit leaves room for the ending zero in a text of kNameSize. A second name
        // statement replaces the first.
        if (mWords.size() != 2 || mWords[1].size() >= Plt_DSPSim::kNameSize)
            return "name takes one word of at most 63 characters";
        mConfig.mName = mWords[1];
        return {};
    }

    std::string ReadCard()
    {
        ++mAt;
        Plt_DSPSimCardConfig card;
        int64_t value = 0;
        std::string_view type = Next();
        auto named =
            std::find_if(std::begin(kCardTypes), std::end(kCardTypes),
                         [type](const Plt_NamedValue& inType) { return inType.mName == type; });
        if (named != std::end(kCardTypes))
            card.mType = named->mValue;
        else if (Plt_DSPSimNumber(type, value) && value >= 0 && value <= 0xFFFF)
            card.mType = static_cast<int32_t>(value);
        else
            return "card needs a type: a number, mixengine or tiverk";
        // Defaults that the options below may replace: type 28 has 11 DSPs, the first 2 of them
        // plain; any other type has 9, none plain.
        card.mDSPs = card.mType == 28 ? 11 : 9;
        card.mPlain = card.mType == 28 ? 2 : 0;
        while (More())
        {
            std::string_view option = Next();
            // A bad number lets the chain fall through to the last branch: "dsps 99" matches no
            // other option and is reported as the bad option "dsps".
            if (option == "dsps" && NextNumber(1, Plt_DSPSim::kMaxDSPsPerCard, value))
                card.mDSPs = static_cast<uint32_t>(value);
            else if (option == "plain" && NextNumber(0, Plt_DSPSim::kMaxDSPsPerCard, value))
                card.mPlain = static_cast<uint32_t>(value);
            else if (option == "serial" && More() && mWords[mAt].size() <= kSerialLength)
                card.mSerial = Next();
            else if (option == "rimbel")
                card.mRimbel = true;
            else
                return "bad card option \"" + std::string(option) +
                       "\" (dsps 1-16, plain N, serial of at most 9 characters, rimbel)";
        }
        // Tested after all options, so their order does not matter. "card tiverk dsps 1" fails
        // here, as the default of 2 plain DSPs still holds, while adding "plain 1" makes it pass.
        if (card.mPlain > card.mDSPs)
            return "a card has no more plain DSPs than DSPs";
        if (mConfig.mCards.size() == Plt_DSPSim::kMaxCards)
            return "at most 8 cards";
        if (card.mSerial.empty())
        {
            char serial[16];
            // Numbered by position: a second card without a serial becomes KSIM-002, which is
            // within kSerialLength. If another card was given that very serial, Check finds the
            // clash.
            std::snprintf(serial, sizeof serial, "KSIM-%03u",
                          static_cast<unsigned>(mConfig.mCards.size() + 1));
            card.mSerial = serial;
        }
        mConfig.mCards.push_back(std::move(card));
        return {};
    }

    // Serves three keywords: "peripheral" takes a named type or a number, "option" two of the
    // names, and "hub" has a fixed type and options of its own.
    std::string ReadPeripheral(std::string_view inKeyword)
    {
        ++mAt;
        Plt_DSPSimPeripheralConfig peripheral;
        int64_t value = 0;
        if (!NextNumber(0, Plt_DSPSim::kMaxDSPs - 1, value))
            return "a peripheral needs a node, 0 to 63";
        peripheral.mNode = static_cast<uint32_t>(value);
        // The same number as brel48, but only the keyword "hub" opens the options slots and prom.
        if (inKeyword == "hub")
            peripheral.mType = 21;
        else
        {
            std::string_view type = Next();
            auto named =
                std::find_if(std::begin(kPeripheralTypes), std::end(kPeripheralTypes),
                             [type](const Plt_NamedValue& inType) { return inType.mName == type; });
            // "option 3 madi" passes; "option 3 tn48" and "option 3 26" do not, as an option card
            // must be named and be one of these two.
            if (named != std::end(kPeripheralTypes) &&
                (inKeyword == "peripheral" || type == "jessek" || type == "madi"))
                peripheral.mType = named->mValue;
            else if (inKeyword == "peripheral" && Plt_DSPSimNumber(type, value) && value > 0 &&
                     value <= 0xFFFF)
                peripheral.mType = static_cast<int32_t>(value);
            else
                return inKeyword == "option" ? "an option card is jessek or madi"
                                             : "a peripheral needs a type";
        }
        while (More())
        {
            std::string_view option = Next();
            Plt_DSPSimItem item{};
            // The range takes signed and unsigned spellings of 32 bits: -1 and 0xFFFFFFFF are
            // stored as the same value.
            if (option == "revision" && NextNumber(INT32_MIN, UINT32_MAX, value))
            {
                item.mItem = kRevisionItem;
                item.mValue[0] = static_cast<int32_t>(value);
            }
            else if (option == "slots" && inKeyword == "hub")
            {
                item.mItem = kHubSlotsItem;
                for (uint32_t slot = 0; slot < kHubSlots; ++slot)
                {
                    if (!NextNumber(INT32_MIN, UINT32_MAX, value))
                        return "slots takes five values";
                    item.mValue[slot] = static_cast<int32_t>(value);
                }
            }
            else if (option == "prom" && inKeyword == "hub" &&
                     (peripheral.mNode == 0 || peripheral.mNode == 9))
            {
                // A flag rather than an item, so the loop goes on without adding one. The two
                // nodes allowed here match the two hub proms that the block's Build chooses
                // between.
                peripheral.mProm = true;
                continue;
            }
            else
                return "bad peripheral option \"" + std::string(option) + "\"";
            peripheral.mItems.push_back(item);
        }
        // Build stores peripherals by node, so a second one at the same node would overwrite the
        // first.
        for (const Plt_DSPSimPeripheralConfig& other : mConfig.mPeripherals)
            if (other.mNode == peripheral.mNode)
                return "node " + std::to_string(peripheral.mNode) + " has a peripheral already";
        mConfig.mPeripherals.push_back(std::move(peripheral));
        return {};
    }

    // Adds to a peripheral from an earlier line, so the item statement must follow it. An item is
    // appended even when one of the same number is there.
    std::string ReadItem()
    {
        ++mAt;
        int64_t node = 0, item = 0, value = 0;
        if (!NextNumber(0, Plt_DSPSim::kMaxDSPs - 1, node) || !NextNumber(0, UINT32_MAX, item))
            return "item takes a node, an item number and its values";
        auto peripheral = std::find_if(mConfig.mPeripherals.begin(), mConfig.mPeripherals.end(),
                                       [node](const Plt_DSPSimPeripheralConfig& inOther)
                                       { return inOther.mNode == node; });
        if (peripheral == mConfig.mPeripherals.end())
            return "no peripheral at node " + std::to_string(node);
        // Values not given stay 0: "item 9 7 1 2" stores item 7 with 1, 2, 0, 0, 0.
        Plt_DSPSimItem values{static_cast<uint32_t>(item), {}};
        uint32_t count = 0;
        while (More())
        {
            // The count is tested first, so a sixth value is refused before it could be written
            // past the array.
            if (count == Plt_DSPSim::kItemValues || !NextNumber(INT32_MIN, UINT32_MAX, value))
                return "an item has one to five values";
            values.mValue[count++] = static_cast<int32_t>(value);
        }
        if (count == 0)
            return "an item has one to five values";
        peripheral->mItems.push_back(values);
        return {};
    }

    Plt_DSPSimConfig& mConfig;
    std::vector<std::string_view> mWords;
    size_t mAt = 0;
};
} // namespace

// Takes decimal or 0x numbers with an optional minus, from -2147483648 to 4294967295; "-0x10"
// gives -16. On false, outValue is left as it was.
bool Plt_DSPSimNumber(std::string_view inWord, int64_t& outValue)
{
    bool negative = !inWord.empty() && inWord.front() == '-';
    if (negative)
        inWord.remove_prefix(1);
    int base = 10;
    // A bare "0x" is not taken as hexadecimal and fails below, because reading stops at the x.
    if (inWord.size() > 2 && inWord[0] == '0' && (inWord[1] == 'x' || inWord[1] == 'X'))
    {
        inWord.remove_prefix(2);
        base = 16;
    }
    uint64_t value = 0;
    // Reading into an unsigned value refuses a second minus sign, and comparing the end refuses
    // trailing characters, as in "12a".
    auto [end, error] = std::from_chars(inWord.data(), inWord.data() + inWord.size(), value, base);
    if (error != std::errc() || end != inWord.data() + inWord.size() || inWord.empty() ||
        value > (negative ? 0x80000000ull : 0xFFFFFFFFull))
        return false;
    outValue = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    return true;
}

uint32_t Plt_DSPSimConfig::DSPCount() const
{
    uint32_t count = 0;
    for (const Plt_DSPSimCardConfig& card : mCards)
        count += card.mDSPs;
    return count;
}

bool Plt_DSPSimConfig::Parse(std::string_view inText, std::string& outError)
{
    *this = Plt_DSPSimConfig();
    uint32_t lineNumber = 0;
    while (!inText.empty())
    {
        // Blank and comment lines count too, so the number in an error is the line's place in the
        // text.
        ++lineNumber;
        size_t end = inText.find('\n');
        std::string_view line = inText.substr(0, end);
        // The last line may lack its line feed; the rest of the text is then used up and the loop
        // ends.
        inText.remove_prefix(end == std::string_view::npos ? inText.size() : end + 1);
        // A # starts a comment even inside a word: "serial A#1" gives the serial A.
        std::vector<std::string_view> words = Words(line.substr(0, line.find('#')));
        if (words.empty())
            continue;
        std::string error = Plt_LineReader(*this, std::move(words)).Read();
        if (!error.empty())
        {
            outError = "line " + std::to_string(lineNumber) + ": " + error;
            return false;
        }
    }
    // These errors concern the whole configuration and carry no line number.
    outError = Check();
    return outError.empty();
}

std::string Plt_DSPSimConfig::Check() const
{
    if (mCards.empty())
        return "no card";
    // The limits of each statement do not ensure this: 8 cards of 16 DSPs would make 128.
    if (DSPCount() > Plt_DSPSim::kMaxDSPs)
        return "more than 64 DSPs";
    // Compares each card with those before it, so every pair is tested once and the message names
    // the earlier card first.
    for (size_t card = 0; card < mCards.size(); ++card)
        for (size_t other = 0; other < card; ++other)
            if (mCards[other].mSerial == mCards[card].mSerial)
                return "cards " + std::to_string(other + 1) + " and " + std::to_string(card + 1) +
                       " have the one serial " + mCards[card].mSerial;
    for (const Plt_DSPSimPeripheralConfig& peripheral : mPeripherals)
    {
        const std::string node = std::to_string(peripheral.mNode);
        // Peripherals sit at nodes that have a DSP. One card of 9 DSPs has nodes 0 to 8, so a hub
        // at node 9 needs a second card.
        if (peripheral.mNode >= DSPCount())
            return "the peripheral at node " + node + " lies beyond the last DSP";
        if (peripheral.mItems.size() > Plt_DSPSim::kMaxItems)
            return "the peripheral at node " + node + " has more than 8 items";
    }
    return {};
}
