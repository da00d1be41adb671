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

# The package's maintainer: one setting for the Maintainer field, the changelog and the copyright file. A plant that
# builds its own package puts its own name and address here (-DTRIBOLOG_PACKAGE_MAINTAINER="Name <address>").
set(TRIBOLOG_PACKAGE_MAINTAINER "Tribolog maintainers <maintainers@tribolog.example.com>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
# Build folders configured before keep the old default in their cache; it named no mail host.
if(TRIBOLOG_PACKAGE_MAINTAINER STREQUAL "Tribolog maintainers <tribolog@localhost>")
    set_property(CACHE TRIBOLOG_PACKAGE_MAINTAINER PROPERTY VALUE
                 "Tribolog maintainers <maintainers@tribolog.example.com>")
endif()
if(NOT TRIBOLOG_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
    message(FATAL_ERROR "TRIBOLOG_PACKAGE_MAINTAINER must read \"Name <user@host.domain>\", not "
                        "\"${TRIBOLOG_PACKAGE_MAINTAINER}\"")
endif()

# packaging/changelog.in is the package's changelog; its newest entry must be this version, and its date is the
# date of the manual pages.
set(TRIBOLOG_CHANGELOG_SOURCE ${PROJECT_SOURCE_DIR}/packaging/changelog.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TRIBOLOG_CHANGELOG_SOURCE})
file(STRINGS ${TRIBOLOG_CHANGELOG_SOURCE} changelog_heads REGEX "^tribolog \\(")
file(STRINGS ${TRIBOLOG_CHANGELOG_SOURCE} changelog_dates REGEX "^ -- ")
list(GET changelog_heads 0 changelog_head)
list(GET changelog_dates 0 changelog_date)
if(NOT changelog_head MATCHES "^tribolog \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog.in: the newest entry is \"${changelog_head}\"; "
                        "add an entry for version ${PROJECT_VERSION}")
endif()
if(NOT changelog_date MATCHES ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/changelog.in: no date in \"${changelog_date}\"")
endif()
set(changelog_day ${CMAKE_MATCH_1})
set(changelog_year ${CMAKE_MATCH_3})
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND month_names ${CMAKE_MATCH_2} changelog_month)
math(EXPR changelog_month "${changelog_month} + 1" OUTPUT_FORMAT DECIMAL)
if(changelog_month LESS 10)
    set(changelog_month 0${changelog_month})
endif()
set(TRIBOLOG_RELEASE_DATE ${changelog_year}-${changelog_month}-${changelog_day})

# Manual pages carry the version of project() and the release date; they are installed compressed, as Debian keeps
# them.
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
# Debian's changelog (gzipped, as lintian wants it), the copyright file in Debian's machine-readable format and the
# lintian overrides, each with the maintainer filled in.
configure_file(${TRIBOLOG_CHANGELOG_SOURCE} ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
    VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_BINARY_DIR}/packaging/copyright
        DESTINATION ${TRIBOLOG_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME tribolog)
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
# Stripped as Debian's own packages are (dh_strip): without debug information, symbols not needed to link, and the
# compiler's .comment and .note sections.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/strip-programs.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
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
