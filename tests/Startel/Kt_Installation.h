// An installation of the console in a test's home: a programs' folder of its own holding the real
// launcher and the stand-in program (kt_supervised_program) under the names of the programs that
// the launcher starts, with what the stand-ins report in the journal and the launcher in its log.
#pragma once

#include "Shared/LS_FolderFinder.h"
#include "tests/Support/Kt_Child.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kt
{
struct JournalLine
{
    uint64_t mTime = 0; // milliseconds of the monotonic clock
    int32_t mPid = 0;
    std::string mName;
    std::string mEvent;
    std::string mDetails;
};

// A start that the launcher made, as its log tells it.
struct LauncherStart
{
    uint64_t mTime = 0; // milliseconds of the monotonic clock
    std::string mName;  // the program's file name
    std::string mArguments;
};

class Installation
{
public:
    // <home>/<inName>/Bin with the launcher (when inWithLauncher) and the stand-ins named.
    Installation(const std::string& inName, const std::vector<std::string>& inPrograms,
                 bool inWithLauncher = true);

    const std::string& Bin() const { return mBin; }
    // What the stand-in of the program does besides (see Kt_SupervisedProgram.cpp).
    void Plan(const std::string& inProgram, const std::string& inItems) const;
    // Installs the (simulated) DSP driver library, which makes the machine a console.
    void PutDriverLibrary() const;

    // Starts the installed launcher with the arguments (its standard error to inErrorFile when
    // one is named); RunLauncher also waits for its end and takes what it wrote to standard error.
    std::unique_ptr<Child> StartLauncher(const std::vector<std::string>& inArgs = {},
                                         const std::string& inErrorFile = {}) const;
    int RunLauncher(const std::vector<std::string>& inArgs = {},
                    std::string* outErrors = nullptr) const;

    // Every line of the journal so far (all installations of the test share it).
    static std::vector<JournalLine> Journal();
    // The lines of one program and event, in order.
    static std::vector<JournalLine> Journal(const std::string& inName, const std::string& inEvent);
    // Every launcher log of the test's home, in run order.
    static std::string LauncherLog();
    // The starts in the launcher logs, in order.
    static std::vector<LauncherStart> Starts();
    static std::vector<LauncherStart> Starts(const std::string& inName);

private:
    std::string mBin;
};

// A folder finder, installed while it lives, whose programs' folder is the given one (an
// installation's Bin()), for the classes that look for programs beside their own.
class BinFinder : public LS_FolderFinder
{
public:
    explicit BinFinder(const std::string& inBin);
};

// Writes a preference of the product key.
void SetPreference(const char* inName, int32_t inValue);
} // namespace Kt
