# Puts the page together (cmake -P): the site form, index.html loading velmarin.js, which loads
# velmarin.wasm; and the single file, in which the style, the page's script and the program
# (its wasm inside, as base64) are all written into the one HTML file.
cmake_minimum_required(VERSION 3.25)
file(READ ${PAGE_DIR}/index.html html)
file(READ ${PAGE_DIR}/page.css css)
file(READ ${PAGE_DIR}/page.js page_js)
file(READ ${PAGE_DIR}/access.js access_js)
string(REPLACE "@VERSION@" "${VERSION}" html "${html}")
string(REPLACE "@PAGE_CSS@" "${css}" html "${html}")

# Inline scripts must not hold the text that would end their <script> element early.
function(check_inline name text)
  string(TOLOWER "${text}" lower)
  string(FIND "${lower}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name} cannot be written inline: it holds </script")
  endif()
endfunction()
check_inline(page.js "${page_js}")
# The printed page's script goes in the same element, after the page's.
file(READ ${PAGE_DIR}/print.js print_js)
check_inline(print.js "${print_js}")
string(APPEND page_js "\n${print_js}")
check_inline(access.js "${access_js}")

# access.js first: its key handler runs before page.js's.
string(REPLACE "@PAGE_SCRIPT@" "<script>\n${access_js}</script>\n<script>\n${page_js}</script>" html "${html}")
string(REPLACE "@PROGRAM_SCRIPT@" "<script src=\"velmarin.js\"></script>" site_html "${html}")
file(MAKE_DIRECTORY ${SITE_DIR})
file(WRITE ${SITE_DIR}/index.html "${site_html}")
file(COPY_FILE ${SITE_LINK_DIR}/velmarin.js ${SITE_DIR}/velmarin.js)
file(COPY_FILE ${SITE_LINK_DIR}/velmarin.wasm ${SITE_DIR}/velmarin.wasm)

file(READ ${SINGLE_LINK_DIR}/velmarin.js program_js)
check_inline(velmarin.js "${program_js}")
string(REPLACE "@PROGRAM_SCRIPT@" "<script>\n${program_js}</script>" single_html "${html}")
file(WRITE ${SINGLE_FILE} "${single_html}")
