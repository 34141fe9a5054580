/*
 * Fetches a table's text and parses it into an XML document for RowsOf(). GetDoc() finds the
 * resource and passes its text to ParseDoc(), which can also be called with text directly. Each
 * failure is logged and returned as null, which RowsOf() turns into an empty list without a second
 * error.
 */
#include "data/XmlHelper.h"

#include "engine/core/Asset.h"
#include "resources/FileLimits.h"
#include "resources/ResourcesManager.h"

std::unique_ptr<pugi::xml_document> XmlHelper::GetDoc(const std::string& fileName) {
    const std::string path = ConfigFolder + "/" + fileName;
    auto asset = ResourcesManager::Instance().LoadResource<engine::TextAsset>(path, false, true);
    if (!asset) {
        engine::Log::Error("Table ", fileName, ": the resource \"", path,
                           "\" is missing; the table is empty");
        return nullptr;
    }
    return ParseDoc(asset->text, fileName);
}

std::unique_ptr<pugi::xml_document> XmlHelper::ParseDoc(std::string_view text, std::string_view tableName) {
    // Checked before parsing, so oversized text costs no parsing time or memory.
    if (text.size() > FileLimits::kTable) {
        engine::Log::Error("Table ", tableName, ": ", text.size(), " bytes, larger than any table (",
                           FileLimits::kTable, "); it counts as damaged and the table is empty");
        return nullptr;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    // load_buffer() parses its own copy of the text, so the document stays valid after the asset
    // is released.
    const pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size());
    if (!result) {
        engine::Log::Error("Table ", tableName, ": not well-formed XML (", result.description(),
                           " at offset ", result.offset, "); the table is empty");
        return nullptr;
    }
    return doc;
}
