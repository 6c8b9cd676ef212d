# The copyright file: the program's licence and its book games' own, in Debian's machine-readable
# format (each line of a licence text indented, an empty line a lone "."), written to the build
# folder as "copyright". Included by the main CMakeLists.txt.

set(FALCONTE_MAINTAINER "The Falconte developers <falconte@users.noreply.invalid>"
    CACHE STRING "the packages' maintainer, name <address>")

function(debianLicenceText file variable)
  file(READ ${file} text)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# A changed licence text makes the build configure anew.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
                                             ${PROJECT_SOURCE_DIR}/book/games/LICENSE)
debianLicenceText(${PROJECT_SOURCE_DIR}/LICENSE FALCONTE_LICENCE)
debianLicenceText(${PROJECT_SOURCE_DIR}/book/games/LICENSE FALCONTE_GAMES_LICENCE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
