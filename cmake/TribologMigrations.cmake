# The database's schema files (NNNN_name.sql, applied in the order of their numbers) built into the program as
# one generated header, database/schema_migrations_sql.h, so an installed program carries its schema.
function(tribolog_schema_migrations_header target dir)
    file(GLOB files CONFIGURE_DEPENDS ${dir}/*.sql)
    list(SORT files)
    set(entries "")
    foreach(file ${files})
        file(READ ${file} sql)
        get_filename_component(name ${file} NAME)
        string(APPEND entries "    {\"${name}\", R\"tribolog_sql(${sql})tribolog_sql\"},\n")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endforeach()
    set(header ${CMAKE_BINARY_DIR}/generated/database/schema_migrations_sql.h)
    file(CONFIGURE OUTPUT ${header} CONTENT "// Generated from src/database/migrations by CMake; do not edit.
#pragma once

namespace tribolog {

struct SchemaMigration {
    const char* name;
    const char* sql;
};

inline constexpr SchemaMigration kMigrations[] = {
@entries@};

}  // namespace tribolog
" @ONLY)
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
endfunction()
