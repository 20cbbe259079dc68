#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "shared/fields.h"

namespace gorvan {
namespace detail {

inline void AppendPiece(std::string& text, std::string_view piece) { text += piece; }

template <std::integral T>
void AppendPiece(std::string& text, T piece) {
  if constexpr (std::same_as<T, char>) {
    text += piece;
  } else {
    text += std::to_string(piece);
  }
}

template <std::integral T>
void AppendPiece(std::string& text, Le<T> piece) {
  AppendPiece(text, piece.Value());
}

}  // namespace detail

// Joins texts, text fields, characters and integers (in decimal): Concat("Area ", echo.Tag, ": ", count, " files").
template <typename... Pieces>
std::string Concat(const Pieces&... pieces) {
  std::string text;
  (detail::AppendPiece(text, pieces), ...);
  return text;
}

}  // namespace gorvan
