# Puts the page together (cmake -P): the site form, index.html loading velmarin.js, which loads
# velmarin.wasm, with the manifest, the icons and the service worker that make it an app that
# opens offline; and the single file, in which the style, the page's script and the program
# (its wasm inside, as base64) are all written into the one HTML file.
cmake_minimum_required(VERSION 3.25)
file(READ ${PAGE_DIR}/index.html html)
file(READ ${PAGE_DIR}/page.css css)
file(READ ${PAGE_DIR}/page.js page_js)
file(READ ${PAGE_DIR}/access.js access_js)
file(READ ${PAGE_DIR}/share.js share_js)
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
check_inline(share.js "${share_js}")
string(APPEND access_js "\n${share_js}")
file(READ ${PAGE_DIR}/explore.js explore_js)
check_inline(explore.js "${explore_js}")
string(APPEND access_js "\n${explore_js}")
file(READ ${PAGE_DIR}/skip.js skip_js)
check_inline(skip.js "${skip_js}")
string(APPEND access_js "\n${skip_js}")
file(READ ${PAGE_DIR}/resume.js resume_js)
check_inline(resume.js "${resume_js}")
string(APPEND access_js "\n${resume_js}")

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
# access.js, share.js, explore.js, skip.js and resume.js come first: their key handlers run
# before page.js's.
set(style_text "\n${css}")
set(access_script "\n${access_js}")
set(page_script "\n${page_js}")
sha256_base64("${style_text}" style_hash)
sha256_base64("${access_script}" access_hash)
sha256_base64("${page_script}" page_hash)
set(fixed_policy "default-src 'none'; style-src 'sha256-${style_hash}'; base-uri 'none'; form-action 'none'")
set(inline_scripts "'sha256-${access_hash}' 'sha256-${page_hash}'")
string(REPLACE "@PAGE_SCRIPT@" "<script>${access_script}</script>\n<script>${page_script}</script>" html "${html}")

# The site: the wasm's fetch starts with the page's, not once velmarin.js has run; the service
# worker is registered once the page has loaded, so that its copies do not slow the first visit.
set(worker_script [=[
if ('serviceWorker' in navigator) {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('service-worker.js').catch(function () {});
  });
}
]=])
sha256_base64("${worker_script}" worker_hash)
set(site_head [=[
<link rel="manifest" href="manifest.webmanifest">
<meta name="theme-color" content="#101010">
<link rel="preload" href="velmarin.wasm" as="fetch" type="application/wasm" crossorigin>
]=])
# What search results, link previews and home screens show of the site: its icon, and the page's
# own description beside the runner's picture of sin x and its derivatives.
string(REGEX MATCH "<meta name=\"description\" content=\"([^\"]+)\">" found "${html}")
if(NOT found)
  message(FATAL_ERROR "index.html has no meta description")
endif()
set(description "${CMAKE_MATCH_1}")
string(APPEND site_head [=[
<link rel="apple-touch-icon" href="velmarin-192.png">
<meta property="og:type" content="website">
<meta property="og:title" content="VELMARIN">
]=])
string(APPEND site_head "<meta property=\"og:description\" content=\"${description}\">\n")
string(APPEND site_head "<meta property=\"og:image\" content=\"${SITE_URL}preview.png\">\n")
string(APPEND site_head [=[
<meta property="og:image:type" content="image/png">
<meta property="og:image:width" content="1280">
<meta property="og:image:height" content="700">
<meta property="og:image:alt" content="The graph of sin x with its first to fourth derivatives">
<meta name="twitter:card" content="summary_large_image">
]=])
if(SITE_URL)
  string(APPEND site_head "<meta property=\"og:url\" content=\"${SITE_URL}\">\n")
  string(APPEND site_head "<link rel=\"canonical\" href=\"${SITE_URL}\">\n")
endif()
string(APPEND site_head "<script>${worker_script}</script>\n")
string(REPLACE "@SITE_HEAD@" "${site_head}" site_html "${html}")
string(REPLACE "@PAGE_ICON@" "<link rel=\"icon\" href=\"velmarin-192.png\" type=\"image/png\" sizes=\"192x192\">"
  site_html "${site_html}")
string(REPLACE "@PROGRAM_SCRIPT@" "<script src=\"velmarin.js\"></script>" site_html "${site_html}")
string(REPLACE "@CONTENT_SECURITY_POLICY@"
  "${fixed_policy}; script-src 'self' 'wasm-unsafe-eval' ${inline_scripts} 'sha256-${worker_hash}'; connect-src 'self'; img-src 'self' data:; manifest-src 'self'; worker-src 'self'"
  site_html "${site_html}")
file(MAKE_DIRECTORY ${SITE_DIR})
file(WRITE ${SITE_DIR}/index.html "${site_html}")
file(COPY_FILE ${SITE_LINK_DIR}/velmarin.js ${SITE_DIR}/velmarin.js)
file(COPY_FILE ${SITE_LINK_DIR}/velmarin.wasm ${SITE_DIR}/velmarin.wasm)
file(COPY_FILE ${PAGE_DIR}/manifest.webmanifest ${SITE_DIR}/manifest.webmanifest)
file(COPY_FILE ${PAGE_DIR}/robots.txt ${SITE_DIR}/robots.txt)
foreach(icon IN LISTS ICONS PICTURES)
  get_filename_component(name ${icon} NAME)
  file(COPY_FILE ${icon} ${SITE_DIR}/${name})
endforeach()

# The service worker keeps the site's files under a name of this version and these very files:
# any other build is a new cache, which replaces the old one at the next visit.
set(digests "")
foreach(name index.html velmarin.js velmarin.wasm manifest.webmanifest)
  file(SHA256 ${SITE_DIR}/${name} digest)
  string(APPEND digests ${digest})
endforeach()
foreach(icon IN LISTS ICONS)
  file(SHA256 ${icon} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
file(READ ${PAGE_DIR}/service-worker.js worker)
string(REPLACE "@CACHE_NAME@" "velmarin-${VERSION}-${digest}" worker "${worker}")
file(WRITE ${SITE_DIR}/service-worker.js "${worker}")

# The single file opens from disk, where no service worker runs: nothing of the above.
string(REPLACE "@SITE_HEAD@" "" single_html "${html}")
# An empty icon of its own, so that the browser asks for no favicon beside the file.
string(REPLACE "@PAGE_ICON@" "<link rel=\"icon\" href=\"data:,\">" single_html "${single_html}")
file(READ ${SINGLE_LINK_DIR}/velmarin.js program_js)
check_inline(velmarin.js "${program_js}")
set(program_script "\n${program_js}")
sha256_base64("${program_script}" program_hash)
string(REPLACE "@PROGRAM_SCRIPT@" "<script>${program_script}</script>" single_html "${single_html}")
string(REPLACE "@CONTENT_SECURITY_POLICY@"
  "${fixed_policy}; script-src 'wasm-unsafe-eval' ${inline_scripts} 'sha256-${program_hash}'; connect-src data:; img-src data:"
  single_html "${single_html}")
file(WRITE ${SINGLE_FILE} "${single_html}")

# Each text file of the site beside itself compressed, the best each tool can (gzip without a name
# or time, so that builds are alike), for servers that send what the browser accepts as it is.
foreach(name index.html velmarin.js velmarin.wasm service-worker.js manifest.webmanifest robots.txt)
  execute_process(COMMAND ${GZIP} -9 -n -c ${SITE_DIR}/${name} OUTPUT_FILE ${SITE_DIR}/${name}.gz
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${BROTLI} -q 11 -f -o ${SITE_DIR}/${name}.br ${SITE_DIR}/${name} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
