# Finds a dependency and stops the configure step with the Debian package to install when it is missing.
macro(velmarin_missing what package)
  message(FATAL_ERROR "${what} not found: install the Debian package '${package}' (scripts/install-deps installs every dependency)")
endmacro()

macro(velmarin_require_png)
  find_package(PNG QUIET)
  if(NOT PNG_FOUND)
    velmarin_missing("libpng" "libpng-dev")
  endif()
endmacro()

# giflib, the encoder of the runner's animations.
macro(velmarin_require_gif)
  find_package(GIF 5 QUIET)
  if(NOT GIF_FOUND)
    velmarin_missing("giflib" "libgif-dev")
  endif()
endmacro()

macro(velmarin_require_zlib)
  find_package(ZLIB QUIET)
  if(NOT ZLIB_FOUND)
    velmarin_missing("zlib" "zlib1g-dev")
  endif()
endmacro()

# A library found through pkg-config, as the imported target PkgConfig::<prefix>.
macro(velmarin_require_pkgconfig prefix module what package)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
  endif()
  if(NOT ${prefix}_FOUND)
    velmarin_missing("${what}" "${package}")
  endif()
endmacro()

# ISA-L's igzip, the deflate of the PNG writer.
macro(velmarin_require_isal)
  velmarin_require_pkgconfig(ISAL libisal "ISA-L (libisal)" libisal-dev)
endmacro()

macro(velmarin_require_gtest)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    velmarin_missing("GoogleTest" "libgtest-dev")
  endif()
endmacro()

macro(velmarin_require_benchmark)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    velmarin_missing("Google Benchmark" "libbenchmark-dev")
  endif()
endmacro()

# Xlib, or one of its extensions: found is the FindX11 variable that says it is there
# (X11_FOUND, X11_Xdamage_FOUND, ...).
macro(velmarin_require_x11 found what package)
  find_package(X11 QUIET)
  if(NOT ${found})
    velmarin_missing("${what}" "${package}")
  endif()
endmacro()

macro(velmarin_require_sdl2)
  find_package(SDL2 QUIET)
  if(NOT SDL2_FOUND)
    velmarin_missing("SDL2" "libsdl2-dev")
  endif()
endmacro()

# The 8x14 text font, from the console fonts of console-setup-linux; another PSF font of 8x14
# cells may be given in the cache variable.
macro(velmarin_require_font var)
  set(${var} /usr/share/consolefonts/Lat15-Terminus14.psf.gz CACHE FILEPATH "The 8x14 PSF console font of the text cells")
  if(NOT EXISTS ${${var}})
    velmarin_missing("The console font ${${var}}" "console-setup-linux")
  endif()
endmacro()
