#pragma once
// What the program is called. The engine names no game: the program hands its names in once, at its
// start, before anything of the engine runs, and every service takes them from here.
#include <string>

namespace platform {

struct ProgramNames {
    std::string name;         // marks every line the engine writes on standard error: "NAME: ..."
    std::string title;        // the window's title
    std::string storageItem;  // the browser's item of the preferences (its damaged copies ITEM.damaged-N)
};

void SetProgramNames(ProgramNames names);
// The names handed in (all empty before).
const ProgramNames& Program();
// "NAME: ", the mark before each of the engine's lines on standard error (empty with no name).
std::string MessageMark();
// `line` on standard error after the mark, as it is given: the caller has escaped and cut what came
// from outside (MessageLine, Excerpt).
void WriteMessage(const std::string& line);

}  // namespace platform
