/*
 * Reads the machine's interfaces, addresses and host name from the system and sets the host name
 * by running hostnamectl. Both adapter queries build two maps keyed by interface index, names from
 * if_nameindex and IPv4 addresses from a netlink dump, and join them on that index. Flags and
 * hardware address are then asked for by name, one ioctl each on a short-lived socket. The maps
 * are ordered, which makes the adapters come out by index.
 */
#include "Platform/Plt_Network.h"

#include "Platform/Plt_Process.h"

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>

namespace
{
// What the address dump gathers for one interface; the two lists grow together, so an address and
// its prefix length share a position.
struct Plt_InterfaceAddresses
{
    std::vector<uint32_t> mAddresses;
    std::vector<uint8_t> mPrefixLengths;
    bool mDynamic = false;
};

// One request to the kernel's routing socket for every IPv4 address, by interface index. An
// address whose lifetime is limited is a leased one (the kernel marks configured ones permanent).
bool ReadAddresses(std::map<int, Plt_InterfaceAddresses>& outInterfaces)
{
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return false;
    struct
    {
        nlmsghdr mHeader;
        ifaddrmsg mMessage;
    } request{};
    request.mHeader.nlmsg_len = sizeof(request);
    request.mHeader.nlmsg_type = RTM_GETADDR;
    request.mHeader.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.mMessage.ifa_family = AF_INET;
    bool done = send(fd, &request, sizeof(request), 0) == static_cast<ssize_t>(sizeof(request));
    bool ok = done;
    // A request that was not sent whole skips the loop and leaves ok false.
    done = !done;
    alignas(nlmsghdr) char buffer[16384];
    // The answer to a dump can span several receives, so the loop goes on until NLMSG_DONE, an
    // error message or a receive that brings nothing.
    while (!done)
    {
        const ssize_t length = recv(fd, buffer, sizeof(buffer), 0);
        if (length <= 0)
        {
            ok = false;
            break;
        }
        int remaining = static_cast<int>(length);
        for (nlmsghdr* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, remaining);
             header = NLMSG_NEXT(header, remaining))
        {
            if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR)
            {
                ok = header->nlmsg_type == NLMSG_DONE;
                done = true;
                break;
            }
            if (header->nlmsg_type != RTM_NEWADDR)
                continue;
            const ifaddrmsg* message = static_cast<const ifaddrmsg*>(NLMSG_DATA(header));
            // Creates the entry at the interface's first address; a later one adds to it. One
            // address without the permanent flag marks the whole interface dynamic.
            Plt_InterfaceAddresses& entry = outInterfaces[static_cast<int>(message->ifa_index)];
            if (!(message->ifa_flags & IFA_F_PERMANENT))
                entry.mDynamic = true;
            int attributesLength = static_cast<int>(IFA_PAYLOAD(header));
            for (const rtattr* attribute = IFA_RTA(message); RTA_OK(attribute, attributesLength);
                 attribute = RTA_NEXT(attribute, attributesLength))
                if (attribute->rta_type == IFA_LOCAL ||
                    (attribute->rta_type == IFA_ADDRESS && message->ifa_prefixlen == 32))
                {
                    uint32_t address;
                    std::memcpy(&address, RTA_DATA(attribute), sizeof(address));
                    entry.mAddresses.push_back(ntohl(address));
                    entry.mPrefixLengths.push_back(message->ifa_prefixlen);
                    break;
                }
        }
    }
    close(fd);
    return ok;
}
// The interface's flags; 0 when they cannot be read.
int InterfaceFlags(const std::string& inName)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    ifreq request{};
    // The request starts zeroed and at most one byte less than its name field is copied, so the
    // name stays terminated.
    std::strncpy(request.ifr_name, inName.c_str(), IFNAMSIZ - 1);
    const bool read = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    close(fd);
    return read ? request.ifr_flags : 0;
}

// Flags that could not be read arrive as 0, so such an interface counts as not up.
bool IsUpAndNotLoopback(const std::string& inName)
{
    const int flags = InterfaceFlags(inName);
    return (flags & IFF_UP) && !(flags & IFF_LOOPBACK);
}

// The interfaces by index; false when the system's list cannot be read.
bool ReadInterfaces(std::map<int, std::string>& outInterfaces)
{
    struct if_nameindex* names = if_nameindex();
    if (names == nullptr)
        return false;
    // An entry with index 0 ends the array. The names are copied into strings, so they outlive the
    // freeing below.
    for (const struct if_nameindex* name = names; name->if_index != 0; ++name)
        outInterfaces[static_cast<int>(name->if_index)] = name->if_name;
    if_freenameindex(names);
    return true;
}

std::vector<uint8_t> HardwareAddress(const std::string& inName)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    ifreq request{};
    std::strncpy(request.ifr_name, inName.c_str(), IFNAMSIZ - 1);
    const bool read = ioctl(fd, SIOCGIFHWADDR, &request) == 0;
    close(fd);
    if (!read)
        return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(request.ifr_hwaddr.sa_data);
    // Every adapter this machine can have (Ethernet, Wi-Fi) has a six-byte address.
    return std::vector<uint8_t>(bytes, bytes + 6);
}
} // namespace

bool Plt_GetFirstNetworkAdapter(Plt_NetworkAdapter& outAdapter, bool& outFound)
{
    outFound = false;
    std::map<int, std::string> interfaces;
    std::map<int, Plt_InterfaceAddresses> addresses;
    if (!ReadInterfaces(interfaces) || !ReadAddresses(addresses))
        return false;
    for (const auto& [index, name] : interfaces)
    {
        if (!IsUpAndNotLoopback(name))
            continue;
        outFound = true;
        outAdapter.mName = name;
        // For an interface without an IPv4 address the lookup adds an empty entry, so the lists
        // come out empty and mDynamic false.
        outAdapter.mAddresses = addresses[index].mAddresses;
        outAdapter.mPrefixLengths = addresses[index].mPrefixLengths;
        outAdapter.mDynamic = addresses[index].mDynamic;
        outAdapter.mHardwareAddress = HardwareAddress(name);
        return true;
    }
    // No match is still a successful read: outFound stays false and outAdapter is left as it was.
    return true;
}

bool Plt_GetNetworkAdapters(std::vector<Plt_NetworkAdapter>& outAdapters)
{
    outAdapters.clear();
    std::map<int, std::string> interfaces;
    std::map<int, Plt_InterfaceAddresses> addresses;
    if (!ReadInterfaces(interfaces) || !ReadAddresses(addresses))
        return false;
    for (const auto& [index, name] : interfaces)
    {
        // Unreadable flags are 0 here too, but that keeps the interface in the list, since only
        // the loopback bit excludes one.
        if (InterfaceFlags(name) & IFF_LOOPBACK)
            continue;
        Plt_NetworkAdapter adapter;
        adapter.mName = name;
        adapter.mAddresses = addresses[index].mAddresses;
        adapter.mPrefixLengths = addresses[index].mPrefixLengths;
        adapter.mDynamic = addresses[index].mDynamic;
        adapter.mHardwareAddress = HardwareAddress(name);
        outAdapters.push_back(std::move(adapter));
    }
    return true;
}

std::string Plt_GetHostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte is kept out of the size given, so the zeroed array ends the text even if the
    // call fills the rest.
    if (gethostname(name, sizeof(name) - 1) != 0)
        return {};
    return name;
}

bool Plt_IsValidHostName(const std::string& inName)
{
    if (inName.empty() || inName.size() > 63 || inName.front() == '-' || inName.back() == '-')
        return false;
    for (char c : inName)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-'))
            return false;
    return true;
}

bool Plt_SetHostName(const std::string& inName)
{
    constexpr uint32_t cToolWaitMs = 10000;
    // Checked before the run: a valid name cannot begin with a hyphen, so hostnamectl cannot take
    // it for an option.
    if (!Plt_IsValidHostName(inName))
        return false;
    Plt_Process tool;
    if (!tool.Spawn({"/usr/bin/hostnamectl", "set-hostname", inName}))
        return false;
    // Starts as a failure code; the exit code is asked for only after WaitGone returned 0.
    uint32_t code = 1;
    return tool.WaitGone(cToolWaitMs) == 0 && tool.GetExitCode(code) && code == 0;
}
