# Installation and the Debian package: the two programs, their man pages, the desktop entry with
# an icon drawn by the runner at build time, the user guide and the copyright; cpack -G DEB.
include(GNUInstallDirs)

set(VELMARIN_PACKAGE_MAINTAINER "VELMARIN developers <velmarin@example.org>"
  CACHE STRING "Maintainer of the Debian package, as 'Name <address>'")

set(velmarin_packaging_dir ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${velmarin_packaging_dir})

# Debian wants man pages and changelogs compressed with gzip -9n: best compression, and no
# file name or time stamp in the header, so the package is the same from build to build.
find_program(VELMARIN_GZIP gzip REQUIRED)
set(velmarin_gzipped "")
function(velmarin_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${VELMARIN_GZIP} -9n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
  set(velmarin_gzipped ${velmarin_gzipped} ${output} PARENT_SCOPE)
endfunction()

# The man pages carry the project's version in their footer.
set(velmarin_man_pages velmarin-replay)
if(TARGET velmarin-window)
  list(APPEND velmarin_man_pages velmarin)
endif()
foreach(page IN LISTS velmarin_man_pages)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1 ${velmarin_packaging_dir}/${page}.1 @ONLY)
  velmarin_gzip(${velmarin_packaging_dir}/${page}.1 ${velmarin_packaging_dir}/${page}.1.gz)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${velmarin_packaging_dir}/changelog @ONLY)
velmarin_gzip(${velmarin_packaging_dir}/changelog ${velmarin_packaging_dir}/changelog.gz)

# The icon: make_icon draws the graph of packaging/icon.keys as the runner would, and cuts out of it the
# square of columns 80 to 319 and rows 28 to 267, one period of sin x and its four derivatives
# clear of every label: the labels of text row 2 end at pixel row 27, and the min x label of
# text row 13 ends at pixel column 79.
set(VELMARIN_ICON_SIZES 64 128)
# The web page's icons are drawn here too, for the browser build (web/) to take; not installed.
set(velmarin_drawn_icon_sizes ${VELMARIN_ICON_SIZES} 192 512)
add_executable(make_icon ${PROJECT_SOURCE_DIR}/packaging/make_icon.cpp)
target_compile_options(make_icon PRIVATE ${VELMARIN_WARNINGS})
target_link_libraries(make_icon PRIVATE velmarin_files)
set(velmarin_icons "")
foreach(size IN LISTS velmarin_drawn_icon_sizes)
  list(APPEND velmarin_icons ${velmarin_packaging_dir}/velmarin-${size}.png)
endforeach()
add_custom_command(OUTPUT ${velmarin_icons}
  COMMAND ${CMAKE_COMMAND}
    -DMAKE_ICON=$<TARGET_FILE:make_icon>
    -DKEYS=${PROJECT_SOURCE_DIR}/packaging/icon.keys -DLEFT=80 -DTOP=28 -DSIDE=240
    "-DSIZES=${velmarin_drawn_icon_sizes}" -DOUT_DIR=${velmarin_packaging_dir}
    -P ${PROJECT_SOURCE_DIR}/packaging/render_icon.cmake
  DEPENDS make_icon ${PROJECT_SOURCE_DIR}/packaging/icon.keys
    ${PROJECT_SOURCE_DIR}/packaging/render_icon.cmake
  COMMENT "Drawing the desktop icon"
  VERBATIM)

# The AppStream metainfo, which software centres read: what the program is, its content rating and
# its releases, written from CHANGELOG.md. No screenshots: they would need the site's public address.
set(VELMARIN_APPSTREAM_ID org.example.velmarin CACHE STRING "The AppStream id, the maintainer's domain reversed")
set(velmarin_metainfo ${velmarin_packaging_dir}/${VELMARIN_APPSTREAM_ID}.metainfo.xml)
add_custom_command(OUTPUT ${velmarin_metainfo}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/packaging/velmarin.metainfo.xml.in
    -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DID=${VELMARIN_APPSTREAM_ID} -DOUT=${velmarin_metainfo}
    -P ${PROJECT_SOURCE_DIR}/packaging/metainfo.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/velmarin.metainfo.xml.in ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    ${PROJECT_SOURCE_DIR}/packaging/metainfo.cmake
  COMMENT "Writing the AppStream metainfo"
  VERBATIM)
add_custom_target(velmarin_packaging_files ALL DEPENDS ${velmarin_gzipped} ${velmarin_icons} ${velmarin_metainfo})

# What is installed. The programs are hardened as Debian's own are (cmake/Hardening.cmake).
install(TARGETS velmarin-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${velmarin_packaging_dir}/velmarin-replay.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET velmarin-window)
  install(TARGETS velmarin-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${velmarin_packaging_dir}/velmarin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmarin.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${velmarin_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size IN LISTS VELMARIN_ICON_SIZES)
    install(FILES ${velmarin_packaging_dir}/velmarin-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velmarin.png)
  endforeach()
endif()
# The compilers' version notes (.comment) are dropped from the installed programs, as Debian's
# dh_strip drops them: nothing reads them at run time.
if(CMAKE_OBJCOPY)
  set(velmarin_installed_programs velmarin-replay)
  if(TARGET velmarin-window)
    list(APPEND velmarin_installed_programs velmarin)
  endif()
  foreach(program IN LISTS velmarin_installed_programs)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${velmarin_packaging_dir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR}
  FILES_MATCHING PATTERN "*.png" PATTERN "*.gif")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/data DESTINATION ${CMAKE_INSTALL_DOCDIR}
  FILES_MATCHING PATTERN "*.csv")

# The Debian package. Its dependencies come from the binaries (dpkg-shlibdeps), not from a list.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmarin)
set(CPACK_PACKAGE_VENDOR "VELMARIN developers")
set(CPACK_PACKAGE_CONTACT ${VELMARIN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching calculus with graphs of functions")
set(CPACK_PACKAGE_DESCRIPTION
  "VELMARIN plots a function y = f(x), typed in algebraic or reverse Polish\n"
  "notation, on a 640 by 350 pixel, 16-colour graph. Key by key it then draws\n"
  "the first to fourth derivatives with tangent lines sliding along the curve,\n"
  "or shades the integral from a to b and reports its value.\n"
  "\n"
  "The package holds the desktop program velmarin and velmarin-replay, which\n"
  "runs the same program from a script of keys without a display and writes\n"
  "its screens as PNG pictures, text or the plotted values as CSV.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# cpack --config CPackSourceConfig.cmake: the sources alone, without build trees or git.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "/out/" "\\.swp$")
include(CPack)

# The package test: build the .deb, unpack it into a scratch root, run what it installed.
if(VELMARIN_TESTS)
  set(velmarin_deb_dir ${PROJECT_BINARY_DIR}/packaging-test)
  # A .deb left from an earlier version is removed first, so the tests find exactly one.
  add_test(NAME packaging.deb_builds
    COMMAND bash -c "rm -f \"$1\"/velmarin_*.deb && \"$2\" -G DEB --config \"$3\" -B \"$1\""
      build_deb ${velmarin_deb_dir} ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}/CPackConfig.cmake)
  set_tests_properties(packaging.deb_builds PROPERTIES FIXTURES_SETUP velmarin_deb)

  if(TARGET velmarin-window)
    set(velmarin_with_window 1)
  else()
    set(velmarin_with_window 0)
  endif()
  add_test(NAME packaging.deb_installs
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/deb_installs.sh
      ${velmarin_deb_dir} ${PROJECT_VERSION} ${velmarin_with_window})
  set_tests_properties(packaging.deb_installs PROPERTIES FIXTURES_REQUIRED velmarin_deb)

  # What software centres read from the package: the metainfo and the desktop entry, validated.
  if(TARGET velmarin-window)
    add_test(NAME packaging.appstream
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/appstream_valid.sh ${velmarin_deb_dir}
        ${VELMARIN_APPSTREAM_ID} ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR})
    set_tests_properties(packaging.appstream PROPERTIES FIXTURES_REQUIRED velmarin_deb)
  endif()

  # The worked examples of the guide's notation section are what the program computes.
  add_test(NAME packaging.guide_examples
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/guide_examples.sh $<TARGET_FILE:velmarin-replay>)

  # scripts/make-pictures rewrites only the pictures whose pixels change.
  add_test(NAME packaging.make_pictures
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/make_pictures.sh ${PROJECT_SOURCE_DIR}
      $<TARGET_FILE:velmarin-replay>)
  set_tests_properties(packaging.make_pictures PROPERTIES SKIP_RETURN_CODE 77)

  # The hardening of release builds, read from the programs themselves.
  if(VELMARIN_HARDENED)
    set(velmarin_programs $<TARGET_FILE:velmarin-replay>)
    if(TARGET velmarin-window)
      list(APPEND velmarin_programs $<TARGET_FILE:velmarin-window>)
    endif()
    add_test(NAME packaging.hardened_binaries
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/hardened_binaries.sh ${velmarin_programs})
  endif()

  find_program(VELMARIN_LINTIAN lintian)
  if(VELMARIN_LINTIAN)
    # Only a release build's package is hardened; a sanitizer build's is checked for the rest.
    if(VELMARIN_HARDENED)
      set(velmarin_check_hardening 1)
    else()
      set(velmarin_check_hardening 0)
    endif()
    add_test(NAME packaging.lintian
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/lintian_clean.sh ${VELMARIN_LINTIAN}
        ${velmarin_deb_dir} ${velmarin_check_hardening})
    set_tests_properties(packaging.lintian PROPERTIES FIXTURES_REQUIRED velmarin_deb)
  else()
    message(STATUS "lintian not found: the package check test is left out (Debian package 'lintian')")
  endif()
endif()
