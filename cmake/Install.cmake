# What `cmake --install` puts where (XDG and FHS places under the prefix):
#   bin/picture-tiles                                   the game (games/ in the package)
#   share/picture-tiles/{scenes,resources}              its assets, with a .index per folder
#   share/picture-tiles/resources/Fonts/DejaVuSans.ttf  a link to the system's DejaVu font
#   share/applications/picture-tiles.desktop           the desktop menu entry
#   share/icons/hicolor/NxN/apps/picture-tiles.png      the icon at 64, 128 and 256 px
#   share/man/man6/picture-tiles.6.gz                   the manual page
#   share/doc/picture-tiles/{copyright,changelog.gz}    what a Debian package carries
# The game finds its assets from where its executable lies (bin/../share/picture-tiles),
# so an installed tree works from any working folder and after being moved; the full data
# path compiled in is the last resort.
include(GNUInstallDirs)

set(PT_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/picture-tiles)
# findAssetsFolder (engine/sdl/sdl_app.cpp, in engine_sdl) reads it: set on that one file,
# so a change of prefix recompiles nothing else.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/engine/sdl/sdl_app.cpp TARGET_DIRECTORY engine_sdl
  APPEND PROPERTY COMPILE_DEFINITIONS
  PT_INSTALL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}/picture-tiles")

# Folder indexes, written once the assets folder is complete.
add_custom_target(asset_indexes ALL
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_BINARY_DIR}/assets
          -P ${PROJECT_SOURCE_DIR}/cmake/WriteAssetIndexes.cmake
  COMMENT "Writing the folder indexes of the assets folder"
  VERBATIM)
add_dependencies(asset_indexes build_assets generated_assets app_icons)
add_dependencies(picture-tiles asset_indexes)

# Files Debian wants compressed with gzip -9n (no name, no time stamp): built, not copied.
find_program(PT_GZIP gzip REQUIRED)
set(PT_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(PT_MAN_PAGE ${PT_PACKAGING_OUT}/picture-tiles.6.gz)
set(PT_CHANGELOG ${PT_PACKAGING_OUT}/changelog.gz)
add_custom_command(
  OUTPUT ${PT_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PT_PACKAGING_OUT}
  COMMAND sh -c "'${PT_GZIP}' -9n -c '${PROJECT_SOURCE_DIR}/packaging/picture-tiles.6' > '${PT_MAN_PAGE}'"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/picture-tiles.6
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_command(
  OUTPUT ${PT_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PT_PACKAGING_OUT}
  COMMAND sh -c "'${PT_GZIP}' -9n -c '${PROJECT_SOURCE_DIR}/packaging/changelog' > '${PT_CHANGELOG}'"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(install_files ALL DEPENDS ${PT_MAN_PAGE} ${PT_CHANGELOG})

# The executable goes to bin/; the Debian package asks for the component that puts it in
# games/ instead (Debian policy 11.11), which a plain install leaves out.
set(PT_PACKAGE_EXECUTABLE_COMPONENT package_executable)
install(TARGETS picture-tiles RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT executable)
install(TARGETS picture-tiles RUNTIME DESTINATION games
  COMPONENT ${PT_PACKAGE_EXECUTABLE_COMPONENT} EXCLUDE_FROM_ALL)

# The font is not copied: the package depends on fonts-dejavu-core and links to it.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${PT_DATA_SUBDIR}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE
  PATTERN "DejaVuSans.ttf" EXCLUDE)
# A link within the prefix is relative (a package's /usr/share/... link must be); a
# prefix elsewhere links to the system font by its full path.
install(CODE "
  set(font_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PT_DATA_SUBDIR}/resources/Fonts\")
  set(target \"${PT_UI_FONT}\")
  string(FIND \"${PT_UI_FONT}\" \"\${CMAKE_INSTALL_PREFIX}/\" at)
  if(at EQUAL 0)
    file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${PT_DATA_SUBDIR}/resources/Fonts\" \"${PT_UI_FONT}\")
  endif()
  file(MAKE_DIRECTORY \"\${font_dir}\")
  file(REMOVE \"\${font_dir}/DejaVuSans.ttf\")
  message(STATUS \"Installing: \${font_dir}/DejaVuSans.ttf -> \${target}\")
  file(CREATE_LINK \"\${target}\" \"\${font_dir}/DejaVuSans.ttf\" SYMBOLIC)
")

install(FILES ${PROJECT_SOURCE_DIR}/packaging/picture-tiles.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS PT_ICON_SIZES)
  install(FILES ${PT_ICON_DIR}/${size}x${size}/apps/picture-tiles.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PT_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PT_CHANGELOG}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
