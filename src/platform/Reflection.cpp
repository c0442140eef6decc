/*
 * Reports a list of labels through Label one by one, as name[0], name[1] and so on.
 */
#include "platform/Reflection.h"

namespace platform {

void Reflection::Labels(std::string_view name, const std::vector<TextLabel*>& labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        Label(std::string(name) + "[" + std::to_string(i) + "]", labels[i]);
    }
}

}  // namespace platform
