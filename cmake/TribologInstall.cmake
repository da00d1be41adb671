# Install layout and the Debian package. Programs go to bin, the device emulators (for installers, not for the
# menu) to lib/tribolog, the demo station that --user-station starts from to share/tribolog/demo.
include(GNUInstallDirs)

install(TARGETS tribolog tribolog-cli tribolog-names tribolog-combiner tribolog-web RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tester-emulator reader-emulator RUNTIME DESTINATION lib/tribolog)
install(DIRECTORY demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tribolog/demo)

file(GLOB desktop_entries CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/applications/*.desktop)
file(GLOB icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/icons/*.svg)
install(FILES ${desktop_entries} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${icons} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages carry the version of project(); they are installed compressed, as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
file(GLOB manual_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.1.in)
set(manuals)
foreach(source ${manual_sources})
    get_filename_component(page ${source} NAME_WLE)
    configure_file(${source} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
        COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_BINARY_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
        DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
        VERBATIM)
    list(APPEND manuals ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(manuals ALL DEPENDS ${manuals})
install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian's documentation folder is named after the package, not after project().
set(TRIBOLOG_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tribolog)
install(FILES README.md DESTINATION ${TRIBOLOG_INSTALL_DOCDIR})
install(DIRECTORY data/examples/ DESTINATION ${TRIBOLOG_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME tribolog)
set(CPACK_PACKAGE_VENDOR "Tribolog")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ESD protection test station with supervisor tools")
# The summary above is the first line of the package's description, these lines follow it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tribolog runs an electrostatic-discharge test station: an employee identifies
himself, tests his wrist and heel straps on a combo tester on a serial port,
and the station judges, logs and prints a pass tag. On a supervisor's computer
it keeps the employee file, produces ISO-9000 reports and merges the logs and
employee files of many stations; tribolog-cli does the same without a screen.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(TRIBOLOG_PACKAGE_MAINTAINER "Tribolog maintainers <tribolog@localhost>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TRIBOLOG_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries the programs link (Qt 6, libcurl, ICU, OpenSSL, libstdc++); Qt's platform
# plugins are loaded at run time, so the windows need them named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libpq and libcrypto are opened at run time too (a database, a password), so they are named as well.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libpq5, libssl3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
