#include "system/programFiles.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstring>
#include <string>

#ifdef _WIN32
// After the program's own headers, so that the system's macros cannot reach them.
#include <windows.h>
#endif

char programDir[101] = {};
char linkedProgramDir[4097] = {};

// The directory of the program path as named, with its separator, from the first 100
// characters; and the directory of the program file it resolves to, so that a program started
// through a link (the installed link in bin/, or a link of the user's with settings of its own
// beside it) finds files beside the link first and beside itself next. A path without a
// separator (the program found through PATH) has only the second. On Windows the second is the
// module's own file name ("C:\engines\falconte.exe" gives "C:\engines\").
void findProgramDirs(const char* path) {
    programDir[0] = '\0';
    linkedProgramDir[0] = '\0';
    int cut = -1;
    for (int i = 0; path != nullptr && i < 100 && path[i] != '\0'; ++i)
        if (path[i] == '/' || path[i] == '\\') cut = i;
    if (cut >= 0) {
        std::memcpy(programDir, path, std::size_t(cut) + 1);
        programDir[cut + 1] = '\0';
    }
    char executable[4096];
#ifdef _WIN32
    DWORD length = GetModuleFileNameA(nullptr, executable, sizeof executable);
    if (length == 0 || length >= sizeof executable) return;
    executable[length] = '\0';
    char* last = nullptr;
    for (char* c = executable; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/') last = c;
#else
    ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0) return;
    executable[length] = '\0';
    char* last = std::strrchr(executable, '/');
#endif
    if (last == nullptr) return;
    last[1] = '\0';
    std::strcpy(linkedProgramDir, executable);
}

std::FILE* openBesideProgram(const char* name, const char* mode) {
    // The joined paths are not cut to any length: a cut path could open some other file.
    std::FILE* file = nullptr;
    if (programDir[0] != '\0') file = std::fopen((std::string(programDir) + name).c_str(), mode);
    if (file == nullptr && linkedProgramDir[0] != '\0')
        file = std::fopen((std::string(linkedProgramDir) + name).c_str(), mode);
    if (file == nullptr) file = std::fopen(name, mode);
    return file;
}
