/*
 * Encodes a short tone to WAV bytes in memory, parses them back and checks that damaged bytes are
 * refused. The same tone feeds each test: once whole, once cut to its first bytes for a
 * header-only read, and once per way of spoiling it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "engine/wav_file.h"
#include "support/log_capture.h"

namespace engine {
namespace {

// Builds 2205 mono samples at 22050 Hz, which is 0.1 s. The sawtooth runs from -15000 to 49 * 600
// - 15000 = 14400 and so stays within 16 bits.
WavData Tone() {
  WavData wav;
  wav.sampleRate = 22050;
  wav.channels = 1;
  for (int i = 0; i < 2205; ++i) wav.samples.push_back(static_cast<std::int16_t>((i % 50) * 600 - 15000));
  wav.frames = static_cast<std::int64_t>(wav.samples.size());
  return wav;
}

TEST(WavFile, WhatIsWrittenReadsBackSampleForSample) {
  const WavData tone = Tone();
  const auto read = WavFile::Parse(WavFile::Encode(tone));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->sampleRate, 22050);
  EXPECT_EQ(read->channels, 1);
  EXPECT_EQ(read->samples, tone.samples);
  EXPECT_FLOAT_EQ(read->Seconds(), 0.1f);
}

TEST(WavFile, AHeaderOnlyReadKnowsTheLengthFromTheFirstBytes) {
  const std::string bytes = WavFile::Encode(Tone());
  // With false the samples may be absent: 64 bytes hold the header and a few samples, and the
  // frame count comes from the size the header declares.
  const auto read = WavFile::Parse(std::string_view(bytes).substr(0, 64), false);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->samples.empty());
  EXPECT_EQ(read->frames, 2205);
}

struct BrokenCase {
  const char* what;
  std::function<void(std::string&)> spoil;
};

// GoogleTest calls this to print a failing parameter, so the report shows the label instead of raw
// bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class BrokenWav : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenWav, IsRefusedWithAWarning) {
  std::string bytes = WavFile::Encode(Tone());
  GetParam().spoil(bytes);
  LogCapture log;
  EXPECT_FALSE(WavFile::Parse(bytes));
  EXPECT_TRUE(log.Contains("wav refused"));
}

// The edits rely on the standard 44-byte header: format at byte 20, channels at 22, bits per
// sample at 34 and the "data" tag at 36. Cases are named by index because test names may not
// contain spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenWav,
    ::testing::Values(BrokenCase{"empty", [](std::string& b) { b.clear(); }},
                      BrokenCase{"not RIFF", [](std::string& b) { b[0] = 'X'; }},
                      BrokenCase{"8-bit samples", [](std::string& b) { b[34] = 8; }},
                      BrokenCase{"compressed", [](std::string& b) { b[20] = 2; }},
                      BrokenCase{"six channels", [](std::string& b) { b[22] = 6; }},
                      BrokenCase{"data cut short", [](std::string& b) { b.resize(100); }},
                      BrokenCase{"no data chunk", [](std::string& b) { b.resize(44); b[36] = 'x'; }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace engine
