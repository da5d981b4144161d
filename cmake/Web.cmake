# The web build's dependencies: SDL2, Bullet and SQLite from the prefix scripts/web-deps builds
# (TIDETAIL_WEB_DEPS), OpenAL and WebGL 2 from Emscripten itself, and the header-only libraries
# (glm, nlohmann/json, stb) from the machine's Debian packages. Each is an imported target under
# the name the native build gets from find_package or pkg-config, so the folders' CMake files
# link the same names in both builds.
set(TIDETAIL_WEB_DEPS "" CACHE PATH "The prefix scripts/web-deps built (SDL2, Bullet, SQLite for WebAssembly)")
if(NOT EXISTS "${TIDETAIL_WEB_DEPS}/STAMP")
  message(FATAL_ERROR "TIDETAIL_WEB_DEPS must name the prefix scripts/web-deps built (got \"${TIDETAIL_WEB_DEPS}\")")
endif()

# Exceptions carry content errors to the app, as natively.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The header-only libraries are installed under /usr/include, which must not be an include folder
# of a WebAssembly build (the host's C library lives there too): a folder of links to just them.
set(TT_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${TT_WEB_HEADERS})
foreach(dir glm nlohmann tiny_gltf.h)
  if(NOT EXISTS ${TT_WEB_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${TT_WEB_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TT_WEB_HEADERS})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${TT_WEB_HEADERS})
target_compile_definitions(glm::glm INTERFACE GLM_FORCE_PURE)

# This Emscripten's libc++ keeps coroutines under std::experimental: a small header puts them
# where the code looks for them.
add_library(tt_web_compat INTERFACE)
target_include_directories(tt_web_compat SYSTEM INTERFACE ${TT_SOURCE_ROOT}/web/compat)
# Its clang already prefers std::coroutine_traits and warns about the experimental ones it uses.
target_compile_options(tt_web_compat INTERFACE -Wno-deprecated-experimental-coroutine)
# EM_ASM blocks name their arguments $0, $1, ... (after -Wpedantic, which would warn).
target_compile_options(tt_warnings INTERFACE -Wno-dollar-in-identifier-extension)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${TIDETAIL_WEB_DEPS}/include ${TIDETAIL_WEB_DEPS}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${TIDETAIL_WEB_DEPS}/lib/libSDL2.a)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${TIDETAIL_WEB_DEPS}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE
  ${TIDETAIL_WEB_DEPS}/lib/libBulletSoftBody.a ${TIDETAIL_WEB_DEPS}/lib/libBulletDynamics.a
  ${TIDETAIL_WEB_DEPS}/lib/libBulletCollision.a ${TIDETAIL_WEB_DEPS}/lib/libLinearMath.a)

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${TIDETAIL_WEB_DEPS}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${TIDETAIL_WEB_DEPS}/lib/libsqlite3.a)

# OpenAL over WebAudio and GLES 3 over WebGL 2 are Emscripten's own.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The stb parts the game links come from one source file of ours (Debian's libstb is native).
add_library(tt_web_stb STATIC ${TT_SOURCE_ROOT}/web/StbParts.c)
target_include_directories(tt_web_stb SYSTEM PUBLIC ${TT_STB_INCLUDE})
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE tt_web_stb)
