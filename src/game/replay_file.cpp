/*
 * Turns a Replay into bytes and back: a fixed header, then a body whose fields carry no names, so
 * a Read function must take them in the order its Write counterpart put them. Encoding fills a
 * Writer in Body, and Frame puts the header before the result. Decoding checks header and checksum
 * first, then ReadBody walks the body with one Reader, whose first problem becomes the message
 * returned. Tilts and clock reads are kept as changes from the one before, so both sides carry the
 * previous value along from the same zero start.
 */
#include "game/replay_file.h"

#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/files.h"
#include "engine/input/key_code.h"
#include "engine/log.h"
#include "engine/text_format.h"

namespace game {
namespace {

// The sum is 18 bytes. Decode refuses anything shorter before it reads a header field, so a field
// added in Frame has to be counted here too.
constexpr std::size_t kHeaderSize = 8 + 2 + 4 + 4;  // magic, version, body length, CRC-32

// A table-driven CRC-32, one byte a step. Empty input gives 0, since the start value and the final
// exclusive or cancel out; the text 123456789 gives the usual check value 0xCBF43926.
std::uint32_t Crc32(std::string_view bytes) {
  // Built on the first call and kept. Entry i is what eight single-bit steps make of the byte i,
  // so the loop over the input needs one lookup a byte.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// A frame time the window measured is a whole number of nanoseconds made seconds; kept as
// that number it takes a few bytes and comes back to the same double.
double SecondsOfNanoseconds(std::int64_t nanoseconds) {
  // WriteWindowFrame tests a time with this same conversion that ReadWindowFrame uses; if the two
  // differed, a time that passed the test could come back as another double.
  return std::chrono::duration<double>(std::chrono::nanoseconds(nanoseconds)).count();
}

// Appends fields to one growing string with no padding or marks between them; what a byte means
// follows only from the order of the calls.
class Writer {
 public:
  void U8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void Bool(bool value) { U8(value ? 1 : 0); }
  // Seven bits a byte, lowest first, with the top bit set on each byte but the last. 300 is
  // written as 0xAC 0x02: its low seven bits are 44, marked 0xAC, and 300 >> 7 leaves 2. Zero
  // still takes one byte.
  void Varint(std::uint64_t value) {
    while (value >= 0x80) {
      U8(static_cast<std::uint8_t>(value | 0x80));
      value >>= 7;
    }
    U8(static_cast<std::uint8_t>(value));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3. Cast straight to unsigned, -1 would take ten bytes. The shift is done
  // unsigned so that a large value cannot overflow.
  void Signed(std::int64_t value) {
    Varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
  }
  // The value's bytes in the machine's own order; Reader::Raw copies them back the same way. A
  // float keeps its exact bits.
  template <typename T>
  void Raw(T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes_.append(raw, sizeof(T));
  }
  // The length goes first, so the text may hold any byte, zero included. An empty text is the
  // single byte 0.
  void Text(std::string_view text) {
    Varint(text.size());
    bytes_.append(text);
  }
  void U16(std::uint16_t value) { Raw(value); }
  void U32(std::uint32_t value) { Raw(value); }
  // The string itself, not a copy: Frame appends to it and Body moves it out.
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads the body; the first problem stops it and is kept as the message.
class Reader {
 public:
  // The bytes are viewed, not copied, and must outlive the reader. What Text returns is a copy, so
  // a decoded replay does not depend on them.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool Failed() const { return !problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  // Later problems are often only the result of the first, so they do not replace it. The read
  // methods still return a value after a failure; a caller must look at Failed before it relies on
  // one.
  void Fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
  }
  std::size_t Left() const { return bytes_.size() - at_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

  std::uint8_t U8() {
    if (Left() < 1) return Truncated(), 0;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  bool Bool() {
    const std::uint8_t value = U8();
    if (value > 1) Fail("a yes/no field holds " + std::to_string(value));
    return value == 1;
  }
  // The reverse of Writer::Varint: 0xAC 0x02 gives 44 + (2 << 7) = 300. After any failure, even an
  // earlier one, it returns 0, so texts and lists read from then on come out empty.
  std::uint64_t Varint() {
    std::uint64_t value = 0;
    // The shifts run 0, 7, up to 63, so ten bytes at most are taken. A tenth byte that still
    // announces another ends in the failure below.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t byte = U8();
      if (Failed()) return 0;
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    Fail("a number runs past 64 bits");
    return 0;
  }
  // Undoes Writer::Signed: the lowest bit picks a mask of all zeros or all ones. Raw 3 gives 1 ^
  // -1 = -2, raw 2 gives 1 ^ 0 = 1.
  std::int64_t Signed() {
    const std::uint64_t raw = Varint();
    return static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
  }
  int Int() {
    const std::int64_t value = Signed();
    // Checked while still 64 bits wide; after the cast an oversized number would look like an
    // ordinary one.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      Fail("a number is out of range");
      return 0;
    }
    return static_cast<int>(value);
  }
  template <typename T>
  T Raw() {
    T value{};
    if (Left() < sizeof(T)) return Truncated(), value;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  // Finite floats only: a damaged number never reaches the run.
  template <typename T>
  T Finite() {
    const T value = Raw<T>();
    if (!std::isfinite(value)) Fail("a number is not finite");
    return value;
  }
  std::string Text() {
    const std::uint64_t size = Varint();
    // Compared as 64-bit numbers and against what is left, not as at_ + size, which could wrap
    // round for a huge size.
    if (size > Left()) return Truncated(), std::string();
    std::string text(bytes_.substr(at_, static_cast<std::size_t>(size)));
    at_ += static_cast<std::size_t>(size);
    return text;
  }
  // A count of things that take a byte or more each: never more than the bytes left.
  std::size_t Count() {
    // The callers reserve memory for this many items, so the bound keeps a damaged count from
    // asking for a huge block: with 10 bytes left, a count of 11 is refused.
    const std::uint64_t count = Varint();
    if (count > Left()) return Truncated(), 0;
    return static_cast<std::size_t>(count);
  }

 private:
  void Truncated() { Fail("the file ends too early (truncated)"); }
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::string problem_;
};

// WriteTap and ReadTap both ask this, so they agree on which feeds carry an x and a y.
bool HasPosition(engine::FedKind kind) { return kind == engine::FedKind::Touch || kind == engine::FedKind::MouseMove; }

// The order here is the file's layout. A field added, dropped or moved needs the same change in
// ReadSettings and a new kVersion, or older files would be read out of step.
void WriteSettings(Writer& w, const ReplaySettings& s) {
  w.Varint(s.seed);
  w.Bool(s.seedFromDevice);
  w.Raw(s.fixedDt);
  w.Signed(s.frames);
  w.Signed(s.runs);
  w.Raw(s.botSkill);
  w.U8(s.envChange);
  w.Bool(s.balloonEarly);
  w.Signed(s.buySaveMes);
  w.Raw(s.maxDistance);
  w.Bool(s.tutorial);
  w.Text(s.language);
  w.Text(s.deviceLanguage);
  w.Signed(s.screenHeight);
  w.Text(s.screen);
  w.Signed(s.windowFrames);
}

ReplaySettings ReadSettings(Reader& r) {
  ReplaySettings s;
  const std::uint64_t seed = r.Varint();
  // Tested before the cast below cuts it to 32 bits.
  if (seed > std::numeric_limits<std::uint32_t>::max()) r.Fail("the seed is out of range");
  s.seed = static_cast<std::uint32_t>(seed);
  s.seedFromDevice = r.Bool();
  s.fixedDt = r.Finite<double>();
  // Allows steps from 1 ms to 100 ms. Failed is asked first because a failed read leaves a value
  // that means nothing.
  if (!r.Failed() && !(s.fixedDt >= 0.001 && s.fixedDt <= 0.1)) r.Fail("the time step is out of range");
  s.frames = r.Int();
  s.runs = r.Int();
  if (!r.Failed() && (s.frames < 0 || s.runs < 0)) r.Fail("a frame or run count is negative");
  s.botSkill = r.Finite<float>();
  s.envChange = r.U8();
  // SettingsOf stores an enum as this byte and OptionsOf casts it back, so an unknown value has to
  // stop here.
  if (s.envChange > 2) r.Fail("the set-change way is unknown");
  s.balloonEarly = r.Bool();
  s.buySaveMes = r.Int();
  s.maxDistance = r.Finite<float>();
  s.tutorial = r.Bool();
  s.language = r.Text();
  s.deviceLanguage = r.Text();
  s.screenHeight = r.Int();
  s.screen = r.Text();
  s.windowFrames = r.Int();
  return s;
}

// A tilt is kept as its bits' change from the tilt before: a slow drift takes a few bytes.
std::uint64_t TiltBits(float value, float previous) {
  // Near values share sign, exponent and upper fraction bits, which cancel out. An unchanged tilt
  // gives 0 and takes one byte; 1.0 and the next float above it differ by 1. The first tilt is set
  // against zero, so 0.5 goes out as 0x3F000000, five bytes.
  return std::bit_cast<std::uint32_t>(value) ^ std::bit_cast<std::uint32_t>(previous);
}

// The same exclusive or again brings the value back bit for bit. The finite check has to come
// after it, as the stored bits are not a float by themselves.
float TiltFromBits(std::uint64_t bits, float previous, Reader& r) {
  if (bits > 0xFFFFFFFFu) r.Fail("a tilt is out of range");
  const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits) ^ std::bit_cast<std::uint32_t>(previous));
  if (!std::isfinite(value)) r.Fail("a number is not finite");
  return value;
}

// One kind byte, then only what that kind needs: a frame count for Frames, the feed for Fed,
// nothing more for Reset. previousTilt belongs to the whole list and changes only with an
// acceleration, here and in ReadTap alike.
void WriteTap(Writer& w, const TapEntry& entry, glm::vec3& previousTilt) {
  w.U8(static_cast<std::uint8_t>(entry.kind));
  if (entry.kind == TapKind::Frames) w.Varint(entry.frames);
  if (entry.kind != TapKind::Fed) return;
  const engine::FedInput& in = entry.input;
  w.U8(static_cast<std::uint8_t>(in.kind));
  // A tilt is its three values alone.
  if (in.kind != engine::FedKind::Acceleration) {
    w.Signed(in.id);
    w.Signed(in.state);
    w.Signed(in.count);
  }
  if (HasPosition(in.kind)) {
    w.Raw(in.value.x);
    w.Raw(in.value.y);
  }
  if (in.kind == engine::FedKind::Acceleration) {
    for (int axis = 0; axis < 3; ++axis) w.Varint(TiltBits(in.value[axis], previousTilt[axis]));
    previousTilt = in.value;
  }
}

// The feeds a replay may make: the input's own ranges, so a damaged entry is refused here.
bool ValidFeed(const engine::FedInput& in) {
  // ReadTap asks this after the feed is read whole. The last two kinds pass as they are, since
  // their floats were already checked as finite on the way in.
  switch (in.kind) {
    case engine::FedKind::Touch: return in.state >= 0 && in.state <= static_cast<int>(engine::TouchPhase::Canceled);
    case engine::FedKind::MouseButton: return in.id >= 0 && in.id < static_cast<int>(engine::Input::kMouseButtons) && (in.state == 0 || in.state == 1);
    case engine::FedKind::Key: return in.id >= 0 && in.id < static_cast<int>(engine::kKeyCodeCount) && (in.state == 0 || in.state == 1);
    case engine::FedKind::AccelerometerPresent: return in.state == 0 || in.state == 1;
    case engine::FedKind::MouseMove:
    case engine::FedKind::Acceleration: return true;
  }
  return false;
}

TapEntry ReadTap(Reader& r, glm::vec3& previousTilt) {
  TapEntry entry;
  const std::uint8_t kind = r.U8();
  // Leans on Frames being the last TapKind, as the feed check below leans on AccelerometerPresent;
  // a kind added after either would be refused until the bound moves.
  if (kind > static_cast<std::uint8_t>(TapKind::Frames)) r.Fail("an input entry is of an unknown kind");
  entry.kind = static_cast<TapKind>(kind);
  if (entry.kind == TapKind::Frames) {
    const std::uint64_t frames = r.Varint();
    // A zero must not get through: ReplayPlayer::OnBeginFrame loads the count and then takes one
    // off, and 0 would wrap to 4294967295 frames.
    if (frames == 0 || frames > std::numeric_limits<std::uint32_t>::max()) r.Fail("a run of frames is empty or too long");
    entry.frames = static_cast<std::uint32_t>(frames);
  }
  if (entry.kind != TapKind::Fed || r.Failed()) return entry;
  engine::FedInput& in = entry.input;
  const std::uint8_t fed = r.U8();
  if (fed > static_cast<std::uint8_t>(engine::FedKind::AccelerometerPresent)) r.Fail("an input feed is of an unknown kind");
  in.kind = static_cast<engine::FedKind>(fed);
  if (in.kind != engine::FedKind::Acceleration) {
    in.id = r.Int();
    in.state = r.Int();
    in.count = r.Int();
  }
  if (HasPosition(in.kind)) {
    in.value.x = r.Finite<float>();
    in.value.y = r.Finite<float>();
  }
  if (in.kind == engine::FedKind::Acceleration) {
    for (int axis = 0; axis < 3 && !r.Failed(); ++axis) in.value[axis] = TiltFromBits(r.Varint(), previousTilt[axis], r);
    previousTilt = in.value;
  }
  if (!r.Failed() && !ValidFeed(in)) r.Fail("an input feed is out of range");
  return entry;
}

// The event count, each event as a kind byte with its own data, then the frame's time. Kinds other
// than Text and Pause carry a pixel pair.
void WriteWindowFrame(Writer& w, const WindowFrame& frame) {
  w.Varint(frame.events.size());
  for (const WindowEvent& event : frame.events) {
    w.U8(static_cast<std::uint8_t>(event.kind));
    if (event.kind == WindowEventKind::Text) {
      w.Text(event.text);
    } else if (event.kind == WindowEventKind::Pause) {
      w.Bool(event.paused);
    } else {
      w.Raw(event.pixel.x);
      w.Raw(event.pixel.y);
    }
  }
  // Even: nanoseconds times two; odd: the seconds follow as they are.
  const double nanoseconds = frame.seconds * 1e9;
  // The upper bound keeps llround within 64 signed bits and the doubled number within 64 unsigned.
  // The comparison then demands the exact same double back; a time that fails, or is not a number,
  // goes out raw.
  const bool whole = nanoseconds >= 0.0 && nanoseconds < 9e18 &&
                     SecondsOfNanoseconds(std::llround(nanoseconds)) == frame.seconds;
  if (whole) {
    // 16,666,667 ns doubles to 33,333,334 and takes four bytes, against nine for the marker 1 and
    // a raw double.
    w.Varint(static_cast<std::uint64_t>(std::llround(nanoseconds)) << 1);
  } else {
    w.Varint(1);
    w.Raw(frame.seconds);
  }
}

WindowFrame ReadWindowFrame(Reader& r) {
  WindowFrame frame;
  const std::size_t events = r.Count();
  frame.events.reserve(events);
  for (std::size_t i = 0; i < events && !r.Failed(); ++i) {
    WindowEvent event;
    const std::uint8_t kind = r.U8();
    if (kind > static_cast<std::uint8_t>(WindowEventKind::Size)) r.Fail("a window event is of an unknown kind");
    event.kind = static_cast<WindowEventKind>(kind);
    if (event.kind == WindowEventKind::Text) {
      event.text = r.Text();
    } else if (event.kind == WindowEventKind::Pause) {
      event.paused = r.Bool();
    } else {
      event.pixel.x = r.Finite<float>();
      event.pixel.y = r.Finite<float>();
      // A size needs both sides from 1 to 65536. The other kinds with a pixel are held only to
      // finite values.
      const bool sized = event.pixel.x >= 1.0f && event.pixel.y >= 1.0f && event.pixel.x <= 65536.0f && event.pixel.y <= 65536.0f;
      if (event.kind == WindowEventKind::Size && !r.Failed() && !sized) r.Fail("a window size is out of range");
    }
    frame.events.push_back(std::move(event));
  }
  const std::uint64_t time = r.Varint();
  // The lowest bit tells the two forms apart: 33,333,334 is even and halves to 16,666,667 ns,
  // while an odd number means a raw double follows.
  if ((time & 1) == 0) {
    if ((time >> 1) > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) r.Fail("a frame time is out of range");
    frame.seconds = SecondsOfNanoseconds(static_cast<std::int64_t>(time >> 1));
  } else {
    frame.seconds = r.Finite<double>();
  }
  if (!r.Failed() && frame.seconds < 0.0) r.Fail("a frame time is negative");
  return frame;
}

// The distance is kept as raw float bits because ReplayPlayer::Differences compares it bit for
// bit.
void WriteResult(Writer& w, const ReplayRunResult& result) {
  w.Signed(result.frames);
  w.Raw(result.distance);
  w.Signed(result.score);
  w.Signed(result.coins);
  w.Signed(result.gems);
  w.Signed(result.deathType);
  w.Text(result.death);
  w.Text(result.jsonLine);
}

ReplayRunResult ReadResult(Reader& r) {
  ReplayRunResult result;
  result.frames = r.Int();
  result.distance = r.Finite<float>();
  result.score = r.Int();
  result.coins = r.Int();
  result.gems = r.Int();
  result.deathType = r.Int();
  result.death = r.Text();
  result.jsonLine = r.Text();
  return result;
}

// A count, then that many items through readOne. It stops at the first failure and may return a
// short list, so the caller has to ask the reader before using it.
template <typename T, typename ReadOne>
std::vector<T> ReadList(Reader& r, ReadOne readOne) {
  std::vector<T> list;
  const std::size_t count = r.Count();
  list.reserve(count);
  for (std::size_t i = 0; i < count && !r.Failed(); ++i) list.push_back(readOne(r));
  return list;
}

// Lays out the whole body in the order ReadBody takes it. The previous tilt and the previous clock
// read each start at zero there too.
std::string Body(const Replay& replay) {
  Writer w;
  w.U8(static_cast<std::uint8_t>(replay.kind));
  WriteSettings(w, replay.settings);
  w.Bool(replay.setBest);
  w.Varint(replay.dataFiles.size());
  for (const ReplayDataFile& file : replay.dataFiles) {
    w.Text(file.name);
    w.Text(file.bytes);
  }
  w.Varint(replay.input.size());
  glm::vec3 previousTilt{0.0f};
  for (const TapEntry& entry : replay.input) WriteTap(w, entry, previousTilt);
  w.Varint(replay.windowFrames.size());
  for (const WindowFrame& frame : replay.windowFrames) WriteWindowFrame(w, frame);
  // Each read as the change from the one before: a few bytes each.
  w.Varint(replay.clockReads.size());
  std::int64_t previous = 0;
  for (const std::int64_t read : replay.clockReads) {
    // Reads of 1000, 1500 and 1490 are stored as 1000, 500 and -10. The subtraction is unsigned so
    // that two far-apart reads wrap round instead of overflowing; ReadBody adds unsigned and lands
    // on the same number.
    w.Signed(static_cast<std::int64_t>(static_cast<std::uint64_t>(read) - static_cast<std::uint64_t>(previous)));
    previous = read;
  }
  w.Varint(replay.results.size());
  for (const ReplayRunResult& result : replay.results) WriteResult(w, result);
  // Bytes returns a reference, so without the move the whole body would be copied.
  return std::move(w.Bytes());
}

// A data file's name is one plain name: a replay never writes outside the folder it fills.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Reads straight on after a failure, since each list then comes out empty; Decode looks at the
// reader afterwards and drops the partial replay.
Replay ReadBody(Reader& r) {
  Replay replay;
  const std::uint8_t kind = r.U8();
  if (kind > static_cast<std::uint8_t>(ReplayKind::Headless)) r.Fail("the recording is of an unknown kind");
  replay.kind = static_cast<ReplayKind>(kind);
  replay.settings = ReadSettings(r);
  replay.setBest = r.Bool();
  replay.dataFiles = ReadList<ReplayDataFile>(r, [](Reader& in) {
    ReplayDataFile file;
    file.name = in.Text();
    file.bytes = in.Text();
    if (!in.Failed() && !PlainName(file.name)) in.Fail("a data file's name is not a plain file name");
    return file;
  });
  glm::vec3 previousTilt{0.0f};
  // The lambda captures the tilt by reference so that it lasts from one entry to the next; a copy
  // for each entry would break the chain of changes.
  replay.input = ReadList<TapEntry>(r, [&previousTilt](Reader& in) { return ReadTap(in, previousTilt); });
  replay.windowFrames = ReadList<WindowFrame>(r, ReadWindowFrame);
  std::int64_t previous = 0;
  replay.clockReads = ReadList<std::int64_t>(r, [&previous](Reader& in) {
    previous = static_cast<std::int64_t>(static_cast<std::uint64_t>(previous) + static_cast<std::uint64_t>(in.Signed()));
    return previous;
  });
  replay.results = ReadList<ReplayRunResult>(r, ReadResult);
  // Bytes left over mean that the fields and the body's length disagree, even when each field
  // passed its own check.
  if (!r.Failed() && !r.AtEnd()) r.Fail("bytes follow the end of the recording");
  return replay;
}

}  // namespace

std::string ReplayFile::Encode(const Replay& replay) { return Frame(Body(replay)); }

// Length and checksum cover the body alone. A body of 100 bytes gives a file of 118.
std::string ReplayFile::Frame(std::string_view body) {
  Writer header;
  header.Bytes().append(kMagic);
  header.U16(kVersion);
  header.U32(static_cast<std::uint32_t>(body.size()));
  header.U32(Crc32(body));
  return header.Bytes().append(body);
}

// The checks run from the outside in. The version comes before length and checksum, so a file of
// another version is named as such and not called damaged.
std::variant<Replay, std::string> ReplayFile::Decode(std::string_view bytes) {
  if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) return std::string("not a replay file");
  if (bytes.size() < kHeaderSize) return std::string("the file ends too early (truncated)");
  Reader header(bytes.substr(kMagic.size(), kHeaderSize - kMagic.size()));
  const auto version = header.Raw<std::uint16_t>();
  const auto size = header.Raw<std::uint32_t>();
  const auto crc = header.Raw<std::uint32_t>();
  if (version != kVersion) {
    return engine::Format("a replay of version {0}; this game reads version {1}", version, kVersion);
  }
  const std::string_view body = bytes.substr(kHeaderSize);
  // A file of 100 bytes whose header says 120 has 82 behind the header and is reported as 82 of
  // 120.
  if (body.size() < size) return engine::Format("the file ends too early (truncated: {0} of {1} bytes)", body.size(), size);
  if (body.size() > size) return std::string("bytes follow the end of the recording");
  if (Crc32(body) != crc) return std::string("the file is damaged (its checksum does not match)");
  Reader reader(body);
  Replay replay = ReadBody(reader);
  // A matching checksum shows only that the body is the one the header was made for; its values
  // can still be out of range, so the reader has the last word.
  if (reader.Failed()) return "the file is damaged: " + reader.Problem();
  return replay;
}

bool ReplayFile::Write(const std::filesystem::path& path, const Replay& replay) {
  if (engine::Files::WriteAtomic(path, Encode(replay))) return true;
  engine::LogSink::Write(engine::LogLevel::Error, engine::Format("[Replay] {0} not written", path.string()));
  return false;
}

// Puts the path before whichever message comes back, as Decode sees only bytes and cannot name the
// file.
std::variant<Replay, std::string> ReplayFile::Read(const std::filesystem::path& path) {
  const std::optional<std::string> bytes = engine::Files::Read(path);
  if (!bytes) return path.string() + ": cannot be read";
  auto decoded = Decode(*bytes);
  if (auto* problem = std::get_if<std::string>(&decoded)) return path.string() + ": " + *problem;
  return decoded;
}

}  // namespace game
