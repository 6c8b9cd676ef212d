# cmake -DSOURCE=file [-DAPPEND=file] -DVERSION=x.y.z -DOUTPUT=file -P windowsText.cmake: the
# text of SOURCE (and APPEND after an empty line) with Windows line ends, CR LF, as Notepad and
# every Windows editor expect, and @PROJECT_VERSION@ replaced by VERSION. OUTPUT is rewritten
# only when it changes.
file(READ "${SOURCE}" text)
if(DEFINED APPEND)
  file(READ "${APPEND}" appended)
  string(APPEND text "\n${appended}")
endif()
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
