// LightingChain: one lightning bolt between two scene objects: its lines are redrawn on every
// Update as jagged paths made by midpoint displacement, so the bolt flickers. Made and owned by
// LightingChainManager; an end object that is gone puts that end at the world origin.
//
// Each level of subdivision halves the displacement until it is below `detail`; the depth is
// capped at kMaxDepth levels (4097 points a line) whatever the two values.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "effects/LineTemplate.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

class LightingChain {
public:
    static constexpr float kDefaultDetail = 1.0f;
    static constexpr float kDefaultDisplacement = 15.0f;
    static constexpr int kMaxDepth = 12;

    LightingChain(int id, engine::GameObject& container, engine::GameObject* startObj,
                  engine::GameObject* endObj, const LineTemplate& lineRender, float detail = kDefaultDetail,
                  float displacement = kDefaultDisplacement, int lineCount = 1);

    void Update();
    // Destroys the bolt's own object with its lines.
    void Remove();

    int id() const { return _id; }
    engine::GameObject* container() const { return _lineContainer.Get(); }
    const std::vector<engine::Ref<engine::LineRenderer>>& lines() const { return _listLineRenderer; }

    float yOffset = 0.0f;

private:
    void CollectLinPos(std::vector<glm::vec3>& list, glm::vec3 a, glm::vec3 b, float displacement,
                       int depth) const;
    glm::vec3 EndPosition(const engine::Ref<engine::GameObject>& obj) const;

    int _id;
    engine::Ref<engine::GameObject> _lineContainer;
    engine::Ref<engine::GameObject> _startObj;
    engine::Ref<engine::GameObject> _endObj;
    float _detail;
    float _displacement;
    int _lineCount;
    std::vector<std::vector<glm::vec3>> _listLinePosList;
    std::vector<engine::Ref<engine::LineRenderer>> _listLineRenderer;
};
