#include "faceless/FacelessTypes.h"

#include "faceless/FacelessCharacterController.h"
#include "platform/core/Registry.h"

void RegisterFacelessTypes() {
    auto& r = engine::Registry::Instance();
    // SpawnFacePart takes a pose and a parent, which scene data cannot pass; it is called from code only.
    r.Add<FacelessCharacterController>("FacelessCharacterController")
        .Method("SwitchFace", &FacelessCharacterController::SwitchFace)
        .Method("ToggleFacePart", &FacelessCharacterController::ToggleFacePart);
}
