#include "convert/records.h"

namespace ohmvist {

FieldLookup FindField(std::string_view record, std::size_t number, std::string_view delimiter, std::string& scratch) {
  constexpr auto npos = std::string_view::npos;
  std::size_t at = 0;  // where the field begins
  for (std::size_t field = 1;; ++field) {
    std::string_view value;
    std::size_t end;  // where its delimiter is, or npos for the last field
    if (at < record.size() && record[at] == '"') {
      std::size_t piece = at + 1;  // the part of the contents not yet taken
      bool built = false;
      for (;;) {
        const std::size_t quote = record.find('"', piece);
        if (quote == npos) return {FieldLookup::Status::kUnclosedQuote, {}, field};
        if (quote + 1 < record.size() && record[quote + 1] == '"') {
          if (!built) scratch.clear();
          scratch.append(record.substr(piece, quote + 1 - piece));
          built = true;
          piece = quote + 2;
          continue;
        }
        end = record.find(delimiter, quote + 1);
        const std::string_view after = record.substr(quote + 1, end == npos ? npos : end - quote - 1);
        if (!built && after.empty()) {
          value = record.substr(piece, quote - piece);
        } else {
          if (!built) scratch.clear();
          scratch.append(record.substr(piece, quote - piece)).append(after);
          value = scratch;
        }
        break;
      }
    } else {
      end = delimiter.size() == 1 ? record.find(delimiter[0], at) : record.find(delimiter, at);
      value = record.substr(at, end == npos ? npos : end - at);
    }
    if (field == number) return {FieldLookup::Status::kFound, value, 0};
    if (end == npos) return {FieldLookup::Status::kMissing, {}, field};
    at = end + delimiter.size();
  }
}

}  // namespace ohmvist
