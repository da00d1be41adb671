# Debian's hardening flags (dpkg-buildflags with hardening=+all: _FORTIFY_SOURCE, the strong stack protector,
# format checks, relro and bind-now), for every optimised build where dpkg-buildflags is installed, so the programs
# that are tested are the ones the package holds. The optimisation and debug information stay those of the build
# type, and the file prefix map is left out: it names the checkout, and the compiler cache is shared between
# checkouts. Sanitizer and fuzzing builds go without them (FORTIFY's checks and the sanitizers' get in each other's way).
option(TRIBOLOG_DEBIAN_BUILDFLAGS "Build optimised builds with Debian's hardening flags (dpkg-buildflags)" ON)
find_program(TRIBOLOG_DPKG_BUILDFLAGS dpkg-buildflags)
string(TOUPPER "${CMAKE_BUILD_TYPE}" tribolog_build_type)
if(TRIBOLOG_DEBIAN_BUILDFLAGS AND TRIBOLOG_DPKG_BUILDFLAGS AND NOT TRIBOLOG_SANITIZE AND NOT TRIBOLOG_FUZZ
   AND tribolog_build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${TRIBOLOG_DPKG_BUILDFLAGS} --get ${kind}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
        set(TRIBOLOG_HARDENING_${kind} ${flags})
    endforeach()
    add_compile_options(${TRIBOLOG_HARDENING_CPPFLAGS} ${TRIBOLOG_HARDENING_CXXFLAGS})
    add_link_options(${TRIBOLOG_HARDENING_LDFLAGS})
    message(STATUS "Hardening flags: ${TRIBOLOG_HARDENING_CPPFLAGS} ${TRIBOLOG_HARDENING_CXXFLAGS} "
                   "${TRIBOLOG_HARDENING_LDFLAGS}")
endif()
