#pragma once
#include <string>

// Each line of `message` on standard error, marked as ours: "stackfall: ...". Nothing for an empty one.
// What a terminal would act on (a control byte that came from outside) is shown as \xHH.
void Warn(const std::string& message);
