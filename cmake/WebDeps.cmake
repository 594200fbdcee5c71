# The browser build (Emscripten): the libraries the game links, built from Debian's source
# packages into SHOGI_WEB_DEPS by scripts/web, as the targets the native build finds
# through find_package and pkg-config.
if(NOT SHOGI_WEB_DEPS)
    message(FATAL_ERROR "SHOGI_WEB_DEPS must name the folder scripts/web built the libraries into")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${SHOGI_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${SHOGI_WEB_DEPS})

# Every object shares the wasm memory with the CPU's worker thread.
add_compile_options(-pthread)
add_link_options(-pthread)

add_library(PkgConfig::STB STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::STB PROPERTIES
    IMPORTED_LOCATION ${SHOGI_WEB_DEPS}/lib/libstb.a
    INTERFACE_INCLUDE_DIRECTORIES ${SHOGI_WEB_DEPS}/include/stb)

add_library(SQLite::SQLite3 STATIC IMPORTED GLOBAL)
set_target_properties(SQLite::SQLite3 PROPERTIES
    IMPORTED_LOCATION ${SHOGI_WEB_DEPS}/lib/libsqlite3.a
    INTERFACE_INCLUDE_DIRECTORIES ${SHOGI_WEB_DEPS}/include)

add_library(Freetype::Freetype STATIC IMPORTED GLOBAL)
set_target_properties(Freetype::Freetype PROPERTIES
    IMPORTED_LOCATION ${SHOGI_WEB_DEPS}/lib/libfreetype.a
    INTERFACE_INCLUDE_DIRECTORIES ${SHOGI_WEB_DEPS}/include/freetype2)

add_library(SDL2::SDL2 STATIC IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2 PROPERTIES
    IMPORTED_LOCATION ${SHOGI_WEB_DEPS}/lib/libSDL2.a
    INTERFACE_INCLUDE_DIRECTORIES ${SHOGI_WEB_DEPS}/include/SDL2)

add_library(SDL2_mixer::SDL2_mixer STATIC IMPORTED GLOBAL)
set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
    IMPORTED_LOCATION ${SHOGI_WEB_DEPS}/lib/libSDL2_mixer.a
    INTERFACE_INCLUDE_DIRECTORIES ${SHOGI_WEB_DEPS}/include/SDL2
    INTERFACE_LINK_LIBRARIES SDL2::SDL2)

set(PICOJSON_INCLUDE_DIR ${SHOGI_WEB_DEPS}/include CACHE PATH "picojson.h" FORCE)
set(THREADS_PREFER_PTHREAD_FLAG ON)
