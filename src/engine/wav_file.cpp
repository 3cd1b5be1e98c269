/*
 * Converts between RIFF WAVE bytes and WavData. Parse checks the header, finds the format and data
 * chunks through FindChunk, and accepts only 16-bit PCM with one or two channels; what it turns
 * down is logged as a warning and returned as nothing. Read gives it the whole file, or just the
 * start when the samples are not wanted. Encode builds a fixed 44-byte header followed by the
 * samples, and Write stores that result.
 */
#include "engine/wav_file.h"

#include <cstring>
#include <fstream>
#include <string>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/text_format.h"

namespace engine {

namespace {

// Assembles the value lowest byte first whatever the machine's own order: 10 00 00 00 in hex reads
// as 16. The caller must have checked that four bytes exist at `at`.
std::uint32_t Read32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  // Without the unsigned cast, a byte of 0x80 or more could turn negative and flood the upper
  // bits.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

std::uint16_t Read16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void Refuse(std::string_view why) { LogSink::Write(LogLevel::Warning, Format("wav refused: {0}", why)); }

struct Chunk {
  std::size_t at = 0;  // first byte of the body
  // As the file declares it; in a header-only read it may exceed the bytes at hand.
  std::uint32_t size = 0;
};

// The body of the first chunk with this id after the RIFF header; chunks are word aligned.
// A header-only read may stop inside the data chunk: its body need not be all there.
std::optional<Chunk> FindChunk(std::string_view bytes, std::string_view id, bool bodyPresent) {
  // The first chunk follows "RIFF", a four-byte size and "WAVE".
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = Read32(bytes, at + 4);
    if (bytes.substr(at, 4) == id) {
      // The loop condition guarantees at + 8 fits, so this subtraction cannot wrap round.
      if (bodyPresent && size > bytes.size() - at - 8) return std::nullopt;
      return Chunk{at + 8, size};
    }
    // An odd body is followed by one padding byte: a chunk at 12 with size 5 puts the next at 12 +
    // 8 + 5 + 1 = 26.
    at += 8 + static_cast<std::size_t>(size) + (size & 1u);
  }
  return std::nullopt;
}

}  // namespace

std::optional<WavData> WavFile::Parse(std::string_view bytes, bool withSamples) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    Refuse("not a RIFF WAVE file");
    return std::nullopt;
  }
  const auto format = FindChunk(bytes, "fmt ", true);
  const auto data = FindChunk(bytes, "data", withSamples);
  // The fields read below reach up to byte 16 of the format body, so a shorter chunk is refused
  // before anything indexes into it.
  if (!format || format->size < 16 || format->at + 16 > bytes.size() || !data) {
    Refuse("no format or data chunk");
    return std::nullopt;
  }
  std::uint16_t kind = Read16(bytes, format->at);
  // The extensible form names its real format in the first two bytes of its sub-format.
  constexpr std::uint16_t kExtensible = 0xFFFE;
  if (kind == kExtensible && format->size >= 40 && format->at + 26 <= bytes.size()) kind = Read16(bytes, format->at + 24);
  const std::uint16_t channels = Read16(bytes, format->at + 2);
  const std::uint32_t rate = Read32(bytes, format->at + 4);
  const std::uint16_t bits = Read16(bytes, format->at + 14);
  if (kind != 1 || bits != 16 || (channels != 1 && channels != 2) || rate < 1000 || rate > 192000) {
    Refuse("only 16-bit PCM, mono or stereo, is played");
    return std::nullopt;
  }
  WavData wav;
  wav.sampleRate = static_cast<int>(rate);
  wav.channels = channels;
  // Division drops an incomplete last frame: 1002 bytes of stereo at 4 bytes a frame give 250
  // frames.
  wav.frames = static_cast<std::int64_t>(data->size / (2u * channels));
  if (withSamples) {
    // Sized from whole frames, so the copy below never asks for more than the data chunk holds.
    wav.samples.resize(static_cast<std::size_t>(wav.frames) * channels);
    std::memcpy(wav.samples.data(), bytes.data() + data->at, wav.samples.size() * sizeof(std::int16_t));
  }
  return wav;
}

std::optional<WavData> WavFile::Read(const std::filesystem::path& path, bool withSamples) {
  if (!withSamples) {
    // The header and the chunk sizes are enough: the first kilobyte holds them.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string head(1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Trimmed to what was read, so a short file's unused zeros are not parsed as content.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(head, false);
  }
  const auto bytes = Files::Read(path);
  if (!bytes) return std::nullopt;
  return Parse(*bytes, true);
}

std::string WavFile::Encode(const WavData& wav) {
  const auto dataBytes = static_cast<std::uint32_t>(wav.samples.size() * sizeof(std::int16_t));
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44: 100 stereo frames make
  // 400 data bytes, a size of 436 and a file of 444.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(wav.channels));
  Put32(out, static_cast<std::uint32_t>(wav.sampleRate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  Put32(out, static_cast<std::uint32_t>(wav.sampleRate * wav.channels * 2));
  Put16(out, static_cast<std::uint16_t>(wav.channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  // The cast keeps the bit pattern, so -2 becomes 0xFFFE and is stored as FE FF.
  for (std::int16_t s : wav.samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool WavFile::Write(const std::filesystem::path& path, const WavData& wav) {
  return Files::WriteAtomic(path, Encode(wav));
}

}  // namespace engine
