# Draws the desktop icon with the program itself: velmarin-replay runs the key script KEYS and
# writes the screen, and make_icon cuts the square LEFT, TOP, SIDE out of it at each of SIZES,
# giving OUT_DIR/velmarin-<size>.png. Run with cmake -P, every name above given with -D.
foreach(name REPLAY MAKE_ICON KEYS LEFT TOP SIDE SIZES OUT_DIR)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "render_icon.cmake: ${name} is not set")
  endif()
endforeach()

# KEYS is a key file of the runner's --keys-file, like the guide's in docs/keys.
set(screen ${OUT_DIR}/icon-screen.png)
execute_process(COMMAND ${REPLAY} --keys-file ${KEYS} --png ${screen}
  OUTPUT_VARIABLE ending OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT ending STREQUAL "end: waiting")
  message(FATAL_ERROR "render_icon.cmake: ${KEYS} did not end on a waiting graph (${status}: ${ending})")
endif()

foreach(size IN LISTS SIZES)
  execute_process(COMMAND ${MAKE_ICON} ${screen} ${LEFT} ${TOP} ${SIDE} ${size} ${OUT_DIR}/velmarin-${size}.png
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "render_icon.cmake: make_icon failed for the ${size} pixel icon")
  endif()
endforeach()
