/*
 * Answers questions about the machine through one replaceable Device. Current() gives the
 * installed device or else the desktop one, whose methods query the system anew on each call.
 */
#include "engine/core/Device.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>

namespace engine {
namespace {

std::unique_ptr<Device>& Installed() {
    static std::unique_ptr<Device> device;
    return device;
}

std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

const Device& Device::Current() {
    static const DesktopDevice desktop;
    const std::unique_ptr<Device>& installed = Installed();
    return installed ? *installed : static_cast<const Device&>(desktop);
}

void Device::SetCurrent(std::unique_ptr<Device> device) {
    // The previous device is destroyed here, so a reference to it from Current() must not be kept
    // across this call.
    Installed() = std::move(device);
}

std::string DesktopDevice::UniqueIdentifier() const {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = FirstLine(path);
        if (!id.empty()) return id;
    }
    return "unknown";
}

std::string DesktopDevice::DeviceName() const {
    std::array<char, 256> name{};
    // The last byte stays zero because gethostname need not terminate a name it cuts short.
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "unknown";
    return name.data();
}

int DesktopDevice::SystemMemorySizeMB() const {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, as the product may not fit a 32-bit long: 2097152 pages of 4096
    // bytes give 8192 MB.
    const std::uint64_t bytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    return static_cast<int>(bytes / (1024u * 1024u));
}

}  // namespace engine
