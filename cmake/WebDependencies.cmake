# The libraries of the browser build, from the prefix scripts/web-deps.sh builds out of Debian's
# source packages (KIDS_WEB_DEPS), under the names the desktop build finds them by, so that the
# rest of the build is the same. What the browser does itself (HTTP, threads) needs no library.
set(KIDS_WEB_DEPS "" CACHE PATH "The prefix of the browser build's libraries (scripts/web-deps.sh)")
if(NOT KIDS_WEB_DEPS OR NOT EXISTS ${KIDS_WEB_DEPS}/.complete)
    message(FATAL_ERROR "KIDS_WEB_DEPS must name a prefix built by scripts/web-deps.sh (scripts/web-build.sh does both)")
endif()
# What was found in an earlier prefix (another key) is forgotten, so that it is looked up again here.
get_cmake_property(cached CACHE_VARIABLES)
foreach(var ${cached})
    get_property(value CACHE ${var} PROPERTY VALUE)
    string(FIND "${value}" "${KIDS_WEB_DEPS}" here)
    if(value MATCHES "/web-deps/prefix-[0-9a-f]+" AND here EQUAL -1 AND NOT var STREQUAL "KIDS_WEB_DEPS")
        unset(${var} CACHE)
    endif()
endforeach()
list(APPEND CMAKE_FIND_ROOT_PATH ${KIDS_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${KIDS_WEB_DEPS})
set(ZLIB_ROOT ${KIDS_WEB_DEPS})

# C++ exceptions through WebAssembly's own, the smaller and faster form.
add_compile_options(-fwasm-exceptions)
# The coroutine stand-in below maps std onto std::experimental, which clang 14 warns of at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# libc++ 13 lacks <coroutine> and the float forms of <charconv>: small stand-ins come first.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/engine/backend/web/compat)

# Named outright: emscripten's own sysroot has an SDL2 config of its own that asks for its ports.
foreach(package SDL2 SDL2_image SDL2_ttf SDL2_mixer libzip pugixml GTest freetype)
    set(${package}_DIR ${KIDS_WEB_DEPS}/lib/cmake/${package} CACHE PATH "" FORCE)
endforeach()
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(libzip CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)

function(kids_web_target name)
    cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    if(ARG_LIBS)
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    endif()
    if(ARG_INCLUDES)
        target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
    endif()
endfunction()

set(web_include ${KIDS_WEB_DEPS}/include)
kids_web_target(Threads::Threads)
kids_web_target(CURL::libcurl)
kids_web_target(nlohmann_json::nlohmann_json INCLUDES ${web_include})
kids_web_target(CLI11::CLI11 INCLUDES ${web_include})
# Debian's stb is a library of the headers' implementations; here it is made from the same headers.
file(WRITE ${CMAKE_BINARY_DIR}/stb_implementations.c
    "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
    "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(kids_stb STATIC ${CMAKE_BINARY_DIR}/stb_implementations.c)
target_include_directories(kids_stb SYSTEM PUBLIC ${web_include}/stb)
kids_web_target(PkgConfig::STB LIBS kids_stb INCLUDES ${web_include}/stb)
kids_web_target(PkgConfig::LIBDEFLATE LIBS ${KIDS_WEB_DEPS}/lib/libdeflate.a INCLUDES ${web_include})
kids_web_target(PkgConfig::LIBZIP LIBS libzip::zip)
kids_web_target(PkgConfig::PUGIXML LIBS pugixml::pugixml)
if(NOT TARGET SDL2::SDL2)
    kids_web_target(SDL2::SDL2 LIBS SDL2::SDL2-static)
endif()
kids_web_target(PkgConfig::SDL2_EXTRA
    LIBS SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static)
# MD5 from libmd instead of OpenSSL (game/util/Md5Help.cpp).
kids_web_target(kids_md5 LIBS ${KIDS_WEB_DEPS}/lib/libmd.a INCLUDES ${web_include})
set(KIDS_MD5_LIBRARY kids_md5)
set(GLM_INCLUDE_DIR ${web_include})
