// FixedDevice: the same device facts on every machine, for the console's system page in tests and
// pictures.
//
//   engine::Device::SetCurrent(std::make_unique<FixedDevice>());   // SetCurrent(nullptr) after
#pragma once

#include <string>

#include "engine/core/Device.h"

class FixedDevice : public engine::Device {
public:
    std::string UniqueIdentifier() const override { return "4f1c0a9e"; }
    std::string DeviceName() const override { return "desk-7"; }
    int SystemMemorySizeMB() const override { return 15934; }
};
