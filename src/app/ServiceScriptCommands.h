#pragma once
// Script commands that reach the game-wide services and the user folder:
//   goto SCENEID                    switch to a screen at once, without the fade
//   expect-file USERFILE            a file of that name exists in the user folder
//   expect-value USERFILE PATH VALUE
//                                   the value file holds VALUE at PATH
// Keys and values are written as --dump shows them: 1 is a number and "1" a
// string. PATH walks dictionaries and arrays, its steps split at "/" ("" or
// "." is the whole value); a bare decimal step is a whole-number key or an
// array index, a step in quotes ("7") a string key. VALUE is a whole number,
// a real with a decimal point, true, false, null, {} or [] (empty
// containers), a string in quotes, or a bare word, which is a string too.
#include <string>
#include <vector>

#include "platform/files/Value.h"

namespace qm {

void register_service_script_commands();

// The pieces of expect-value, for tests: the value a script writes, and the
// value found at a path (false with *error saying where the walk stopped).
Value parse_script_value(const std::string& text);
bool find_value_at(const Value& root, const std::string& path, Value* found, std::string* error);

}  // namespace qm
