// UIAnimationController: the built-in effect window "UIAnimation" (layer Effect) that plays a
// reward collection: three copies of each source icon fly one after another on curved paths
// through a random middle point to the target, each arrival plays "AddDimond" with a burst, and
// after the last arrival the optional number text counts up by the amount; then the copies go
// and the finish callback runs once.
//
//   UIAnimationController::CreateUIAnimation({coinImage}, [] { ... }, counter, {-400, 0, 800, 300},
//                                            counterText, 30.0, false, true);
//
// The middle point is drawn inside the given rectangle, in the window's local units. A call while
// copies still fly adds its copies and restarts every flight; each caller's callback runs once.
// The window stays open, idle, for the next call; closing it mid-flight ends every flight.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "ui/UIWindow.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UIAnimationController : public UIWindow {
public:
    static constexpr int kCopiesPerIcon = 3;
    static constexpr float kFlySeconds = 0.6f;
    static constexpr float kLeaveInterval = 0.1f;
    static constexpr float kScaleSeconds = 1.0f;
    static constexpr double kScrollSeconds = 0.3;
    static constexpr const char* FlyEffect = "Prefabs/FlyCoin_1";
    static constexpr const char* ArriveEffect = "Prefabs/FlyCoin_2";
    static constexpr const char* ArriveSound = "AddDimond";

    // The window's object; null when the window cannot be opened.
    static engine::GameObject* CreateUIAnimation(const std::vector<engine::Image*>& sources,
                                                 std::function<void()> playAnimFinish,
                                                 engine::GameObject* target, engine::Rect middleRect,
                                                 engine::Text* scrollNumberText, double addCount,
                                                 bool hideImage, bool openMask);

    void PrivateAwake() override;

    int FlyingCount() const { return static_cast<int>(_listFlyImage.size()); }
    int FinishedCount() const { return _flyFinishedCount; }

    engine::Ref<engine::GameObject> BgMask;

private:
    void SetData(const std::vector<engine::Image*>& sources, std::function<void()> playAnimFinish,
                 engine::GameObject* target, engine::Rect middleRect, engine::Text* scrollNumberText,
                 double addCount, bool hideImage, bool openMask);
    void CopyCurrency(engine::Image* source);
    engine::Image* CreateResImage(engine::Image* source);
    void FlyOtherItem(engine::GameObject* target);
    void OnlyFlyParticle(engine::GameObject* target);
    void HideImage();
    void FlyHaha(engine::Image* copy, glm::vec3 first, glm::vec3 middle, glm::vec3 end, float delay);
    void OnHahaArrived(engine::GameObject* copy);
    void PlayFinishEffect();
    engine::GameObject* CreatEffect(const char* templatePath, engine::GameObject* parent);
    glm::vec3 MiddlePoint() const;
    glm::vec3 EndPoint(engine::GameObject* target) const;
    void Close();

    std::vector<engine::Ref<engine::Image>> _listFlyImage;
    int _flyFinishedCount = 0;
    std::vector<std::function<void()>> _playAnimFinish;
    engine::Ref<engine::Text> _scrollNumberText;
    double _addCount = 0.0;
    bool _hideImage = false;
    glm::vec2 _middlePosMin{0.0f};
    glm::vec2 _middlePosMax{0.0f};
};
