#pragma once

#include <string_view>

// Texts built into the base library at build time.
namespace quor::data::eingebettet {

// The bundled field-format table, as written in feldformate.tsv.
std::string_view feldformate();

}  // namespace quor::data::eingebettet
