// What the child sees is what the rules accept: every visible pixel of a piece lies within its
// pick radius of the piece's screen position, and every visible pixel of a seat (a basket, an
// area) within its drop radius of the seat's, in every drag-and-drop activity at 4:3, 16:9 and
// 21:9, with every picture its table can show there. Rectangles and positions come from the scene
// dump; which pixels of a rectangle show comes from the alpha of the picture drawn there. Radii are
// pixels of the 1080-high screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "ScreenCatalogue.h"
#include "activities/SeatActivityBase.h"
#include "activities/UIFarmOrWildController.h"
#include "app/automation/SceneDump.h"
#include "data/TableAnimalShap.h"
#include "data/TableDuck.h"
#include "data/TableFarmOrWild.h"
#include "data/TableManager.h"
#include "data/TableMathColor.h"
#include "data/TableShap.h"
#include "data/TableShapSea.h"
#include "resources/ResourcesManager.h"
#include "engine/core/Asset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

namespace {

using Json = nlohmann::ordered_json;

// Every picture of a table's column, as the activity loads it.
template <typename Row>
std::vector<std::string> Pictures(const std::string& folder, std::string Row::*column, const std::string& suffix = "") {
    // A table that is not loaded leaves the list empty, and Reached takes an empty list to mean
    // that just the picture shown now is measured.
    std::vector<std::string> paths;
    if (const auto table = TableManager::Instance().GetTable<Row>())
        for (const auto& row : *table) paths.push_back(folder + (*row).*column + suffix);
    return paths;
}

// One activity's case for the test. The pictures come from functions and not from ready lists
// because kReach is built before main, when no table is loaded yet; ScreenFixture's constructor
// loads them, and the test body calls the functions after that.
struct Reach {
    const char* window;
    float pick;
    float drop;
    // What the pieces and the seats can show (none: what they show now).
    std::vector<std::string> (*pieces)();
    std::vector<std::string> (*seats)();
};

// For pieces or seats whose picture is not taken from a table column.
std::vector<std::string> None() {
    return {};
}

// Each picture path is folder, column value and suffix joined as they stand, so a Boy value of
// "red" becomes "UI/Pic/UIMatchColor/red_Child". The folder must keep its closing slash.
const Reach kReach[] = {
    {"UISelectShap", 150.0f, 150.0f, [] { return Pictures("UI/Pic/UISelectShap/", &TableShap::Element); },
     [] { return Pictures("UI/Pic/UISelectShap/", &TableShap::Shap); }},
    {"UISelectShapSea", 140.0f, 150.0f, [] { return Pictures("UI/Pic/UISelectShapSea/", &TableShapSea::Element); },
     [] { return Pictures("UI/Pic/UISelectShapSea/", &TableShapSea::Shap); }},
    {"UIAnimalShap", 200.0f, 150.0f, [] { return Pictures("UI/Pic/UIAnimalShap/", &TableAnimalShap::Element); },
     None},
    {"UIDuck", 150.0f, 150.0f, [] { return Pictures("UI/Pic/UIDuck/", &TableDuck::Element); },
     [] { return Pictures("UI/Pic/UIDuck/", &TableDuck::Shap); }},
    {"UIMatchColor", 200.0f, 280.0f,
     [] { return Pictures("UI/Pic/UIMatchColor/", &TableMathColor::Boy, "_Child"); },
     [] {
         // A basket has two pictures, one ending in _up and one without a suffix, and both must
         // fit the drop radius. Three rows give six paths.
         auto both = Pictures("UI/Pic/UIMatchColor/", &TableMathColor::Basket, "_up");
         for (auto& plain : Pictures("UI/Pic/UIMatchColor/", &TableMathColor::Basket)) both.push_back(plain);
         return both;
     }},
    {"UIFarmOrWild", 200.0f, 250.0f, [] { return Pictures("UI/Pic/UIFarmOrWild/", &TableFarmOrWild::Res2D); },
     None},
};

// GoogleTest finds this by argument type and prints the window name in its messages; without it
// the parameter would appear as raw bytes.
void PrintTo(const Reach& reach, std::ostream* out) {
    *out << reach.window;
}

// A pixel at most this opaque (of 255) does not show.
constexpr int kSeenAlpha = 26;

// The dump's objects by the key KeyOf gives the live ones.
std::map<std::string, const Json*> ByKey(const Json& dump) {
    // Siblings may share a name and so a path, which is why the result is keyed by name and
    // sibling index. This relies on a parent coming before its children in the dump, and on the
    // children following before another object with the same path. The values point into `dump`,
    // so the map can be used just as long as that document lives.
    std::map<std::string, const Json*> byKey;
    std::map<std::string, std::string> keyOfPath;
    for (const Json& obj : dump["objects"]) {
        const std::string path = obj["path"];
        const std::string part = std::string(obj["name"]) + "#" + std::to_string(int(obj["siblingIndex"]));
        const std::size_t slash = path.rfind('/');
        // For path "A/B" this looks up the key already made for "A", say "A#0", and with sibling
        // index 2 the object becomes "A#0/B#2". A root has no slash and its key is its own part
        // alone.
        const std::string parent = slash == std::string::npos ? "" : keyOfPath[path.substr(0, slash)];
        keyOfPath[path] = parent.empty() ? part : parent + "/" + part;
        byKey[keyOfPath[path]] = &obj;
    }
    return byKey;
}

// The distance starts at 0, so an object that shows nothing reports 0 with an empty description
// and passes the radius check.
struct Farthest {
    float distance = 0.0f;  // reference pixels
    std::string what;
};

class ReachTest : public ScreenFixture, public ::testing::WithParamInterface<Reach> {
protected:
    // How far from `centre` (screen pixels) the visible pixels of the object and its children reach,
    // in reference pixels; `skip` are objects of their own (pieces resting in a seat). An image that
    // shows one of `pictures` is tried with each of them.
    Farthest Reached(const engine::GameObject& obj, glm::vec2 centre, const std::vector<const engine::GameObject*>& skip,
                     float toReference, const std::vector<std::string>& pictures) const {
        Farthest far;
        // The state on screen is measured first and is the value to beat; a tried picture replaces
        // it just when it reaches strictly farther.
        Visit(obj, centre, skip, toReference, far);
        std::vector<std::shared_ptr<engine::Sprite>> sprites;
        for (const std::string& picture : pictures) {
            // A picture that does not load fails the test but does not stop it, so the others are
            // still measured.
            sprites.push_back(ResourcesManager::Instance().LoadResource<engine::Sprite>(picture));
            if (!sprites.back()) ADD_FAILURE() << picture << " does not load";
        }
        // A null sprite put on an image would make Visit measure the plain rectangle instead of a
        // picture.
        std::erase(sprites, nullptr);
        // Compares texture and cut-out as well as address, so that an image holding a separate
        // sprite object for the same picture is still recognised.
        auto same = [](const std::shared_ptr<engine::Sprite>& a, const std::shared_ptr<engine::Sprite>& b) {
            return a == b || (a && b && a->texture == b->texture && a->rect == b->rect);
        };
        std::vector<engine::Image*> images;
        Images(obj, images);
        for (engine::Image* image : images) {
            const std::shared_ptr<engine::Sprite> shown = image->sprite;
            // Images showing something outside the list, such as a fixed decoration, keep their
            // sprite. With an empty list none_of is true for every image, so nothing is swapped.
            if (std::none_of(sprites.begin(), sprites.end(), [&](const auto& s) { return same(s, shown); })) continue;
            for (std::size_t i = 0; i < sprites.size(); ++i) {
                // The sprite is changed on the live object without stepping the host, so each
                // picture is measured inside the rectangle that the dump recorded. The whole
                // object is visited again, since the farthest pixel may belong to another child.
                image->sprite = sprites[i];
                Farthest with;
                Visit(obj, centre, skip, toReference, with);
                if (with.distance > far.distance) far = {with.distance, with.what + " showing " + pictures[i]};
            }
            // Put back before the next image is tried, so that one image at a time differs from
            // the screen and the next screen shape starts from the true state.
            image->sprite = shown;
        }
        return far;
    }

    // Filled by the test for each screen shape before Reached is called; Visit takes its
    // rectangles from here.
    std::map<std::string, const Json*> dump_;

private:
    // Gathers images of hidden objects too; Visit leaves those out when it measures. The cast is
    // needed because Reached gets a const object yet has to write the sprite.
    static void Images(const engine::GameObject& obj, std::vector<engine::Image*>& out) {
        if (auto* image = const_cast<engine::GameObject&>(obj).GetComponent<engine::Image>()) out.push_back(image);
        for (const auto& child : obj.children()) Images(*child, out);
    }

    void Visit(const engine::GameObject& obj, glm::vec2 centre, const std::vector<const engine::GameObject*>& skip,
               float toReference, Farthest& far) const {
        // Returning here drops the whole subtree: children of a hidden object do not show, and
        // children of a skipped piece belong to that piece.
        if (!obj.activeInHierarchy() || std::find(skip.begin(), skip.end(), &obj) != skip.end()) return;
        const auto it = dump_.find(KeyOf(obj));
        // An object that has no rectangle in the dump adds nothing itself, but its children are
        // still visited below.
        if (it != dump_.end() && it->second->contains("screenRect") && (*it->second)["screenRect"].is_array()) {
            const Json& r = (*it->second)["screenRect"];
            const float x = r[0], y = r[1], w = r[2], h = r[3];
            auto reach = [&](glm::vec2 p, const char* kind) {
                const float d = glm::distance(p, centre) * toReference;
                if (d > far.distance) far = {d, std::string(kind) + " of " + (*it->second)["path"].get<std::string>()};
            };
            // Text is measured by its rectangle, not its glyphs. The four corners are enough,
            // because the point of a rectangle farthest from any centre is a corner.
            if (const auto* text = obj.GetComponent<engine::Text>(); text && text->enabled() && !text->text.empty())
                for (const glm::vec2 corner : {glm::vec2(x, y), {x + w, y}, {x, y + h}, {x + w, y + h}})
                    reach(corner, "the text");
            const auto* image = obj.GetComponent<engine::Image>();
            // A fully transparent tint hides the image whatever its picture holds.
            if (image && image->enabled() && image->color.a > 0.0f) {
                if (!image->sprite || !image->sprite->texture) {
                    // Without a texture there is no alpha to read, so the full rectangle counts as
                    // visible.
                    for (const glm::vec2 corner : {glm::vec2(x, y), {x + w, y}, {x, y + h}, {x + w, y + h}})
                        reach(corner, "the plain rectangle");
                } else {
                    const engine::Sprite& s = *image->sprite;
                    const engine::Texture2D& tex = *s.texture;
                    // Where the picture is drawn inside the rectangle: stretched, fitted or covering.
                    float dw = w, dh = h;
                    // Cover wins when both flags are set. A 200x100 picture in a 100x100 rectangle
                    // is fitted with min(0.5, 1) = 0.5 and drawn 100x50; covering takes max, 1,
                    // and draws it 200x100. With neither flag it is stretched to the rectangle.
                    if (image->preserveAspect || image->cover) {
                        const float fit = image->cover ? std::max(w / s.rect.z, h / s.rect.w)
                                                       : std::min(w / s.rect.z, h / s.rect.w);
                        dw = s.rect.z * fit;
                        dh = s.rect.w * fit;
                    }
                    // The drawn picture is centred: in the fitted example dy is y + 25, in the
                    // covering one dx is x - 50, left of the rectangle.
                    const float dx = x + (w - dw) * 0.5f, dy = y + (h - dh) * 0.5f;
                    // Every second texel is sampled in both directions, a quarter of the picture,
                    // which keeps the many repeated visits affordable.
                    for (int ty = 0; ty < static_cast<int>(s.rect.w); ty += 2)
                        for (int tx = 0; tx < static_cast<int>(s.rect.z); tx += 2) {
                            const int px = static_cast<int>(s.rect.x) + tx, py = static_cast<int>(s.rect.y) + ty;
                            // A cut-out may run past the right or last row of its texture; without
                            // this test the read below would leave the pixel array or land in the
                            // next row.
                            if (px >= tex.width || py >= tex.height) continue;
                            // Four bytes a pixel, alpha last: in a texture 64 wide, column 3 of
                            // row 2 is at (2 * 64 + 3) * 4 + 3 = 527.
                            const int alpha = tex.pixels[(static_cast<std::size_t>(py) * tex.width + px) * 4 + 3];
                            // The tint weakens the picture's alpha: 100 at a tint of 0.25 gives 25
                            // and is hidden, at 0.5 it gives 50 and counts.
                            if (static_cast<float>(alpha) * image->color.a <= kSeenAlpha) continue;
                            // Maps the middle of the texel to the screen. Rows are counted from
                            // the high-y edge: with 100 rows drawn 50 pixels high, row 0 lands at
                            // dy + 49.75.
                            const glm::vec2 p{dx + (static_cast<float>(tx) + 0.5f) / s.rect.z * dw,
                                              dy + dh - (static_cast<float>(ty) + 0.5f) / s.rect.w * dh};
                            // A covering picture is larger than its rectangle, and what hangs over
                            // the edge is cut off on screen.
                            if (image->cover && (p.x < x || p.y < y || p.x > x + w || p.y > y + h)) continue;
                            reach(p, "the picture");
                        }
                }
            }
        }
        for (const auto& child : obj.children()) Visit(*child, centre, skip, toReference, far);
    }
};

TEST_P(ReachTest, EveryVisiblePixelOfAPieceOrSeatIsWithinItsRadius) {
    UIManager::Instance().OpenWindow(GetParam().window, UIWindowType::Normal, UIWindowLayer::None);
    // Gives seats that pop up one after another time to reach their final place and size before
    // anything is measured.
    host_.StepSeconds(1.5f);
    auto* window = UIManager::Instance().GetUIWindow<UIWindow>(GetParam().window);
    ASSERT_NE(window, nullptr);
    std::vector<const engine::GameObject*> pieces, seats;
    if (auto* activity = dynamic_cast<SeatActivityBase*>(window)) {
        // Finished pieces are not measured as pieces, but they join `all` below so that they are
        // not counted as part of a seat.
        for (const auto& piece : activity->Pieces())
            if (piece.obj && !piece.finished) pieces.push_back(piece.obj.Get());
        for (const auto& seat : activity->Seats())
            if (seat.obj) seats.push_back(seat.obj.Get());
    } else if (auto* farm = dynamic_cast<UIFarmOrWildController*>(window)) {
        if (farm->_dragItem && farm->_dragItem->ItemIamge) pieces.push_back(farm->_dragItem->ItemIamge->gameObject());
        seats = {farm->_Farm.Get(), farm->_Wild.Get()};
    }
    // With an empty list the loops below would check nothing and the test would pass.
    ASSERT_FALSE(pieces.empty());
    ASSERT_FALSE(seats.empty());
    // A seat's own picture counts, not the pieces already resting in it.
    std::vector<const engine::GameObject*> all = pieces;
    // Adds the finished pieces. The others then stand in the list twice, which does not matter to
    // a search by address.
    if (auto* activity = dynamic_cast<SeatActivityBase*>(window))
        for (const auto& piece : activity->Pieces())
            if (piece.obj) all.push_back(piece.obj.Get());

    for (const ScreenShape& shape : kShapes) {
        if (std::string(shape.name) == "small") continue;
        host_.SetScreenSize(shape.width, shape.height);
        // The layout takes the new size in this step, so it must come before the dump.
        host_.Step();
        const Json dump = DumpScene(host_.runtime(), {});
        dump_ = ByKey(dump);
        // On a screen 720 high the factor is 1.5, so 100 screen pixels count as 150 against the
        // radius.
        const float toReference = 1080.0f / static_cast<float>(shape.height);
        const std::vector<std::string> piecePictures = GetParam().pieces(), seatPictures = GetParam().seats();
        for (const auto& [objs, radius, kind, pictures] :
             {std::tuple{&pieces, GetParam().pick, "piece", &piecePictures},
              std::tuple{&seats, GetParam().drop, "seat", &seatPictures}}) {
            for (const engine::GameObject* obj : *objs) {
                ASSERT_NE(obj, nullptr);
                const auto it = dump_.find(KeyOf(*obj));
                ASSERT_NE(it, dump_.end()) << obj->name();
                // Distances are taken from the object's screen position, which need not be the
                // middle of its rectangle.
                const glm::vec2 centre{(*it->second)["screenPosition"][0], (*it->second)["screenPosition"][1]};
                std::vector<const engine::GameObject*> skip;
                // The object itself must stay out of its own skip list, or Visit would return at
                // once and measure 0.
                for (const engine::GameObject* other : all)
                    if (other != obj) skip.push_back(other);
                const Farthest far = Reached(*obj, centre, skip, toReference, *pictures);
                // One pixel of tolerance: with a radius of 150, a reach of 150.8 passes and 151.2
                // fails.
                EXPECT_LE(far.distance, radius + 1.0f)
                    << GetParam().window << " at " << shape.name << ": the " << kind << " " << obj->name()
                    << " shows " << far.what << " " << far.distance << " px from its centre, beyond its radius "
                    << radius;
            }
        }
    }
}

// The window names hold letters alone, as GoogleTest requires of case names apart from digits.
INSTANTIATE_TEST_SUITE_P(Activities, ReachTest, ::testing::ValuesIn(kReach),
                         [](const auto& info) { return std::string(info.param.window); });

}  // namespace
