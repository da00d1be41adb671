# Helpers that turn the source layout into targets: every .cpp of a folder belongs to that folder's library,
# so adding a file needs no edit here.

# The include directory of one library: build/include/NAME holds links to the library's own headers under the
# path they are included by (build/include/employees_ui/employees/ui/employee_editor_window.h -> src/employees/ui/employee_editor_window.h), so
# "employees/ui/employee_editor_window.h" is found by the library and by what links it, and by nothing else.
function(tribolog_library_include_dir out name dir)
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${dir})
    foreach(header ${headers})
        get_filename_component(file ${header} NAME)
        file(CREATE_LINK ${header} ${root}/${dir}/${file} SYMBOLIC)
    endforeach()
    set(${out} ${root} PARENT_SCOPE)
endfunction()

# tribolog_core_library(NAME DEPENDS ...): src/NAME/*.cpp (not ui/) as tribolog_NAME, free of Qt.
function(tribolog_core_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    tribolog_library_include_dir(include ${name} ${name})
    if(sources)
        add_library(tribolog_${name} STATIC ${sources})
        target_include_directories(tribolog_${name} PUBLIC ${include})
        target_link_libraries(tribolog_${name} PUBLIC ${ARG_DEPENDS})
    else()
        add_library(tribolog_${name} INTERFACE)
        target_include_directories(tribolog_${name} INTERFACE ${include})
        target_link_libraries(tribolog_${name} INTERFACE ${ARG_DEPENDS})
    endif()
endfunction()

# tribolog_ui_library(NAME DIR DEPENDS ...): DIR/*.cpp plus any .qrc as tribolog_NAME, with Qt.
function(tribolog_ui_library name dir)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h
         ${PROJECT_SOURCE_DIR}/${dir}/*.qrc)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc|h)$")
    set(has_cpp FALSE)
    foreach(s ${sources})
        if(s MATCHES "\\.cpp$")
            set(has_cpp TRUE)
        endif()
    endforeach()
    string(REGEX REPLACE "^src/" "" relative ${dir})
    tribolog_library_include_dir(include ${name} ${relative})
    if(has_cpp)
        add_library(tribolog_${name} STATIC ${sources})
        target_include_directories(tribolog_${name} PUBLIC ${include})
        target_link_libraries(tribolog_${name} PUBLIC ${ARG_DEPENDS}
            Qt6::Widgets Qt6::SerialPort Qt6::PrintSupport)
    else()
        add_library(tribolog_${name} INTERFACE)
        target_include_directories(tribolog_${name} INTERFACE ${include})
        target_link_libraries(tribolog_${name} INTERFACE ${ARG_DEPENDS}
            Qt6::Widgets Qt6::SerialPort Qt6::PrintSupport)
    endif()
endfunction()

# tribolog_test_suite(NAME DIR LIBS ...): every .cpp of tests/DIR as one GoogleTest program test_NAME.
function(tribolog_test_suite name dir)
    cmake_parse_arguments(ARG "GUI" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(test_${name} ${sources})
    target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} tribolog_test_support GTest::gtest GTest::gmock)
    target_compile_definitions(test_${name} PRIVATE
        TRIBOLOG_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
        TRIBOLOG_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
        TRIBOLOG_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        TRIBOLOG_PROJECT_VERSION="${PROJECT_VERSION}")
    if(ARG_GUI)
        target_link_libraries(test_${name} PRIVATE tribolog_test_support_ui Qt6::Test)
        set(env "QT_QPA_PLATFORM=offscreen")
    else()
        target_link_libraries(test_${name} PRIVATE GTest::gtest_main)
        set(env "LC_ALL=C")
    endif()
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()
