/*
 * Turns the JSON art list into pictures, with sizes inherited from the document down to the item.
 * The `error` string doubles as the failure flag: the helpers write to it and carry on, and
 * ParseArtList checks it after each item. It must therefore be empty on entry. The first bad item
 * ends the parse, and no partial list is returned.
 */
#include "tools/art/artgen/ArtList.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A bad colour still yields the fallback, but sets `error`, which makes ParseArtList reject the
// item. A value that is not a string throws and is caught there.
Rgba ColourOf(const json& item, const char* key, Rgba fallback, std::string& error) {
    if (!item.contains(key)) return fallback;
    auto c = ParseColour(item[key].get<std::string>());
    if (!c) error = std::string("bad colour in \"") + key + "\"";
    return c.value_or(fallback);
}

Layer ParseLayer(const json& j, std::string& error) {
    Layer layer;
    layer.kind = j.value("kind", std::string{"emoji"});
    layer.emoji = j.value("emoji", std::string{});
    layer.style = j.value("style", std::string{"flat"});
    layer.make = j.value("make", std::string{"picture"});
    // An outline overrides any style the item asked for, which also decides the folder its raster
    // comes from.
    if (layer.make == "outline") layer.style = "high-contrast";
    layer.colour = ColourOf(j, "color", layer.colour, error);
    layer.colour2 = ColourOf(j, layer.kind == "gradient" ? "bottom" : "border", layer.colour2, error);
    // This has to follow the "color" lookup, whose result is the fallback here: a gradient without
    // "top" starts from "color".
    if (layer.kind == "gradient") layer.colour = ColourOf(j, "top", layer.colour, error);
    layer.x = j.value("x", 0.5f);
    layer.y = j.value("y", 0.5f);
    layer.size = j.value("size", 1.0f);
    if (j.contains("rect"))
        for (int i = 0; i < 4; ++i) layer.rect[i] = j["rect"][i].get<float>();
    layer.radius = j.value("radius", 0.2f);
    layer.border = j.value("borderWidth", 0.0f);
    if (j.contains("keep")) layer.keep = std::array<float, 4>{j["keep"][0], j["keep"][1], j["keep"][2], j["keep"][3]};
    return layer;
}

}  // namespace

std::optional<ArtList> ParseArtList(const std::string& text, std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value. An array at the top
    // level fails the `contains` test.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("folders")) {
        error = "expected an object with \"folders\"";
        return std::nullopt;
    }
    ArtList list;
    try {
        const int defaultSize = doc.value("size", 256);
        for (const auto& folder : doc["folders"]) {
            const std::string path = folder.at("folder").get<std::string>();
            const int size = folder.value("size", defaultSize);
            for (const auto& item : folder.at("items")) {
                Picture p;
                p.folder = path;
                p.name = item.at("name").get<std::string>();
                // The nearest setting wins: item width, item size, folder width, folder size,
                // document size, then 256. In a folder of size 128, an item with just "width": 300
                // becomes 300 by 128.
                p.width = item.value("width", item.value("size", folder.value("width", size)));
                p.height = item.value("height", item.value("size", folder.value("height", size)));
                if (item.contains("layers")) {
                    for (const auto& l : item["layers"]) p.layers.push_back(ParseLayer(l, error));
                } else {
                    // A plain item's "size" is the picture's; its one emoji fills the picture.
                    Layer layer = ParseLayer(item, error);
                    layer.size = 1.0f;
                    layer.x = layer.y = 0.5f;
                    p.layers.push_back(layer);
                }
                if (!error.empty()) {
                    error = path + "/" + p.name + ": " + error;
                    return std::nullopt;
                }
                list.pictures.push_back(std::move(p));
            }
        }
    } catch (const json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    return list;
}
