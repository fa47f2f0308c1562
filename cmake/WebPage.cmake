# The program as a page: the script and wasm that Emscripten links, beside the page and its host
# script (ui/web/page/) and the font, all in one folder of the build (site/) that any web server
# serves as it is.
set(VELTRUM_SITE_DIR ${PROJECT_BINARY_DIR}/site)
set(VELTRUM_PAGE_FONT /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf CACHE FILEPATH
    "The font the page serves")

function(veltrum_web_page target)
  set(page ${PROJECT_SOURCE_DIR}/ui/web/page)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELTRUM_SITE_DIR})
  # The page waits for its font before the program starts; nothing is read from a file system.
  target_link_options(${target} PRIVATE
    --js-library ${PROJECT_SOURCE_DIR}/ui/web/PageCalls.js
    -sENVIRONMENT=web
    -sFILESYSTEM=0
    "-sEXPORTED_RUNTIME_METHODS=['addRunDependency','removeRunDependency']"
    # The calls by which the page hands the program its input (ui/web/PageEvents.cpp).
    "-sEXPORTED_FUNCTIONS=['_main','_veltrum_key','_veltrum_pointer','_veltrum_pointer_cancelled','_veltrum_focus','_veltrum_density','_veltrum_wake']")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/ui/web/PageCalls.js)
  set(files)
  foreach(file index.html page.js)
    add_custom_command(OUTPUT ${VELTRUM_SITE_DIR}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${page}/${file} ${VELTRUM_SITE_DIR}/${file}
      DEPENDS ${page}/${file}
      VERBATIM)
    list(APPEND files ${VELTRUM_SITE_DIR}/${file})
  endforeach()
  get_filename_component(font_name ${VELTRUM_PAGE_FONT} NAME)
  add_custom_command(OUTPUT ${VELTRUM_SITE_DIR}/${font_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${VELTRUM_PAGE_FONT} ${VELTRUM_SITE_DIR}/${font_name}
    DEPENDS ${VELTRUM_PAGE_FONT}
    VERBATIM)
  list(APPEND files ${VELTRUM_SITE_DIR}/${font_name})
  add_custom_target(${target}_page ALL DEPENDS ${files})
endfunction()
