/*
 * Builds the text form of a bridge reference, adding the instance number for objects but not
 * classes.
 */
#include "platform/services/AndroidBridge.h"

namespace platform {

std::string BridgeObject::Describe() const {
    if (IsClass()) return className_;
    std::string described = className_;
    described += '#';
    described += std::to_string(instance_);
    return described;
}

}  // namespace platform
