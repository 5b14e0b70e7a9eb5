# Writes the bytes of INPUT into OUTPUT as a C++ byte array with its exact length.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x[0-9a-f][0-9a-f],){32}" "\\0\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n"
  "#include \"host/embedded_script.h\"\n"
  "namespace tarvolin {\n"
  "const unsigned char embedded_script[] = {\n${bytes}0x00};\n"
  "const std::size_t embedded_script_size = ${size};\n"
  "}\n")
