# The web page's pictures for where it is found and installed, drawn by the runner at build time
# for the browser build (web/) to take, as the page's icons are: the manifest's screenshots, wide
# (1280x960, the monitor's 4:3) and narrow (640x960, two screens stacked, as phones show a page
# upright), and the social preview (1280x700, the screen at twice its size). Not installed.
set(velmarin_page_pictures_dir ${PROJECT_BINARY_DIR}/page-pictures)
file(MAKE_DIRECTORY ${velmarin_page_pictures_dir})
set(velmarin_derivatives_keys ${PROJECT_SOURCE_DIR}/docs/keys/derivatives.keys)
set(velmarin_integral_keys ${PROJECT_SOURCE_DIR}/docs/keys/integral.keys)

add_executable(make_screenshot ${PROJECT_SOURCE_DIR}/packaging/make_screenshot.cpp)
target_compile_options(make_screenshot PRIVATE ${VELMARIN_WARNINGS})
target_link_libraries(make_screenshot PRIVATE velmarin_files)

add_custom_command(OUTPUT ${velmarin_page_pictures_dir}/screenshot-wide.png
  COMMAND velmarin-replay --keys-file ${velmarin_derivatives_keys} --scale 2 --aspect 4:3
    --png ${velmarin_page_pictures_dir}/screenshot-wide.png
  DEPENDS velmarin-replay ${velmarin_derivatives_keys}
  COMMENT "Drawing the page's wide screenshot"
  VERBATIM)
add_custom_command(OUTPUT ${velmarin_page_pictures_dir}/preview.png
  COMMAND velmarin-replay --keys-file ${velmarin_derivatives_keys} --scale 2
    --png ${velmarin_page_pictures_dir}/preview.png
  DEPENDS velmarin-replay ${velmarin_derivatives_keys}
  COMMENT "Drawing the page's social preview"
  VERBATIM)
add_custom_command(OUTPUT ${velmarin_page_pictures_dir}/screenshot-narrow.png
  COMMAND make_screenshot 1 ${velmarin_page_pictures_dir}/screenshot-narrow.png
    ${velmarin_derivatives_keys} ${velmarin_integral_keys}
  DEPENDS make_screenshot ${velmarin_derivatives_keys} ${velmarin_integral_keys}
  COMMENT "Drawing the page's narrow screenshot"
  VERBATIM)
add_custom_target(velmarin_page_pictures ALL DEPENDS ${velmarin_page_pictures_dir}/screenshot-wide.png
  ${velmarin_page_pictures_dir}/screenshot-narrow.png ${velmarin_page_pictures_dir}/preview.png)
