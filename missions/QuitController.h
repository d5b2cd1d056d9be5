#pragma once
// Quitting and restarting the app, for menu buttons. The restart goes through the
// device's Android bridge: the app's task is recreated from its launcher entry and the
// old process ends. Inside the editor the restart does nothing.

#include "engine/scene/Component.h"

namespace game {

class QuitController : public engine::Component {
public:
    // Asks the engine to quit the app.
    void Quit();
    // Restarts the app from its launcher entry. A failure of the bridge is logged as an
    // error line naming the call that failed; the app keeps running.
    void RestartExperience();
};

} // namespace game
