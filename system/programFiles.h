// Files beside the program: its settings and its books are looked for where the program itself
// lies, whatever directory it was started from.
#pragma once

#include <cstdio>

extern char programDir[101];  // the program's directory as named, with its separator, or empty
// The directory of the program file the program's path resolves to (links followed), with its
// separator, or empty. Settings and books beside a link to the program come first, then these.
extern char linkedProgramDir[4097];

// Fills programDir and linkedProgramDir from the program path as it was started (argv[0], may be
// null) and from the running program's own file.
void findProgramDirs(const char* path);

// Opens the named file beside the program as it was named, else beside the program file it
// resolves to, else in the current directory; nullptr when none of them opens.
std::FILE* openBesideProgram(const char* name, const char* mode);
