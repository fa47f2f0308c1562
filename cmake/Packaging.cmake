# The packages users install: on Linux a Debian package (veltrum_<version>_amd64.deb), in the
# Windows cross build a zip archive (Veltrum-<version>-win64.zip), both made by CPack from the
# install rules; scripts/package.sh builds both. The version is the project's.
set(VELTRUM_MAINTAINER "The Veltrum developers <maintainers@veltrum.org>")
set(VELTRUM_HOMEPAGE https://veltrum.org/)

# Sets <output_var> to <file>.gz, compressed at build time as Debian wants it: at the highest
# level and without a time stamp, so that the same sources give the same package.
function(veltrum_gzip file output_var)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND gzip -9nkf ${file}
    DEPENDS ${file}
    VERBATIM)
  set(${output_var} ${file}.gz PARENT_SCOPE)
endfunction()

set(CPACK_PACKAGE_VENDOR "The Veltrum developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${VELTRUM_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "enumerate and browse the 880 magic squares of order 4")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # Windows users read plain text with Windows line ends.
  set(readme ${PROJECT_BINARY_DIR}/packaging/README.txt)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${readme} @ONLY
                 NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES ${readme} ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME Veltrum)
  set(CPACK_PACKAGE_FILE_NAME Veltrum-${PROJECT_VERSION}-win64)
else()
  # Debian's copyright file and changelog (the package is native: its version is the
  # project's). The changelog's entry is dated with the release.
  execute_process(COMMAND date --utc --rfc-email --date "${VELTRUM_RELEASE_DATE} 12:00"
                  OUTPUT_VARIABLE VELTRUM_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(docs ${PROJECT_BINARY_DIR}/packaging)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${docs}/changelog @ONLY)
  veltrum_gzip(${docs}/changelog changelog)
  add_custom_target(debian_changelog ALL DEPENDS ${changelog})
  include(GNUInstallDirs)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${changelog}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veltrum)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME veltrum)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELTRUM_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The window's font, by name; without it the program falls back to another sans-serif.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic")
  set(CPACK_PACKAGE_DESCRIPTION
      "Veltrum finds every magic square of order 4, each class under rotation and\n"
      "reflection once, 880 squares in all, and shows each square in its window the\n"
      "moment it is found. Afterwards a pair of arrows steps through the stored\n"
      "squares.")
  string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
endif()
# Directories the packages create are 755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
