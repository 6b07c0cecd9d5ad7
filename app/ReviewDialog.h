// The store review service of our own builds: the game's small "rate this game" dialog.
#pragma once

#include <memory>

#include "engine/Engine.h"

namespace app {

// Requesting completes at once; launching shows the dialog (the scene's "reviewPopup") and
// completes when the player answers it.
std::unique_ptr<engine::IReview> MakeDialogReview(engine::Engine& engine);

}  // namespace app
