#pragma once
// Puts the achievements and notifications into the game: the screens
// game/AchievementsGallery and ui/NotifUI, the script command
// `achieve KEY`, and the children CL/Notification and Achievements that
// every Globals is built with. Call both once at start-up, before the
// services are created.
namespace qm {

void register_progress_screens();
void install_progress_children();

}  // namespace qm
