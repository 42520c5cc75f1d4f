# Web.cmake -- the browser build: the engine, the game and the web back end as one wasm program with a page.
# Configured by the "web" preset with emscripten's toolchain; Bullet comes prebuilt for wasm from
# scripts/web-bootstrap.sh (GRAPNEL_WEB_DEPS). Nothing here is used by the desktop build.

set(GRAPNEL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Bullet built for wasm (scripts/web-bootstrap.sh)")
if(NOT EXISTS "${GRAPNEL_WEB_DEPS}/libbullet-wasm.a")
  message(FATAL_ERROR "no Bullet for wasm in ${GRAPNEL_WEB_DEPS}: run scripts/web-bootstrap.sh first (make web does)")
endif()

# Header-only libraries from the system, without putting the whole system include folder on the path
# (its C library headers would shadow emscripten's).
set(WEB_SHIM "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${WEB_SHIM}")
foreach(folder nlohmann stb)
  if(NOT EXISTS "${WEB_SHIM}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${WEB_SHIM}/${folder}" SYMBOLIC)
  endif()
endforeach()

set(WEB_COMPILE_OPTIONS -fwasm-exceptions -Wall -Wextra -Wno-missing-field-initializers)
if("$ENV{CI}" STREQUAL "true")
  list(APPEND WEB_COMPILE_OPTIONS -Werror)
endif()

file(GLOB_RECURSE PHYSICS_SOURCES CONFIGURE_DEPENDS src/engine/physics/*.cpp)
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/(backend|physics)/")
set(GAME_FOLDERS startup levels hook obstacles ui market audio publisher)
set(GAME_SOURCES)
foreach(folder ${GAME_FOLDERS})
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS src/${folder}/*.cpp)
  list(APPEND GAME_SOURCES ${folder_sources})
endforeach()
file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX "/(main|WindowRun|WebMain)\\.cpp$")
file(GLOB_RECURSE GL_BACKEND_SOURCES CONFIGURE_DEPENDS src/engine/backend/gl/*.cpp)
file(GLOB_RECURSE WEB_BACKEND_SOURCES CONFIGURE_DEPENDS src/engine/backend/web/*.cpp)
list(FILTER WEB_BACKEND_SOURCES EXCLUDE REGEX "/NodeStorePlatform\\.cpp$")

add_library(grapnel_physics OBJECT ${PHYSICS_SOURCES})
target_include_directories(grapnel_physics PRIVATE src "${GRAPNEL_WEB_DEPS}/bullet-include")
add_library(grapnel_core STATIC ${ENGINE_SOURCES} $<TARGET_OBJECTS:grapnel_physics> ${GAME_SOURCES} ${APP_SOURCES})
# The page names its preloaded /data with --assets; the node programs below read the source tree's.
target_compile_definitions(grapnel_core PRIVATE GRAPNEL_SOURCE_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
add_library(grapnel_web_backend STATIC ${GL_BACKEND_SOURCES} ${WEB_BACKEND_SOURCES})
foreach(target grapnel_physics grapnel_core grapnel_web_backend)
  target_include_directories(${target} PRIVATE src)
  target_include_directories(${target} SYSTEM PRIVATE "${WEB_SHIM}")
  target_compile_options(${target} PRIVATE ${WEB_COMPILE_OPTIONS})
endforeach()

add_executable(grapnel src/app/WebMain.cpp)
target_include_directories(grapnel PRIVATE src)
target_include_directories(grapnel SYSTEM PRIVATE "${WEB_SHIM}")
target_compile_options(grapnel PRIVATE ${WEB_COMPILE_OPTIONS})
target_link_libraries(grapnel PRIVATE grapnel_web_backend grapnel_core "${GRAPNEL_WEB_DEPS}/libbullet-wasm.a")
set(WEB_FONTS /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
              /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
              /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# SHELL: keeps each flag with its value (CMake would merge the repeated --preload-file flags).
set(WEB_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data")
foreach(font ${WEB_FONTS})
  if(EXISTS "${font}")
    list(APPEND WEB_PRELOAD "SHELL:--preload-file ${font}@${font}")
  endif()
endforeach()
target_link_options(grapnel PRIVATE -fwasm-exceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=_main,_grapnel_automation,_grapnel_frame_milliseconds -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString
  -lidbfs.js -lopenal ${WEB_PRELOAD})
set_target_properties(grapnel PROPERTIES SUFFIX ".js")

# The page and its manifest sit beside the program.
foreach(page index.html manifest.webmanifest icon.svg)
  configure_file("${CMAKE_SOURCE_DIR}/web/${page}" "${CMAKE_BINARY_DIR}/${page}" COPYONLY)
endforeach()

# The programs node runs, reading and writing the real file system: the headless game (the acceptance
# tests drive it through the automation lines on its stdin) and the unit tests. Neither needs a window.
set(WEB_NODE_LINK_OPTIONS -fwasm-exceptions -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB)

add_executable(grapnel_node src/app/main.cpp src/engine/backend/web/NodeStorePlatform.cpp)
target_include_directories(grapnel_node PRIVATE src)
target_include_directories(grapnel_node SYSTEM PRIVATE "${WEB_SHIM}")
target_compile_options(grapnel_node PRIVATE ${WEB_COMPILE_OPTIONS})
target_link_libraries(grapnel_node PRIVATE grapnel_core "${GRAPNEL_WEB_DEPS}/libbullet-wasm.a")
target_link_options(grapnel_node PRIVATE ${WEB_NODE_LINK_OPTIONS})
set_target_properties(grapnel_node PROPERTIES SUFFIX ".js")

# googletest from Debian's source package, built for wasm like everything else.
set(GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "googletest's sources (Debian's googletest package)")
if(EXISTS "${GOOGLETEST_SOURCE}/CMakeLists.txt")
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${GOOGLETEST_SOURCE}" googletest EXCLUDE_FROM_ALL)
  foreach(target gtest gtest_main gmock gmock_main)
    target_compile_options(${target} PRIVATE -fwasm-exceptions -w)
  endforeach()

  file(GLOB_RECURSE UNIT_TEST_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
  list(FILTER UNIT_TEST_SOURCES EXCLUDE REGEX "/(acceptance|backend|fuzz)/")
  file(GLOB TOOL_SOURCES CONFIGURE_DEPENDS tools/levelgen/*.cpp tools/levelcheck/*.cpp)
  list(FILTER TOOL_SOURCES EXCLUDE REGEX "/main\\.cpp$")
  add_executable(grapnel_tests ${UNIT_TEST_SOURCES} ${TOOL_SOURCES})
  target_include_directories(grapnel_tests PRIVATE src tests tools)
  target_include_directories(grapnel_tests SYSTEM PRIVATE "${WEB_SHIM}")
  target_compile_options(grapnel_tests PRIVATE ${WEB_COMPILE_OPTIONS})
  string(REPLACE ";" "|" descriptions_joined
         "${CMAKE_SOURCE_DIR}/tools/levels/chapter1.json;${CMAKE_SOURCE_DIR}/tools/levels/chapter2.json")
  target_compile_definitions(grapnel_tests PRIVATE GRAPNEL_SOURCE_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
    GRAPNEL_CHAPTER_DESCRIPTION="${CMAKE_SOURCE_DIR}/tools/levels/chapter1.json"
    GRAPNEL_CHAPTER_DESCRIPTIONS="${descriptions_joined}" GRAPNEL_LEVELGEN_TUTORIAL=1)
  target_link_libraries(grapnel_tests PRIVATE grapnel_core "${GRAPNEL_WEB_DEPS}/libbullet-wasm.a" gtest gtest_main gmock)
  target_link_options(grapnel_tests PRIVATE ${WEB_NODE_LINK_OPTIONS})
  set_target_properties(grapnel_tests PROPERTIES SUFFIX ".js")
endif()

# grapnel-node runs the node-run game like a native binary, for the acceptance tests.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/grapnel-node" @ONLY CONTENT [=[#!/bin/sh
# grapnel-node -- the browser build's headless game under node, taking the desktop binary's options.
exec node --no-experimental-fetch --stack-size=4000 "$(dirname "$0")/grapnel_node.js" "$@"
]=])
file(CHMOD "${CMAKE_BINARY_DIR}/grapnel-node" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
