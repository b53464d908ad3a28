#pragma once

#include "base/util/text.h"
#include "include/kova/kova.h"

namespace kova::render {

// Lets a run of validations read as a list. The first condition that does not hold formats its message into the buffer
// and throws its code as a KovaException, for the CatchErrors around the list to return.
class Checker {
public:
    explicit Checker(MessageText& message) : m_Message(message) {}

    void Require(bool condition, KovaErrorCode code, const char* format, ...) const KOVA_PRINTF_FORMAT(4, 5);
    // With KOVA_ERR_PARAM_OUTRANGE.
    void InRange(bool condition, const char* format, ...) const KOVA_PRINTF_FORMAT(3, 4);
    // With KOVA_ERR_PARAM_NOT_SUPPORT.
    void Supported(bool condition, const char* format, ...) const KOVA_PRINTF_FORMAT(3, 4);

    // For a refusal that has no message.
    static void Require(bool condition, KovaErrorCode code);

private:
    MessageText& m_Message;
};

}  // namespace kova::render
