# The Debian package, made by CPack from what the install rules put in place:
#   cpack --config <build>/CPackConfig.cmake -G DEB
# (scripts/package builds a release tree and does this). The package installs under /usr
# whatever prefix the tree was configured with, and takes its version from project().
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME krasp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvel Games")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz game about defusing bombs")
set(CPACK_PACKAGE_DESCRIPTION "\
Every bomb carries a question and four coloured wires, each holding one answer.
Cut the three wires of the wrong answers and leave the right one before the
clock runs out; the faster you cut, the more you score. Play ten bombs in a
row, an endless run that ends at the first explosion, or a ladder of levels.
Coins buy help during a bomb. The game speaks fourteen languages and can read
its questions aloud.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Install with DESTDIR, so that install steps see the package's own prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(KRASP_PACKAGE_MAINTAINER "Orvel Games <maintainers@users.noreply.c-seed-c22abe76.example>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KRASP_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KRASP_HOMEPAGE})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the binary links come from dpkg-shlibdeps, with the versions they need; the
# data the game reads at run time is named here: speech data and the two font packages
# whose files the assets link to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL_mixer, SDL_image, espeak-ng, libzip, libcrypto and libcurl are loaded at run time, when
# first needed, so no library link names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "espeak-ng-data, fonts-dejavu-core, fonts-tlwg-garuda-ttf, libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libespeak-ng1, libzip4, libssl3, libcurl4")
# Links open with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
