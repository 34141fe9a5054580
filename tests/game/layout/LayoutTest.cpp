// Every activity and window at 4:3, 16:9 and 21:9 and in a small window, read from the scene dump
// as a tool outside the game sees it: each piece, seat, button and title lies whole on the screen
// and clear of the others, nothing decorative (a picture of the window or of its background's
// art) lies over one, and the balloon reward's praise stands clear of the activity's title.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include "ScreenCatalogue.h"
#include "app/automation/SceneDump.h"
#include "debug/DebugManager.h"
#include "engine/core/Asset.h"
#include "engine/core/DrawList.h"
#include "engine/render/DefaultFont.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/ui/Image.h"

namespace {

using Json = nlohmann::ordered_json;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    static Box From(const Json& rect) { return {rect[0], rect[1], rect[2], rect[3]}; }
    // Touching edges and sub-pixel rounding are not an overlap.
    bool Overlaps(const Box& o) const {
        const float across = std::min(x + w, o.x + o.w) - std::max(x, o.x);
        const float up = std::min(y + h, o.y + o.h) - std::max(y, o.y);
        return across > 1.0f && up > 1.0f;
    }
    std::optional<Box> Cut(const Box& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        if (x1 - x0 <= 1.0f || y1 - y0 <= 1.0f) return std::nullopt;
        return Box{x0, y0, x1 - x0, y1 - y0};
    }
    bool Inside(float width, float height) const {
        return x >= -1.0f && y >= -1.0f && x + w <= width + 1.0f && y + h <= height + 1.0f;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "]";
}

// One object of the dump, keyed as LayoutItem keys are.
struct Entry {
    std::string path;
    std::string key;
    std::size_t order = 0;  // hierarchy order, which is the drawing order inside one window
    std::optional<Box> box;
    // What the masks of the scroll views it lies in let show of it; none when scrolled out of view.
    std::optional<Box> visible;
    bool shown = false;  // active, with an enabled picture or text
    std::string sprite;
};

std::vector<Entry> ReadDump(const Json& dump) {
    std::vector<Entry> entries;
    std::map<std::string, std::string> keyOfPath;  // the latest object of each path: parents come first
    std::map<std::string, std::optional<Box>> maskOfKey;  // what the masks over an object let show
    for (const Json& obj : dump["objects"]) {
        Entry e;
        e.path = obj["path"];
        const std::string part = std::string(obj["name"]) + "#" + std::to_string(int(obj["siblingIndex"]));
        const std::size_t slash = e.path.rfind('/');
        const std::string parentKey = slash == std::string::npos ? "" : keyOfPath[e.path.substr(0, slash)];
        e.key = parentKey.empty() ? part : parentKey + "/" + part;
        keyOfPath[e.path] = e.key;
        e.order = entries.size();
        if (obj.contains("screenRect") && obj["screenRect"].is_array()) e.box = Box::From(obj["screenRect"]);
        const Json& names = obj["components"];
        const Json& enabled = obj["componentsEnabled"];
        for (std::size_t i = 0; i < names.size(); ++i)
            if ((names[i] == "Image" || names[i] == "Text") && enabled[i] == true) e.shown = true;
        const std::optional<Box> above = maskOfKey[parentKey];
        e.visible = e.box && above ? e.box->Cut(*above) : e.box;
        std::optional<Box> area = above;
        if (e.box && std::find(names.begin(), names.end(), "RectMask2D") != names.end())
            area = above ? above->Cut(*e.box).value_or(Box{}) : *e.box;
        maskOfKey[e.key] = area;
        e.shown = e.shown && obj["activeInHierarchy"] == true;
        if (obj.contains("sprite") && obj["sprite"].is_string()) e.sprite = obj["sprite"];
        entries.push_back(std::move(e));
    }
    return entries;
}

bool Within(const std::string& key, const std::string& ancestor) {
    return key.size() > ancestor.size() && key.compare(0, ancestor.size(), ancestor) == 0 &&
           key[ancestor.size()] == '/';
}

bool Related(const std::string& a, const std::string& b) {
    return a == b || Within(a, b) || Within(b, a);
}

// The emoji of a scene's art, from the art list the content build draws it from, as boxes on the
// screen: a background covers its rectangle (scaled alike on both axes, centred, cropped), other
// art is stretched over it.
struct Decoration {
    std::string name;
    Box box;
};

const Json& ArtList() {
    static const Json art = [] {
        std::ifstream in(std::filesystem::path(KIDS_SOURCE_DIR) / "content/art/art.json");
        return Json::parse(in, nullptr, false);
    }();
    return art;
}

std::vector<Decoration> ArtOf(const std::string& sprite, const Box& shown, bool cover) {
    std::vector<Decoration> out;
    const std::size_t slash = sprite.rfind('/');
    if (slash == std::string::npos || ArtList().is_discarded()) return out;
    const std::string folder = sprite.substr(0, slash), name = sprite.substr(slash + 1);
    for (const Json& group : ArtList()["folders"]) {
        // Built-in pictures sit under "Resources/" in the art list.
        const std::string in = group.value("folder", "");
        if (in != folder && in != "Resources/" + folder) continue;
        for (const Json& item : group["items"]) {
            if (item.value("name", "") != name || !item.contains("layers")) continue;
            const float artW = item.value("width", 0.0f), artH = item.value("height", 0.0f);
            if (artW <= 0 || artH <= 0) return out;
            const float sx = cover ? std::max(shown.w / artW, shown.h / artH) : shown.w / artW;
            const float sy = cover ? sx : shown.h / artH;
            const float cx = shown.x + shown.w * 0.5f, cy = shown.y + shown.h * 0.5f;
            for (const Json& layer : item["layers"]) {
                if (layer.value("kind", "emoji") != "emoji") continue;
                // x and y run from the art's top left; the emoji is a square of `size` x height.
                const float side = layer.value("size", 1.0f) * artH;
                const float ex = cx + (layer.value("x", 0.5f) * artW - artW * 0.5f) * sx;
                const float ey = cy - (layer.value("y", 0.5f) * artH - artH * 0.5f) * sy;
                out.push_back({layer.value("emoji", ""),
                               {ex - side * sx * 0.5f, ey - side * sy * 0.5f, side * sx, side * sy}});
            }
            return out;
        }
    }
    return out;
}

bool IsBackground(const std::string& sprite) {
    return sprite.rfind("UI/Common/bg_", 0) == 0 || sprite == "UI/Loading/loading_bg";
}

// The share of an emoji of a background that the screen shows, counted in the picture's own pixels:
// those of the decoration's square that stand out from the colour of their row, which is the
// background's gradient wherever no emoji lies.
class Ink {
public:
    explicit Ink(const engine::Sprite& sprite) : sprite_(sprite), tex_(*sprite.texture) {}

    float ShownShare(const Box& decoration, const Box& shown, float width, float height) {
        const float k = std::max(shown.w / sprite_.rect.z, shown.h / sprite_.rect.w);
        const float cx = shown.x + shown.w * 0.5f, cy = shown.y + shown.h * 0.5f;
        int all = 0, onScreen = 0;
        for (float sy = decoration.y + 1.0f; sy < decoration.y + decoration.h; sy += 2.0f)
            for (float sx = decoration.x + 1.0f; sx < decoration.x + decoration.w; sx += 2.0f) {
                const int tx = static_cast<int>(sprite_.rect.x + sprite_.rect.z * 0.5f + (sx - cx) / k);
                const int ty = static_cast<int>(sprite_.rect.y + sprite_.rect.w * 0.5f - (sy - cy) / k);
                if (tx < 0 || ty < 0 || tx >= tex_.width || ty >= tex_.height || !IsInk(tx, ty)) continue;
                ++all;
                if (sx >= 0 && sy >= 0 && sx < width && sy < height && sx >= shown.x && sy >= shown.y &&
                    sx < shown.x + shown.w && sy < shown.y + shown.h)
                    ++onScreen;
            }
        return all == 0 ? 0.0f : static_cast<float>(onScreen) / static_cast<float>(all);
    }

private:
    const std::uint8_t* Pixel(int x, int y) const {
        return &tex_.pixels[(static_cast<std::size_t>(y) * tex_.width + x) * 4];
    }
    bool IsInk(int x, int y) {
        auto [it, fresh] = rows_.try_emplace(y);
        if (fresh) {
            // The median of the row, channel by channel.
            for (int c = 0; c < 3; ++c) {
                std::vector<int> values;
                for (int i = 0; i < tex_.width; i += 4) values.push_back(Pixel(i, y)[c]);
                std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
                it->second[c] = values[values.size() / 2];
            }
        }
        const std::uint8_t* p = Pixel(x, y);
        return std::abs(p[0] - it->second[0]) + std::abs(p[1] - it->second[1]) +
                   std::abs(p[2] - it->second[2]) >
               36;
    }

    const engine::Sprite& sprite_;
    const engine::Texture2D& tex_;
    std::map<int, std::array<int, 3>> rows_;
};

// What is wrong with the screen as the dump shows it, one line a fault.
std::vector<std::string> Faults(const Json& dump, const std::vector<LayoutItem>& items,
                                const std::string& window) {
    std::vector<std::string> faults;
    const std::vector<Entry> entries = ReadDump(dump);
    const float width = dump["screen"]["width"], height = dump["screen"]["height"];
    std::map<std::string, const Entry*> byKey;
    for (const Entry& e : entries) byKey[e.key] = &e;
    auto describe = [](const LayoutItem& item) { return std::string(KindName(item.kind)) + " " + item.path; };

    std::vector<std::pair<const LayoutItem*, const Entry*>> found;
    for (const LayoutItem& item : items) {
        auto it = byKey.find(item.key);
        if (it == byKey.end() || !it->second->box) {
            faults.push_back("the " + describe(item) + " is not in the dump");
            continue;
        }
        // A line of a list scrolled out of its view is not on the screen, by design.
        if (!it->second->visible) continue;
        found.emplace_back(&item, it->second);
        if (!it->second->visible->Inside(width, height)) {
            std::ostringstream line;
            line << "the " << describe(item) << " " << *it->second->visible << " leaves the screen " << width
                 << "x" << height;
            faults.push_back(line.str());
        }
    }
    for (std::size_t i = 0; i < found.size(); ++i)
        for (std::size_t j = i + 1; j < found.size(); ++j) {
            const auto& [a, ea] = found[i];
            const auto& [b, eb] = found[j];
            if (Related(ea->key, eb->key) || !ea->visible->Overlaps(*eb->visible)) continue;
            std::ostringstream line;
            line << "the " << describe(*a) << " " << *ea->visible << " overlaps the " << describe(*b) << " "
                 << *eb->visible;
            faults.push_back(line.str());
        }

    // Pictures and texts of the window drawn after a part, over it, that belong to no part.
    const Entry* windowEntry = nullptr;
    for (const Entry& e : entries)
        if (e.path == "Canvas/UIClone/" + window) windowEntry = &e;
    if (!windowEntry) return faults;
    for (const Entry& e : entries) {
        if (!e.shown || !e.visible || !Related(e.key, windowEntry->key) || e.order < windowEntry->order)
            continue;
        const bool ofAPart = std::any_of(found.begin(), found.end(),
                                         [&e](const auto& part) { return Related(e.key, part.second->key); });
        // The art of a background, or of a seat that holds seats (an area): what it shows must
        // not lie under what stands on it.
        const bool background = IsBackground(e.sprite);
        const bool seat = std::any_of(found.begin(), found.end(), [&e](const auto& part) {
            return part.first->kind == LayoutItem::Kind::Seat && part.second->key == e.key;
        });
        if (background || seat) {
            for (const Decoration& d : ArtOf(e.sprite, *e.box, background))
                for (const auto& [item, part] : found)
                    if (Within(part->key, e.key) && d.box.Overlaps(*part->visible)) {
                        std::ostringstream line;
                        line << "the " << d.name << " of " << e.sprite << " " << d.box << " lies under the "
                             << describe(*item) << " " << *part->visible;
                        faults.push_back(line.str());
                    }
        }
        if (background || ofAPart) continue;
        for (const auto& [item, part] : found)
            if (e.order > part->order && e.visible->Overlaps(*part->visible)) {
                std::ostringstream line;
                line << e.path << " " << *e.visible << " lies over the " << describe(*item) << " "
                     << *part->visible;
                faults.push_back(line.str());
            }
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

// The scene as the dump shows it once the screen has the shape.
std::vector<Entry> EntriesAt(ScreenFixture& f, const ScreenShape& shape) {
    f.host_.SetScreenSize(shape.width, shape.height);
    f.host_.Step();
    return ReadDump(DumpScene(f.host_.runtime(), {}));
}

std::optional<Box> BoxOf(const std::vector<Entry>& entries, const std::string& path) {
    for (const Entry& e : entries)
        if (e.path == path) return e.box;
    return std::nullopt;
}

void ShowAnimalShapes(ScreenFixture& f) {
    std::find_if(Screens().begin(), Screens().end(), [](const Screen& s) {
        return std::string(s.window) == "UIAnimalShap";
    })->show(f);
}

class LayoutTest : public ScreenFixture, public ::testing::WithParamInterface<Screen> {
protected:
    LayoutTest() { UseLanguageOf(GetParam()); }

    void ExpectClear(const ScreenShape& shape, const std::string& moment = {}) {
        const Json dump = DumpScene(host_.runtime(), {});
        ASSERT_NE(Window(GetParam().window), nullptr) << GetParam().name;
        const std::vector<LayoutItem> items = Items(*this, GetParam());
        if (GetParam().activity) {
            EXPECT_TRUE(
                std::any_of(items.begin(), items.end(),
                            [](const LayoutItem& item) { return item.kind == LayoutItem::Kind::Title; }))
                << GetParam().name << " shows no instruction banner";
        }
        const std::vector<std::string> faults = Faults(dump, items, GetParam().window);
        EXPECT_TRUE(faults.empty()) << GetParam().name << " at " << shape.name << moment << ":"
                                    << Joined(faults);
    }
};

// Every background of the window fills the screen undistorted from art at least as large as the
// reference screen.
void ExpectBackgroundsCover(const engine::GameObject& obj, const std::string& screen) {
    if (const auto* image = obj.GetComponent<engine::Image>();
        image && image->sprite && IsBackground(image->sprite->resourcePath)) {
        EXPECT_TRUE(image->cover) << screen << ": " << image->sprite->resourcePath << " is stretched";
        ASSERT_TRUE(image->sprite->texture) << image->sprite->resourcePath;
        EXPECT_GE(image->sprite->texture->width, 1920) << image->sprite->resourcePath;
        EXPECT_GE(image->sprite->texture->height, 1080) << image->sprite->resourcePath;
    }
    for (const auto& child : obj.children()) ExpectBackgroundsCover(*child, screen);
}

// The wheel of the colour activity carries its baskets round: they are checked all the way round.
void TurnWheel(ScreenFixture& f, float degrees) {
    engine::GameObject* wheel = f.Window("UIMatchColor/Windmill/Wheel");
    ASSERT_NE(wheel, nullptr);
    wheel->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* holder = f.Window("UIMatchColor/Windmill/Wheel/Basket_" + std::to_string(i)))
            holder->transform().SetLocalEulerAngles({0.0f, 0.0f, -degrees});
}

TEST_P(LayoutTest, PartsLieWholeOnTheScreenClearOfOneAnotherAndOfDecorations) {
    GetParam().show(*this);
    if (const engine::GameObject* window = Window(GetParam().window))
        ExpectBackgroundsCover(*window, GetParam().name);
    const bool wheel = std::string(GetParam().window) == "UIMatchColor";
    for (const ScreenShape& shape : kShapes) {
        host_.SetScreenSize(shape.width, shape.height);
        host_.Step();
        if (!wheel) {
            ExpectClear(shape);
            continue;
        }
        for (int degrees = 0; degrees < 360; degrees += 30) {
            TurnWheel(*this, static_cast<float>(degrees));
            ExpectClear(shape, " with the wheel at " + std::to_string(degrees) + " degrees");
        }
    }
}

void CollectBackgrounds(const engine::GameObject& obj, std::vector<const engine::GameObject*>& out) {
    if (!obj.activeInHierarchy()) return;
    if (const auto* image = obj.GetComponent<engine::Image>(); image && image->cover && image->sprite &&
                                                               image->sprite->texture &&
                                                               IsBackground(image->sprite->resourcePath))
        out.push_back(&obj);
    for (const auto& child : obj.children()) CollectBackgrounds(*child, out);
}

// An emoji of a background that the screen's edge cuts shows most of itself, or nothing: a sliver
// of a sun at the edge reads as a fault.
TEST_P(LayoutTest, DecorationsCutByTheScreenEdgeShowMostOfThemselves) {
    GetParam().show(*this);
    std::vector<const engine::GameObject*> backgrounds;
    if (const engine::GameObject* window = Window(GetParam().window))
        CollectBackgrounds(*window, backgrounds);
    for (const engine::GameObject* background : backgrounds) {
        const engine::Sprite& sprite = *background->GetComponent<engine::Image>()->sprite;
        Ink ink(sprite);
        const std::string key = KeyOf(*background);
        for (const ScreenShape& shape : kShapes) {
            std::optional<Box> shown;
            for (const Entry& e : EntriesAt(*this, shape))
                if (e.key == key) shown = e.box;
            ASSERT_TRUE(shown) << key;
            for (const Decoration& d : ArtOf(sprite.resourcePath, *shown, true)) {
                const float share = ink.ShownShare(d.box, *shown, static_cast<float>(shape.width),
                                                   static_cast<float>(shape.height));
                // A few pixels are the soft rim of an emoji standing just off the screen.
                EXPECT_FALSE(share > 0.02f && share < 0.5f)
                    << GetParam().name << " at " << shape.name << ": the screen shows " << share * 100.0f
                    << "% of the " << d.name << " of " << sprite.resourcePath << " " << d.box;
            }
        }
    }
}

// The silhouettes lie on the opaque board: nothing behind it shows through them.
TEST_F(ScreenFixture, AnimalSilhouettesLieOnTheirBoardOnEveryScreen) {
    ShowAnimalShapes(*this);
    const engine::GameObject* board = Window("UIAnimalShap/AnimalSeatUp/Board");
    ASSERT_NE(board, nullptr);
    const auto* panel = board->GetComponent<engine::Image>();
    ASSERT_TRUE(panel && panel->sprite);
    EXPECT_EQ(panel->sprite->resourcePath, "UI/Common/panel");
    EXPECT_EQ(panel->color.a, 1.0f);
    for (const ScreenShape& shape : kShapes) {
        const std::vector<Entry> entries = EntriesAt(*this, shape);
        const std::optional<Box> onBoard = BoxOf(entries, "Canvas/UIClone/UIAnimalShap/AnimalSeatUp/Board");
        ASSERT_TRUE(onBoard);
        // Clear of its rounded rim.
        const float inset = onBoard->h * 0.04f;
        const Box inner{onBoard->x + inset, onBoard->y + inset, onBoard->w - 2 * inset,
                        onBoard->h - 2 * inset};
        int silhouettes = 0;
        for (const Entry& e : entries) {
            if (e.path.rfind("Canvas/UIClone/UIAnimalShap/AnimalSeatUp/", 0) != 0 ||
                e.path.find("_shadow") == std::string::npos)
                continue;
            ++silhouettes;
            EXPECT_TRUE(e.box->x >= inner.x && e.box->y >= inner.y &&
                        e.box->x + e.box->w <= inner.x + inner.w && e.box->y + e.box->h <= inner.y + inner.h)
                << e.path << " " << *e.box << " is not on the board " << *onBoard << " at " << shape.name;
        }
        EXPECT_EQ(silhouettes, 12);
    }
}

// The tray the pictures wait on keeps the shape of its art, and stands on the screen's bottom as
// far above it as its ends are from the sides of the narrowest screen.
TEST_F(ScreenFixture, AnimalTrayKeepsItsShapeAndItsMarginsOnEveryScreen) {
    ShowAnimalShapes(*this);
    const engine::GameObject* tray = Window("UIAnimalShap/Bottom/Tray");
    ASSERT_NE(tray, nullptr);
    const auto* image = tray->GetComponent<engine::Image>();
    ASSERT_TRUE(image && image->sprite);
    const float artShape = image->sprite->rect.z / image->sprite->rect.w;
    for (const ScreenShape& shape : kShapes) {
        const std::optional<Box> box =
            BoxOf(EntriesAt(*this, shape), "Canvas/UIClone/UIAnimalShap/Bottom/Tray");
        ASSERT_TRUE(box) << shape.name;
        EXPECT_NEAR(box->w / box->h, artShape, artShape * 0.05f)
            << "the tray " << *box << " at " << shape.name;
        const float toReference = 1080.0f / static_cast<float>(shape.height);
        const float sides = (kShapes[0].width - box->w * toReference) * 0.5f;
        EXPECT_NEAR(box->y * toReference, sides, 2.0f) << "the tray " << *box << " at " << shape.name;
    }
}

std::vector<Screen> UnderTheConsole() {
    std::vector<Screen> out;
    for (const Screen& screen : Screens())
        if (std::string(screen.window) != "UIDebug") out.push_back(screen);
    return out;
}

// The developer console's own corner (its frame counter and the button that opens it) stays clear
// of what the child deals with on every screen it is drawn over.
class ConsoleCornerTest : public LayoutTest {};

TEST_P(ConsoleCornerTest, LeavesThePartsBelowItFree) {
    GetParam().show(*this);
    DebugManager::Instance().Init();
    host_.Step();
    const std::vector<LayoutItem> items = Items(*this, GetParam());
    for (const ScreenShape& shape : kShapes) {
        const std::vector<Entry> entries = EntriesAt(*this, shape);
        std::map<std::string, const Entry*> byKey;
        for (const Entry& e : entries) byKey[e.key] = &e;
        for (const char* corner : {"Canvas/UIClone/UIDebug/BtnShow", "Canvas/UIClone/UIDebug/TextFps"}) {
            const std::optional<Box> own = BoxOf(entries, corner);
            ASSERT_TRUE(own) << corner;
            for (const LayoutItem& item : items) {
                auto it = byKey.find(item.key);
                if (it == byKey.end() || !it->second->visible) continue;
                EXPECT_FALSE(own->Overlaps(*it->second->visible))
                    << GetParam().name << " at " << shape.name << ": " << corner << " " << *own
                    << " lies over the " << KindName(item.kind) << " " << item.path << " "
                    << *it->second->visible;
            }
        }
    }
}

class RewardLayoutTest : public LayoutTest {};

TEST_P(RewardLayoutTest, PraiseStandsClearOfTheActivityTitleOnEveryScreen) {
    GetParam().show(*this);
    ShowReward(*this);
    const std::string title = "Canvas/UIClone/" + std::string(GetParam().window) + "/Title";
    const std::string praise = "Canvas/UIClone/UIFlyBalloon/Praise";
    for (const ScreenShape& shape : kShapes) {
        const std::vector<Entry> entries = EntriesAt(*this, shape);
        const std::optional<Box> t = BoxOf(entries, title), p = BoxOf(entries, praise);
        ASSERT_TRUE(t && p) << GetParam().name << " at " << shape.name;
        EXPECT_TRUE(p->Inside(static_cast<float>(shape.width), static_cast<float>(shape.height)))
            << "the praise " << *p << " at " << shape.name;
        EXPECT_FALSE(p->Overlaps(*t)) << GetParam().name << " at " << shape.name << ": the praise " << *p
                                      << " overlaps the title " << *t;
    }
}

// Every text drawn, at the size the screen gives it, fits its box: a best-fit text at its smallest
// size at the most, any other at its own. Measured with the game's font as the renderer wraps it.
class TextMeasure {
public:
    TextMeasure() : font_(engine::LoadDefaultFont()) {
        if (!TTF_WasInit()) TTF_Init();
    }
    ~TextMeasure() {
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    }
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    bool Fits(const engine::TextCommand& text) {
        const int size = text.bestFit ? std::min(text.minFontSize, text.fontSize) : text.fontSize;
        TTF_Font* font = At(size);
        if (!font) return false;
        TTF_SetFontStyle(font, (text.bold ? TTF_STYLE_BOLD : 0) | (text.italic ? TTF_STYLE_ITALIC : 0));
        const int wrap = std::max(0, static_cast<int>(std::floor(text.rect.width)));
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), SDL_Color{0, 0, 0, 255},
                                                        static_cast<Uint32>(wrap));
        const bool fits = s && s->h <= std::max(1, static_cast<int>(text.rect.height)) && s->w <= wrap;
        if (s) SDL_FreeSurface(s);
        return fits;
    }

private:
    TTF_Font* At(int size) {
        if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
        SDL_RWops* rw = font_ ? SDL_RWFromConstMem(font_->data(), static_cast<int>(font_->size())) : nullptr;
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        fonts_[size] = font;
        return font;
    }

    std::shared_ptr<const std::vector<std::uint8_t>> font_;
    std::map<int, TTF_Font*> fonts_;
};

TEST_P(LayoutTest, EveryTextFitsItsBoxUncut) {
    GetParam().show(*this);
    TextMeasure measure;
    for (const ScreenShape& shape : kShapes) {
        host_.SetScreenSize(shape.width, shape.height);
        host_.Step();
        for (const engine::DrawCommand& command : engine::BuildDrawList().commands)
            if (const auto* text = std::get_if<engine::TextCommand>(&command)) {
                EXPECT_TRUE(measure.Fits(*text))
                    << GetParam().name << " at " << shape.name << ": \"" << text->text << "\" does not fit its box "
                    << text->rect.width << "x" << text->rect.height << (text->bestFit ? " (best fit)" : "");
            }
    }
}

std::string CaseName(const ::testing::TestParamInfo<Screen>& info) {
    return CaseNameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest, ::testing::ValuesIn(Screens()), CaseName);
INSTANTIATE_TEST_SUITE_P(ScreensInEnglish, LayoutTest, ::testing::ValuesIn(InLanguage(Screens(), "en")), CaseName);
INSTANTIATE_TEST_SUITE_P(Activities, RewardLayoutTest, ::testing::ValuesIn(Activities()), CaseName);
INSTANTIATE_TEST_SUITE_P(Screens, ConsoleCornerTest, ::testing::ValuesIn(UnderTheConsole()), CaseName);

}  // namespace
