# The browser and node build (emcmake): every library comes from the web dependency cache that
# scripts/web/build-deps.sh fills, under the same target names the native build finds on the
# system, so the rest of the tree reads the same for both.
set(SPINVILLE_WEB_DEPS "" CACHE PATH "Prefix of the emscripten-built libraries (scripts/web/build-deps.sh)")
if(NOT EXISTS "${SPINVILLE_WEB_DEPS}/.complete")
  message(FATAL_ERROR "SPINVILLE_WEB_DEPS='${SPINVILLE_WEB_DEPS}' holds no complete set of web "
                      "libraries: build them with scripts/web/build-deps.sh (make web does)")
endif()
set(WEB_LIB ${SPINVILLE_WEB_DEPS}/lib)
set(WEB_INCLUDE ${SPINVILLE_WEB_DEPS}/include)
set(SPINVILLE_ICU_DATA ${SPINVILLE_WEB_DEPS}/share/icu/icudt72l.dat)

# -O2 rather than -O3: the page is downloaded, and -O3's inlining makes it larger.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# Exceptions are caught across the game (bad scene files, unknown locales): on in every unit.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(spinville_web_library name)
  cmake_parse_arguments(ARG "" "" "FILES;INCLUDES;LINKS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM ARG_FILES PREPEND ${WEB_LIB}/)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${ARG_FILES};${ARG_LINKS}")
endfunction()

# Header-only libraries: copies in the cache, never the whole of /usr/include.
spinville_web_library(nlohmann_json::nlohmann_json INCLUDES ${WEB_INCLUDE})
spinville_web_library(web::glm INCLUDES ${WEB_INCLUDE})
spinville_web_library(ICU::uc FILES libicuuc.a libicudata.a INCLUDES ${WEB_INCLUDE})
# ICU was built with parts left out (scripts/web/deps/CMakeLists.txt): its headers must say so in
# every unit that includes them.
set_property(TARGET ICU::uc PROPERTY INTERFACE_COMPILE_DEFINITIONS UCONFIG_USE_LOCAL)
spinville_web_library(ICU::i18n FILES libicui18n.a LINKS ICU::uc)
spinville_web_library(GTest::gtest FILES libgtest.a INCLUDES ${WEB_INCLUDE})
spinville_web_library(GTest::gmock FILES libgmock.a LINKS GTest::gtest)
spinville_web_library(GTest::gtest_main FILES libgtest_main.a LINKS GTest::gtest)
spinville_web_library(web::sdl2 FILES libSDL2.a INCLUDES ${WEB_INCLUDE}/SDL2)
spinville_web_library(web::sdl2_mixer FILES libSDL2_mixer.a LINKS web::sdl2)
spinville_web_library(web::imgui FILES libimgui.a
  INCLUDES ${WEB_INCLUDE}/imgui ${WEB_INCLUDE}/imgui/backends LINKS web::sdl2)
spinville_web_library(web::stb FILES libstb.a INCLUDES ${WEB_INCLUDE})

# Programs run by node: the real file system (scripts, scenes, scratch folders), the exit
# status of main, memory as the run needs, and the process's environment as a native program
# sees it. ICU reads this build's data; the game's data is the build tree's share/spinville
# (the native binaries find it beside their folder, which node's own folder is not) unless
# SPINVILLE_DATA_DIR says otherwise.
set(SPINVILLE_NODE_PRE_JS ${CMAKE_BINARY_DIR}/node-environment.js)
string(CONCAT node_pre_js
  "Module.preRun = (Module.preRun || []).concat(() => {\n"
  "  Object.assign(ENV, process.env);\n"
  "  ENV.ICU_DATA = '${SPINVILLE_WEB_DEPS}/share/icu';\n"
  "  if (!ENV.SPINVILLE_DATA_DIR) ENV.SPINVILLE_DATA_DIR = '${CMAKE_BINARY_DIR}/share/spinville';\n"
  "});\n")
# Written only when the text changes: a newer file would relink every node program.
file(CONFIGURE OUTPUT ${SPINVILLE_NODE_PRE_JS} CONTENT "${node_pre_js}" @ONLY)
function(spinville_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=node --pre-js ${SPINVILLE_NODE_PRE_JS})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${SPINVILLE_NODE_PRE_JS})
endfunction()

# Units that run when a scene is loaded (the loader, the component types' fields), when a save
# code is written or read, or when the settings are, but in no frame: built for size (-Os).
# The frame's code, the store's writes among it, stays at -O2.
set(SPINVILLE_WEB_COLD_UNITS
  platform/scene/SceneLoader.cpp platform/runtime/app/Settings.cpp
  savecode/SaveCode.cpp savecode/SaveContents.cpp savecode/SaveTransfer.cpp
  platform/runtime/ui/SaveCodeReader.cpp platform/web/PageSaveCodes.cpp
  game/RegisterComponents.cpp ads/RegisterAdComponents.cpp city/RegisterCityComponents.cpp
  hamster/RegisterHamsterComponents.cpp offline/RegisterOfflineComponents.cpp
  tools/RegisterToolComponents.cpp views/RegisterViewComponents.cpp)
list(TRANSFORM SPINVILLE_WEB_COLD_UNITS PREPEND ${CMAKE_SOURCE_DIR}/)
# Once the whole tree is read: a source's options hold for the targets of the folder that
# sets them, and these units belong to libraries of several folders.
function(spinville_web_cold_units)
  foreach(target spinville_platform spinville_game spinville_runtime_logic spinville)
    set_source_files_properties(${SPINVILLE_WEB_COLD_UNITS} TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_OPTIONS -Os)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL spinville_web_cold_units)
