// A Windows program that runs until it is told to end: it prints "started", waits until the file that its first
// argument names holds something, prints "finished" and exits with its second argument, a number in C's notation, or
// with 0. Each look opens the file, which asks the Wine server.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool HoldsSomething(const char* path) {
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    const bool known = GetFileSizeEx(file, &size);
    CloseHandle(file);
    return known && size.QuadPart > 0;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr DWORD POLL_MILLISECONDS = 10;
    if (argc != 2 && argc != 3) {
        std::fputs("Usage: wait_for_file FILE [EXIT_CODE]\n", stderr);
        return 2;
    }
    const unsigned long exit_code = argc == 3 ? std::strtoul(argv[2], nullptr, 0) : 0;
    std::puts("started");
    std::fflush(stdout);
    while (!HoldsSomething(argv[1])) Sleep(POLL_MILLISECONDS);
    std::puts("finished");
    return static_cast<int>(exit_code);
}
