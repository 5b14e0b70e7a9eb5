# Writes the bytes of INPUT into OUTPUT as the C++ byte array tarvolin::NAME
# (default embedded_script) with its exact length in tarvolin::NAME_size.
if(NOT NAME)
  set(NAME embedded_script)
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x[0-9a-f][0-9a-f],){32}" "\\0\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n"
  "namespace tarvolin {\n"
  "extern const unsigned char ${NAME}[];\n"
  "extern const std::size_t ${NAME}_size;\n"
  "const unsigned char ${NAME}[] = {\n${bytes}0x00};\n"
  "const std::size_t ${NAME}_size = ${size};\n"
  "}\n")
