// A Windows program that runs until it is told to end: it prints "started", waits until the file that its argument
// names holds something, prints "finished" and exits with 0. Each look opens the file, which asks the Wine server.
#include <windows.h>

#include <cstdio>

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
    if (argc != 2) {
        std::fputs("Usage: wait_for_file FILE\n", stderr);
        return 2;
    }
    std::puts("started");
    std::fflush(stdout);
    while (!HoldsSomething(argv[1])) Sleep(POLL_MILLISECONDS);
    std::puts("finished");
    return 0;
}
