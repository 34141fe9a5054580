/*
 * Turns two end positions into jagged lines that are rolled afresh on each Update. The constructor
 * clones the line objects once; after that only their points change, until Remove destroys the
 * container that holds them.
 */
#include "effects/LightingChain.h"

#include <cmath>

#include "engine/anim/LineRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

LightingChain::LightingChain(int id, engine::GameObject& container, engine::GameObject* startObj,
                             engine::GameObject* endObj, const LineTemplate& lineRender, float detail,
                             float displacement, int lineCount)
    : _id(id),
      _lineContainer(&container),
      _startObj(startObj),
      _endObj(endObj),
      _detail(detail),
      _displacement(displacement),
      _lineCount(lineCount) {
    // Halving could never bring the displacement below a detail of zero, a negative one or NaN, so
    // every line would run to the depth cap.
    if (!(std::isfinite(_detail) && _detail > 0.0f)) {
        engine::Log::Error("LightingChain: detail ", detail, " must be above 0; using ", kDefaultDetail);
        _detail = kDefaultDetail;
    }
    if (!std::isfinite(_displacement)) _displacement = 0.0f;
    // Clones that fail are left out, so the bolt may have fewer lines than asked for.
    for (int i = 0; i < _lineCount; ++i)
        if (engine::LineRenderer* line = lineRender.Clone(&container)) _listLineRenderer.emplace_back(line);
}

glm::vec3 LightingChain::EndPosition(const engine::Ref<engine::GameObject>& obj) const {
    if (!obj) return glm::vec3(0.0f);
    return obj->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f) * yOffset;
}

// Adds only the start of each segment, because its end is the start of the next; Update appends
// the final point. The first half is handled before the second, which keeps the points in order.
// Displacement 15 with detail 1 stops at 0.9375 after four halvings: 16 segments, 17 points, the
// first midpoint moved by up to 7.5 on each axis.
void LightingChain::CollectLinPos(std::vector<glm::vec3>& list, glm::vec3 a, glm::vec3 b, float displacement,
                                  int depth) const {
    if (displacement < _detail || depth >= kMaxDepth) {
        list.push_back(a);
        return;
    }
    glm::vec3 mid = (a + b) * 0.5f;
    mid.x += displacement * (engine::Random::value() - 0.5f);
    mid.y += displacement * (engine::Random::value() - 0.5f);
    mid.z += displacement * (engine::Random::value() - 0.5f);
    CollectLinPos(list, a, mid, displacement * 0.5f, depth + 1);
    CollectLinPos(list, mid, b, displacement * 0.5f, depth + 1);
}

void LightingChain::Update() {
    // While the game is paused the bolt keeps its last shape.
    if (engine::Time::timeScale() == 0.0f) return;
    const glm::vec3 start = EndPosition(_startObj);
    const glm::vec3 end = EndPosition(_endObj);
    _listLinePosList.assign(_listLineRenderer.size(), {});
    for (std::size_t i = 0; i < _listLineRenderer.size(); ++i) {
        std::vector<glm::vec3>& points = _listLinePosList[i];
        CollectLinPos(points, start, end, _displacement, 0);
        points.push_back(end);
        if (!_listLineRenderer[i]) continue;
        _listLineRenderer[i]->SetPositionCount(static_cast<int>(points.size()));
        _listLineRenderer[i]->SetPositions(points);
    }
}

void LightingChain::Remove() {
    if (_lineContainer) engine::GameObject::Destroy(_lineContainer.Get());
    _lineContainer = nullptr;
    // With no lines left, a later Update draws nothing.
    _listLineRenderer.clear();
}
