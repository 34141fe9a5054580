/*
 * Turns the active objects of the scene into draw commands. The walk hands one object at a time to
 * a Builder, which keeps a stack of the object's ancestors with the canvas and clip they pass
 * down. Graphics and lines are projected through the camera to screen pixels and stored with a
 * sorting order; Take then sorts them into the final list. The walk has to reach a parent before
 * its children and finish one subtree before the next, or the stack would lose ancestors that are
 * still needed.
 */
#include "engine/render/DrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/LineRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GuideHole.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SceneWalk.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

struct Sorted {
    int order;
    DrawCommand command;
};

// The upright box around the points. For a turned rectangle it is larger than the rectangle: a 10
// by 10 square at 45 degrees gives about 14.1 by 14.1.
Rect Bounds(const std::array<glm::vec2, 4>& pts) {
    glm::vec2 lo = pts[0], hi = pts[0];
    for (const auto& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
    glm::vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
    glm::vec2 size = glm::max(hi - lo, glm::vec2(0.0f));
    return {lo.x, lo.y, size.x, size.y};
}

class Builder {
public:
    explicit Builder(const Camera& camera) : camera_(camera) {
        glm::vec2 screen = ScreenSize();
        // orthographicSize is half the visible height in world units: a screen 1080 high with size
        // 5 gives 108 pixels a unit. The fallback of 1 avoids a division by zero.
        pixelsPerWorldUnit_ =
            camera.orthographicSize > 0 ? screen.y / (2.0f * camera.orthographicSize) : 1.0f;
    }

    // Pops the entries whose subtree is finished, so the top of the stack is the nearest visited
    // ancestor, or the stack is empty for a new root.
    void Visit(GameObject& obj) {
        while (!open_.empty() && !obj.IsChildOf(*open_.back().object)) open_.pop_back();
        // A copy of the parent's entry: canvas and clip are inherited, and changes made here end
        // with this subtree.
        Frame frame = open_.empty() ? Frame{} : open_.back();
        frame.object = &obj;
        // A disabled canvas clears the inherited one, so graphics below it are skipped even inside
        // an enabled outer canvas, until a deeper enabled canvas sets it again.
        if (auto* own = obj.GetComponent<Canvas>()) frame.canvas = own->enabled() ? own : nullptr;
        open_.push_back(frame);

        auto* mask = obj.GetComponent<RectMask2D>();
        const bool maskActive = mask && mask->enabled() && obj.rectTransform();
        const bool hideOwnGraphic =
            maskActive && dynamic_cast<Mask*>(mask) && !static_cast<Mask*>(mask)->showMaskGraphic;
        for (const auto& component : obj.components()) {
            if (auto* line = dynamic_cast<LineRenderer*>(component.get())) {
                // Handled before the canvas test below, since a line needs neither a canvas nor a
                // rectTransform.
                if (line->enabled()) AddLine(*line, frame);
                continue;
            }
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || !graphic->enabled() || !frame.canvas || hideOwnGraphic || !obj.rectTransform())
                continue;
            const int order = frame.canvas->EffectiveSortingOrder();
            if (auto* image = dynamic_cast<Image*>(graphic))
                AddImage(*image, order, frame.clip);
            else if (auto* text = dynamic_cast<Text*>(graphic))
                AddText(*text, order, frame.clip);
            else if (auto* hole = dynamic_cast<GuideHole*>(graphic))
                AddDim(*hole, order, frame.clip);
        }
        // Children of a mask are clipped to it (the mask's own graphic is not).
        if (maskActive) {
            // Goes into the stack entry, not the local frame, so only descendants see it. Nested
            // masks intersect, so a clip can only shrink on the way down. A turned mask clips to
            // the upright box around it.
            Rect r = ScreenBounds(obj.transform(), obj.rectTransform()->rect());
            open_.back().clip = open_.back().clip ? Intersect(*open_.back().clip, r) : r;
        }
    }

    std::vector<DrawCommand> Take() {
        // The sort must be stable: commands of equal order keep the order of the walk, which puts
        // later siblings on top.
        std::stable_sort(items_.begin(), items_.end(),
                         [](const Sorted& a, const Sorted& b) { return a.order < b.order; });
        std::vector<DrawCommand> out;
        out.reserve(items_.size());
        // Moves the commands out, so Take is meant to be called once, after the last Visit.
        for (auto& item : items_) out.push_back(std::move(item.command));
        return out;
    }

private:
    struct Frame {
        GameObject* object = nullptr;
        Canvas* canvas = nullptr;
        std::optional<Rect> clip;
    };

    glm::vec2 ToScreen(const Transform& t, glm::vec2 local) const {
        return glm::vec2(camera_.WorldToScreenPoint(t.TransformPoint({local.x, local.y, 0.0f})));
    }

    std::array<glm::vec2, 4> ScreenCorners(const Transform& t, const Rect& r) const {
        return {ToScreen(t, {r.x, r.y}), ToScreen(t, {r.x, r.y + r.height}),
                ToScreen(t, {r.x + r.width, r.y + r.height}), ToScreen(t, {r.x + r.width, r.y})};
    }

    Rect ScreenBounds(const Transform& t, const Rect& r) const { return Bounds(ScreenCorners(t, r)); }

    // Screen pixels per local unit along the object's y axis (its font sizes scale by it).
    float PixelScale(const Transform& t) const {
        return glm::length(ToScreen(t, {0, 1}) - ToScreen(t, {0, 0}));
    }

    // Picks the source region, fits it or the rectangle to the aspect, crops for the fill, and
    // only then projects the corners, because the earlier steps change r. Without a sprite texture
    // the quad stays plain.
    void AddImage(const Image& image, int order, const std::optional<Rect>& clip) {
        glm::vec4 tint = image.DrawColor();
        if (tint.a <= 0.0f) return;
        Rect r = image.rectTransform()->rect();
        QuadCommand quad;
        quad.tint = tint;
        quad.clip = clip;
        if (image.sprite && image.sprite->texture) {
            quad.texture = image.sprite->texture;
            quad.source = image.sprite->rect;
            // The whole texture is spelled out here because the aspect and fill steps calculate
            // with the real size.
            if (quad.source.z <= 0 || quad.source.w <= 0)
                quad.source = {0, 0, quad.texture->width, quad.texture->height};
            if (image.cover && quad.source.w > 0 && r.height > 0 && r.width > 0) {
                quad.source = CoverSource(quad.source, r.width / r.height);
            } else if (image.preserveAspect && quad.source.w > 0 && r.height > 0) {
                float aspect = quad.source.z / quad.source.w;
                // The tighter side decides: a square picture in a 200 by 100 rectangle becomes 100
                // by 100, centred.
                glm::vec2 size = r.width / r.height > aspect ? glm::vec2{r.height * aspect, r.height}
                                                             : glm::vec2{r.width, r.width / aspect};
                glm::vec2 c = r.center();
                r = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
            }
        }
        if (image.type == Image::Type::Filled && !CropFill(image, r, quad.source)) return;
        quad.corners = ScreenCorners(image.transform(), r);
        items_.push_back({order, std::move(quad)});
    }

    // The centred part of the source with the rectangle's aspect: drawn over the whole rectangle,
    // the picture is scaled alike on both axes and what overflows is left out.
    static glm::vec4 CoverSource(glm::vec4 source, float rectAspect) {
        // A 200 by 100 source for a square rectangle has aspect 2 > 1, so it keeps a width of 100
        // and starts 50 further right.
        const float aspect = source.z / source.w;
        if (aspect > rectAspect) {
            const float width = source.w * rectAspect;
            source.x += (source.z - width) * 0.5f;
            source.z = width;
        } else {
            const float height = source.z / rectAspect;
            source.y += (source.w - height) * 0.5f;
            source.w = height;
        }
        return source;
    }

    // Horizontal and vertical fills keep the filled share of the rectangle and of the source.
    static bool CropFill(const Image& image, Rect& r, glm::vec4& source) {
        const float f = image.fillAmount;
        // Nothing is left to draw; false makes AddImage drop the image.
        if (f <= 0.0f) return false;
        if (image.fillMethod == Image::FillMethod::Horizontal) {
            // With f = 0.25 and a width of 200, cut is 150. Origin 1 moves the left edge by 150
            // and keeps the right 50; other origins keep the left 50.
            float cut = r.width * (1.0f - f), srcCut = source.z * (1.0f - f);
            if (image.fillOrigin == 1) {
                r.x += cut;
                source.x += srcCut;
            }
            r.width -= cut;
            source.z -= srcCut;
        } else if (image.fillMethod == Image::FillMethod::Vertical) {
            // Texture rows run from the top: a fill from the bottom keeps the source's lower rows.
            float cut = r.height * (1.0f - f), srcCut = source.w * (1.0f - f);
            // Origin 1 keeps the top: the rectangle's bottom edge moves up and the source keeps
            // its first rows.
            if (image.fillOrigin == 1)
                r.y += cut;
            else
                source.y += srcCut;
            r.height -= cut;
            source.w -= srcCut;
        }
        return true;
    }

    void AddText(const Text& text, int order, const std::optional<Rect>& clip) {
        if (text.text.empty() || text.DrawColor().a <= 0.0f) return;
        const float scale = PixelScale(text.transform());
        TextCommand cmd;
        cmd.text = text.text;
        // Font sizes follow the object's scale on screen: 20 at a scale of 1.33 rounds to 27. With
        // bestFit the largest allowed size is the start for shrinking.
        cmd.fontSize = std::max(
            1,
            static_cast<int>(std::lround((text.bestFit ? text.resizeTextMaxSize : text.fontSize) * scale)));
        cmd.minFontSize = std::max(1, static_cast<int>(std::lround(text.resizeTextMinSize * scale)));
        cmd.bestFit = text.bestFit;
        cmd.color = text.DrawColor();
        // A text command has no rotation, so turned text is laid out in the upright box around its
        // corners.
        cmd.rect = ScreenBounds(text.transform(), text.rectTransform()->rect());
        cmd.alignment = AnchorFraction(text.alignment);
        cmd.bold =
            text.fontStyle == Text::FontStyle::Bold || text.fontStyle == Text::FontStyle::BoldAndItalic;
        cmd.italic =
            text.fontStyle == Text::FontStyle::Italic || text.fontStyle == Text::FontStyle::BoldAndItalic;
        cmd.clip = clip;
        items_.push_back({order, std::move(cmd)});
    }

    void AddDim(const GuideHole& hole, int order, const std::optional<Rect>& clip) {
        DimCommand dim;
        dim.color = hole.DrawColor();
        if (dim.color.a <= 0.0f) return;
        dim.area = ScreenBounds(hole.transform(), hole.rectTransform()->rect());
        Rect h = hole.HoleRect();
        // A hole with neither width nor height stays unset, which dims the whole area.
        if (h.width > 0 || h.height > 0) dim.hole = ScreenBounds(hole.transform(), h);
        dim.circularHole = hole.shape == GuideHole::Shape::Circle;
        dim.clip = clip;
        items_.push_back({order, std::move(dim)});
    }

    void AddLine(const LineRenderer& line, const Frame& frame) {
        std::vector<glm::vec3> world = line.WorldPositions();
        // One point makes no segment, and the check also keeps the division by last from being one
        // by zero.
        if (world.size() < 2) return;
        LineCommand cmd;
        cmd.loop = line.loop;
        cmd.clip = frame.clip;
        const float last = static_cast<float>(world.size() - 1);
        for (std::size_t i = 0; i < world.size(); ++i) {
            // Goes by point index, not by length along the line: five points give 0, 0.25, 0.5,
            // 0.75 and 1 however they are spaced.
            float t = static_cast<float>(i) / last;
            cmd.points.push_back(glm::vec2(camera_.WorldToScreenPoint(world[i])));
            cmd.widths.push_back(line.WidthAt(t) * pixelsPerWorldUnit_);
            cmd.colors.push_back(line.ColorAt(t));
        }
        // Under a canvas the line's own sortingOrder is ignored.
        const int order = frame.canvas ? frame.canvas->EffectiveSortingOrder() : line.sortingOrder;
        items_.push_back({order, std::move(cmd)});
    }

    const Camera& camera_;
    float pixelsPerWorldUnit_ = 1.0f;
    // The chain from the outermost ancestor down to the object visited last.
    std::vector<Frame> open_;
    std::vector<Sorted> items_;
};

}  // namespace

DrawList BuildDrawList() {
    DrawList list;
    glm::vec2 screen = ScreenSize();
    list.width = static_cast<int>(screen.x);
    list.height = static_cast<int>(screen.y);
    Camera* camera = Camera::main();
    // Without a camera the list keeps its screen size and default clear colour but has no
    // commands.
    if (!camera) return list;
    list.clearColor = camera->backgroundColor;
    Canvas::UpdateAllRootRects();
    Builder builder(*camera);
    WalkActive([&builder](GameObject& obj) {
        builder.Visit(obj);
        return true;
    });
    list.commands = builder.Take();
    return list;
}

}  // namespace engine
