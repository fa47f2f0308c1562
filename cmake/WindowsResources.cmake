# The resources of Veltrum.exe (window/win32/Veltrum.rc), compiled by windres: the icon, built
# from the same drawing as the Linux icon, the version information from the project's version,
# and the manifest.
enable_language(RC)
find_program(VELTRUM_ICOTOOL icotool REQUIRED)  # Debian package icoutils

# Windows shows 16 to 48 pixels in lists, title bars and the taskbar, and 256 in large views.
set(VELTRUM_ICO_SIZES 16 24 32 48 256)

# Adds the resources to target.
function(veltrum_windows_resources target)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/resources)
  set(ico ${generated}/veltrum.ico)
  set(small_pngs)
  foreach(size IN LISTS VELTRUM_ICO_SIZES)
    veltrum_icon_png(${size} png)
    if(size EQUAL 256)
      set(large_png ${png})
    else()
      list(APPEND small_pngs ${png})
    endif()
  endforeach()
  # The small sizes as 32-bit bitmaps, which every Windows reads; 256 pixels stays PNG, as
  # Windows' own icons keep it.
  add_custom_command(OUTPUT ${ico}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
    COMMAND ${VELTRUM_ICOTOOL} --create --output=${ico} ${small_pngs} --raw=${large_png}
    DEPENDS ${small_pngs} ${large_png}
    COMMENT "Assembling veltrum.ico"
    VERBATIM)

  set(VELTRUM_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
  set(VELTRUM_VERSION_MINOR ${PROJECT_VERSION_MINOR})
  set(VELTRUM_VERSION_TEXT ${PROJECT_VERSION})
  configure_file(${PROJECT_SOURCE_DIR}/window/win32/VeltrumVersion.h.in
                 ${generated}/VeltrumVersion.h @ONLY)

  set(rc ${PROJECT_SOURCE_DIR}/window/win32/Veltrum.rc)
  target_sources(${target} PRIVATE ${rc})
  # windres finds the generated files and the manifest along the include directories.
  target_include_directories(${target} PRIVATE ${generated} ${PROJECT_SOURCE_DIR}/window/win32)
  set_source_files_properties(${rc} PROPERTIES
    OBJECT_DEPENDS "${ico};${generated}/VeltrumVersion.h;${PROJECT_SOURCE_DIR}/window/win32/Veltrum.manifest")
endfunction()
