# The program's icon, drawn once as window/desktop/veltrum.svg and rendered to PNG at build time
# (rsvg-convert, Debian package librsvg2-bin) for every size that a desktop, a window manager or
# Windows asks for.
find_program(VELTRUM_RSVG_CONVERT rsvg-convert REQUIRED)
set(VELTRUM_ICON_SVG ${PROJECT_SOURCE_DIR}/window/desktop/veltrum.svg)

# Sets <output_var> to the path of the icon rendered at size x size pixels in the build tree.
# A target that lists the path among its sources (or DEPENDS) makes the rendering run.
function(veltrum_icon_png size output_var)
  set(png ${PROJECT_BINARY_DIR}/icons/veltrum-${size}.png)
  if(NOT TARGET veltrum_icon_${size})
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
      COMMAND ${VELTRUM_RSVG_CONVERT} --width ${size} --height ${size} --format png
              --output ${png} ${VELTRUM_ICON_SVG}
      DEPENDS ${VELTRUM_ICON_SVG}
      COMMENT "Rendering the icon at ${size} pixels"
      VERBATIM)
    add_custom_target(veltrum_icon_${size} DEPENDS ${png})
  endif()
  set(${output_var} ${png} PARENT_SCOPE)
endfunction()
