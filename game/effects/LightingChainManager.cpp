/*
 * Keeps the lightning bolts in a map by id and parents their scene objects to one shared
 * container, so that losing the container, as on a scene change, makes the next creation or update
 * drop the stored chains.
 */
#include "effects/LightingChainManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"

LightingChainManager& LightingChainManager::Instance() {
    return engine::RuntimeState<LightingChainManager>();
}

engine::GameObject& LightingChainManager::Container() {
    if (!_container) {
        // The bolts of an earlier scene went with its container.
        _dicLightingChains.clear();
        _container = engine::GameObject::Create(kContainerName);
        _lineRender = LineTemplate(kTemplatePath);
    }
    return *_container;
}

int LightingChainManager::CreateLightingChain(engine::GameObject* startObj, engine::GameObject* endObj,
                                              float detail, float displacement, int lineCount) {
    if (!startObj || !endObj) return 0;
    engine::GameObject& container = Container();
    // The counter is not reset when the map is cleared: after bolts 0 and 1 are dropped with their
    // scene, the next one gets 2.
    const int id = _idIndex;
    engine::GameObject* chainObj = engine::GameObject::Create(std::to_string(id), &container);
    auto chain = std::make_unique<LightingChain>(id, *chainObj, startObj, endObj, _lineRender, detail,
                                                 displacement, lineCount);
    _dicLightingChains.try_emplace(id, std::move(chain));
    ++_idIndex;
    return id;
}

void LightingChainManager::RemoveLightingChain(int id) {
    auto it = _dicLightingChains.find(id);
    if (it == _dicLightingChains.end()) return;
    // Remove destroys the bolt's scene object, so it has to run before erase frees the chain that
    // holds the reference to it.
    it->second->Remove();
    _dicLightingChains.erase(it);
}

void LightingChainManager::UpDate() {
    if (!_container) {
        _dicLightingChains.clear();
        return;
    }
    for (auto& [id, chain] : _dicLightingChains) chain->Update();
}

LightingChain* LightingChainManager::Find(int id) const {
    auto it = _dicLightingChains.find(id);
    return it == _dicLightingChains.end() ? nullptr : it->second.get();
}
