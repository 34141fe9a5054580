/*
 * Clones the source icons into an effect window, flies the clones to a target and reports when all
 * have landed. CreateUIAnimation finds or opens the window, and SetData makes the clones and
 * starts one flight for each. Every arrival raises a counter; when it equals the number of listed
 * copies, the number scrolls if there is one, and Close removes the copies and runs the waiting
 * callbacks. The copy list, the counter and the callbacks are shared by overlapping calls, so
 * their order of reset matters.
 */
#include "ui/UIAnimationController.h"

#include <exception>

#include "audio/AudioManager.h"
#include "ui/NumberScroll.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WeakCall.h"
#include "engine/template/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"

engine::GameObject* UIAnimationController::CreateUIAnimation(const std::vector<engine::Image*>& sources,
                                                             std::function<void()> playAnimFinish,
                                                             engine::GameObject* target,
                                                             engine::Rect middleRect,
                                                             engine::Text* scrollNumberText, double addCount,
                                                             bool hideImage, bool openMask) {
    // The window normally stays listed after a run, so later calls find it here and open nothing.
    auto* window = UIManager::Instance().GetOpenedWindow<UIAnimationController>();
    if (!window)
        window = dynamic_cast<UIAnimationController*>(UIManager::Instance().OpenWindowSDK(
            "UIAnimation", UIWindowType::PopupTip, UIWindowLayer::Effect));
    // On this path the finish callback has not been stored and does not run.
    if (!window) return nullptr;
    window->SetData(sources, std::move(playAnimFinish), target, middleRect, scrollNumberText, addCount,
                    hideImage, openMask);
    return window->gameObject();
}

void UIAnimationController::PrivateAwake() {
    BgMask = FindObj("BgMask");
    _flyFinishedCount = 0;
    _listFlyImage.clear();
}

void UIAnimationController::SetData(const std::vector<engine::Image*>& sources,
                                    std::function<void()> playAnimFinish, engine::GameObject* target,
                                    engine::Rect middleRect, engine::Text* scrollNumberText, double addCount,
                                    bool hideImage, bool openMask) {
    // The count restarts because the flights of older copies restart too. If two of three copies
    // have landed and a call adds three more, all six fly and the count runs from 0 to 6. The
    // number text, amount, rectangle and hide flag simply take the latest call's values.
    _flyFinishedCount = 0;
    _scrollNumberText = scrollNumberText;
    _addCount = addCount;
    _hideImage = hideImage;
    _middlePosMin = middleRect.min();
    _middlePosMax = middleRect.max();
    if (BgMask) BgMask->SetActive(openMask);
    for (engine::Image* source : sources)
        if (source) CopyCurrency(source);
    // Appended, not replaced, so a call made during a running animation leaves the earlier
    // caller's callback waiting beside its own.
    if (playAnimFinish) _playAnimFinish.push_back(std::move(playAnimFinish));
    if (!target) return;
    if (_hideImage)
        OnlyFlyParticle(target);
    else
        FlyOtherItem(target);
}

void UIAnimationController::CopyCurrency(engine::Image* source) {
    // Only clones that were really made are listed, since the list size is the number of arrivals
    // to wait for. Two icons normally give six entries.
    for (int i = 0; i < kCopiesPerIcon; ++i)
        if (engine::Image* copy = CreateResImage(source)) _listFlyImage.emplace_back(copy);
}

engine::Image* UIAnimationController::CreateResImage(engine::Image* source) {
    const glm::vec3 at = source->gameObject()->transform().position();
    engine::GameObject* clone =
        myHelp::CloneAndSetParent(*source->gameObject(), *gameObject(), {at.x, at.y, 0.0f},
                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f), false);
    if (!clone) return nullptr;
    clone->SetName(source->gameObject()->name());
    // The clone must show even when its source icon is inactive.
    clone->SetActive(true);
    return clone->GetComponent<engine::Image>();
}

// Drawn anew for each copy, so copies of the same icon spread out over different curves before
// they meet at the target.
glm::vec3 UIAnimationController::MiddlePoint() const {
    return {engine::Random::Range(_middlePosMin.x, _middlePosMax.x),
            engine::Random::Range(_middlePosMin.y, _middlePosMax.y), 0.0f};
}

glm::vec3 UIAnimationController::EndPoint(engine::GameObject* target) const {
    // Where the target is seen, in this window's space (also inside scaled or rotated groups).
    return gameObject()->transform().InverseTransformPoint(target->transform().position());
}

void UIAnimationController::FlyOtherItem(engine::GameObject* target) {
    // With nothing to fly no arrival would ever come, so Close is called directly and the finish
    // callback still runs.
    if (_listFlyImage.empty()) {
        Close();
        return;
    }
    for (std::size_t i = 0; i < _listFlyImage.size(); ++i) {
        engine::Image* copy = _listFlyImage[i].Get();
        if (!copy) continue;
        // A copy left from an earlier call with hideImage may still have alpha 0.
        copy->color.a = 1.0f;
        CreatEffect(FlyEffect, copy->gameObject());
        // Starts are staggered by the list index. With six copies the delays run from 0 to 0.5
        // seconds, so the last one lands about 1.1 seconds after the call.
        FlyHaha(copy, copy->gameObject()->transform().localPosition(), MiddlePoint(), EndPoint(target),
                static_cast<float>(i) * kLeaveInterval);
    }
}

void UIAnimationController::OnlyFlyParticle(engine::GameObject* target) {
    HideImage();
    if (_listFlyImage.empty()) {
        Close();
        return;
    }
    for (const auto& ref : _listFlyImage) {
        engine::Image* copy = ref.Get();
        if (!copy) continue;
        CreatEffect(FlyEffect, copy->gameObject());
        // The delay is the same for each copy, so here they all leave together after 0.1 seconds
        // and only their middle points set them apart.
        FlyHaha(copy, copy->gameObject()->transform().localPosition(), MiddlePoint(), EndPoint(target),
                kLeaveInterval);
    }
}

// Only the alpha of the image goes to zero. The object stays active, because it still carries the
// flight and the effect placed under it.
void UIAnimationController::HideImage() {
    for (const auto& copy : _listFlyImage)
        if (copy) copy->color.a = 0.0f;
}

void UIAnimationController::FlyHaha(engine::Image* copy, glm::vec3 first, glm::vec3 middle, glm::vec3 end,
                                    float delay) {
    engine::GameObject* obj = copy->gameObject();
    try {
        // A copy already on its way from an earlier call starts again from where it is, and
        // arrives once.
        engine::Tween::Kill(obj);
        const engine::Transform& space = gameObject()->transform();
        // The points arrive in this window's local space, while the path and the comparison below
        // work with world positions.
        std::vector<glm::vec3> waypoints{space.TransformPoint(first), space.TransformPoint(middle),
                                         space.TransformPoint(end)};
        // The start point is dropped when the copy already stands on it, as it would only add a
        // leg of no length. The path then begins at the copy's present place and has two points
        // left, the middle and the end.
        if (waypoints.front() == obj->transform().position()) waypoints.erase(waypoints.begin());
        engine::Tween::Path(obj, std::move(waypoints), kFlySeconds, 10)
            ->SetDelay(delay)
            // The tween dies with the copy, so the copy is there whenever this runs.
            ->OnComplete(engine::WeakCall(this, &UIAnimationController::OnHahaArrived, obj));
        engine::Tween::Scale(obj, glm::vec3(1.0f), kScaleSeconds);
    } catch (const std::exception& error) {
        engine::Log::Error("FlyHaha error : ", error.what());
    }
}

void UIAnimationController::OnHahaArrived(engine::GameObject* copy) {
    AudioManager::Instance().PlaySound(ArriveSound, true);
    CreatEffect(ArriveEffect, copy);
    PlayFinishEffect();
}

void UIAnimationController::PlayFinishEffect() {
    _flyFinishedCount += 1;
    // Compared with the present list size, so copies added by a later call are waited for as well.
    // With a single icon the third arrival passes this test.
    if (_flyFinishedCount != static_cast<int>(_listFlyImage.size())) return;
    // Close is handed to the scroll as its finish step, so the callbacks run after the number has
    // counted up. Without a number text, or when it has been destroyed meanwhile, Close runs at
    // once.
    if (_scrollNumberText) {
        ScrollNumber(_scrollNumberText.Get(), _addCount, kScrollSeconds,
                     engine::WeakCall(this, &UIAnimationController::Close));
        return;
    }
    Close();
}

// Returns null after logging when the template cannot be loaded. The callers here ignore the
// result, so a missing effect does not stop the flight or the count.
engine::GameObject* UIAnimationController::CreatEffect(const char* templatePath, engine::GameObject* parent) {
    auto effect = engine::BuiltinResources::Load<engine::Template>(templatePath);
    if (!effect) {
        engine::Log::Error("UIAnimation: no effect template ", templatePath);
        return nullptr;
    }
    return myHelp::CloneAndSetParent(effect->Root(), *parent, glm::vec3(0.0f),
                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f), true);
}

// Ends the animation, not the window, which stays listed for the next call. The copies and the
// mask go before the callbacks run, so a callback that starts a new animation finds an empty list
// and its new copies are not destroyed here.
void UIAnimationController::Close() {
    for (const auto& copy : _listFlyImage)
        if (copy) engine::GameObject::Destroy(copy->gameObject());
    _listFlyImage.clear();
    if (BgMask) BgMask->SetActive(false);
    // Taken out first: a callback may start the next animation on this window.
    std::vector<std::function<void()>> finished = std::move(_playAnimFinish);
    _playAnimFinish.clear();
    for (auto& call : finished) call();
}
