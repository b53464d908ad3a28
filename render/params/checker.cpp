#include "render/params/checker.h"

#include "base/util/kova_exception.h"

namespace kova::render {

void Checker::Require(bool condition, KovaErrorCode code, const char* format, ...) const {
    if (condition) return;
    va_list arguments;
    va_start(arguments, format);
    m_Message.VFormat(format, arguments);
    va_end(arguments);
    throw KovaException(code);
}

void Checker::InRange(bool condition, const char* format, ...) const {
    if (condition) return;
    va_list arguments;
    va_start(arguments, format);
    m_Message.VFormat(format, arguments);
    va_end(arguments);
    throw KovaException(KOVA_ERR_PARAM_OUTRANGE);
}

void Checker::Supported(bool condition, const char* format, ...) const {
    if (condition) return;
    va_list arguments;
    va_start(arguments, format);
    m_Message.VFormat(format, arguments);
    va_end(arguments);
    throw KovaException(KOVA_ERR_PARAM_NOT_SUPPORT);
}

void Checker::Require(bool condition, KovaErrorCode code) {
    if (!condition) throw KovaException(code);
}

}  // namespace kova::render
