# The program's icon as pixels compiled into the program, for windows that carry their own icon
# (_NET_WM_ICON): each size is rendered to PNG (cmake/Icons.cmake), unpacked to raw RGBA bytes
# with ImageMagick (Debian package imagemagick) and written out as a C++ table.
find_program(VELTRUM_IMAGEMAGICK NAMES magick convert REQUIRED)

# Writes <output> at build time: a C++ source defining ProgramIconImages() (window/ProgramIcon.h)
# with the icon at each of the given sizes, smallest first.
function(veltrum_icon_source output)
  set(raws)
  foreach(size IN LISTS ARGN)
    veltrum_icon_png(${size} png)
    set(raw ${PROJECT_BINARY_DIR}/icons/veltrum-${size}.rgba)
    add_custom_command(OUTPUT ${raw}
      COMMAND ${VELTRUM_IMAGEMAGICK} ${png} -depth 8 RGBA:${raw}
      DEPENDS ${png}
      COMMENT "Unpacking the ${size}-pixel icon"
      VERBATIM)
    list(APPEND raws ${raw})
  endforeach()
  string(REPLACE ";" "," sizes "${ARGN}")
  string(REPLACE ";" "," raw_list "${raws}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSIZES=${sizes} -DRAWS=${raw_list} -DOUTPUT=${output}
            -P ${PROJECT_SOURCE_DIR}/cmake/WriteIconSource.cmake
    DEPENDS ${raws} ${PROJECT_SOURCE_DIR}/cmake/WriteIconSource.cmake
    COMMENT "Writing the icon's pixels as C++"
    VERBATIM)
endfunction()
