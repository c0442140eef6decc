/*
 * Keeps one set of names for the whole process and builds the mark of each message from it.
 */
#include "platform/services/ProgramNames.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {
// Constructed on first use, so the names can be asked for even during static initialization.
ProgramNames& Names() {
    static ProgramNames names;
    return names;
}
}  // namespace

void SetProgramNames(ProgramNames names) { Names() = std::move(names); }

const ProgramNames& Program() { return Names(); }

std::string MessageMark() { return Names().name.empty() ? std::string() : Names().name + ": "; }

void WriteMessage(const std::string& line) { std::fprintf(stderr, "%s%s\n", MessageMark().c_str(), line.c_str()); }

}  // namespace platform
