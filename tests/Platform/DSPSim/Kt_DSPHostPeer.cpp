// kt_dsp_host: a program that drives the simulated cards through the driver library, as the data
// model does, for the tests that need a second process. It prints what it found, one line each,
// and waits for a line on its input where the test must act between its steps.
//   protocol NODE     loads a program, raises host command vector 59, reads the raw answer, sends
//                     an image packet (word 100 = 0x00BEEF) and a request word
//   engine NODES      owns nodes 0..NODES-1 with running programs, signatures and image words,
//                     says "ready" and holds them
//   reconnect NODES   finds nodes 0..NODES-1 running, takes them over and reads them back
//   claim NODE        tries to allocate a node and names its owner
//   flood NODE        fills the node's FIFO until a packet times out, then after a line tries once
//   more lock              takes the cards' lock, says "locked" and holds it
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/Plt_DSPCode.h"
#include "Platform/Plt_QEL.h"
#include "tests/Platform/DSPSim/Kt_DSPHost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace
{
constexpr int32_t kVectorOn = 59;
constexpr int32_t kVectorOff = 60;
constexpr int32_t kVectorReconnect = 61;

void Say(const std::string& inLine)
{
    std::cout << inLine << std::endl;
}

std::string Hex(uint32_t inValue)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", inValue);
    return text;
}

QelDSP* Node(uint32_t inNode)
{
    QelDSP* dsp = nullptr;
    GetDSPList(&dsp);
    for (uint32_t i = 0; i < inNode && dsp; ++i)
        QelGetNextDSP(&dsp);
    return dsp;
}

void WaitForTheTest()
{
    std::string line;
    std::getline(std::cin, line);
}

QelShellRecord sShells[2];

// The start routine hooks the DSP up to the host port, as the mix engine's does.
QelStatus Start(QelDSP* inDSP)
{
    return Kt::DSPHost(inDSP).HostCommand(kVectorOn) == 1 ? QelStatus(eQelNoErr) : QelStatus(-1);
}

QelShellRoutine Lookup(uint16_t inSelector)
{
    return inSelector == eQelShell_Start ? reinterpret_cast<QelShellRoutine>(Start) : nullptr;
}

// The shell of the master (code 5) or of a channel DSP (code 4), with its start routine.
QelShellRecord* ShellFor(uint32_t inNode)
{
    QelShellRecord& shell = sShells[inNode == 0 ? 0 : 1];
    shell.SetDSPCode(Plt_FindDSPCode(inNode == 0 ? 5 : 4));
    shell.SetOverrideLookup(Lookup);
    return &shell;
}

QelClientRecord* Client()
{
    static QelClientRecord sClient{};
    static const char kName[] = "Mix Engine (one of several)";
    sClient.mName[0] = sizeof kName - 1;
    std::memcpy(sClient.mName + 1, kName, sizeof kName - 1);
    RegisterClient(&sClient);
    return &sClient;
}

int Protocol(uint32_t inNode)
{
    QelDSP* dsp = Node(inNode);
    QelShellRecord shell{};
    shell.SetDSPCode(Plt_FindDSPCode(4));
    Say("load " + std::to_string(PellinLoadShell(dsp, &shell, nullptr, 0xFFFFFF)));
    Say("command " + std::to_string(QelDoHostCommand(dsp, kVectorOn, 0x7FFFFFFF)));
    uint32_t word = 0;
    QelStatus status = QelGetLo24ofU32(dsp, &word, 0x7FFFFFFF);
    Say("answer " + std::to_string(status == eQelNoErr ? int64_t(word) : status));
    const uint32_t packet[] = {Kt::ImageWriteHeader(0, 100, 1), 0x00BEEF, 0xF00000};
    Say("packet " + std::to_string(QelSendLo24of32NoCheck(dsp, packet, 3)));
    status = QelGetLo24ofU32(dsp, &word, 5000);
    Say("position " + (status == eQelNoErr ? Hex(word) : std::to_string(status)));
    return 0;
}

int Engine(uint32_t inNodes)
{
    Say("reset " + std::to_string(ResetSADriver()));
    QelClientRecord* client = Client();
    for (uint32_t node = 0; node < inNodes; ++node)
    {
        QelDSP* dsp = Node(node);
        if (AllocateDSP(dsp, client) != eQelNoErr ||
            PellinLoadShell(dsp, ShellFor(node), nullptr, 0xFFFFFF) != eQelNoErr)
            return 2;
        Kt::DSPHost host(dsp);
        const uint32_t signature = 0x5A0000 | ((node == 0 ? 0u : 1u) << 8) | node;
        if (!host.Put({Kt::MemoryWriteHeader(1, 1), 0, signature}) ||
            !host.Put({Kt::ImageWriteHeader(0, 100 + node, 1), 0xABC000 + node}))
            return 3;
    }
    Say("ready");
    WaitForTheTest();
    return 0;
}

int Reconnect(uint32_t inNodes)
{
    QelDriverState driver{};
    const QelStatus queried = QelQueryDSPState(nullptr, &driver, nullptr);
    Say("driver " + std::to_string(queried) + " running " + std::to_string(driver.mRunning) +
        " topology " + std::to_string(driver.Topology()));
    QelClientRecord* client = Client();
    for (uint32_t node = 0; node < inNodes; ++node)
    {
        QelDSP* dsp = Node(node);
        QelDSPState state{};
        QelClientRecord* owner = client;
        QelQueryDSPState(dsp, nullptr, &state);
        QelGetDSPClient(dsp, &owner);
        const QelStatus allocated = AllocateDSP(dsp, client);
        // Flush, then hook up again as a reconnecting program does.
        Kt::DSPHost host(dsp);
        const int32_t off = host.HostCommand(kVectorOff);
        const int32_t on = host.HostCommand(kVectorReconnect);
        std::vector<uint32_t> signature, image;
        host.PutGet({Kt::MemoryReadHeader(1, 1), 0}, signature);
        host.PutGet({Kt::ImageReadHeader(0, 1), 100 + node}, image);
        dsp->mShell = ShellFor(node); // the program takes its shell back
        Say("node " + std::to_string(node) + " running " + std::to_string(state.mRunning) +
            " shell " + std::to_string(state.mShell) + " client " + (owner ? "some" : "none") +
            " allocate " + std::to_string(allocated) + " off " + std::to_string(off) + " on " +
            std::to_string(on) + " signature " + (signature.size() == 2 ? Hex(signature[1]) : "?") +
            " image " + (image.size() == 2 ? Hex(image[1]) : "?"));
    }
    return 0;
}

int Claim(uint32_t inNode)
{
    QelDSP* dsp = Node(inNode);
    Say("allocate " + std::to_string(AllocateDSP(dsp, Client())));
    QelClientRecord* owner = nullptr;
    QelGetDSPClient(dsp, &owner);
    Say(owner ? "owner " + std::string(reinterpret_cast<char*>(owner->mName) + 1, owner->mName[0])
              : "owner none");
    return 0;
}

int Flood(uint32_t inNode)
{
    QelDSP* dsp = Node(inNode);
    QelShellRecord shell{};
    shell.SetDSPCode(Plt_FindDSPCode(4));
    Kt::DSPHost host(dsp);
    if (PellinLoadShell(dsp, &shell, nullptr, 0xFFFFFF) != eQelNoErr ||
        host.HostCommand(kVectorOn) != 1)
        return 2;
    Say("ready");
    WaitForTheTest();
    uint32_t packets = 0;
    while (host.Put({Kt::ImageWriteHeader(0, packets, 1), packets + 1}, 200))
        ++packets;
    Say("timeout after " + std::to_string(2 * packets + host.mRequestWords) + " words, free " +
        std::to_string(host.FreeSpace()));
    WaitForTheTest();
    Say(host.Put({Kt::ImageWriteHeader(0, 2000, 1), 7}, 5000) ? "put" : "no room");
    return 0;
}

int Lock()
{
    Plt_DSPSimBlock block;
    if (block.Open() != Plt_DSPSimBlock::eOpen_Ok)
        return 2;
    Plt_DSPSimBlock::Lock lock(block);
    Say("locked");
    WaitForTheTest();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::string command = argv[1];
    if (command == "lock")
        return Lock();
    const QelStatus init = InitSADriver();
    if (init != eQelNoErr)
    {
        Say("init " + std::to_string(init));
        return 1;
    }
    const uint32_t number = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : 0;
    if (command == "protocol")
        return Protocol(number);
    if (command == "engine")
        return Engine(number);
    if (command == "reconnect")
        return Reconnect(number);
    if (command == "claim")
        return Claim(number);
    if (command == "flood")
        return Flood(number);
    return 1;
}
