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

# access.js and share.js first: their key handlers run before page.js's.
string(REPLACE "@PAGE_SCRIPT@" "<script>\n${access_js}</script>\n<script>\n${page_js}</script>" html "${html}")

# The site: the wasm's fetch starts with the page's, not once velmarin.js has run; the service
# worker is registered once the page has loaded, so that its copies do not slow the first visit.
set(site_head [=[
<link rel="manifest" href="manifest.webmanifest">
<meta name="theme-color" content="#101010">
<link rel="preload" href="velmarin.wasm" as="fetch" type="application/wasm" crossorigin>
<script>
if ('serviceWorker' in navigator) {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('service-worker.js').catch(function () {});
  });
}
</script>
]=])
string(REPLACE "@SITE_HEAD@" "${site_head}" site_html "${html}")
string(REPLACE "@PROGRAM_SCRIPT@" "<script src=\"velmarin.js\"></script>" site_html "${site_html}")
file(MAKE_DIRECTORY ${SITE_DIR})
file(WRITE ${SITE_DIR}/index.html "${site_html}")
file(COPY_FILE ${SITE_LINK_DIR}/velmarin.js ${SITE_DIR}/velmarin.js)
file(COPY_FILE ${SITE_LINK_DIR}/velmarin.wasm ${SITE_DIR}/velmarin.wasm)
file(COPY_FILE ${PAGE_DIR}/manifest.webmanifest ${SITE_DIR}/manifest.webmanifest)
foreach(icon IN LISTS ICONS)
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
file(READ ${SINGLE_LINK_DIR}/velmarin.js program_js)
check_inline(velmarin.js "${program_js}")
string(REPLACE "@PROGRAM_SCRIPT@" "<script>\n${program_js}</script>" single_html "${single_html}")
file(WRITE ${SINGLE_FILE} "${single_html}")
