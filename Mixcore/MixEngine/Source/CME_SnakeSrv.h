// The snakes' control links: beside its audio, the snake that joins the front-of-house rack to a
// stage rack carries a serial command link, which the console drives through the serial port
// (ESSI 0) of one mix-engine DSP over that DSP's host port (snake A: node 1, snake B: node 10).
// CME_SnakeSPI speaks the link's 24-bit command words (command in bits 20-23, every command
// answered by one word with the same command bits); CME_SnakeSrv owns the two ports and offers the
// status, error-count, revision and control operations to the status-polling thread, each
// returning 0 on success or 2 when the link failed (no port, a time-out, a wrong reply).
//
// One thread uses the ports; the write-in-progress mark is their only guard. The opening and every
// operation go through the DSPs: the caller holds a HostPortDeviceGate::Use around them, so that
// the engine replaces no port and frees no DSP under them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CME_DSP;

// What the three status commands report: the receive states of the two receivers at front of
// house and at stage, the word clock's state, and the flags.
struct CME_SnakeStatus
{
    uint32_t mRX0FOH = 0;
    uint32_t mRX1FOH = 0;
    uint32_t mRX0STG = 0;
    uint32_t mRX1STG = 0;
    uint32_t mWordClockState = 0;
    bool mLockedFOH = false;
    bool mLockedSTG = false;
    bool mThirdFlag = false; // bit 4 of the third reply
    bool mWordClockLost = false;
    bool operator==(const CME_SnakeStatus&) const = default;
};

struct CME_SnakeErrorCounts
{
    uint32_t mFOHCount = 0;
    uint32_t mSTGCount = 0;
    bool mFOHWrapped = false;
    bool mSTGWrapped = false;
};

struct CME_SnakeRevision
{
    int32_t PCBRevision = 0;
    int32_t FPGARevision = 0;
};
struct CME_SnakeRevisions
{
    CME_SnakeRevision FOHRev;
    CME_SnakeRevision STGRev;
};

// A link failure inside a port.
struct CSnakeSPIException
{
    int32_t mCode;
};

class CME_SnakeSPI
{
public:
    // Opens the port of the node's DSP: the register set-up, then one received word.
    explicit CME_SnakeSPI(int32_t inNode);

    // A test's gate inside the opening, given the node: after the register set-up and before the
    // wait for the first word. Nothing sets it outside the tests.
    static inline std::function<void(int32_t inNode)> sBeforeFirstWord;

    uint32_t Transact(uint32_t inCommand);
    void PutFOHOpmode(uint32_t inMode);
    void PutSTGAuxCtrlRegister(bool inFlag, uint32_t inValue, uint32_t inMask);

private:
    void WriteWord(uint32_t inWord);
    uint32_t ReadWord();
    uint32_t ReadRegister(uint32_t inAddress);
    void WriteRegister(uint32_t inAddress, uint32_t inValue);

    CME_DSP* mDSP;
    bool mWriting = false;
};

class CME_SnakeSrv
{
public:
    CME_SnakeSrv();
    ~CME_SnakeSrv();

    int32_t GetSnakeStatus(int32_t inSnake, CME_SnakeStatus& outStatus);
    int32_t GetSnakeErrorCounts(int32_t inSnake, CME_SnakeErrorCounts& outCounts);
    int32_t GetSnakeRevisions(int32_t inSnake, CME_SnakeRevisions& outRevisions);
    int32_t PutFOHOpmode(int32_t inSnake, uint32_t inMode);
    int32_t PutSTGAuxCtrlRegister(int32_t inSnake, bool inFlag, uint32_t inValue, uint32_t inMask);

private:
    template <class Operation> int32_t Run(int32_t inSnake, Operation inOperation);

    std::unique_ptr<CME_SnakeSPI> mPorts[2];
};
