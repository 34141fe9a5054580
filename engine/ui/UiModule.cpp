/*
 * Fills the component registry with a fixed table that ties each name to a concrete class. The
 * names are the spelling that templates and lookups by name use, so renaming one breaks the data
 * that mentions it, even if the class stays the same. A new component needs its header included
 * above and a line in this table.
 */
#include "engine/ui/UiModule.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LineRenderer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/GuideHole.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void RegisterUiComponents() {
    using R = ComponentRegistry;
    R::Register<Canvas>("Canvas");
    R::Register<Camera>("Camera");
    R::Register<Image>("Image");
    R::Register<Text>("Text");
    // Selectable, the base of Button, Toggle and InputField, has no entry of its own; its
    // properties are read through the derived classes.
    R::Register<Button>("Button");
    R::Register<Toggle>("Toggle");
    R::Register<ToggleGroup>("ToggleGroup");
    R::Register<Slider>("Slider");
    R::Register<InputField>("InputField");
    R::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    R::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    R::Register<GridLayoutGroup>("GridLayoutGroup");
    R::Register<ScrollRect>("ScrollRect");
    R::Register<RectMask2D>("RectMask2D");
    R::Register<Mask>("Mask");
    R::Register<GuideHole>("GuideHole");
    R::Register<EventSystem>("EventSystem");
    R::Register<BoxCollider2D>("BoxCollider2D");
    R::Register<CircleCollider2D>("CircleCollider2D");
    // These last three come from engine/anim, not engine/ui, and are registered here so that the
    // one call covers them as well.
    R::Register<Animator>("Animator");
    R::Register<Animation>("Animation");
    R::Register<LineRenderer>("LineRenderer");
}

}  // namespace engine
