// The Windows program through which scripts/run-windows starts every other one, so that a program counts as run to its
// end only on proof that it got there.
//
// Usage: run_to_end PROGRAM [ARGUMENT...], with RUN_WINDOWS_EXIT_FILE naming a file.
//
// The program gets the rest of this one's command line as it stands, its standard handles, its folder and its
// environment less that variable. Once the program has ended, its exit code goes to the file, in decimal and ended by a
// newline, and this one exits with the same code. Wine ends a program whose server ends under it with exit code 0, as
// if it had passed. This one learns of the program's end from the server alone, and its first question to a server
// that is gone ends it before it writes anything, so a missing file says that the program may not have run to its end.
//
// Wine starts a program outside the Unix process tree of the one that started it, so ending this one ends nothing else
// on its own. The program and everything that it starts run in a job that ends with the last handle to it, which only
// this one holds: however this one ends, even killed, the server then ends whatever of them still runs.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr wchar_t EXIT_FILE_VARIABLE[] = L"RUN_WINDOWS_EXIT_FILE";
// The exit code for a program that could not be started or whose end could not be recorded.
constexpr DWORD FAILED = 1;
constexpr DWORD POLL_MILLISECONDS = 5;

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// The command line after its first word, which names this program. The C run-time reads the first word apart from the
// others: to the next quote when it begins with one, else to the first blank, and a backslash escapes nothing there.
const wchar_t* ArgumentsOf(const wchar_t* command_line) {
    const wchar_t* at = command_line;
    if (*at == L'"') {
        at = std::wcschr(at + 1, L'"');
        at = at ? at + 1 : command_line + std::wcslen(command_line);
    } else {
        while (*at && !IsBlank(*at)) ++at;
    }
    while (IsBlank(*at)) ++at;
    return at;
}

void Complain(const wchar_t* what, const wchar_t* subject) {
    std::fwprintf(stderr, L"run_to_end: cannot %ls %ls: Windows error %lu\n", what, subject, GetLastError());
}

// The handle goes to the program only if it may be inherited; a missing one stays missing.
HANDLE Inheritable(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    if (handle && handle != INVALID_HANDLE_VALUE)
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

// The server ends a wait, and one that it has begun never returns once the server is gone. So the program is polled,
// with sleeps between that need no server, and the first poll that finds no server ends this program.
DWORD WaitForEnd(HANDLE process) {
    for (;;) {
        const DWORD state = WaitForSingleObject(process, 0);
        if (state != WAIT_TIMEOUT) return state;
        Sleep(POLL_MILLISECONDS);
    }
}

// The value of an environment variable, empty when it is not set.
std::wstring Variable(const wchar_t* name) {
    std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), DWORD(value.size()));
    value.resize(length < value.size() ? length : 0);
    return value;
}

// A job whose processes the server ends once its last handle is closed; null, with the error set, if none can be made.
HANDLE JobThatEndsWithItsHandle() {
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        const DWORD error = GetLastError();
        CloseHandle(job);
        SetLastError(error);
        return nullptr;
    }
    return job;
}

bool WriteExitCode(const wchar_t* path, DWORD code) {
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%lu\n", code);
    DWORD written = 0;
    const bool complete = WriteFile(file, text, length, &written, nullptr) && written == DWORD(length);
    return CloseHandle(file) && complete;
}

}  // namespace

int main() {
    const std::wstring exit_file = Variable(EXIT_FILE_VARIABLE);
    if (exit_file.empty()) {
        std::fwprintf(stderr, L"run_to_end: %ls names no file\n", EXIT_FILE_VARIABLE);
        return FAILED;
    }
    SetEnvironmentVariableW(EXIT_FILE_VARIABLE, nullptr);

    // A copy, since CreateProcessW may write into the command line that it is given.
    const wchar_t* arguments = ArgumentsOf(GetCommandLineW());
    std::wstring command_line = arguments;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = Inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = Inheritable(STD_ERROR_HANDLE);
    const HANDLE job = JobThatEndsWithItsHandle();
    if (!job) {
        Complain(L"make a job for", arguments);
        return FAILED;
    }
    // Suspended until it is in the job, so that nothing that it starts escapes the job.
    PROCESS_INFORMATION program{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &program)) {
        Complain(L"start", arguments);
        return FAILED;
    }
    if (!AssignProcessToJobObject(job, program.hProcess)) {
        Complain(L"put into a job", arguments);
        TerminateProcess(program.hProcess, FAILED);
        return FAILED;
    }
    if (ResumeThread(program.hThread) == DWORD(-1)) {
        Complain(L"resume", arguments);
        TerminateProcess(program.hProcess, FAILED);
        return FAILED;
    }
    CloseHandle(program.hThread);

    DWORD code = FAILED;
    if (WaitForEnd(program.hProcess) != WAIT_OBJECT_0 || !GetExitCodeProcess(program.hProcess, &code)) {
        Complain(L"wait for", arguments);
        return FAILED;
    }
    if (!WriteExitCode(exit_file.c_str(), code)) {
        Complain(L"write", exit_file.c_str());
        return FAILED;
    }
    return static_cast<int>(code);
}
