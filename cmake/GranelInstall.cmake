# What `cmake --install` puts where, and the Debian package scripts/package builds with CPack.
#
#   <prefix>/lib/granel/            granel, modreport, granelctl and what they read beside
#                                   themselves: the engine folder (firebird/), the user guide
#                                   (help/), the change log, the monthly report templates
#                                   (report/), the shipped defaults (defaults/) and the file
#                                   "installed" that makes the programs keep each user's files in
#                                   the user's own folders
#   <prefix>/bin/                   links to the three programs
#   <prefix>/share/applications/    menu entries of granel and modreport, with their icons
include(GNUInstallDirs)
set(GRANEL_INSTALL_DIR lib/granel)

install(TARGETS granel modreport granelctl RUNTIME DESTINATION ${GRANEL_INSTALL_DIR})
if(GRANEL_FIREBIRD_ROOT)
  install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/firebird/ DESTINATION ${GRANEL_INSTALL_DIR}/firebird
          USE_SOURCE_PERMISSIONS)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/ DESTINATION ${GRANEL_INSTALL_DIR}/help)
install(FILES ${PROJECT_SOURCE_DIR}/docs/svnlog.txt DESTINATION ${GRANEL_INSTALL_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/database/demo/report/ DESTINATION ${GRANEL_INSTALL_DIR}/report
        FILES_MATCHING PATTERN "*.xml")
# The user's first start copies otchet.ini (the demo database in the user's data folder) and the
# demo's title workbook and form templates from here (granelctl user-files).
install(FILES ${PROJECT_SOURCE_DIR}/dist/otchet.ini ${PROJECT_SOURCE_DIR}/database/demo/files/titles.xlsx
              ${PROJECT_SOURCE_DIR}/database/demo/files/template_12.dotx
              ${PROJECT_SOURCE_DIR}/database/demo/files/template_30.dotx
              ${PROJECT_SOURCE_DIR}/database/demo/files/template_62.dotx
              ${PROJECT_SOURCE_DIR}/database/demo/files/template_121.dotx
              ${PROJECT_SOURCE_DIR}/database/demo/files/template_112.dotx
              ${PROJECT_SOURCE_DIR}/database/demo/files/template_130.dotx
        DESTINATION ${GRANEL_INSTALL_DIR}/defaults)
install(FILES ${PROJECT_SOURCE_DIR}/dist/installed DESTINATION ${GRANEL_INSTALL_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/dist/granel.desktop ${PROJECT_SOURCE_DIR}/dist/granel-modreport.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/icons/granel.svg ${PROJECT_SOURCE_DIR}/dist/icons/granel-modreport.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Relative links, so that the tree works wherever it is unpacked (a package's scratch root too).
foreach(program granel modreport granelctl)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(REMOVE \"\${bin}/${program}\")
    file(CREATE_LINK ../${GRANEL_INSTALL_DIR}/${program} \"\${bin}/${program}\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/${program} -> ../${GRANEL_INSTALL_DIR}/${program}\")")
endforeach()

# The Debian package (scripts/package): granel_<version>_amd64.deb. Its dependencies are computed
# by dpkg-shlibdeps from every program and engine library in it; GRANEL_DEB_EXTRA_DEPENDS adds what
# the engine loads by name at run time and shlibdeps cannot see (scripts/package computes it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME granel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "granel developers <granel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "statistical report forms of a regional medical-statistics office")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Annual, quarterly and monthly report forms of medical institutions: typing the figures, control\n rules, consolidations, exchange archives, report documents and queries. Includes the embedded\n database engine for a single workstation; several workstations share a database through a\n Firebird server (see /usr/lib/granel/help).")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(GRANEL_DEB_EXTRA_DEPENDS "" CACHE STRING "Packages the programs load by name at run time")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${GRANEL_DEB_EXTRA_DEPENDS}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the programs' own component: tests and benchmarks are not installed anyway.
include(CPack)
