#pragma once

#include <exception>
#include <new>
#include <stdexcept>

#include "include/kova/kova.h"

namespace kova {

// Carries a result code from deep inside a call to the library's boundary. The name is a constant text.
class KovaException : public std::exception {
public:
    explicit KovaException(KovaErrorCode code, const char* name = "KovaException") : m_Code(code), m_Name(name) {}

    KovaErrorCode Code() const { return m_Code; }
    const char* what() const noexcept override { return m_Name; }

private:
    KovaErrorCode m_Code;
    const char* m_Name;
};

// Runs `body`, which returns a result code, and turns whatever it throws into one. Every export and every thread's
// body stands inside one of these.
template <typename Body>
KovaErrorCode CatchErrors(Body&& body) noexcept {
    try {
        return body();
    } catch (const KovaException& exception) {
        return exception.Code();
    } catch (const std::bad_alloc&) {
        return KOVA_ERR_MEMORY;
    } catch (const std::length_error&) {
        return KOVA_ERR_MEMORY;
    } catch (...) {
        return KOVA_ERR_INTERNAL;
    }
}

}  // namespace kova
