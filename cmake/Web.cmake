# The browser build: the same engine, game and data compiled to WebAssembly with Emscripten.
# tools/web.sh configures it with emcmake and the libraries tools/web_deps.sh builds into
# build-web/deps/prefix; header-only libraries come from the system's own packages.

set(WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix")
set(WEB_HEADERS "${CMAKE_BINARY_DIR}/deps/headers")
# Only the header-only libraries are taken from /usr/include, through links, so that the system's C
# headers never mix with Emscripten's.
file(MAKE_DIRECTORY "${WEB_HEADERS}")
foreach(dir nlohmann glm CLI stb)
  if(NOT EXISTS "${WEB_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${WEB_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()

set(WEB_FLAGS -fexceptions)
add_compile_options(${WEB_FLAGS} -Wall -Wextra -Wno-deprecated-experimental-coroutine -ffp-contract=off)
add_link_options(${WEB_FLAGS})

add_library(web_deps INTERFACE)
target_include_directories(web_deps SYSTEM INTERFACE "${WEB_DEPS}/include" "${WEB_DEPS}/include/SDL2" "${WEB_HEADERS}")
target_link_libraries(web_deps INTERFACE "${WEB_DEPS}/lib/libSDL2_ttf.a" "${WEB_DEPS}/lib/libfreetype.a"
                      "${WEB_DEPS}/lib/libSDL2_mixer.a" "${WEB_DEPS}/lib/libSDL2.a"
                      "${WEB_DEPS}/lib/libsqlite3.a")

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX ".*/platform/(desktop)/.*")
add_library(throngway_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(throngway_platform PUBLIC src)
target_compile_definitions(throngway_platform PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL GLM_FORCE_INLINE)
target_link_libraries(throngway_platform PUBLIC web_deps)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/core/*.cpp src/crowd/*.cpp src/level/*.cpp src/fight/*.cpp src/presentation/*.cpp
  src/shell/*.cpp src/cosmetics/*.cpp src/freeroam/*.cpp)
add_library(throngway_game STATIC ${GAME_SOURCES})
target_link_libraries(throngway_game PUBLIC throngway_platform)

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(throngway_app STATIC ${APP_SOURCES})
target_link_libraries(throngway_app PUBLIC throngway_game)
target_compile_definitions(throngway_app PUBLIC THRONGWAY_DEFAULT_DATA_DIR="/assets")

add_executable(throngway src/app/main.cpp)
target_link_libraries(throngway PRIVATE throngway_app)
set_target_properties(throngway PROPERTIES SUFFIX ".js")
target_link_options(throngway PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sFULL_ES3=1
  -sEXPORTED_RUNTIME_METHODS=[callMain,FS]
  "--js-library=${CMAKE_SOURCE_DIR}/web/library.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  # The font lands where the desktop game finds it, so the same path serves both.
  "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
