// The replay file's text: what the recorder writes reads back the same, and a
// damaged, truncated or foreign file is refused with a reason naming the line.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "replay/ReplayFile.h"

namespace {

const std::string HEADER = "orvane-replay 1\nengine 4.15\nseed 1234\nframe_time 33\nwindow 80 24\n";

// Sets every field a record line carries except modifiers and repeat, which keep what a default
// ReplayInput holds; tests that need those set them afterwards on the returned copy.
ov::ReplayInput input(ov::ReplayInputKind kind, int device, int action, int code, float x,
                      float y) {
  ov::ReplayInput in;
  in.kind = kind;
  in.device = device;
  in.action = action;
  in.code = code;
  in.x = x;
  in.y = y;
  return in;
}

std::string write(const ov::ReplayFile &file) {
  // One variable goes to every readings and step call in file order and carries the last reading
  // written from one call to the next. The pieces must therefore be written in this order and with
  // this same variable.
  std::int64_t previous = 0;
  std::string text =
      ov::replayHeaderText(file) + ov::replayReadingsText(file.start_readings, &previous);
  for (std::size_t i = 0; i < file.steps.size(); i++)
    text += ov::replayStepText((int)i, file.steps[i], &previous);
  // The end line carries the step count, here 2, which the parser checks against the steps it met.
  return text + ov::replayEndText((int)file.steps.size());
}

}  // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
  ov::ReplayFile file;
  file.engine_version = "4.15";
  // Edge values that must survive the trip: a seed of -1 and a frame time of 0.
  file.seed = -1;
  file.frame_time = 0;
  file.horizontal_chars = 80;
  file.vertical_chars = 50;
  file.start_readings = {1000000000LL};
  ov::ReplayStep first;
  first.inputs = {input(ov::REPLAY_KEYBOARD, 0, 0, 36, 0, 0),
                  input(ov::REPLAY_KEYBOARD, 0, 2, 158, 0, 0),  // An unnamed key: code + 97.
                  input(ov::REPLAY_MOUSE, 0, 2, -1, 10.3333333f, 2.66666675f),
                  input(ov::REPLAY_JOYSTICK, 3, 1, 7, -99.1234589f, 0),
                  input(ov::REPLAY_TEXT, 0, 0, 0xe9, 0, 0),
                  input(ov::REPLAY_KEYBOARD, 0, 0, 37, 0, 0),
                  input(ov::REPLAY_KEYBOARD, 0, 0, 37, 0, 0)};
  first.inputs[5].modifiers = 15;  // Shift, Control, Alt and System.
  first.inputs[6].modifiers = 1;   // A repeat with Shift held.
  first.inputs[6].repeat = true;
  // A repeat without modifiers still differs from a first press.
  first.inputs.push_back(input(ov::REPLAY_KEYBOARD, 0, 0, 37, 0, 0));
  first.inputs.back().repeat = true;
  // More readings than fit one line, going backwards too (a stepped clock).
  for (int i = 0; i < 70; i++)
    first.readings.push_back(1000000000LL + 33000 * i - (i == 40 ? 70000 : 0));
  // The checksum has its top bit set, so all 64 bits of an unsigned value must come back unchanged
  // for the comparison below to hold.
  first.has_checksum = true;
  first.object_count = 3551;
  first.checksum = 0xfedcba9876543210ULL;
  file.steps.push_back(first);
  file.steps.push_back(ov::ReplayStep());  // A step with nothing in it.

  ov::ReplayFile read;
  std::string error;
  // parseReplay returns 0 on success; on failure the error text is printed with the failed
  // assertion.
  ASSERT_EQ(ov::parseReplay(write(file), &read, &error), 0) << error;
  EXPECT_EQ(read.engine_version, "4.15");
  EXPECT_EQ(read.seed, -1);
  EXPECT_EQ(read.frame_time, 0);
  EXPECT_EQ(read.horizontal_chars, 80);
  EXPECT_EQ(read.vertical_chars, 50);
  EXPECT_EQ(read.start_readings, file.start_readings);
  ASSERT_EQ(read.steps.size(), 2u);
  EXPECT_EQ(read.steps[0].inputs, first.inputs);
  EXPECT_EQ(read.steps[0].readings, first.readings);
  EXPECT_TRUE(read.steps[0].has_checksum);
  EXPECT_EQ(read.steps[0].object_count, 3551);
  EXPECT_EQ(read.steps[0].checksum, 0xfedcba9876543210ULL);
  // The empty second step reads back with no inputs, no readings and no checksum, rather than with
  // values carried over from the step before it.
  EXPECT_TRUE(read.steps[1].inputs.empty());
  EXPECT_TRUE(read.steps[1].readings.empty());
  EXPECT_FALSE(read.steps[1].has_checksum);
}

TEST(ReplayFile, KeyRecordsWithoutModifiersOrRepeatKeepTheFormerForm) {
  // So a file written before modifiers, text and repeats reads as it did, and
  // a new recording of such input is byte for byte what it was.
  ov::ReplayStep step;
  step.inputs = {
      input(ov::REPLAY_KEYBOARD, 0, 0, 36, 0, 0), input(ov::REPLAY_KEYBOARD, 0, 2, 36, 0, 0),
      input(ov::REPLAY_KEYBOARD, 0, 0, 36, 0, 0), input(ov::REPLAY_KEYBOARD, 0, 0, 36, 0, 0),
      input(ov::REPLAY_TEXT, 0, 0, '>', 0, 0)};
  step.inputs[2].modifiers = 2;
  step.inputs[3].repeat = true;
  std::int64_t previous = 0;
  // Worked: a plain press is "k 36 0". Modifiers 2 add a third field. A repeat forces a fourth
  // field, so modifiers 0 is written before the 1. Text is written as its code point: '>' is 62.
  EXPECT_EQ(ov::replayStepText(0, step, &previous),
            "step 0\nk 36 0\nk 36 2\nk 36 0 2\nk 36 0 0 1\nu 62\n");
}

TEST(ReplayFile, CommentsBlankLinesAndCarriageReturnsAreAllowed) {
  // The leading comment ends in CRLF and the blank line holds only spaces. Both of them, and the
  // "# here" line inside the step, must be skipped without counting as records, leaving one input.
  std::string text =
      "# a run to show a bug\r\n" + HEADER + "\n  \nstep 0\r\nk 36 0\n# here\nend 1\n";
  ov::ReplayFile read;
  std::string error;
  ASSERT_EQ(ov::parseReplay(text, &read, &error), 0) << error;
  ASSERT_EQ(read.steps.size(), 1u);
  EXPECT_EQ(read.steps[0].inputs.size(), 1u);
}

TEST(ReplayFile, DamagedTruncatedAndForeignFilesAreRefusedWithTheReason) {
  const std::string STEP = "step 0\nt 1000\n";
  struct Case {
    std::string text;
    std::string reason;
  } cases[] = {
      {"", "not an Orvane replay file"},
      {"\x89PNG\r\n\x1a\n", "not an Orvane replay file"},
      {"orvane-replay\n", "line 1: the format version"},
      {"orvane-replay 2\n", "line 1: format version 2 is not supported"},
      {"orvane-replay 1\n", "truncated"},
      {"orvane-replay 1\nseed 1\n", "line 2: expected 'engine'"},
      {"orvane-replay 1\nengine 4.15\nseed 12x\n", "line 3: the seed"},
      {"orvane-replay 1\nengine 4.15\nseed 99999999999\n", "line 3: the seed"},
      {"orvane-replay 1\nengine 4.15\nseed 1\nframe_time -5\n", "line 4: the frame time"},
      {"orvane-replay 1\nengine 4.15\nseed 1\nframe_time 33\nwindow 0 24\n", "line 5: the window"},
      {"orvane-replay 1\nengine 4.15\nseed 1\nframe_time 33\nwindow 80\n",
       "line 5: 'window' takes 2"},
      {HEADER, "truncated"},
      {HEADER + STEP, "truncated"},
      {HEADER + STEP + "end 2\n", "line 8: 'end' says 2 steps but the file holds 1"},
      {HEADER + "end 0\n", "at least one step"},
      {HEADER + "step 1\n", "line 6: expected 'step 0'"},
      {HEADER + STEP + "step 0\n", "line 8: expected 'step 1'"},
      {HEADER + "k 36 0\n", "line 6: 'k' before the first 'step'"},
      {HEADER + STEP + "k 36\n", "line 8: malformed 'k'"},
      {HEADER + STEP + "k 36 7\n", "line 8: malformed 'k'"},
      {HEADER + STEP + "k 1000 0\n", "line 8: malformed 'k'"},
      {HEADER + STEP + "k 36 0 16\n", "line 8: malformed 'k'"},
      {HEADER + STEP + "k 36 0 -1\n", "line 8: malformed 'k'"},
      {HEADER + STEP + "k 36 0 1 2\n", "line 8: malformed 'k'"},
      {HEADER + STEP + "k 36 0 1 1 0\n", "line 8: malformed 'k'"},
      {HEADER + STEP + "u\n", "line 8: malformed 'u'"},
      {HEADER + STEP + "u -1\n", "line 8: malformed 'u'"},
      {HEADER + STEP + "u 1114112\n", "line 8: malformed 'u'"},
      {HEADER + STEP + "u 65 66\n", "line 8: malformed 'u'"},
      {HEADER + STEP + "m 2 -1 nan 3\n", "line 8: malformed 'm'"},
      {HEADER + STEP + "m 2 -1 1e40 3\n", "line 8: malformed 'm'"},
      {HEADER + STEP + "m 2 -1 0x10 3\n", "line 8: malformed 'm'"},
      {HEADER + STEP + "j 0 1 2\n", "line 8: malformed 'j'"},
      {HEADER + STEP + "x 1\n", "line 8: unknown record 'x'"},
      {HEADER + STEP + "t\n", "line 8: 't' without readings"},
      {HEADER + "step 0\nt -5\n", "line 7: clock reading '-5'"},
      {HEADER + STEP + "t 99999999999999999999999\n", "line 8: clock reading"},
      {HEADER + "step 0\nt 4611686018427387904 1099511627776\n", "clock readings run out of range"},
      {HEADER + STEP + "c 12 0123\n", "line 8: a checksum is"},
      {HEADER + STEP + "c 12 0123456789abcdeg\n", "line 8: a checksum is"},
      {HEADER + STEP + "c 1 0123456789abcdef\nc 1 0123456789abcdef\n", "line 9: a second checksum"},
      {HEADER + STEP + "end 1\nstep 1\n", "line 9: text after the 'end' line"},
      {HEADER + STEP + "end one\n", "line 8: 'end' takes the number of steps"},
  };
  for (const Case &c : cases) {
    ov::ReplayFile read;
    // A nonzero seed is put in first. After a refusal it must read 0 and the steps must be empty,
    // so a failed parse leaves nothing of the partial file in the output.
    read.seed = 77;
    std::string error;
    // Every case must be refused with -1, whatever part of the file is damaged.
    EXPECT_EQ(ov::parseReplay(c.text, &read, &error), -1) << c.text;
    // The reason is matched as a substring, so each expected text holds only the key words of the
    // message.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\ngave: " << error;
    EXPECT_TRUE(read.steps.empty());
    EXPECT_EQ(read.seed, 0);
  }
}
