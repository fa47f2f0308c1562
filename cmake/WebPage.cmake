# The program as a page: the script and wasm that Emscripten links, beside the page and its host
# script (ui/web/page/), the font with its licence (ui/web/font/), and what makes it an
# installable page that opens offline (ui/web/pwa/), all in one folder of the build (site/) that
# any web server serves as it is.
set(VELTRUM_SITE_DIR ${PROJECT_BINARY_DIR}/site)

function(veltrum_web_page target)
  set(page ${PROJECT_SOURCE_DIR}/ui/web/page)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELTRUM_SITE_DIR})
  # The page waits for its font before the program starts; nothing is read from a file system.
  target_link_options(${target} PRIVATE
    --js-library ${PROJECT_SOURCE_DIR}/ui/web/PageCalls.js
    -sENVIRONMENT=web
    -sFILESYSTEM=0
    "-sEXPORTED_RUNTIME_METHODS=['addRunDependency','removeRunDependency']"
    # The calls by which the page hands the program its input (ui/web/PageEvents.cpp) and the
    # screen reader's (ui/web/aria/).
    "-sEXPORTED_FUNCTIONS=['_main','_veltrum_key','_veltrum_pointer','_veltrum_pointer_cancelled','_veltrum_focus','_veltrum_density','_veltrum_wake','_veltrum_aria_event']")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/ui/web/PageCalls.js)
  set(copies)
  foreach(file ${page}/index.html ${page}/page.js ${VELTRUM_PAGE_FONT_DIR}/veltrum-gothic.woff2
          ${VELTRUM_PAGE_FONT_DIR}/LICENSE-font.txt ${VELTRUM_PAGE_FONT_DIR}/README-font.txt)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${VELTRUM_SITE_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${VELTRUM_SITE_DIR}/${name}
      DEPENDS ${file}
      VERBATIM)
    list(APPEND copies ${VELTRUM_SITE_DIR}/${name})
  endforeach()
  add_custom_target(${target}_page ALL DEPENDS ${copies})
  add_dependencies(${target}_page page_font_files)
  veltrum_page_app(${target}_app SITE ${VELTRUM_SITE_DIR}
    FILES index.html page.js veltrum.js veltrum.wasm veltrum-gothic.woff2
    DEPENDS ${target} ${target}_page)
endfunction()
