#include "convert/batch_converter.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <string_view>
#include <system_error>
#include <thread>

namespace ohmvist {
namespace {

// A batch smaller than this is converted in place: starting threads for it
// would cost more than they save.
constexpr std::size_t kParallelBytes = std::size_t{1} << 15;

// Converts each line of `text`, whose every line ends in '\n', numbering
// them from `position`; a line longer than `maxLength` is unreadable, as the
// line reader would have said. Returns the position after the last.
std::uint64_t ConvertEach(Converter& converter, std::string_view text, std::uint64_t position,
                          std::size_t maxLength) {
  while (!text.empty()) {
    const auto* end = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    const auto length = static_cast<std::size_t>(end - text.data());
    if (length > maxLength) {
      converter.KeepUnread(text.substr(0, length));
      converter.ReportUnreadable(position);
    } else {
      converter.Convert(text.substr(0, length), position);
    }
    ++position;
    text.remove_prefix(length + 1);
  }
  return position;
}

}  // namespace

// One part of a large batch and a converter of its own, whose results and
// messages gather in memory until the batch is written.
struct BatchConverter::Piece {
  explicit Piece(const Settings& settings)
      : resultBuffer([this](std::string_view bytes) { results.append(bytes); }, kBatchBytes, false),
        messageBuffer([this](std::string_view bytes) { messages.append(bytes); }, kBatchBytes, false),
        converter(settings, resultBuffer, messageBuffer) {}

  void Convert(std::size_t maxLength) {
    results.clear();
    messages.clear();
    ConvertEach(converter, text, firstPosition, maxLength);
    resultBuffer.Flush();
    messageBuffer.Flush();
  }

  std::string results;
  std::string messages;
  OutputBuffer resultBuffer;
  OutputBuffer messageBuffer;
  Converter converter;
  std::string_view text;  // its lines of the batch
  std::uint64_t firstPosition = 0;
};

BatchConverter::BatchConverter(const Settings& settings, OutputBuffer& out, OutputBuffer& errors, unsigned threads)
    : out_(out), errors_(errors), converter_(settings, out, errors) {
  if (threads > 1) {
    for (unsigned i = 0; i < threads; ++i) pieces_.push_back(std::make_unique<Piece>(settings));
  }
}

BatchConverter::~BatchConverter() = default;

bool BatchConverter::allConverted() const {
  return converter_.allConverted() &&
         std::all_of(pieces_.begin(), pieces_.end(), [](const auto& piece) { return piece->converter.allConverted(); });
}

void BatchConverter::ConvertLines(LineReader& lines) {
  std::uint64_t position = 1;  // of the next line
  // Every line before a too-long one has been written to out_ by the time the
  // reader drops its bytes, so records it drops are written back in place.
  lines.SetLongLineSink([this](std::string_view bytes) { converter_.KeepUnread(bytes); });
  for (;;) {
    const std::string_view held = lines.TakeHeldLines(kBatchBytes, kBatchLines);
    if (!held.empty()) {
      position = ConvertBatch(held, position, lines.maxLength());
    } else {
      // No whole line is held: this one is read, or skipped, on its own.
      const std::optional<LineReader::Line> line = lines.Next();
      if (!line) break;
      if (line->tooLong) {
        converter_.ReportUnreadable(position++, line->ended);
      } else {
        converter_.Convert(line->text, position++, line->ended);
      }
    }
    // The next line has not arrived: let what is done be seen meanwhile.
    if (!lines.Buffered()) out_.Flush();
  }
}

std::uint64_t BatchConverter::ConvertBatch(std::string_view batch, std::uint64_t firstPosition,
                                           std::size_t maxLength) {
  if (pieces_.empty() || batch.size() < kParallelBytes) {
    return ConvertEach(converter_, batch, firstPosition, maxLength);
  }

  // Pieces of about equal size, each ending at the end of a line.
  std::size_t begin = 0;
  std::uint64_t position = firstPosition;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    Piece& piece = *pieces_[i];
    const std::size_t target = batch.size() * (i + 1) / pieces_.size();
    const std::size_t end = target <= begin ? begin : batch.find('\n', target - 1) + 1;
    piece.text = batch.substr(begin, end - begin);
    piece.firstPosition = position;
    position += static_cast<std::uint64_t>(std::count(piece.text.begin(), piece.text.end(), '\n'));
    begin = end;
  }

  // Each piece but the first on a thread of its own; a piece no thread can be
  // started for is converted on this one, after the first.
  std::vector<std::future<void>> others;
  std::vector<Piece*> here = {pieces_.front().get()};
  for (std::size_t i = 1; i < pieces_.size(); ++i) {
    Piece* piece = pieces_[i].get();
    try {
      others.push_back(std::async(std::launch::async, [piece, maxLength] { piece->Convert(maxLength); }));
    } catch (const std::system_error&) {
      here.push_back(piece);
    }
  }
  for (Piece* piece : here) piece->Convert(maxLength);
  for (std::future<void>& other : others) other.get();

  for (const auto& piece : pieces_) {
    out_.Append(piece->results);
    if (!piece->messages.empty()) {
      errors_.Append(piece->messages);
      errors_.Flush();
    }
  }
  return position;
}

unsigned ConversionThreads(bool interactiveOutput) {
  if (interactiveOutput) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
}

}  // namespace ohmvist
