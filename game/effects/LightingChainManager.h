// LightingChainManager: owns every lightning bolt, hands out ids (0, 1, 2 ..., never reused)
// and redraws the bolts once a frame when its owner calls UpDate. The bolts' objects live under
// the root "LightingChainContainer", made again when a new scene lacks it.
//
//   int id = LightingChainManager::Instance().CreateLightingChain(a, b, 1.0f, 15.0f, 1);
//   LightingChainManager::Instance().UpDate();          // in the owner's Update
//   LightingChainManager::Instance().RemoveLightingChain(id);
#pragma once

#include <map>
#include <memory>

#include "effects/LightingChain.h"
#include "effects/LineTemplate.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace engine {
class Services;
}

class LightingChainManager {
    friend class engine::Services;  // made once per runtime

public:
    static constexpr const char* kTemplatePath = "Prefabs/LightingChainRenderer";
    static constexpr const char* kContainerName = "LightingChainContainer";

    static LightingChainManager& Instance();

    // The new bolt's id; 0 (as the first bolt's id) when either end is missing.
    int CreateLightingChain(engine::GameObject* startObj, engine::GameObject* endObj,
                            float detail = LightingChain::kDefaultDetail,
                            float displacement = LightingChain::kDefaultDisplacement, int lineCount = 1);
    // Unknown ids are ignored.
    void RemoveLightingChain(int id);
    void UpDate();

    LightingChain* Find(int id) const;
    engine::GameObject* container() const { return _container.Get(); }

private:
    LightingChainManager() = default;
    // The container of the current scene, made (with the template loaded) when it is missing.
    engine::GameObject& Container();

    engine::Ref<engine::GameObject> _container;
    LineTemplate _lineRender;
    std::map<int, std::unique_ptr<LightingChain>> _dicLightingChains;
    int _idIndex = 0;
};
