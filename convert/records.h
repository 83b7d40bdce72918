// Records: lines of a logger's or a spreadsheet's export, split into fields
// at a delimiter. A field that starts with '"' is quoted: it runs to the
// next '"' that is not doubled, "" inside it stands for one '"', and a
// delimiter inside it does not split. Bytes between a closing quote and the
// next delimiter stay part of the field. A record never spans lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ohmvist {

struct FieldLookup {
  enum class Status { kFound, kMissing, kUnclosedQuote };
  Status status = Status::kFound;
  std::string_view value;  // kFound: the field's text without its quotes
  std::size_t fields = 0;  // kMissing: how many fields the record has;
                           // kUnclosedQuote: the field whose quote runs to the end
};

// Field `number` (counted from 1) of `record`, split at `delimiter` (not
// empty, no '"'). Only the fields up to it are read: a fault further on is
// not looked for. A value that needs its doubled quotes undone is built in
// `scratch` and points into it.
FieldLookup FindField(std::string_view record, std::size_t number, std::string_view delimiter, std::string& scratch);

}  // namespace ohmvist
