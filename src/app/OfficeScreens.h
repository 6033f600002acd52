#pragma once
// Puts the office into the game: the screen game/Game and the script
// commands that play it as a player would:
//   choose TEXT                          click the one visible, enabled button showing TEXT
//   advance-until-visible NODEPATH [SECONDS]
//                                        press "next" once a frame until the node shows
//   advance-until-screen SCENEID [SECONDS]
//                                        press "next" once a frame until that screen is current
//   new-game SLOT                        start a fresh save in the slot and use it (save1 … save4)
//   load-game SLOT                       load the slot and use it
//   set-value USERFILE PATH VALUE        change one value inside a value file (PATH and
//                                        VALUE as for expect-value; the last step may be new)
// The two advance commands give up after SECONDS of game time (600 by
// default) and then say what was on screen.
#include <string>
#include <vector>

namespace qm {

class Node;

void register_office_screens();

// What a player sees on a screen, for failure messages: its id, the texts
// of the visible dialogue and the captions of the buttons one could press.
std::string describe_screen(Node* screen, const std::string& scene_id);

}  // namespace qm
