# make install: the binaries, the game's data, the desktop entry, the icons, the AppStream
# metadata and the manual pages, in the GNUInstallDirs layout under CMAKE_INSTALL_PREFIX.
# The Debian package (scripts/package-deb.sh) configures the games layout instead:
# CMAKE_INSTALL_BINDIR=games and SPINVILLE_INSTALL_DATADIR=share/games/spinville.
include(GNUInstallDirs)
set(SPINVILLE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/spinville CACHE STRING
    "Folder of the game's data under the prefix; the binaries look for it beside their own folder")

# The binaries find their data at <bin>/../share/spinville or <bin>/../share/games/spinville.
cmake_path(APPEND CMAKE_INSTALL_PREFIX ${CMAKE_INSTALL_BINDIR} OUTPUT_VARIABLE _bin)
cmake_path(APPEND CMAKE_INSTALL_PREFIX ${SPINVILLE_INSTALL_DATADIR} OUTPUT_VARIABLE _data)
cmake_path(GET _bin PARENT_PATH _binParent)
cmake_path(RELATIVE_PATH _data BASE_DIRECTORY ${_binParent} OUTPUT_VARIABLE _dataBesideBin)
if(NOT _dataBesideBin MATCHES "^share/(games/)?spinville/?$")
  message(WARNING "The installed binaries will not find their data in ${_data} by themselves; "
                  "run them with SPINVILLE_DATA_DIR=${_data} or --data ${_data}.")
endif()

install(TARGETS spinville-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET spinville)
  install(TARGETS spinville RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/scene ${CMAKE_SOURCE_DIR}/assets/audio
        DESTINATION ${SPINVILLE_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/spinville-128.png
        DESTINATION ${SPINVILLE_INSTALL_DATADIR}/icons)

set(_id ${SPINVILLE_DESKTOP_ID})
foreach(size 48 64 128 192 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/spinville-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${_id}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/spinville.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${_id}.svg)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages carry the project's version and are installed compressed.
set(_manPages "")
foreach(page spinville spinville-sim)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/man/${page}.6.in ${CMAKE_BINARY_DIR}/man/${page}.6 @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.6.gz
    COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/man/${page}.6 > ${CMAKE_BINARY_DIR}/man/${page}.6.gz
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.6 VERBATIM)
  list(APPEND _manPages ${CMAKE_BINARY_DIR}/man/${page}.6.gz)
endforeach()
add_custom_target(man-pages ALL DEPENDS ${_manPages})
install(FILES ${_manPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
