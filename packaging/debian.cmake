# The Debian package, made by CPack's DEB generator (make deb): included by the main
# CMakeLists.txt when FALCONTE_DEBIAN_LAYOUT lays the files out as Debian lays out games, after
# the install rules of every layout.

# The changelog Debian asks for in /usr/share/doc/falconte, compressed as Debian compresses
# documents and manual pages.
string(TIMESTAMP FALCONTE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)

find_program(GZIP gzip REQUIRED)
set(compressed ${PROJECT_BINARY_DIR}/debian/falconte.6.gz ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${compressed}
  COMMAND ${GZIP} -9nkf ${PROJECT_BINARY_DIR}/debian/changelog
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/falconte.6 ${PROJECT_BINARY_DIR}/debian
  COMMAND ${GZIP} -9nf ${PROJECT_BINARY_DIR}/debian/falconte.6
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog ${PROJECT_BINARY_DIR}/falconte.6
  VERBATIM)
add_custom_target(debianDocuments ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/debian/falconte.6.gz DESTINATION share/man/man6)
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION share/doc/falconte)
# The user's README, as Debian's engine packages ship one: this package's places (the settings in
# /etc/falconte, the book, xboard's engine list) rather than the developers' README. Small enough
# to stay uncompressed.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/README DESTINATION share/doc/falconte)

# The settings file is a configuration file of the package: dpkg keeps a copy the user has
# changed on upgrade and on removal.
file(WRITE ${PROJECT_BINARY_DIR}/debian/conffiles "${FALCONTE_SETTINGS}/Falconte.cfg\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME falconte)
set(CPACK_PACKAGE_VENDOR "the Falconte developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine for xboard, WinBoard and UCI interfaces")
# The long description: CPack indents each line and marks the empty one as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Falconte is a chess engine: a program without a window of its own that plays
through graphical chess interfaces speaking the xboard/WinBoard protocol
(version 1) or UCI, or by hand in a console. It searches with alpha-beta,
thinks on the opponent's time, analyses, and plays its first moves from an
opening book of master games. Its messages are in Italian.

The package adds Falconte to xboard's list of engines (xboard -autoInstall).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FALCONTE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xboard | polyglot")
# The libraries the program needs, as dpkg-shlibdeps finds them from the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Staged under DESTDIR, so that the settings' absolute place, /etc, lands in the package and
# never in the building machine's own /etc.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
