# Puts the page together (cmake -P): the site form, index.html loading velmarin.js, which loads
# velmarin.wasm; and the single file, in which the style, the page's script and the program
# (its wasm inside, as base64) are all written into the one HTML file.
cmake_minimum_required(VERSION 3.25)
file(READ ${PAGE_DIR}/index.html html)
file(READ ${PAGE_DIR}/page.css css)
file(READ ${PAGE_DIR}/page.js page_js)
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

# The base64 of a text's SHA-256, as a Content-Security-Policy names an inline element by it.
function(sha256_base64 text out)
  string(SHA256 hex "${text}")
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  set(base64 "")
  foreach(at RANGE 0 63 6)
    string(SUBSTRING "${hex}" ${at} 6 group)  # three bytes; the last group has two
    string(LENGTH "${group}" digits)
    math(EXPR value "0x${group} << (24 - 4 * ${digits})")
    math(EXPR kept "${digits} / 2 + 1")
    foreach(i RANGE 1 ${kept})
      math(EXPR index "(${value} >> (24 - 6 * ${i})) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 char)
      string(APPEND base64 "${char}")
    endforeach()
  endforeach()
  set(${out} "${base64}=" PARENT_SCOPE)
endfunction()

# The page runs only its own files and the wasm it compiles; inline elements by their hashes.
# The single file has no files beside it: its program is inline, and its wasm a data: address.
set(style_text "\n${css}")
set(page_script "\n${page_js}")
sha256_base64("${style_text}" style_hash)
sha256_base64("${page_script}" page_hash)
set(fixed_policy "default-src 'none'; style-src 'sha256-${style_hash}'; img-src data:; base-uri 'none'; form-action 'none'")
string(REPLACE "@PAGE_SCRIPT@" "<script>${page_script}</script>" html "${html}")

string(REPLACE "@PROGRAM_SCRIPT@" "<script src=\"velmarin.js\"></script>" site_html "${html}")
string(REPLACE "@CONTENT_SECURITY_POLICY@"
  "${fixed_policy}; script-src 'self' 'wasm-unsafe-eval' 'sha256-${page_hash}'; connect-src 'self'" site_html "${site_html}")
file(MAKE_DIRECTORY ${SITE_DIR})
file(WRITE ${SITE_DIR}/index.html "${site_html}")
file(COPY_FILE ${SITE_LINK_DIR}/velmarin.js ${SITE_DIR}/velmarin.js)
file(COPY_FILE ${SITE_LINK_DIR}/velmarin.wasm ${SITE_DIR}/velmarin.wasm)

file(READ ${SINGLE_LINK_DIR}/velmarin.js program_js)
check_inline(velmarin.js "${program_js}")
set(program_script "\n${program_js}")
sha256_base64("${program_script}" program_hash)
string(REPLACE "@PROGRAM_SCRIPT@" "<script>${program_script}</script>" single_html "${html}")
string(REPLACE "@CONTENT_SECURITY_POLICY@"
  "${fixed_policy}; script-src 'wasm-unsafe-eval' 'sha256-${page_hash}' 'sha256-${program_hash}'; connect-src data:"
  single_html "${single_html}")
file(WRITE ${SINGLE_FILE} "${single_html}")
