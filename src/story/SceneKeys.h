#pragma once
// The grammar of scene keys and outcomes in one place. Much of the game's
// routing hangs on the shape of a key: a stage key is a client id, "_" and a
// stage name; "%%_" in front plays a scene as a full-screen cutscene; "_end"
// behind an outcome ends the scene's stage; "$$$2" behind a key reuses the
// picture of the key before it; and so on (docs/story-format.md lists them
// all). Each rule has a name here, and the office, the scene manager, the
// pictures, the achievements, the story check and the lint ask these
// functions instead of looking at the letters themselves, so a reader finds
// the whole grammar in this one file.
#include <string>
#include <string_view>

namespace qm::scene_keys {

// --- cutscenes ---
// An outcome or key with this prefix plays the rest as a full-screen cutscene.
inline constexpr std::string_view CUTSCENE_PREFIX = "%%_";
bool is_cutscene(std::string_view key);
// The key without a leading cutscene prefix.
std::string without_cutscene(std::string_view key);
// "%%_{client}_end_...": a client's ending told as a cutscene, which books
// the loan as it starts (split at "_", more than three parts, the first
// "%%" and the third "end").
bool books_the_loan(std::string_view key);

// A speaker tag or name that begins with "customer" or "monster", in any
// case, is a client's: its name plate reads CLIENT until the name is known.
bool is_client_name(std::string_view name);

// --- stages of an encounter ---
// "customer1" of "customer1_amount2": "customer" or "monster", digits and
// "_"; "" when the scene is no client's.
std::string client_of(std::string_view scene);
// "monster1" + "amount" → "monster1_amount".
std::string stage_key(std::string_view client, std::string_view stage);
// The stage key names the stage `stage` ("monster1_amount", "amount").
bool is_stage(std::string_view key, std::string_view stage);
// The keys of a question group begin with the stage key and "_".
std::string group_prefix(std::string_view stage_key);
bool in_group(std::string_view key, std::string_view stage_key);
// "customer1_collateral_wedding_ring" in the group "customer1_collateral" →
// "wedding_ring"; a key outside the group is returned whole.
std::string member_of(std::string_view key, std::string_view stage_key);
// "monster1_amount" + 2 → "monster1_amount2"; also the interest bands.
std::string band(std::string_view client, std::string_view stage, int band);
// The last button of a question group ends it.
bool is_skip_questions(std::string_view key);

// --- outcomes in the office ---
// Any outcome ending in "_end" finishes the scene's stage.
bool ends_stage(std::string_view outcome);
// "..._skip_questions_end": the question group closes.
bool closes_questions(std::string_view outcome);
// "...amount0_end": nothing was lent, the reason group follows.
bool nothing_lent(std::string_view outcome);
// "{client}_reason..._end": the stored reason, the rejection follows.
bool is_reason_of(std::string_view outcome, std::string_view client);
// "{client}_rejected..._end": the encounter is over.
bool is_rejection_of(std::string_view outcome, std::string_view client);
// Follow-up scenes ("..._choice") are started only by an outcome naming
// them, never offered as question buttons.
bool is_follow_up(std::string_view key);

// --- the welcome and the week ---
// "game_intro1": the office welcome of a week; "game_intro1_end" its end.
std::string welcome_key(int week);
bool is_welcome_end(std::string_view outcome);
// "week1_intro1": the first scene of a week's intro.
std::string week_intro_key(int week);
// Outcomes that mark the week's intro as seen, or the week as ended, when
// a full-screen chain reaches them (the bad chain ends in "week1_end7...").
bool marks_week_intro(std::string_view key, int week);
bool marks_week_end(std::string_view key, int week);

// --- ends of full-screen chains ---
bool is_final_end(std::string_view outcome);       // "..._FINAL_END"
bool is_intro_done(std::string_view outcome);      // "..._INTRO_DONE": the prologue is over
bool is_last_picture(std::string_view outcome);    // "..._last": a picture-only close
// An outcome that names no scene: the ends above, a stage's "_end", the
// office's idle and object signals.
bool names_no_scene(std::string_view outcome);

// --- pictures and endings ---
// The picture a key shows: without the cutscene prefix and without a
// "$$$K" part behind it ("customer3_end_s2_1$$$2" → "customer3_end_s2_1").
std::string picture_of(std::string_view key);
// "monster1" + 'a' → "monster1_end_a_1": a client's good ('a') or bad ('b')
// ending picture.
std::string ending_key(std::string_view client, char variant);
bool is_good_ending_picture(std::string_view key);
bool is_bad_ending_picture(std::string_view key);
// "post_end_week1_..." scenes, earned at the week's end.
bool is_post_end(std::string_view key);
// A client's special ending chains: "{client}_end_s1_1", ...
bool is_special_ending_of(std::string_view key, std::string_view client);
// The remark on an office object: item code + "_day1".
std::string object_scene(std::string_view item_code);
bool is_office_remark(std::string_view key);

}  // namespace qm::scene_keys
