// The settings file "Falconte.cfg": playing style, the two book names and the hash size.
#pragma once

// Reads the file next to the program (programDir, then linkedProgramDir), else in the current
// directory; without any it reports the missing file and keeps every default.
void readConfiguration();
