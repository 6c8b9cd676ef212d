// What the program itself prints, as tests of whole sessions expect it byte for byte.
#pragma once

#include <string>

inline const std::string BANNER =
    "\n-----------------------------------------------"
    "\n                F A L C O N T E  4             "
    "\n-----------------------------------------------"
    "\n            "
    "\n-----------------------------------------------"
    "\n This chess engine work under WinBoard interface."
    "\n-----------------------------------------------"
    "\n---------------- Commands List ----------------\n"
    "\n   quit      -> end Falconte"
    "\n-----------------------------------------------"
    "\n";

// Start-up without a settings file. In xboard mode the message has a line of its own, so that an
// interface reads the next line whole.
inline const std::string NO_CONFIG = "Errore(manca il file Falconte.cfg)";
inline const std::string NO_CONFIG_LINE = NO_CONFIG + "\n";

// The questions and notices of the makebook dialogue.
inline const std::string ASK_TEXT = " Inserire il nome del file di testo : ";
inline const std::string ASK_FIRST = " Si tratta del primo libro ? (s/n): ";
inline const std::string ASK_DEPTH = " Inserire la profondit\xE0 max del libro da creare: ";
inline const std::string ASK_BOOK = " Inserire il nome del Libro da creare: ";
inline const std::string WORKING = " Creazione del libro in corso.... attendere prego...\n";
