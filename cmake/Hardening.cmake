# Release builds are hardened as Debian hardens its own packages: the stack protector (strong),
# fortified C library calls (_FORTIFY_SOURCE), position-independent executables, and a relocation
# table made read-only once every symbol is bound at start-up (full RELRO, BIND_NOW). The flags
# come from dpkg-buildflags where it is installed, so they follow the distribution; elsewhere the
# same set is written out. Debug, sanitizer and fuzzing builds are left as they are:
# _FORTIFY_SOURCE needs optimisation, and the sanitizers check more than it does.
option(VELMARIN_HARDENING "Harden release builds (stack protector, _FORTIFY_SOURCE, PIE, RELRO, BIND_NOW)" ON)

set(VELMARIN_HARDENED OFF)
# The browser build has neither the C library checks nor the ELF features to harden.
if(VELMARIN_HARDENING AND NOT VELMARIN_SANITIZE AND NOT VELMARIN_FUZZ AND NOT EMSCRIPTEN
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(VELMARIN_HARDENED ON)
endif()

if(VELMARIN_HARDENED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()

  find_program(VELMARIN_DPKG_BUILDFLAGS dpkg-buildflags)
  set(velmarin_hardening_compile "")
  set(velmarin_hardening_link "")
  if(VELMARIN_DPKG_BUILDFLAGS)
    # Every hardening feature, and nothing else: the build type keeps choosing optimisation and
    # debug information (-g -O2 are taken out), and file names stay as they are.
    set(velmarin_buildflags_env
      "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all" "DEB_CXXFLAGS_MAINT_STRIP=-g -O2")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env ${velmarin_buildflags_env} ${VELMARIN_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${status})")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      if(kind STREQUAL "LDFLAGS")
        list(APPEND velmarin_hardening_link ${flags})
      else()
        list(APPEND velmarin_hardening_compile ${flags})
      endif()
    endforeach()
  else()
    set(velmarin_hardening_compile
      -fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -Wformat -Werror=format-security)
    set(velmarin_hardening_link -Wl,-z,relro -Wl,-z,now)
  endif()
  # Single-precision results are specified to the last bit: no flag from outside may change how
  # floating point is computed.
  list(FILTER velmarin_hardening_compile EXCLUDE REGEX "^-ffast-math$|^-ffp-contract=|^-Ofast$")
  add_compile_options(${velmarin_hardening_compile})
  add_link_options(${velmarin_hardening_link})
  list(JOIN velmarin_hardening_compile " " shown_compile)
  list(JOIN velmarin_hardening_link " " shown_link)
  message(STATUS "Hardened build: ${shown_compile}; linked with ${shown_link}")
endif()
