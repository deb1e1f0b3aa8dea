// The SMBus controller as the sensor chips reach it: the controller's driver found and opened,
// and each operation sent as one request record in the format that the machine setting
// "Software\Intel\I2CDLL" "Interface" chooses (1: format 1, anything else: format 2), re-read at
// every operation. Addresses are the 8-bit form (the 7-bit address shifted left by one).
// Operations return 0 on success and else non-zero, leaving the matching system error as the
// last error (Cmn_FS::GetLastErrorDescription). No lock: the monitor's own lock serialises the
// polls.
#pragma once

#include <cstdint>

uint32_t SMBus_ReceiveByte(uint8_t inAddress, uint8_t& outByte, uint32_t inCount);
uint32_t SMBus_SendByte(uint8_t inAddress, uint8_t inByte, uint32_t inCount);
uint32_t SMBus_ReadByteData(uint8_t inAddress, uint8_t inCommand, uint8_t& outByte,
                            uint32_t inCount);
uint32_t SMBus_WriteByteData(uint8_t inAddress, uint8_t inCommand, uint8_t inByte,
                             uint32_t inCount);
uint32_t SMBus_ReadWordData(uint8_t inAddress, uint8_t inCommand, uint16_t& outValue);
uint32_t SMBus_WriteWordData(uint8_t inAddress, uint8_t inCommand, uint16_t inValue);
// outCount is the count the driver returned; at most 32 bytes are copied out.
uint32_t SMBus_BlockRead(uint8_t inAddress, uint8_t inCommand, uint8_t (&outData)[32],
                         uint8_t& outCount);
// The count sent is inLength's low byte; at most 32 bytes are copied in.
uint32_t SMBus_BlockWrite(uint8_t inAddress, uint8_t inCommand, const uint8_t* inData,
                          uint32_t inLength);
// The two address-only requests (always format 2).
uint32_t SMBus_AddressRequestA(uint8_t inAddress);
uint32_t SMBus_AddressRequestB(uint8_t inAddress);

// Reads the setting and opens the controller when it is not open; true when it is open.
bool SMBus_Open();
// Closes the controller when it is open; always true.
bool SMBus_Close();
// The library-style entry: reason 1 (attach) opens the controller on the first attach and says
// whether it is open; reason 0 (detach) closes it on the last detach; other reasons are true.
bool SMBus_Attach(void* inModule, uint32_t inReason, void* inReserved);

// The controllers present (at most four are kept); the number enumerated.
struct SMBus_DeviceInterface
{
    char mPath[256];
    char mName[256];
};
uint32_t SMBus_EnumerateDeviceInterfaces();
const SMBus_DeviceInterface& SMBus_GetDeviceInterface(uint32_t inIndex);
inline constexpr uint32_t cSMBus_MaxDeviceInterfaces = 4;

// Closes the controller and forgets the setting and the table, as at the start of the process.
void SMBus_Forget();
