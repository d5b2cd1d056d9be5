/*
 * Builds the label text once per enabling, so a version or prefix changed while the component
 * stays enabled appears only at the next enable.
 */
#include "missions/VersionManager.h"

#include "engine/content/Registry.h"
#include "engine/ui/Text.h"
#include "framework/variables/BuildVersionVariable.h"
#include "framework/variables/WiringError.h"

namespace game {

void VersionManager::onEnable() {
    // Checked before the label, so an unset txt_version is reported only when there is a version
    // to show.
    if (!buildVersion)
        return;
    engine::Text* label = txt_version.get();
    if (!label) {
        logWiringError(*this, "VersionManager", "txt_version is not set");
        return;
    }
    label->setText(buildVersion->buildVersion + " " + prefix);
}

} // namespace game

ROOMQUEST_REGISTER(game::VersionManager, "VersionManager") {
    t.field("prefix", &game::VersionManager::prefix);
    t.field("buildVersion", &game::VersionManager::buildVersion);
    t.field("txt_version", &game::VersionManager::txt_version).required("the version is not shown");
}
