// The generated file format: the text in the locale's character set, one line per line of
// the text (broken at CR LF, CR or LF), each ended by CR LF, the last one included.
#pragma once

#include <string>
#include <string_view>

namespace velmora::codegen {

// The file's bytes for a result text; an empty text gives no bytes.
std::string output_bytes(std::u16string_view text);


}  // namespace velmora::codegen
