// A second client of the data model as a process of its own (kt_dm_client): it connects as the
// client named, sends the requests the test gives it and prints what it is told, a line each.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "tests/Mixcore/Kt_RequestHex.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Kt
{
class DMClientPeer
{
public:
    // How long a line may take; only a failing test waits that long.
    static constexpr int kLineBound = 60000;

    // Starts the client (GUI, CS, QLnk, QAT) with its options and waits until its request pipe
    // is connected (its "ready" line).
    explicit DMClientPeer(const std::string& inClient,
                          const std::vector<std::string>& inOptions = {})
    {
        std::vector<std::string> arguments{inClient};
        arguments.insert(arguments.end(), inOptions.begin(), inOptions.end());
        mChild = std::make_unique<Child>("kt_dm_client", arguments);
        ReadUntil("ready");
        mReady = mLastFound;
    }
    // False when the client never said it was ready.
    bool IsReady() const { return mReady; }

    bool Command(const std::string& inLine) { return mChild->Write(inLine + "\n"); }
    bool Send(const DM_ClientRequest& inRequest) { return Command("send " + Hex(inRequest)); }
    // The lines before the one given, which is read too; fails the test when it does not come
    // within the bound (on the whole wait: some notifications never stop coming).
    std::vector<std::string> ReadUntil(const std::string& inLine)
    {
        return ReadUntilMatch([&](const std::string& inRead) { return inRead == inLine; },
                              "no line '" + inLine + "'");
    }
    // The same, up to the first line that matches.
    template <class Match>
    std::vector<std::string> ReadUntilMatch(Match inMatch, const std::string& inMissing)
    {
        std::vector<std::string> lines;
        std::string line;
        mLastFound = false;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineBound);
        while (std::chrono::steady_clock::now() < deadline && mChild->ReadLine(line, kLineBound))
        {
            if (inMatch(line))
            {
                mLastFound = true;
                mLastLine = line;
                return lines;
            }
            lines.push_back(line);
        }
        ADD_FAILURE() << inMissing;
        return lines;
    }
    // Whether the last wait found its line, and that line.
    bool Found() const { return mLastFound; }
    const std::string& LastLine() const { return mLastLine; }
    Child& Process() { return *mChild; }

private:
    std::unique_ptr<Child> mChild;
    bool mLastFound = false;
    std::string mLastLine;
    bool mReady = false;
};
} // namespace Kt
