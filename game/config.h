// The settings file "Falconte.cfg": the settings of game/settings.h, each under its file key.
#pragma once

// Reads the file next to the program (programDir, then linkedProgramDir), else in the current
// directory; without any it reports the missing file and keeps every default.
void readConfiguration();
// Whether readConfiguration finds a file to read, where it looks for one.
int settingsFilePresent();
