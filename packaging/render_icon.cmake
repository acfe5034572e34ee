# Draws the desktop icon with the program itself: make_icon runs the key script KEYS, cuts the
# square LEFT, TOP, SIDE out of the screen it shows and writes it at each of SIZES, giving
# OUT_DIR/velmarin-<size>.png. Run with cmake -P, every name above given with -D.
foreach(name MAKE_ICON KEYS LEFT TOP SIDE SIZES OUT_DIR)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "render_icon.cmake: ${name} is not set")
  endif()
endforeach()

# KEYS is a key file of the runner's --keys-file, like the guide's in docs/keys.
foreach(size IN LISTS SIZES)
  execute_process(COMMAND ${MAKE_ICON} ${KEYS} ${LEFT} ${TOP} ${SIDE} ${size} ${OUT_DIR}/velmarin-${size}.png
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "render_icon.cmake: make_icon failed for the ${size} pixel icon")
  endif()
endforeach()
