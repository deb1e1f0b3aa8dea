// kestro-dspsim: makes the simulated DSP cards from a configuration, prints what they hold, injects
// faults and values, and resets them. It works on the cards of the runtime namespace
// ($KESTRO_NAMESPACE), as the driver library does.
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/DSPSim/Plt_DSPSimConfig.h"
#include "Platform/DSPSim/Plt_DSPSimControl.h"
#include "Platform/DSPSim/Plt_DSPSimPrograms.h"
#include "Platform/kestro-dspsim/Plt_DSPSimDump.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Printed by Usage after the reason. The code does not read it, so a change to an option, a range
// or an injection has to be repeated here.
constexpr const char* kUsage =
    R"(usage: kestro-dspsim COMMAND ...
  init [--keep-killed] CONFIG
                     makes the cards of a configuration in place of any cards (CONFIG: a file,
                     or the name of a ready one: foh-two-card, mix-rack-hub,
                     stage-rack-options, tiverk-lead, foh-kv-halvlink, foh-five-card,
                     foh-old-firmware); --keep-killed keeps the cards of that configuration
                     when a run on them was killed (a DSP still runs the program of a process
                     that has ended), for a reconnect to take them over
  dump [--node N] [--space S [--word W]] [--memory X|Y|P [--address A]] [--count C] [--log]
       [--tdm]       the driver, cards and nodes; or one node: its image words (by space and
                     word), memory words, log of decoded commands, TDM log
  dump --hub A|B [--out FILE]
                     a stage hub's configuration PROM (its bytes into FILE)
  inject --node N stall on|off          the DSP stops (or goes on) taking its FIFO
  inject --node N drop-replies COUNT    the DSP's next data replies are lost
  inject --node N reset-pin 1|2 on|off  holds the DSP in reset, or lets it go
  inject --node N meter [--space S] --word W VALUE...
                                        the program writes values into its image
  inject --node N meter --word W --level DB [--peak DB] [--clip]
                                        the master writes one meter pair (the peak: the level
                                        unless given); its meter area starts at word 13932
  inject --node N memory --memory X|Y|P --address A VALUE...
                                        words of the DSP's memory change (its copy of the
                                        parameter image lies in X memory)
  inject --node N frame --tag T --id I VALUE...
                                        the program sends a control-surface frame
  inject [--node N] status CALL STATUS [--count C]
                                        the call answers STATUS (C times; default: until cleared)
  inject clear-statuses
  inject snake A|B present|absent | status W1 W2 W3 | errors FOH STG | revisions FOH STG
                                        what the snake's control link answers (A answers as a
                                        healthy stage box unless a peripheral is at node 0)
  inject hub A|B prom present|absent | prom flip ADDRESS
                                        a stage hub's configuration PROM (a hub of the
                                        configuration has one with "prom"); flip: that byte
                                        programs with bit 0 wrong
  inject sample-rate HZ                 the cards' sample clock (48000 by default; its counter
                                        is word 6219 of image space 0, read on any DSP)
  inject driver fault 0|1|2 VALUE | driver unclean VALUE
  reset              every DSP halted and free, the bus topology unknown (as just made)
  remove             removes the cards
Numbers are decimal or 0x-hexadecimal.
)";

// The exit codes of the program: 1 when the command was understood but could not be carried out, 2
// when its words were wrong. A node number beyond the last DSP gives 1, since only the opened
// cards tell how many there are.
enum EExit
{
    eExit_Ok = 0,
    eExit_Failed = 1,
    eExit_Usage = 2,
};

// Returns the exit code, so that a caller can report and leave in one return statement; Usage does
// the same.
int Fail(const std::string& inWhat)
{
    std::cerr << "kestro-dspsim: " << inWhat << '\n';
    return eExit_Failed;
}

int Usage(const std::string& inWhy)
{
    std::cerr << "kestro-dspsim: " << inWhy << "\n" << kUsage;
    return eExit_Usage;
}

// The arguments after the command: options with a value, flags and the rest in order.
class Plt_Arguments
{
public:
    // Skips the program's name and the command, so inCount must be 2 or more, which main checks
    // first. From 'dump --node 3', with a count of 4, the words --node and 3 remain.
    Plt_Arguments(int inCount, char** inArgs) : mArgs(inArgs + 2, inArgs + inCount) {}

    // Takes "--name VALUE" out of the arguments; false (with mError) when it is there but bad.
    bool Option(const std::string& inName, int64_t inLow, int64_t inHigh, int64_t& ioValue)
    {
        // An option that is absent leaves ioValue as the caller set it and counts as success, so
        // the caller's initial value is the default. Only the first occurrence is taken out: of
        // --node 1 --node 2 the second pair stays in mArgs, where Dump refuses it as unknown.
        for (size_t i = 0; i < mArgs.size(); ++i)
            if (mArgs[i] == inName)
            {
                // The size test comes first, as an option that stands last has no value to read. A
                // number out of range is already in ioValue when this fails, so the caller must
                // not use it then.
                if (i + 1 == mArgs.size() || !Plt_DSPSimNumber(mArgs[i + 1], ioValue) ||
                    ioValue < inLow || ioValue > inHigh)
                {
                    mError = inName + " takes a number from " + std::to_string(inLow) + " to " +
                             std::to_string(inHigh);
                    return false;
                }
                mArgs.erase(mArgs.begin() + i, mArgs.begin() + i + 2);
                return true;
            }
        return true;
    }
    // Takes out an option whose value is any text; the caller checks it. False covers both an
    // absent option and one that stands last without a value. In the second case the word stays in
    // mArgs, so 'dump --hub' ends as an unknown argument.
    bool Text(const std::string& inName, std::string& outValue)
    {
        for (size_t i = 0; i + 1 < mArgs.size(); ++i)
            if (mArgs[i] == inName)
            {
                outValue = mArgs[i + 1];
                mArgs.erase(mArgs.begin() + i, mArgs.begin() + i + 2);
                return true;
            }
        return false;
    }
    bool Flag(const std::string& inName)
    {
        for (size_t i = 0; i < mArgs.size(); ++i)
            if (mArgs[i] == inName)
            {
                mArgs.erase(mArgs.begin() + i);
                return true;
            }
        return false;
    }

    // What the calls above have not taken out. The options have to be taken first; the rest is
    // then either the words of the command or refused as unknown.
    std::vector<std::string> mArgs;
    std::string mError;
};

// The text of a configuration file, or of the ready configuration of that name (letters,
// digits, '-' and '_') in share/dspsim beside the programs' folder.
bool ReadConfig(const std::string& inConfig, std::string& outText, std::string& outError)
{
    // The text is tried as a path first, so a file of that name in the working directory goes
    // before a ready configuration.
    std::string path = inConfig;
    std::ifstream file(path);
    // Without '/' and '.', the name cannot lead out of the folder it is appended to below.
    const bool plainName =
        !inConfig.empty() &&
        inConfig.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") == std::string::npos;
    if (!file && plainName)
    {
        char self[PATH_MAX];
        // readlink does not end the text with a zero, so its length is carried into assign.
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        if (length > 0)
        {
            path.assign(self, static_cast<size_t>(length));
            // From /opt/bin/kestro-dspsim this leaves /opt/bin, and the path becomes
            // /opt/bin/../share/dspsim/NAME.cfg.
            path.erase(path.rfind('/'));
            path += "/../share/dspsim/" + inConfig + ".cfg";
            // A successful open clears the failure of the first try, so the one test below serves
            // both.
            file.open(path);
        }
    }
    if (!file)
    {
        outError = "cannot read the configuration " + inConfig;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    outText = text.str();
    return true;
}

// The cards that are there hold a killed run of the configuration.
bool HoldKilledRun(const Plt_DSPSimConfig& inConfig)
{
    // Cards that are missing or cannot be opened count as no killed run, so Init goes on to make
    // new ones.
    Plt_DSPSimBlock block;
    return block.Open() == Plt_DSPSimBlock::eOpen_Ok && block.HoldsKilledRunOf(inConfig);
}

int Init(Plt_Arguments& ioArgs)
{
    const bool keepKilled = ioArgs.Flag("--keep-killed");
    if (ioArgs.mArgs.size() != 1)
        return Usage("init takes one configuration");
    std::string text, error;
    if (!ReadConfig(ioArgs.mArgs[0], text, error))
        return Fail(error);
    Plt_DSPSimConfig config;
    // Read and parsed in full before Create, so a faulty configuration leaves the present cards as
    // they are.
    if (!config.Parse(text, error))
        return Fail(ioArgs.mArgs[0] + ": " + error);
    if (keepKilled && HoldKilledRun(config))
    {
        std::cout << "kept the " << config.mCards.size() << " cards with " << config.DSPCount()
                  << " DSPs (" << config.mName
                  << ") of a run that was killed: their DSPs run on for a reconnect\n";
        return eExit_Ok;
    }
    if (!Plt_DSPSimBlock::Create(config, error))
        return Fail(error);
    std::cout << "made " << config.mCards.size() << " cards with " << config.DSPCount() << " DSPs ("
              << config.mName << ")\n";
    return eExit_Ok;
}

// Turns the result of Open into a message for the user; outError is untouched on success.
bool OpenCards(Plt_DSPSimBlock& outBlock, std::string& outError)
{
    switch (outBlock.Open())
    {
    case Plt_DSPSimBlock::eOpen_Ok:
        return true;
    case Plt_DSPSimBlock::eOpen_Missing:
        outError = "there are no cards: kestro-dspsim init CONFIG makes them";
        return false;
    case Plt_DSPSimBlock::eOpen_Version:
        outError = "the cards were made by another build: kestro-dspsim init CONFIG remakes them";
        return false;
    default:
        outError = "cannot open the cards";
        return false;
    }
}

// Dump has taken --hub out already; after --out is taken too, any word left is refused, so the hub
// cannot be combined with the options for nodes.
int DumpHubProm(const Plt_DSPSimBlock& inBlock, Plt_Arguments& ioArgs, const std::string& inHub)
{
    std::string out;
    const bool toFile = ioArgs.Text("--out", out);
    if (inHub != "A" && inHub != "B")
        return Usage("--hub takes A or B");
    if (!ioArgs.mArgs.empty())
        return Usage("--hub goes with --out only");
    std::vector<uint8_t> bytes;
    std::cout << Plt_DSPSimControl::DescribeHubProm(inBlock, inHub == "A" ? 0 : 1,
                                                    toFile ? &bytes : nullptr);
    // When no bytes come back, no file is written and the command still ends with success. A
    // failed open shows here as well, because writing to a failed stream leaves it failed.
    if (toFile && !bytes.empty() &&
        !std::ofstream(out, std::ios::binary)
             .write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size())))
        return Fail("cannot write " + out);
    return eExit_Ok;
}

int Dump(const Plt_DSPSimBlock& inBlock, Plt_Arguments& ioArgs)
{
    std::string hub;
    if (ioArgs.Text("--hub", hub))
        return DumpHubProm(inBlock, ioArgs, hub);
    Plt_DSPSimDumpRequest request;
    // -1 means not given, as in Plt_DSPSimDumpRequest; the options accept no negative number, so
    // the two cannot be confused.
    int64_t node = -1, space = -1, word = -1, address = -1, count = 1;
    std::string memory;
    if (!ioArgs.Option("--node", 0, INT32_MAX, node) || !ioArgs.Option("--space", 0, 1, space) ||
        !ioArgs.Option("--word", 0, INT32_MAX, word) ||
        !ioArgs.Option("--address", 0, 0xFFFFFF, address) ||
        !ioArgs.Option("--count", 1, 0x1000000, count))
        return Usage(ioArgs.mError);
    if (ioArgs.Text("--memory", memory) &&
        (memory.size() != 1 || std::string("XYP").find(memory[0]) == std::string::npos))
        return Usage("--memory takes X, Y or P");
    request.mLog = ioArgs.Flag("--log");
    request.mTDM = ioArgs.Flag("--tdm");
    if (!ioArgs.mArgs.empty())
        return Usage("unknown argument " + ioArgs.mArgs[0]);
    request.mNode = static_cast<int32_t>(node);
    request.mSpace = static_cast<int32_t>(space);
    request.mWord = word;
    // The place in the string is the space number: X 0, Y 1, P 2.
    request.mMemory =
        memory.empty() ? -1 : static_cast<int32_t>(std::string("XYP").find(memory[0]));
    request.mAddress = address;
    request.mCount = static_cast<uint32_t>(count);
    // Relations between options are tested once all are read. 'dump --word 5' passes this test, as
    // no space is given, and is refused by the next one.
    if (node < 0 && (space >= 0 || !memory.empty() || request.mLog || request.mTDM))
        return Usage("--space, --memory, --log and --tdm show one --node");
    if ((word >= 0 && space < 0) || (address >= 0 && memory.empty()))
        return Usage("--word goes with --space, and --address with --memory");
    std::string text;
    if (!Plt_DSPSimDump(inBlock, request, text))
        return Fail(text);
    std::cout << text;
    return eExit_Ok;
}

// outOn is false for a wrong word as well as for off, so only the result tells them apart.
bool ParseOnOff(const std::string& inText, bool& outOn)
{
    outOn = inText == "on";
    return inText == "on" || inText == "off";
}

// The values that follow the named injection; false with the first word that is not a number.
bool Values(const std::vector<std::string>& inArgs, size_t inFirst,
            std::vector<uint32_t>& outValues, std::string& outError)
{
    for (size_t i = inFirst; i < inArgs.size(); ++i)
    {
        int64_t value = 0;
        if (!Plt_DSPSimNumber(inArgs[i], value))
            return outError = "a value is a number, not " + inArgs[i], false;
        // Keeps the low 32 bits, so a value of -1 becomes 0xFFFFFFFF.
        outValues.push_back(static_cast<uint32_t>(value));
    }
    if (outValues.empty())
        return outError = inArgs[0] + " takes one value or more", false;
    return true;
}

// An injection answers with an empty text on success, otherwise with the reason.
int Done(const std::string& inError)
{
    return inError.empty() ? eExit_Ok : Fail(inError);
}

// What an injection does to the cards, once its words are understood.
using Plt_Injection = std::function<std::string(const Plt_DSPSimBlock&)>;

// Stores the reason and returns an empty function, the mark of a refusal that Inject tests for; a
// check in ParseInjection can so end in one return.
Plt_Injection Refuse(std::string& outError, std::string inWhy)
{
    outError = std::move(inWhy);
    return {};
}

// The injection that the words ask for; none, with outError naming the word that is wrong, when
// they ask for none. The cards are not looked at.
Plt_Injection ParseInjection(Plt_Arguments& ioArgs, std::string& outError)
{
    // -1 means not given. The space starts at 0 because a meter may leave it out, and the count at
    // 0 because --count itself begins at 1, so 0 can mean that a status stays until cleared.
    int64_t node = -1, space = 0, word = -1, tag = -1, id = -1, count = 0, address = -1;
    std::string memory;
    ioArgs.Text("--memory", memory);
    // A meter pair's dB: what its 12 bits of 1/16 dB hold.
    constexpr int64_t kNoLevel = INT64_MIN;
    // -1 is a proper level in dB, so the mark for not given lies outside the accepted range.
    int64_t level = kNoLevel, peak = kNoLevel;
    const bool clip = ioArgs.Flag("--clip");
    // In sixteenths the limits become 16 * -128 = -2048 and 16 * 127 = 2032, both within a signed
    // 12-bit number.
    if (!ioArgs.Option("--level", -128, 127, level) || !ioArgs.Option("--peak", -128, 127, peak))
        return Refuse(outError, ioArgs.mError);
    if (!ioArgs.Option("--node", 0, INT32_MAX, node) || !ioArgs.Option("--space", 0, 1, space) ||
        !ioArgs.Option("--word", 0, INT32_MAX, word) || !ioArgs.Option("--tag", 0, 14, tag) ||
        !ioArgs.Option("--id", 0, 63, id) || !ioArgs.Option("--count", 1, INT32_MAX, count) ||
        !ioArgs.Option("--address", 0, 0xFFFFFF, address))
        return Refuse(outError, ioArgs.mError);
    // With the options gone, only the name and its words are left, so options may stand anywhere
    // among them.
    const std::vector<std::string> args = ioArgs.mArgs;
    if (args.empty())
        return Refuse(outError, "inject what?");
    const std::string& what = args[0];
    // The words after the injection's name, by number.
    const auto takes = [&](size_t inWords, const char* inForm)
    {
        // The name itself is one of args, hence the extra 1. outError is filled on a mismatch, and
        // the caller only returns an empty function.
        if (args.size() != inWords + 1)
            outError = what + " takes " + inForm;
        return args.size() == inWords + 1;
    };
    // Stays -1 without --node, which status passes on; the injections into one DSP test node
    // further down.
    const auto at = static_cast<int32_t>(node);
    int64_t value = 0;
    bool on = false;
    std::vector<uint32_t> values;

    if (what == "clear-statuses")
        return takes(0, "no argument") ? Plt_Injection(
                                             [](const Plt_DSPSimBlock& inBlock)
                                             {
                                                 Plt_DSPSimControl::ClearStatuses(inBlock);
                                                 return std::string();
                                             })
                                       : Plt_Injection();
    if (what == "status")
    {
        EPlt_DSPSimCall call;
        if (!takes(2, "CALL STATUS"))
            return {};
        if (!Plt_DSPSimFindCall(args[1], call))
            return Refuse(outError, "no call named " + args[1]);
        // Both spellings of a 16-bit status pass: 0xFFFF is 65535 and becomes -1 in the cast, the
        // same as -1 itself.
        if (!Plt_DSPSimNumber(args[2], value) || value < INT16_MIN || value > UINT16_MAX)
            return Refuse(outError, "a status is a 16-bit number, not " + args[2]);
        const auto status = static_cast<int16_t>(value);
        const auto times = static_cast<uint32_t>(count);
        // Captured by value, as in the other injections: the function runs after ParseInjection
        // has returned and its locals are gone.
        return [=](const Plt_DSPSimBlock& inBlock)
        {
            return Plt_DSPSimControl::Status(inBlock, call, status, at, times);
        };
    }
    if (what == "snake")
    {
        // Only the shape is checked here, and below that the words after the kind are 24-bit
        // numbers. The kind and the count of its words are passed on as they are; an error text
        // from Snake then ends in exit code 1, not 2.
        if (args.size() < 3 || (args[1] != "A" && args[1] != "B"))
            return Refuse(outError, "snake takes A or B and what it answers");
        for (size_t i = 3; i < args.size(); ++i)
        {
            if (!Plt_DSPSimNumber(args[i], value) || value < 0 || value > 0xFFFFFF)
                return Refuse(outError, "a snake's word is a 24-bit number, not " + args[i]);
            values.push_back(static_cast<uint32_t>(value));
        }
        const int32_t snake = args[1] == "A" ? 0 : 1;
        const std::string kind = args[2];
        return [=](const Plt_DSPSimBlock& inBlock)
        {
            return Plt_DSPSimControl::Snake(inBlock, snake, kind, values);
        };
    }
    if (what == "hub")
    {
        // In 'hub A prom flip 5' the kind is args[3] and the address is the value from args[4].
        if (args.size() < 4 || (args[1] != "A" && args[1] != "B") || args[2] != "prom")
            return Refuse(outError, "hub takes A or B, prom and what the PROM is");
        for (size_t i = 4; i < args.size(); ++i)
        {
            if (!Plt_DSPSimNumber(args[i], value) || value < 0)
                return Refuse(outError, "a PROM address is a number, not " + args[i]);
            values.push_back(static_cast<uint32_t>(value));
        }
        const int32_t hub = args[1] == "A" ? 0 : 1;
        const std::string kind = args[3];
        return [=](const Plt_DSPSimBlock& inBlock)
        {
            return Plt_DSPSimControl::HubProm(inBlock, hub, kind, values);
        };
    }
    if (what == "sample-rate")
    {
        if (!takes(1, "HZ"))
            return {};
        char* end = nullptr;
        const double hertz = std::strtod(args[1].c_str(), &end);
        // The end pointer has to reach the end of the word, which refuses 48000x. Written as
        // !(hertz > 0), the test refuses NaN too. The upper limit of 4e6 Hz gives 4000000000 mHz,
        // which still fits 32 bits.
        if (end == args[1].c_str() || *end != '\0' || !(hertz > 0) || hertz > 4e6)
            return Refuse(outError, "a sample rate is a number of hertz, not " + args[1]);
        // Adding 0.5 rounds to the nearest millihertz instead of cutting: 44099.9996 Hz becomes
        // 44100000.
        const auto milliHz = static_cast<uint32_t>(hertz * 1000 + 0.5);
        return [=](const Plt_DSPSimBlock& inBlock)
        {
            return Plt_DSPSimControl::SampleRate(inBlock, milliHz);
        };
    }
    if (what == "driver")
    {
        const std::string kind = args.size() > 1 ? args[1] : "";
        // Stays -1 for unclean and is passed on as such, since only fault has a number of 0 to 2.
        int64_t flag = -1;
        if (kind == "fault" && !takes(3, "fault 0|1|2 VALUE"))
            return {};
        if (kind == "fault" && (!Plt_DSPSimNumber(args[2], flag) || flag < 0 || flag > 2))
            return Refuse(outError, "a driver fault flag is 0, 1 or 2, not " + args[2]);
        if (kind == "unclean" && !takes(2, "unclean VALUE"))
            return {};
        if (kind != "fault" && kind != "unclean")
            return Refuse(outError, "driver takes fault or unclean, not '" + kind + "'");
        // The value is the last word in both forms: 'fault 1 5' and 'unclean 5'.
        const std::string& text = args.back();
        if (!Plt_DSPSimNumber(text, value) || value < 0 || value > UINT8_MAX)
            return Refuse(outError, "a flag's value is a number from 0 to 255, not " + text);
        const auto flagValue = static_cast<uint8_t>(value);
        return [=](const Plt_DSPSimBlock& inBlock)
        {
            return Plt_DSPSimControl::DriverFlag(inBlock, static_cast<int32_t>(flag), flagValue);
        };
    }
    // Tested before --node, so an unknown name is reported as such and not as a missing node. A
    // new injection for one DSP has to be added to this list, or it never reaches its branch.
    if (what != "stall" && what != "drop-replies" && what != "reset-pin" && what != "meter" &&
        what != "frame" && what != "memory")
        return Refuse(outError, "cannot inject " + what);
    if (node < 0)
        return Refuse(outError, what + " needs --node");
    if (what == "stall")
    {
        if (!takes(1, "on or off"))
            return {};
        if (!ParseOnOff(args[1], on))
            return Refuse(outError, "stall takes on or off, not " + args[1]);
        return [=](const Plt_DSPSimBlock& inBlock)
        {
            return Plt_DSPSimControl::Stall(inBlock, at, on);
        };
    }
    if (what == "drop-replies")
    {
        if (!takes(1, "COUNT"))
            return {};
        if (!Plt_DSPSimNumber(args[1], value) || value < 0 || value > UINT32_MAX)
            return Refuse(outError, "drop-replies takes a count, not " + args[1]);
        const auto replies = static_cast<uint32_t>(value);
        return [=](const Plt_DSPSimBlock& inBlock)
        {
            return Plt_DSPSimControl::DropReplies(inBlock, at, replies);
        };
    }
    if (what == "reset-pin")
    {
        if (!takes(2, "1|2 on|off"))
            return {};
        if (!Plt_DSPSimNumber(args[1], value) || value < INT32_MIN || value > INT32_MAX)
            return Refuse(outError, "reset-pin takes a pin number, not " + args[1]);
        if (!ParseOnOff(args[2], on))
            return Refuse(outError, "reset-pin takes on or off, not " + args[2]);
        const auto pin = static_cast<int32_t>(value);
        return [=](const Plt_DSPSimBlock& inBlock)
        {
            return Plt_DSPSimControl::ResetPin(inBlock, at, pin, on);
        };
    }
    if (what == "meter")
    {
        if (word < 0)
            return Refuse(outError, "meter needs --word");
        // The pair is built in sixteenths of a dB: a level of -20 becomes -320, and a peak that is
        // not given takes the level's value.
        if (level != kNoLevel)
        {
            if (args.size() != 1)
                return Refuse(outError, "meter takes --level or values, not both");
            values.push_back(Plt_DSPSimPrograms::MeterPair(
                int32_t(16 * level), int32_t(16 * (peak != kNoLevel ? peak : level)), clip));
        }
        else if (peak != kNoLevel || clip)
            return Refuse(outError, "--peak and --clip go with --level");
        else if (!Values(args, 1, values, outError))
            return {};
        return [=](const Plt_DSPSimBlock& inBlock)
        {
            return Plt_DSPSimControl::Meter(inBlock, at, static_cast<uint32_t>(space),
                                            static_cast<uint32_t>(word), values);
        };
    }
    if (what == "memory")
    {
        if (memory.size() != 1 || std::string("XYP").find(memory[0]) == std::string::npos)
            return Refuse(outError, "memory needs --memory X, Y or P");
        if (address < 0)
            return Refuse(outError, "memory needs --address");
        if (!Values(args, 1, values, outError))
            return {};
        const auto memorySpace = static_cast<uint32_t>(std::string("XYP").find(memory[0]));
        return [=](const Plt_DSPSimBlock& inBlock)
        {
            return Plt_DSPSimControl::Memory(inBlock, at, memorySpace,
                                             static_cast<uint32_t>(address), values);
        };
    }
    // Only frame is left at this point, because the list above let six names through and five have
    // returned.
    if (tag < 0 || id < 0)
        return Refuse(outError, "frame needs --tag and --id");
    if (!Values(args, 1, values, outError))
        return {};
    return [=](const Plt_DSPSimBlock& inBlock)
    {
        return Plt_DSPSimControl::Frame(inBlock, at, static_cast<uint32_t>(tag),
                                        static_cast<uint32_t>(id), values);
    };
}

// The words are checked before the cards are opened: a wrong word is named as such, with or
// without cards.
int Inject(Plt_Arguments& ioArgs)
{
    std::string error;
    const Plt_Injection injection = ParseInjection(ioArgs, error);
    // An empty function means the words were refused, which gives exit code 2; errors after this
    // point give 1.
    if (!injection)
        return Usage(error);
    Plt_DSPSimBlock block;
    if (!OpenCards(block, error))
        return Fail(error);
    return Done(injection(block));
}
} // namespace

// init, remove and inject branch off before the cards are opened here: init has to work without
// any, and inject opens them itself once its words are checked. dump and reset share the opening
// below.
int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage("a command is needed");
    const std::string command = argv[1];
    Plt_Arguments args(argc, argv);
    if (command == "init")
        return Init(args);
    if (command == "remove")
        return args.mArgs.empty()
                   ? (Plt_DSPSimBlock::Remove() ? eExit_Ok : Fail("there are no cards"))
                   : Usage("remove takes no argument");
    if (command == "inject")
        return Inject(args);
    // Comes before the cards are opened, so an unknown command is named even when there are none.
    if (command != "dump" && command != "reset")
        return Usage("unknown command " + command);
    Plt_DSPSimBlock block;
    std::string error;
    if (!OpenCards(block, error))
        return Fail(error);
    if (command == "dump")
        return Dump(block, args);
    if (!args.mArgs.empty())
        return Usage("reset takes no argument");
    Plt_DSPSimControl::Reset(block);
    return eExit_Ok;
}
