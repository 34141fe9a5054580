/*
 * Copies a few device facts into text objects of the console's system page, found by path below
 * the page object. All the work happens in the constructor, so a temporary object is enough.
 */
#include "debug/SystemPage.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace {

// A missing object or text component costs one warning and leaves the other values unaffected.
void SetValue(engine::GameObject* page, const char* path, const std::string& value) {
    engine::GameObject* obj = page->Find(path);
    engine::Text* text = obj ? obj->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        engine::Log::Warning("SystemPage: no text at ", path);
        return;
    }
    text->text = value;
}

}  // namespace

SystemPage::SystemPage(engine::GameObject* page) {
    // A console without a system page passes null, which is simply ignored.
    if (!page) return;
    const engine::Device& device = engine::Device::Current();
    SetValue(page, "DeviceUniqueIdentifier/DeviceUniqueIdentifierValue", device.UniqueIdentifier());
    SetValue(page, "DeviceName/DeviceNameValue", device.DeviceName());
    SetValue(page, "SystemMemorySize/SystemMemorySizeValue", MemoryText(device.SystemMemorySizeMB()));
}

std::string SystemPage::MemoryText(int megabytes) {
    return std::to_string(megabytes) + " MB";
}
