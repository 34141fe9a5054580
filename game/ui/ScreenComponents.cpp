/*
 * Ties the names used in templates to the C++ classes of the windows and behaviours, so that the
 * engine can create a component from its name. It has a single function, which has to run before a
 * template naming one of these classes is loaded; CommonTools::ShowTextHint, for one, calls it
 * first thing. Repeated calls are harmless, since the registering happens on the first call.
 */
#include "ui/ScreenComponents.h"

#include "activities/UIAnimalShapController.h"
#include "activities/UIDuckController.h"
#include "activities/UIFarmOrWildController.h"
#include "activities/UIFlyBalloonController.h"
#include "activities/UIListenAndLookforController.h"
#include "activities/UIMatchColorController.h"
#include "activities/UISelectShapController.h"
#include "activities/UISelectShapSeaController.h"
#include "activities/UIStudyController.h"
#include "ads/UIAdPlaceholderController.h"
#include "effects/EffectGallery.h"
#include "effects/SceneBehaviours.h"
#include "effects/Slot.h"
#include "effects/TextSlot.h"
#include "engine/core/ComponentRegistry.h"
#include "guide/UIGameGuideController.h"
#include "shell/UIExitController.h"
#include "shell/UIMainController.h"
#include "shell/UIMsgProtectionController.h"
#include "shell/UIPrivacyPolicyController.h"
#include "shell/UIRateUsController.h"
#include "shell/UIRestController.h"
#include "shell/UISettingController.h"
#include "shell/UIUserAgreementController.h"
#include "ui/CustomLayout.h"
#include "ui/ParentalGate.h"
#include "ui/UIAdultGateController.h"
#include "ui/TextHint.h"
#include "ui/UIAnimationController.h"
#include "ui/UIMsgBoxController.h"
#include "ui/UIWaitingController.h"

// The work hangs on the initializer of a function-local static, which C++ runs once even when
// several threads arrive together. Callers can therefore call this wherever they need it, without
// keeping a flag of their own.
void RegisterScreenComponents() {
    // Once per process, so that a class registered later under one of these names keeps it.
    static const bool registered = [] {
        using R = engine::ComponentRegistry;
        // The string is what a template has to spell, and it is independent of the class name:
        // renaming a class leaves existing templates working as long as the string stays. A new
        // component needs its header included above and a line here.
        R::Register<UIMainController>("UIMainController");
        R::Register<UISettingController>("UISettingController");
        R::Register<UIAdultGateController>("UIAdultGateController");
        R::Register<UIRestController>("UIRestController");
        R::Register<UIMsgProtectionController>("UIMsgProtectionController");
        R::Register<UIPrivacyPolicyController>("UIPrivacyPolicyController");
        R::Register<UIUserAgreementController>("UIUserAgreementController");
        R::Register<UIRateUsController>("UIRateUsController");
        R::Register<UIExitController>("UIExitController");
        R::Register<UIGameGuideController>("UIGameGuideController");
        R::Register<UIListenAndLookforController>("UIListenAndLookforController");
        R::Register<UISelectShapController>("UISelectShapController");
        R::Register<UIFarmOrWildController>("UIFarmOrWildController");
        R::Register<UIAnimalShapController>("UIAnimalShapController");
        R::Register<UIMatchColorController>("UIMatchColorController");
        R::Register<UISelectShapSeaController>("UISelectShapSeaController");
        R::Register<UIDuckController>("UIDuckController");
        R::Register<UIStudyController>("UIStudyController");
        R::Register<UIFlyBalloonController>("UIFlyBalloonController");
        R::Register<UIAnimationController>("UIAnimationController");
        R::Register<UIMsgBoxController>("UIMsgBoxController");
        R::Register<UIWaitingController>("UIWaitingController");
        R::Register<UIAdPlaceholderController>("UIAdPlaceholderController");
        // ShowTextHint looks for this behaviour on its clone to pass on the speeds.
        R::Register<TextHint>("TextHint");
        // Both lists come from ui/CustomLayout.h. Their base CustomLayout has no entry, as its
        // constructor is protected and needs a direction.
        R::Register<CustomLayoutVertical>("CustomLayoutVertical");
        R::Register<CustomLayoutHorizontal>("CustomLayoutHorizontal");
        R::Register<ParentalGate>("ParentalGate");
        R::Register<Slot>("Slot");
        R::Register<TextSlot>("TextSlot");
        R::Register<CtrlCameraDirect>("CtrlCameraDirect");
        R::Register<DistanceWatcher>("DistanceWatcher");
        R::Register<PositionFollower>("PositionFollower");
        R::Register<Wheel>("Wheel");
        R::Register<EffectGallery>("EffectGallery");
        // The value itself carries no meaning; it only gives the static something to be
        // initialized with.
        return true;
    }();
    (void)registered;
}
