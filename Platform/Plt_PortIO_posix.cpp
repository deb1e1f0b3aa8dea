// The machine's I/O ports through /dev/port: the port number is the offset of the byte. The file
// is opened at the first request and kept; a refused open is tried again at each request.
#include "Platform/Plt_File.h"
#include "Platform/Plt_PortIO.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace
{
class MachinePorts : public Plt_PortSpace
{
public:
    uint32_t Read(uint32_t inPort, uint8_t& outValue) override
    {
        // pread takes the offset with the call, so no file position is carried from one request to
        // the next.
        return Transfer([&](int inFile)
                        { return pread(inFile, &outValue, 1, static_cast<off_t>(inPort)); });
    }
    uint32_t Write(uint32_t inPort, uint8_t inValue) override
    {
        return Transfer([&](int inFile)
                        { return pwrite(inFile, &inValue, 1, static_cast<off_t>(inPort)); });
    }
    void SetPath(const std::string& inPath)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Closing under the lock keeps a running transfer from losing its descriptor. The new path
        // is opened by the next request, not here.
        if (mFile >= 0)
            close(mFile);
        mFile = -1;
        mPath = inPath.empty() ? "/dev/port" : inPath;
    }

private:
    // Runs inAccess with the open descriptor while holding the lock, which covers both the opening
    // and the transfer. Anything but exactly one byte moved counts as refused.
    template <class Access> uint32_t Transfer(Access inAccess)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mFile < 0)
            mFile = open(mPath.c_str(), O_RDWR | O_CLOEXEC);
        if (mFile < 0 || inAccess(mFile) != 1)
        {
            Plt_File::SetLastError(static_cast<uint32_t>(errno));
            return cPlt_PortRefused;
        }
        return 0;
    }

    std::mutex mMutex;
    std::string mPath = "/dev/port";
    int mFile = -1;
};

MachinePorts& Machine()
{
    static MachinePorts sPorts;
    return sPorts;
}

// Null selects the machine's ports. The pointer is not owned: nothing here deletes it, so an
// installed space must outlive its use.
Plt_PortSpace* sInstalledPorts = nullptr;

Plt_PortSpace& Ports()
{
    return sInstalledPorts ? *sInstalledPorts : Machine();
}
} // namespace

uint32_t Plt_ReadMotherboardPort(uint32_t inPort, uint8_t* outValue)
{
    return outValue ? Ports().Read(inPort, *outValue) : cPlt_PortRefused;
}

uint32_t Plt_WriteMotherboardPort(uint32_t inPort, uint32_t inValue)
{
    // The cast drops the higher bits: 0x1FF writes 0xFF.
    return Ports().Write(inPort, static_cast<uint8_t>(inValue));
}

Plt_PortSpace* Plt_SetPortSpace(Plt_PortSpace* inSpace)
{
    // Null when the machine's ports were in use, so handing the result back to this function
    // restores the earlier state in either case.
    Plt_PortSpace* previous = sInstalledPorts;
    sInstalledPorts = inSpace;
    return previous;
}

void Plt_SetPortDevice(const std::string& inPath)
{
    // Goes to the machine's ports even while another space is installed; requests then notice the
    // new path only once that space is removed.
    Machine().SetPath(inPath);
}
