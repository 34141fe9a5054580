/*
 * Builds a full-screen showcase in code: a maze with path finding, a row of slot reels, and toys
 * made of a lightning chain, a follower, a hider and a wheel. Open finds or creates the one
 * gallery object, Awake builds the sections, and Update then drives the lightning, the reels and
 * the pointer. A press on the maze leads to SetGoal, which runs AStar and draws the result through
 * DrawLine. A spin ends through one callback per reel, counted in _stoppedReels. The lightning and
 * line managers are shared singletons, so OnDestroy takes the gallery's pieces out of them.
 */
#include "effects/EffectGallery.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "ui/ScreenComponents.h"
#include "effects/DrawLine.h"
#include "effects/LightingChainManager.h"
#include "effects/SceneBehaviours.h"
#include "effects/TextSlot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/WeakCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "util/AStar.h"

namespace {

// Rows from the top; '#' is a blocked cell.
constexpr std::array<const char*, EffectGallery::kRows> kMaze{{
    "..............",
    "..#####....#..",
    "......#....#..",
    ".##...#..###..",
    "..#...#.......",
    "..#.......##..",
    "..####..#..#..",
    ".......##..#..",
    "..#.........#.",
    "..#..####...#.",
    "..............",
}};

constexpr glm::vec2 kGridCentre{-560.0f, -10.0f};
constexpr glm::vec2 kReelsCentre{400.0f, 250.0f};
constexpr glm::vec2 kCardSize{120.0f, 86.0f};
// Two more than the three that fit in a reel's window, so one card waits hidden above and one
// below.
constexpr int kCardsPerReel = 5;
constexpr int kCentreDistance = 1;
constexpr int kLastReelSlowLevel = 3;
constexpr float kHandleRadiusWorld = 0.5f;
constexpr float kWheelRadiusWorld = 1.0f;
// Compared with a squared distance, so the hider returns at 2 world units.
constexpr float kHiderReturnSquared = 4.0f;
constexpr glm::vec4 kFree{0.86f, 0.9f, 0.96f, 1.0f};
constexpr glm::vec4 kBlocked{0.25f, 0.28f, 0.36f, 1.0f};
constexpr glm::vec4 kStart{0.3f, 0.8f, 0.4f, 1.0f};
constexpr glm::vec4 kGoal{0.95f, 0.35f, 0.35f, 1.0f};

// Panels ignore taps unless asked; a button needs raycast set to true, as TextButton does.
engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, glm::vec2 at, glm::vec2 size,
                          glm::vec4 color, bool raycast = false) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent, true);
    obj->rectTransform()->SetAnchoredPosition(at);
    obj->rectTransform()->SetSizeDelta(size);
    auto* image = obj->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return obj;
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, glm::vec2 at, glm::vec2 size,
                    const std::string& text, int fontSize, glm::vec4 color = {1, 1, 1, 1}) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent, true);
    obj->rectTransform()->SetAnchoredPosition(at);
    obj->rectTransform()->SetSizeDelta(size);
    auto* label = obj->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

// The caption's own raycast is off, so a tap on the text reaches the panel that carries the
// button.
engine::Button* TextButton(const std::string& name, engine::GameObject* parent, glm::vec2 at, glm::vec2 size,
                           const std::string& text, glm::vec4 color) {
    engine::GameObject* obj = Panel(name, parent, at, size, color, true);
    Label("Text", obj, {0, 0}, size, text, 40);
    return obj->AddComponent<engine::Button>();
}

// Targets are used as indices into ReelEntries, so they must run from 0 to 9. The space goes
// before the second and later words: 0 and 1 in a row give "苹果 香蕉".
std::string Joined(const std::array<int, SlotMachine::kReelCount>& targets) {
    std::string out;
    for (int t : targets)
        out += (out.empty() ? "" : " ") + EffectGallery::ReelEntries()[static_cast<std::size_t>(t)];
    return out;
}

}  // namespace

const std::vector<std::string>& EffectGallery::ReelEntries() {
    static const std::vector<std::string> entries{"苹果", "香蕉", "葡萄", "西瓜", "草莓",
                                                  "桃子", "梨",   "橙子", "樱桃", "芒果"};
    return entries;
}

// Cell y counts upwards from the bottom while kMaze is written from the top, hence the flipped
// row: y = 0 reads the last string. A cell outside the grid answers false, so false doesn't prove
// that the cell exists.
bool EffectGallery::IsBlockedCell(glm::ivec2 cell) {
    if (cell.x < 0 || cell.x >= kCols || cell.y < 0 || cell.y >= kRows) return false;
    return kMaze[static_cast<std::size_t>(kRows - 1 - cell.y)][cell.x] == '#';
}

// Keeps a single gallery per parent: one that is already open is moved to the front and returned.
// Returns null, after logging, if the scene has no canvas.
EffectGallery* EffectGallery::Open() {
    RegisterScreenComponents();
    engine::GameObject* parent = engine::GameObject::FindInScene("Canvas/UIClone");
    if (!parent) parent = engine::GameObject::FindInScene("Canvas");
    if (!parent) {
        engine::Log::Error("EffectGallery: the scene has no canvas");
        return nullptr;
    }
    // A gallery that was just closed may still be among the children. Skipping it avoids handing
    // out an object that is about to vanish.
    for (const auto& child : parent->children())
        if (child->name() == kName && !child->IsDestroying())
            if (auto* open = child->GetComponent<EffectGallery>()) {
                child->SetAsLastSibling();
                return open;
            }
    engine::GameObject* root = engine::GameObject::Create(kName, parent, true);
    // Anchors at opposite corners with no extra size make the root fill its parent.
    root->rectTransform()->SetAnchorMin({0, 0});
    root->rectTransform()->SetAnchorMax({1, 1});
    root->rectTransform()->SetSizeDelta({0, 0});
    return root->AddComponent<EffectGallery>();
}

// The shared managers are cleaned up in OnDestroy, so destroying the object in some other way is
// handled as well.
void EffectGallery::Close() {
    engine::GameObject::Destroy(gameObject());
}

void EffectGallery::Awake() {
    engine::GameObject& root = *gameObject();
    // Catches the taps meant for the windows below.
    auto* background = root.AddComponent<engine::Image>();
    background->color = {0.13f, 0.15f, 0.22f, 1.0f};
    Label("Title", &root, {0, 490}, {800, 80}, "特效展示", 56);
    TextButton("BtnClose", &root, {850, 490}, {180, 80}, "关闭", {0.8f, 0.3f, 0.3f, 1})
        ->onClick.AddListener(engine::WeakCall(this, &EffectGallery::Close));
    BuildGrid(root);
    BuildReels(root);
    BuildToys(root);
}

void EffectGallery::BuildGrid(engine::GameObject& root) {
    engine::GameObject* grid = engine::GameObject::Create("Grid", &root, true);
    grid->rectTransform()->SetAnchoredPosition(kGridCentre);
    grid->rectTransform()->SetSizeDelta({kCols * kCellPitch, kRows * kCellPitch});
    _grid = grid;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x) {
            const glm::ivec2 cell{x, y};
            // The start colour is tested first and would win even over a blocked cell.
            const glm::vec4 color = cell == StartCell() ? kStart : IsBlockedCell(cell) ? kBlocked : kFree;
            // Centres the grid on its own origin. With 14 columns, x = 0 lies 6.5 pitches to the
            // left of the middle and x = 13 lies 6.5 to the right. CellWorldPosition and the hit
            // test in HandlePointer use the same formula, so the three must change together.
            const glm::vec2 at{(static_cast<float>(x) - (kCols - 1) * 0.5f) * kCellPitch,
                               (static_cast<float>(y) - (kRows - 1) * 0.5f) * kCellPitch};
            // The name "x_y" is the key by which CellObject finds the cell again. The size leaves
            // a gap of 4 between neighbours.
            Panel(std::to_string(x) + "_" + std::to_string(y), grid, at, {kCellPitch - 4, kCellPitch - 4},
                  color);
        }
    engine::GameObject* lines = engine::GameObject::Create("PathLines", grid, true);
    _pathLines = lines;
    DrawLine::Instance().Init(lines);
    Label("GridHint", &root, {kGridCentre.x, kGridCentre.y + kRows * kCellPitch * 0.5f + 40}, {760, 60},
          "点一下格子：从绿色格子找路过去", 34);
    _pathStatus = Label("PathStatus", &root, {kGridCentre.x, kGridCentre.y - kRows * kCellPitch * 0.5f - 40},
                        {760, 60}, "", 34, {1, 0.9f, 0.5f, 1});
}

void EffectGallery::BuildReels(engine::GameObject& root) {
    SlotMachineData data;
    const float pitch = kCardSize.y + SlotMachineSlot::kCardGap;
    for (int k = 0; k < SlotMachine::kReelCount; ++k) {
        // Reel 2 sits on the centre, with 150 between neighbours, so reel 0 is 300 to its left.
        const glm::vec2 at = kReelsCentre + glm::vec2((static_cast<float>(k) - 2.0f) * 150.0f, 0.0f);
        engine::GameObject* window = Panel("Reel" + std::to_string(k), &root, at,
                                           {kCardSize.x + 10, pitch * 3}, {0.3f, 0.33f, 0.45f, 1});
        // Clips the cards to the window, which is three pitches high; without it the two spare
        // cards would show.
        window->AddComponent<engine::RectMask2D>();
        engine::GameObject* cards = engine::GameObject::Create("Cards", window, true);
        SlotMachineSlotConfig config;
        config.slotTransform = cards;
        config.distanceBetweenBottomAndCenter = kCentreDistance;
        config.cardsData = ReelEntries();
        for (int i = 0; i < kCardsPerReel; ++i) {
            // Cards are stacked from the bottom up: card 0 is two pitches below the centre, card 2
            // on it and card 4 two above. Card 1 is the lowest visible one, one step from the
            // centre, in line with kCentreDistance.
            const float y = static_cast<float>(i - kCentreDistance - 1) * pitch;
            engine::GameObject* card =
                Panel("Card" + std::to_string(i), cards, {0, y}, kCardSize, {1, 1, 1, 1});
            Label("Text", card, {0, 0}, kCardSize, "", 40, {0.2f, 0.2f, 0.3f, 1});
            config.cards.emplace_back(card->AddComponent<TextSlot>());
        }
        data.slotDataList.push_back(std::move(config));
    }
    // Half a pitch above and below the centre, so the two lines frame the middle card across the
    // reels.
    for (float dy : {-0.5f, 0.5f})
        Panel("CentreLine", &root, kReelsCentre + glm::vec2(0, dy * pitch), {760, 4}, {1, 0.8f, 0.2f, 1});
    _machine.Init(data);
    TextButton("BtnSpin", &root, kReelsCentre + glm::vec2(-230, -230), {240, 90}, "转动",
               {0.3f, 0.6f, 0.95f, 1})
        ->onClick.AddListener(engine::WeakCall(this, &EffectGallery::SpinAtRandom));
    _reelStatus = Label("ReelStatus", &root, kReelsCentre + glm::vec2(140, -230), {520, 90}, "点“转动”", 34,
                        {1, 0.9f, 0.5f, 1});
}

// The handles are created first because the follower, the hider and the lightning chain refer to
// them.
void EffectGallery::BuildToys(engine::GameObject& root) {
    Label("ToysHint", &root, {400, -110}, {1100, 60}, "拖动两端的闪电；转轮拖一下就转", 34);
    _handleA = Panel("HandleA", &root, {0, -250}, {90, 90}, {0.55f, 0.75f, 1, 1});
    _handleB = Panel("HandleB", &root, {420, -420}, {90, 90}, {0.55f, 0.75f, 1, 1});
    engine::GameObject* follower = Panel("Follower", &root, {420, -420}, {40, 40}, {1, 0.8f, 0.2f, 1});
    follower->transform().SetLocalEulerAngles({0, 0, 45});
    // Tied to the second handle, while the hider below watches the first.
    follower->AddComponent<PositionFollower>()->reference = _handleB;
    _hider = Panel("Hider", &root, {100, -470}, {120, 60}, {0.95f, 0.5f, 0.7f, 1});
    Label("Text", _hider.Get(), {0, 0}, {120, 60}, "躲猫猫", 30);
    _hider->AddComponent<DistanceWatcher>()->reference = _handleA;
    // The id is kept because OnDestroy needs it to remove the chain from the shared manager.
    _lightningId =
        LightingChainManager::Instance().CreateLightingChain(_handleA.Get(), _handleB.Get(), 0.07f, 1.0f, 2);

    _wheelObj = Panel("Wheel", &root, {760, -300}, {220, 220}, {0.95f, 0.6f, 0.25f, 1});
    Panel("SpokeA", _wheelObj.Get(), {0, 0}, {200, 24}, {0.4f, 0.2f, 0.1f, 1});
    Panel("SpokeB", _wheelObj.Get(), {0, 0}, {24, 200}, {0.4f, 0.2f, 0.1f, 1});
    Panel("Hub", _wheelObj.Get(), {0, 60}, {40, 40}, {1, 1, 1, 1});
    _wheel = _wheelObj->AddComponent<Wheel>();
    // Also the idle speed: Update slows the wheel only while it is faster than 1, so it goes on
    // turning untouched.
    _wheel->speed = 1.0f;
}

// Null for a cell outside the grid, since no child has that name. SetGoal relies on this when it
// recolours.
engine::GameObject* EffectGallery::CellObject(glm::ivec2 cell) const {
    if (!_grid) return nullptr;
    return _grid->Find(std::to_string(cell.x) + "_" + std::to_string(cell.y));
}

// Takes float coordinates because the path finder returns its cells that way. The result goes
// through the grid's transform, so lines follow the grid's position and scale at the time of
// drawing.
glm::vec3 EffectGallery::CellWorldPosition(glm::vec2 cell) const {
    if (!_grid) return glm::vec3(0.0f);
    const glm::vec3 local{(cell.x - (kCols - 1) * 0.5f) * kCellPitch,
                          (cell.y - (kRows - 1) * 0.5f) * kCellPitch, 0};
    return _grid->transform().TransformPoint(local);
}

// Moves the goal colour, searches a path from the start cell and draws it. The goal is stored and
// coloured before the search, so it stays marked even if there is no path and false is returned.
bool EffectGallery::SetGoal(glm::ivec2 cell) {
    if (engine::GameObject* old = CellObject(_goal))
        old->GetComponent<engine::Image>()->color = IsBlockedCell(_goal) ? kBlocked : kFree;
    _goal = cell;
    if (engine::GameObject* goal = CellObject(cell)) goal->GetComponent<engine::Image>()->color = kGoal;

    // The obstacles are collected and handed over anew for each search, as the finder is a shared
    // object.
    std::vector<glm::vec2> blocks;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x)
            if (IsBlockedCell({x, y})) blocks.emplace_back(x, y);
    AStar& finder = AStar::Instande();
    finder.Init(blocks, engine::Rect{0, 0, kCols - 1, kRows - 1});
    const auto path = finder.GetPathPos(glm::vec2(StartCell()), glm::vec2(cell));
    // DrawLine is shared as well, so its container is set again in case another user has changed
    // it since BuildGrid.
    DrawLine::Instance().Init(_pathLines.Get());
    if (!path) {
        // Removes the line of the previous goal; on success DrawLineByPoints does this itself.
        DrawLine::Instance().ClearLine();
        if (_pathStatus)
            _pathStatus->text = std::string("没有路：") + std::string(ToString(finder.LastOutcome()));
        return false;
    }
    std::vector<glm::vec3> points;
    // The path runs from the goal back to the start; the start cell itself is left out of it.
    for (glm::vec2 p : *path) points.push_back(CellWorldPosition(p));
    points.push_back(CellWorldPosition(glm::vec2(StartCell())));
    // points[0] is the goal end, so the arrow tip and the red end of the line lie there and the
    // blue end at the start cell.
    DrawLine::Instance().DrawLineByPoints(points, 0.06f, 0.1f, true);
    if (_pathStatus) _pathStatus->text = "找到了：" + std::to_string(finder.LastCells().size()) + " 步";
    return true;
}

void EffectGallery::Spin(const std::array<int, SlotMachine::kReelCount>& targets) {
    // A spin is accepted only once the count has reached kReelCount. A request made before that is
    // dropped, not queued.
    if (_stoppedReels < SlotMachine::kReelCount) return;  // still rolling
    _targets = targets;
    // Reset before the machine starts, so that a reel that stops is counted towards the new spin.
    _stoppedReels = 0;
    if (_reelStatus) _reelStatus->text = "目标：" + Joined(targets);
    std::array<std::function<void()>, SlotMachine::kReelCount> finished;
    // Each callback carries its own reel index, which OnReelStopped uses to find the slot.
    for (int k = 0; k < SlotMachine::kReelCount; ++k)
        finished[static_cast<std::size_t>(k)] = engine::WeakCall(this, &EffectGallery::OnReelStopped, k);
    _machine.Start(targets, finished, kLastReelSlowLevel, gameObject());
}

void EffectGallery::SpinAtRandom() {
    std::array<int, SlotMachine::kReelCount> targets{};
    // Drawn from the current number of entries, so a longer ReelEntries list is covered without a
    // change here.
    for (int& t : targets) t = engine::Random::Range(0, static_cast<int>(ReelEntries().size()));
    Spin(targets);
}

// Reels may report in any order; the one that completes the count writes the result. That text
// comes from the stored targets, not from the cards on show.
void EffectGallery::OnReelStopped(int reel) {
    ++_stoppedReels;
    if (SlotMachineSlot* slot = _machine.GetSlot(reel)) slot->ScaleCenterCard();
    if (_stoppedReels == SlotMachine::kReelCount && _reelStatus)
        _reelStatus->text = "停在：" + Joined(_targets);
}

// Flattened to z = 0, the plane in which the handles are dragged. Without a main camera the result
// is the world origin.
glm::vec3 EffectGallery::PointerWorld() const {
    engine::Camera* camera = engine::Camera::main();
    const glm::vec3 p = engine::Input::mousePosition();
    glm::vec3 world = camera ? camera->ScreenToWorldPoint({p.x, p.y, 0}) : glm::vec3(0);
    world.z = 0.0f;
    return world;
}

void EffectGallery::HandlePointer() {
    const glm::vec3 world = PointerWorld();
    // Compares squared distances in the x-y plane, which saves the square root. An object that is
    // gone or inactive never matches.
    auto near = [&world](const engine::Ref<engine::GameObject>& obj, float radius) {
        if (!obj || !obj->activeInHierarchy()) return false;
        glm::vec3 d = obj->transform().position() - world;
        d.z = 0;
        return glm::dot(d, d) <= radius * radius;
    };
    // One press picks one target, tested in this order: first handle, second handle, wheel, grid.
    // Where the handles overlap, the first one wins, and a handle lying over the maze is dragged
    // without setting a goal.
    if (engine::Input::GetMouseButtonDown(0)) {
        if (near(_handleA, kHandleRadiusWorld)) {
            _dragged = _handleA;
        } else if (near(_handleB, kHandleRadiusWorld)) {
            _dragged = _handleB;
        } else if (near(_wheelObj, kWheelRadiusWorld)) {
            _spinningWheel = true;
            _lastPointerX = engine::Input::mousePosition().x;
        } else if (_grid) {
            const glm::vec3 local = _grid->transform().InverseTransformPoint(world);
            // Undoes the placement in BuildGrid: with 14 columns, a local x of -6.5 pitches gives
            // column 0. Rounding assigns the gaps between cells to the nearest cell.
            const glm::ivec2 cell{static_cast<int>(std::lround(local.x / kCellPitch + (kCols - 1) * 0.5f)),
                                  static_cast<int>(std::lround(local.y / kCellPitch + (kRows - 1) * 0.5f))};
            const bool inside = std::abs(local.x) <= kCols * kCellPitch * 0.5f &&
                                std::abs(local.y) <= kRows * kCellPitch * 0.5f;
            // Presses anywhere else on the screen get this far too; the bounds test keeps them
            // from becoming goals.
            if (inside) SetGoal(cell);
        }
    }
    if (engine::Input::GetMouseButton(0)) {
        // The handle's centre jumps to the pointer; the offset at which it was grabbed isn't kept.
        if (_dragged) _dragged->transform().SetPosition(world);
        if (_spinningWheel && _wheel) {
            const float x = engine::Input::mousePosition().x;
            // Speed follows the pointer's movement since the last frame, in pixels: 10 to the
            // right gives -5, and 60 to the right would give -30 and is held at -20. A pointer
            // held still gives 0.
            _wheel->speed = std::clamp(-(x - _lastPointerX) * 0.5f, -20.0f, 20.0f);
            _lastPointerX = x;
        }
    }
    // Handled after the drag, so the position and wheel speed of the releasing frame still count.
    if (engine::Input::GetMouseButtonUp(0)) {
        _dragged = nullptr;
        _spinningWheel = false;
    }
}

void EffectGallery::Update() {
    LightingChainManager::Instance().UpDate();
    _machine.Update(0.0f);
    HandlePointer();
    // Slows the wheel per frame, not per second: from 20 it takes about 598 frames to come down to
    // 1. While the wheel is dragged the pointer alone sets the speed.
    if (_wheel && !_spinningWheel && std::abs(_wheel->speed) > 1.0f) _wheel->speed *= 0.995f;
    // The hider comes back once its handle has moved away again.
    if (_hider && !_hider->activeSelf() && _handleA) {
        const glm::vec3 d = _handleA->transform().position() - _hider->transform().position();
        if (glm::dot(d, d) >= kHiderReturnSquared) _hider->SetActive(true);
    }
}

// Without this the chain would stay registered and the path lines would be left to DrawLine after
// the gallery is gone.
void EffectGallery::OnDestroy() {
    LightingChainManager::Instance().RemoveLightingChain(_lightningId);
    DrawLine::Instance().ClearLine();
}
