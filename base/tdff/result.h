// Result codes of the container layer.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <type_traits>

namespace kova::tdff {

using TdffResult = int32_t;

inline constexpr TdffResult TDFF_OK = 0;
inline constexpr TdffResult TDFF_ERR_FILE = 0x1000;                // a seek failed, or the content is inconsistent
inline constexpr TdffResult TDFF_ERR_FILE_OPEN = 0x1100;           // the file does not open
inline constexpr TdffResult TDFF_ERR_FILE_READ = 0x1200;           // wrong magic, or a read beyond a file
inline constexpr TdffResult TDFF_ERR_FILE_WRITE = 0x1300;          // not all bytes were written
inline constexpr TdffResult TDFF_ERR_ALLOC_MEM = 0x2000;           // out of memory, or no value of that type exists
inline constexpr TdffResult TDFF_ERR_MEMORY_ACCESS = 0x2001;       // an access beyond a container in memory
inline constexpr TdffResult TDFF_ERR_PARAM = 0x3000;               // a bad argument, or an entry of the wrong type
inline constexpr TdffResult TDFF_ERR_INSUFFICENT_BUFFER = 0x3100;  // the required count has been stored
inline constexpr TdffResult TDFF_ERR_NOTSUPPORT = 0x3200;          // not found, or not offered in this access mode
inline constexpr TdffResult TDFF_ERR_UNKNOWN = 0xFFFF;

// Carries a code to the end of the operation. Its message is the code's name.
class TdffException : public std::exception {
public:
    explicit TdffException(TdffResult code) : m_Code(code) {}

    TdffResult Code() const { return m_Code; }
    const char* what() const noexcept override;

private:
    TdffResult m_Code;
};

inline void Require(bool condition, TdffResult code) {
    if (!condition) throw TdffException(code);
}

inline void Check(TdffResult code) {
    Require(code == TDFF_OK, code);
}

// The frame of every public operation. `body` returns a code or nothing.
template <typename Body>
TdffResult Attempt(Body&& body) noexcept {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            body();
            return TDFF_OK;
        } else {
            return body();
        }
    } catch (const TdffException& exception) {
        return exception.Code();
    } catch (const std::bad_alloc&) {
        return TDFF_ERR_ALLOC_MEM;
    } catch (...) {
        return TDFF_ERR_UNKNOWN;
    }
}

}  // namespace kova::tdff
