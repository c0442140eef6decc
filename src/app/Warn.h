#pragma once
#include <string>

// Each line of `message` on standard error, marked as ours: "stackfall: ...". Nothing for an empty one.
void Warn(const std::string& message);
