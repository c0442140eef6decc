# Stackfall installed as a Linux desktop program, and its Debian package (CPack):
#   cmake --install build/release --prefix P      P/bin/stackfall, its menu entry, icons, AppStream
#                                                  data, manual page and copyright
#   (cd build/release && cpack -G DEB)            stackfall_VERSION_ARCH.deb, its dependencies found by
#                                                  dpkg-shlibdeps
# The program reads nothing beside itself: its art, sounds, music and language packs are built into
# it, the font is the system's (fonts-dejavu-core), the preferences are in the user's data folder.
# Included by CMakeLists.txt for the native builds, once the stackfall target is defined.
include(GNUInstallDirs)

# What the package says of itself. The licence is an SPDX expression (the AppStream data and the
# copyright file carry it); the release date belongs with PROJECT_VERSION.
set(STACKFALL_LICENSE "LicenseRef-proprietary" CACHE STRING "The licence of Stackfall's code and data (SPDX)")
set(STACKFALL_HOMEPAGE "https://stackfall.example/" CACHE STRING "The project's web page (ends with /)")
set(STACKFALL_MAINTAINER "The Stackfall developers <games@stackfall.example>" CACHE STRING "Who answers for the package")
# Where the screenshots of the AppStream data are published: tools/screens.sh's menu.png,
# play_cleared.png and options.png, copied there as they are.
set(STACKFALL_SCREENSHOTS_URL "${STACKFALL_HOMEPAGE}screenshots/" CACHE STRING "Where the screenshots are published (ends with /)")
set(STACKFALL_RELEASE_DATE "2027-01-04")
set(STACKFALL_ICON_SIZES 16 24 32 48 64 128 256 512)

set(packaging ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/stackfall.desktop.in ${packaging}/${STACKFALL_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/stackfall.metainfo.xml.in ${packaging}/${STACKFALL_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${packaging}/copyright @ONLY)

# The icons, drawn by the game's own art at every size the menus ask for (make_icons, as the
# browser page's), and the manual page, its options taken from the built program's --help.
set(icons "")
foreach(size ${STACKFALL_ICON_SIZES})
  list(APPEND icons ${packaging}/icons/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icons}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging}/icons
                   COMMAND make_icons ${packaging}/icons ${STACKFALL_ICON_SIZES}
                   DEPENDS make_icons COMMENT "Drawing the desktop icons" VERBATIM)
add_custom_command(OUTPUT ${packaging}/stackfall.6
                   COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:stackfall>
                           -DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/stackfall.6.in
                           -DOUTPUT=${packaging}/stackfall.6 -DVERSION=${PROJECT_VERSION}
                           -P ${CMAKE_SOURCE_DIR}/packaging/manpage.cmake
                   DEPENDS stackfall ${CMAKE_SOURCE_DIR}/packaging/stackfall.6.in ${CMAKE_SOURCE_DIR}/packaging/manpage.cmake
                   COMMENT "Writing the manual page from stackfall --help" VERBATIM)
add_custom_target(stackfall_installed_files ALL DEPENDS ${icons} ${packaging}/stackfall.6)

install(TARGETS stackfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging}/${STACKFALL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${STACKFALL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${STACKFALL_ICON_SIZES})
  install(FILES ${packaging}/icons/icon-${size}.png RENAME ${STACKFALL_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${packaging}/stackfall.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging}/copyright ${CMAKE_SOURCE_DIR}/docs/headless.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/stackfall)

# The Debian package: what `cmake --install` puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stackfall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Stackfall developers")
set(CPACK_PACKAGE_CONTACT ${STACKFALL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-block puzzle game")
# (Lines of the Debian description are kept within 80 columns.)
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Figures of four cells fall onto a board of 10 by 20: move them, turn them"
       "either way, fill rows to clear them and score. Made for phones held upright,"
       "played here in a window with the mouse, the keyboard or a game controller,"
       "with music and sound effects of its own, nine languages, and the game saved"
       "as you play.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${STACKFALL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${STACKFALL_HOMEPAGE})
# The libraries the program links, by dpkg-shlibdeps; and the font its texts are drawn in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
