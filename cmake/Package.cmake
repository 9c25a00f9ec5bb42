# The Debian package, built by CPack from the install rules of Install.cmake (with the
# executable in /usr/games, where Debian puts games):
#   cmake --build BUILD --target package      (or `make package`)
# writes BUILD/picture-tiles_VERSION_ARCH.deb. Its runtime dependencies are found by
# dpkg-shlibdeps (dpkg-dev) from the executable's libraries; the UI font package is
# declared by hand, as the game links to its font instead of carrying a copy, and so is
# SDL_mixer, which the game loads when it opens the sound card.
set(PT_PACKAGE_MAINTAINER "Rouse Games <picture-tiles@rousegames.example>"
  CACHE STRING "Maintainer of the Debian package: Name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME picture-tiles)
set(CPACK_PACKAGE_VENDOR "Rouse Games")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# One package of every component named below.
set(CPACK_DEB_COMPONENT_INSTALL OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME picture-tiles)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The first line is the synopsis; CPack indents the rest and turns the empty line into
# the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "picture puzzle: turn or swap the tiles back into place
Picture Tiles shows a picture cut into a grid of tiles, from 2 x 2 up to 6 x 6,
and the player puts it back together: in the rotate-tiles puzzle every tile
is turned and a tap turns it further; in the swap-tiles puzzle the pieces are
shuffled and trade places when tapped in turn or dragged onto each other.

It comes with thirteen portraits painted in different styles, an engineering
drawing, music and sounds.")

# Debian keeps games in /usr/games: the package takes the executable from the install
# component that puts it there, instead of the bin/ of a plain `cmake --install`.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};${PT_PACKAGE_EXECUTABLE_COMPONENT};/")

find_program(PT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # SDL_image, SDL_ttf and SDL_mixer are loaded by the game (SDL_image and SDL_ttf while the
  # window opens, SDL_mixer when the sound card does), so dpkg-shlibdeps does not see them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, libsdl2-image-2.0-0, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0")
else()
  # Without dpkg-dev the library packages are named by hand, with no versions.
  message(STATUS "dpkg-shlibdeps not found: the package names its libraries without versions")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libstdc++6, libc6, fonts-dejavu-core")
endif()

# Directories and files as Debian expects them (0755 / 0644), whatever the umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
