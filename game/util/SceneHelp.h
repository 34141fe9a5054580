// SceneHelp: cloning templates under a parent and clearing children (reached as
// myHelp::CloneAndSetParent and so on). Objects are borrowed for the call.
//
//   engine::GameObject* card = myHelp::CloneAndSetParent(cardTemplate, grid);  // active clone
//   myHelp::ClearChilds(grid);      // the children go at the end of the frame
#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class SceneHelp {
public:
    // A clone under `parent` keeping the template's local values, activated; null and an error
    // log when either is missing.
    static engine::GameObject* CloneAndSetParent(const engine::GameObject* cloneTarget,
                                                 engine::GameObject* parent);
    // A clone under `parent` with the given local rotation and scale, placed at `position`
    // (local or world); its active state is the template's.
    static engine::GameObject* CloneAndSetParent(const engine::GameObject& cloneTarget,
                                                 engine::GameObject& parent, const glm::vec3& position,
                                                 const glm::quat& rotation, const glm::vec3& scale,
                                                 bool isLocalPos);
    // An empty object under `parent` with identity local values.
    static engine::GameObject* createGameObject(const std::string& name, engine::GameObject* parent);
    static engine::GameObject* GetChildObjWithName(const engine::GameObject* parent, const std::string& name);
    // Deferred: the children are still there until the end of the frame.
    static void ClearChilds(engine::GameObject* obj);
    static void ClearChildsImmediate(engine::GameObject* obj);
    static void DelAllChild(engine::GameObject& obj);
    // The sum of local positions from `obj` up to (not including) `ancestor`, ignoring the
    // rotations and scales between them.
    static glm::vec3 GetRelativePosByOtherObj(const engine::GameObject* obj,
                                              const engine::GameObject* ancestor);
    // Shaders are never re-bound outside an authoring tool; kept so callers read the same.
    static void ResetShader(engine::Transform&) {}
};
