# cmake -DSIZES=16,32 -DRAWS=a.rgba,b.rgba -DOUTPUT=out.cpp -P WriteIconSource.cmake
# Turns square raw RGBA images into the C++ table that ProgramIconImages() returns, each pixel
# as 0xAARRGGBB with straight alpha.
string(REPLACE "," ";" sizes "${SIZES}")
string(REPLACE "," ";" raws "${RAWS}")
set(arrays "")
set(entries "")
list(LENGTH sizes count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET sizes ${i} size)
  list(GET raws ${i} raw)
  file(READ ${raw} hex HEX)
  math(EXPR expected "${size} * ${size} * 8")
  string(LENGTH "${hex}" length)
  if(NOT length EQUAL expected)
    message(FATAL_ERROR "${raw}: ${length} hex digits, expected ${expected}")
  endif()
  # RRGGBBAA becomes 0xAARRGGBB, six pixels to a line.
  string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\1\\2\\3, " pixels "${hex}")
  set(word "[^ ]+ ")
  string(REGEX REPLACE "(${word}${word}${word}${word}${word}${word})" "\\1\n    " pixels
         "${pixels}")
  string(REGEX REPLACE " \n" "\n" pixels "${pixels}")
  string(APPEND arrays "const std::uint32_t kIcon${size}[] = {\n    ${pixels}};\n")
  string(APPEND entries "      {${size}, ${size}, kIcon${size}},\n")
endforeach()
file(WRITE ${OUTPUT} "// Written at build time from window/desktop/veltrum.svg by cmake/WriteIconSource.cmake.
#include \"window/ProgramIcon.h\"

namespace {

${arrays}
}  // namespace

std::vector<ui::IconImage> ProgramIconImages() {
  return {
${entries}  };
}
")
