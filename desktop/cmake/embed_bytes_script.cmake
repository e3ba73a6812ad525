# Writes OUTPUT: a C++ source defining NAMESPACE::SYMBOL as a span over the bytes of INPUT.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "#include <cstdint>\n#include <span>\n\nnamespace ${NAMESPACE} {\nnamespace {\nconst std::uint8_t kBytes[] = {\n${bytes}};\n}  // namespace\nextern const std::span<const std::uint8_t> ${SYMBOL};\nconst std::span<const std::uint8_t> ${SYMBOL}(kBytes);\n}  // namespace ${NAMESPACE}\n")
