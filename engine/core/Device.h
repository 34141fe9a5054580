// Device: the facts a developer page shows about the machine the game runs on.
//
//   const engine::Device& device = engine::Device::Current();
//   std::string id = device.UniqueIdentifier();   // stable across runs
//   int mb = device.SystemMemorySizeMB();          // whole megabytes
//   engine::Device::SetCurrent(std::make_unique<FixedDevice>());   // tests; null: the desktop again
//
// The desktop's values: the machine id of /etc/machine-id (else /var/lib/dbus/machine-id), the
// host name and the physical memory. A fact that cannot be read gives "unknown" (memory 0).
#pragma once

#include <memory>
#include <string>

namespace engine {

class Device {
public:
    virtual ~Device() = default;
    virtual std::string UniqueIdentifier() const = 0;
    virtual std::string DeviceName() const = 0;
    virtual int SystemMemorySizeMB() const = 0;

    static const Device& Current();
    static void SetCurrent(std::unique_ptr<Device> device);
};

class DesktopDevice : public Device {
public:
    std::string UniqueIdentifier() const override;
    std::string DeviceName() const override;
    int SystemMemorySizeMB() const override;
};

}  // namespace engine
