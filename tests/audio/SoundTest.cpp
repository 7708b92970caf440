// Sound effects and music through the real audio module (OpenAL Soft's null
// output): playing, looping, pausing and stopping; the resource manager's
// sound and music tables; and entries that still play their own samples after
// the table has moved them.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <orvane/audio/Music.h>
#include <orvane/audio/Sound.h>
#include <orvane/core/LogManager.h>
#include <orvane/resources/ResourceManager.h>
#include "OwnScreen.h"
#include "TestSupport.h"

namespace {

using Status = sf::SoundSource::Status;

const unsigned RATE = 8000;

void putLittleEndian(std::string &out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; i++)
    out += (char)((value >> (8 * i)) & 0xff);
}

// A mono 16-bit PCM WAV file: a square wave of the given level that starts
// high, so that the first sample tells the files apart as well as the length.
// Removed when the test ends.
class WavFile {
 public:
  WavFile(int sample_count, std::int16_t level) : samples(sample_count), first_sample(level) {
    std::string data;
    for (int i = 0; i < sample_count; i++)
      putLittleEndian(data, (std::uint16_t)((i / 10) % 2 ? -level : level), 2);
    std::string wav = "RIFF";
    putLittleEndian(wav, 36 + (std::uint32_t)data.size(), 4);
    wav += "WAVEfmt ";
    putLittleEndian(wav, 16, 4);        // format chunk size
    putLittleEndian(wav, 1, 2);         // PCM
    putLittleEndian(wav, 1, 2);         // one channel
    putLittleEndian(wav, RATE, 4);      // samples per second
    putLittleEndian(wav, RATE * 2, 4);  // bytes per second
    putLittleEndian(wav, 2, 2);         // bytes per sample frame
    putLittleEndian(wav, 16, 2);        // bits per sample
    wav += "data";
    putLittleEndian(wav, (std::uint32_t)data.size(), 4);
    name = ovtest::writeTempFile(wav + data, ".wav");
  }
  ~WavFile() { std::remove(name.c_str()); }
  WavFile(const WavFile &) = delete;
  WavFile &operator=(const WavFile &) = delete;

  std::string name;
  int samples;
  std::int16_t first_sample;
};

// Polls until the condition holds; false if it has not after 20 seconds.
template <typename Condition>
bool eventually(Condition condition) {
  for (int i = 0; i < 2000; i++) {
    if (condition())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

// The entry plays exactly this file's samples, from its own buffer.
void expectPlaysOwn(const ov::Sound *p_sound, const WavFile &file) {
  ASSERT_NE(p_sound, nullptr);
  ASSERT_NE(p_sound->getSoundBuffer(), nullptr);
  EXPECT_EQ(p_sound->getSound().getBuffer(), p_sound->getSoundBuffer());
  const sf::SoundBuffer &buffer = *p_sound->getSoundBuffer();
  EXPECT_EQ(buffer.getSampleCount(), (sf::Uint64)file.samples);
  ASSERT_GT(buffer.getSampleCount(), 0u);
  EXPECT_EQ(buffer.getSamples()[0], file.first_sample);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ctest sets this for every test; by hand it must be set before the
    // audio device is first opened.
    setenv("ALSOFT_DRIVERS", "null", 1);
    ov::LogManager::getInstance().setLogLevel(5);
  }

  ovtest::LogCapture log;
};

using SoundTest = AudioTest;

TEST_F(SoundTest, PlaysPausesResumesAndStops) {
  WavFile file(3 * RATE, 1000);
  ov::Sound sound;
  EXPECT_EQ(sound.getLabel(), "[Undefined]");
  EXPECT_EQ(sound.loadSound(file.name + ".missing"), -1);
  EXPECT_EQ(sound.getSoundBuffer(), nullptr);
  ASSERT_EQ(sound.loadSound(file.name), 0);
  expectPlaysOwn(&sound, file);

  EXPECT_EQ(sound.getStatus(), Status::Stopped);
  sound.play(false);
  EXPECT_EQ(sound.getStatus(), Status::Playing);
  EXPECT_FALSE(sound.getSound().getLoop());
  EXPECT_TRUE(log.contains("Sound::play(): Playing sound."));
  sound.pause();
  EXPECT_EQ(sound.getStatus(), Status::Paused);
  sound.play(false);
  EXPECT_EQ(sound.getStatus(), Status::Playing);
  sound.stop();
  EXPECT_EQ(sound.getStatus(), Status::Stopped);
}

TEST_F(SoundTest, LoopingSoundPlaysOnUntilStopped) {
  WavFile file(RATE / 5, 1000);
  ov::Sound once, looped;
  ASSERT_EQ(once.loadSound(file.name), 0);
  ASSERT_EQ(looped.loadSound(file.name), 0);
  looped.play(true);
  once.play(false);
  EXPECT_TRUE(looped.getSound().getLoop());
  // Compared with its twin so that a slow mixer cannot make it pass.
  ASSERT_TRUE(eventually([&] { return once.getStatus() == Status::Stopped; }));
  EXPECT_EQ(looped.getStatus(), Status::Playing);
  looped.stop();
  EXPECT_EQ(looped.getStatus(), Status::Stopped);
}

TEST_F(SoundTest, ACopyPlaysItsOwnSamples) {
  WavFile one(RATE, 1000), two(2 * RATE, 2000), three(RATE / 2, 3000);
  ov::Sound copied, source;
  ASSERT_EQ(copied.loadSound(one.name), 0);
  ASSERT_EQ(source.loadSound(two.name), 0);
  source.setLabel("two");

  copied = source;
  ov::Sound constructed(source);
  // Reloading the source must not reach the copies.
  ASSERT_EQ(source.loadSound(three.name), 0);
  for (const ov::Sound *p_copy : {&copied, &constructed}) {
    EXPECT_EQ(p_copy->getLabel(), "two");
    expectPlaysOwn(p_copy, two);
  }
  expectPlaysOwn(&source, three);
  copied.play(true);
  EXPECT_EQ(copied.getStatus(), Status::Playing);
}

using MusicTest = AudioTest;

TEST_F(MusicTest, PlaysPausesAndStopsWithItsMessages) {
  WavFile file(3 * RATE, 1000);
  ov::Music music;
  EXPECT_EQ(music.getLabel(), "[Undefined]");
  EXPECT_EQ(music.loadMusic(file.name + ".missing"), -1);
  EXPECT_EQ(music.getMusic(), nullptr);
  ASSERT_EQ(music.loadMusic(file.name), 0);
  sf::Music *p_music = music.getMusic();
  ASSERT_NE(p_music, nullptr);
  EXPECT_EQ(p_music->getDuration(), sf::seconds(3));

  music.play(false);
  EXPECT_EQ(p_music->getStatus(), Status::Playing);
  EXPECT_FALSE(p_music->getLoop());
  music.pause();
  EXPECT_EQ(p_music->getStatus(), Status::Paused);
  music.play(false);
  EXPECT_EQ(p_music->getStatus(), Status::Playing);
  music.stop();
  EXPECT_EQ(p_music->getStatus(), Status::Stopped);
  EXPECT_EQ(log.count("Music::play(): Playing music."), 2);
  EXPECT_EQ(log.count("Music::pause(): Pausing music."), 1);
  EXPECT_EQ(log.count("Music::stop(): Stopping music."), 1);
}

TEST_F(MusicTest, LoopingMusicPlaysOnUntilStopped) {
  WavFile file(RATE / 5, 1000);
  ov::Music once, looped;
  ASSERT_EQ(once.loadMusic(file.name), 0);
  ASSERT_EQ(looped.loadMusic(file.name), 0);
  looped.play(true);
  once.play(false);
  EXPECT_TRUE(looped.getMusic()->getLoop());
  ASSERT_TRUE(eventually([&] { return once.getMusic()->getStatus() == Status::Stopped; }));
  EXPECT_EQ(looped.getMusic()->getStatus(), Status::Playing);
  looped.stop();
  EXPECT_EQ(looped.getMusic()->getStatus(), Status::Stopped);
}

class ResourceManagerSoundTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    ov::LogManager::getInstance().setLogLevel(1);
    p_rm = &ov::ResourceManager::getInstance();
    ASSERT_EQ(p_rm->startUp(), 0);
  }

  ov::ResourceManager *p_rm = nullptr;
};

TEST_F(ResourceManagerSoundTest, TablesHoldAHundredSoundsAndFiftyMusics) {
  WavFile file(RATE / 10, 1000);
  for (int i = 0; i < ov::MAX_SOUNDS; i++)
    ASSERT_EQ(p_rm->loadSound(file.name, "s" + std::to_string(i)), 0) << i;
  EXPECT_EQ(p_rm->loadSound(file.name, "one too many"), -1);
  EXPECT_TRUE(
      log.contains("ResourceManager::loadSound(): Error! Unable to add more sounds (max is 100)."));
  EXPECT_EQ(log.count("ResourceManager::loadSound(): Sound 's99' successfully loaded."), 1);
  expectPlaysOwn(p_rm->getSound("s99"), file);
  EXPECT_EQ(p_rm->getSound("one too many"), nullptr);

  for (int i = 0; i < ov::MAX_MUSICS; i++)
    ASSERT_EQ(p_rm->loadMusic(file.name, "m" + std::to_string(i)), 0) << i;
  EXPECT_EQ(p_rm->loadMusic(file.name, "one too many"), -1);
  EXPECT_TRUE(
      log.contains("ResourceManager::loadMusic(): Error! Unable to add more musics (max is 50)."));
  EXPECT_EQ(log.count("ResourceManager::loadMusic(): Music 'm49' successfully loaded."), 1);
  EXPECT_NE(p_rm->getMusic("m49"), nullptr);
  EXPECT_EQ(p_rm->getMusic("one too many"), nullptr);
}

TEST_F(ResourceManagerSoundTest, FailedLoadsAreReportedAndTakeNoEntry) {
  ov::LogManager::getInstance().setLogLevel(5);
  WavFile file(RATE / 10, 1000);
  std::string missing = file.name + ".missing";
  std::string not_audio = ovtest::writeTempFile("<HEADER>\nframes 1\n");

  for (const std::string &name : {missing, not_audio}) {
    EXPECT_EQ(p_rm->loadSound(name, "bad"), -1);
    EXPECT_TRUE(log.contains("ResourceManager::loadSound(): Error! Cannot load sound from file '" +
                             name + "'."));
    EXPECT_EQ(p_rm->loadMusic(name, "bad"), -1);
    EXPECT_TRUE(log.contains("ResourceManager::loadmusic(): Error! Cannot load music from file '" +
                             name + "'."));
  }
  std::remove(not_audio.c_str());
  // A counted failure would be found under the entry's default label.
  EXPECT_EQ(p_rm->getSound("bad"), nullptr);
  EXPECT_EQ(p_rm->getSound("[Undefined]"), nullptr);
  EXPECT_EQ(p_rm->getMusic("[Undefined]"), nullptr);
  EXPECT_TRUE(log.contains("ResourceManager::getSound(): Looking for sound 'bad'."));
  EXPECT_TRUE(log.contains("ResourceManager::getSound(): Warning! Sound 'bad' not found."));
  EXPECT_TRUE(log.contains("ResourceManager::getMusic(): Looking for music '[Undefined]'."));
  EXPECT_TRUE(log.contains("ResourceManager::getMusic(): Warning! Music '[Undefined]' not found."));

  // The empty label is refused before the file is even tried.
  EXPECT_EQ(p_rm->loadMusic(missing + ".unused", ""), -1);
  EXPECT_TRUE(log.contains("ResourceManager::loadMusic(): Error! Must provide label for music."));
  EXPECT_FALSE(log.contains(missing + ".unused"));
  EXPECT_EQ(p_rm->getMusic(""), nullptr);

  // A sound may have the empty label.
  ASSERT_EQ(p_rm->loadSound(file.name, ""), 0);
  expectPlaysOwn(p_rm->getSound(""), file);
}

// Three sounds of different lengths, one of them unloaded.
struct UnloadCase {
  const char *name;
  int unloaded;
};

void PrintTo(const UnloadCase &unload_case, std::ostream *os) { *os << unload_case.name; }

class UnloadSound : public ResourceManagerSoundTest,
                    public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(UnloadSound, TheOthersMoveDownAndPlayTheirOwnSamples) {
  const WavFile files[] = {{RATE / 2, 1000}, {RATE, 2000}, {3 * RATE / 2, 3000}};
  const std::string labels[] = {"a", "b", "c"};
  ov::Sound *slots[3];
  for (int i = 0; i < 3; i++) {
    ASSERT_EQ(p_rm->loadSound(files[i].name, labels[i]), 0);
    slots[i] = p_rm->getSound(labels[i]);
  }
  int unloaded = GetParam().unloaded;
  EXPECT_EQ(p_rm->unloadSound("nothing"), -1);
  size_t lines_before = log.lines().size();
  ASSERT_EQ(p_rm->unloadSound(labels[unloaded]), 0);
  EXPECT_EQ(log.lines().size(), lines_before);
  EXPECT_EQ(p_rm->getSound(labels[unloaded]), nullptr);
  EXPECT_EQ(p_rm->unloadSound(labels[unloaded]), -1);

  std::vector<int> kept;
  for (int i = 0; i < 3; i++)
    if (i != unloaded)
      kept.push_back(i);
  for (int slot = 0; slot < 2; slot++) {
    SCOPED_TRACE(labels[kept[slot]]);
    ov::Sound *p_sound = p_rm->getSound(labels[kept[slot]]);
    EXPECT_EQ(p_sound, slots[slot]);
    expectPlaysOwn(p_sound, files[kept[slot]]);
    p_sound->play(true);  // looped, so that it cannot have ended when checked
    EXPECT_EQ(p_sound->getStatus(), Status::Playing);
  }

  // Two entries are left, so the next load fills the third; that must not
  // change what the first two play.
  WavFile next(RATE / 4, 4000);
  ASSERT_EQ(p_rm->loadSound(next.name, "d"), 0);
  EXPECT_EQ(p_rm->getSound("d"), slots[2]);
  expectPlaysOwn(p_rm->getSound("d"), next);
  for (int slot = 0; slot < 2; slot++) {
    SCOPED_TRACE(labels[kept[slot]]);
    expectPlaysOwn(p_rm->getSound(labels[kept[slot]]), files[kept[slot]]);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnloadSound,
                         ::testing::Values(UnloadCase{"First", 0}, UnloadCase{"Middle", 1},
                                           UnloadCase{"Last", 2}),
                         [](const ::testing::TestParamInfo<UnloadCase> &param_info) {
                           return param_info.param.name;
                         });

TEST_F(ResourceManagerSoundTest, UnloadingStopsTheEntryLeftOutsideTheTable) {
  WavFile file(RATE / 2, 1000);
  // The looping sound is the last entry: unloaded itself, or moved down.
  for (const char *unloaded : {"b", "a"}) {
    SCOPED_TRACE(unloaded);
    p_rm->shutDown();
    ASSERT_EQ(p_rm->startUp(), 0);
    ASSERT_EQ(p_rm->loadSound(file.name, "a"), 0);
    ASSERT_EQ(p_rm->loadSound(file.name, "b"), 0);
    ov::Sound *p_last = p_rm->getSound("b");
    p_last->play(true);
    ASSERT_EQ(p_last->getStatus(), Status::Playing);
    ASSERT_EQ(p_rm->unloadSound(unloaded), 0);
    EXPECT_EQ(p_last->getStatus(), Status::Stopped);
  }
}

TEST_F(ResourceManagerSoundTest, UnloadedMusicKeepsItsSlot) {
  WavFile one(RATE, 1000), two(2 * RATE, 2000);
  ASSERT_EQ(p_rm->loadMusic(one.name, "m1"), 0);
  ASSERT_EQ(p_rm->loadMusic(two.name, "m2"), 0);
  ov::Music *p_m1 = p_rm->getMusic("m1");
  ov::Music *p_m2 = p_rm->getMusic("m2");
  ASSERT_NE(p_m1, nullptr);

  EXPECT_EQ(p_rm->unloadMusic("nothing"), -1);
  size_t lines_before = log.lines().size();
  ASSERT_EQ(p_rm->unloadMusic("m1"), 0);
  EXPECT_EQ(log.lines().size(), lines_before);
  EXPECT_EQ(p_rm->getMusic("m1"), nullptr);
  EXPECT_TRUE(log.contains("ResourceManager::getMusic(): Warning! Music 'm1' not found."));
  EXPECT_EQ(p_rm->unloadMusic("m1"), -1);
  // Still there, stream and all, under the empty label.
  EXPECT_EQ(p_rm->getMusic(""), p_m1);
  EXPECT_EQ(p_m1->getMusic()->getDuration(), sf::seconds(1));
  EXPECT_EQ(p_rm->getMusic("m2"), p_m2);

  // The count stays at two: the next load takes the third slot, and only
  // 48 more fit.
  ASSERT_EQ(p_rm->loadMusic(one.name, "m3"), 0);
  EXPECT_EQ(p_rm->getMusic("m3"), p_m1 + 2);
  for (int i = 4; i <= ov::MAX_MUSICS; i++)
    ASSERT_EQ(p_rm->loadMusic(one.name, "m" + std::to_string(i)), 0) << i;
  EXPECT_EQ(p_rm->loadMusic(one.name, "m51"), -1);
}

TEST_F(ResourceManagerSoundTest, ShutDownStopsEverySoundAndMusic) {
  ov::LogManager::getInstance().setLogLevel(5);
  WavFile file(RATE, 1000);
  ASSERT_EQ(p_rm->loadSound(file.name, "s1"), 0);
  ASSERT_EQ(p_rm->loadSound(file.name, "s2"), 0);
  ASSERT_EQ(p_rm->loadMusic(file.name, "m1"), 0);
  ASSERT_EQ(p_rm->loadMusic(file.name, "m2"), 0);
  ov::Sound *sounds[] = {p_rm->getSound("s1"), p_rm->getSound("s2")};
  ov::Music *musics[] = {p_rm->getMusic("m1"), p_rm->getMusic("m2")};
  ASSERT_EQ(p_rm->unloadMusic("m2"), 0);  // unloaded music is still stopped
  for (ov::Sound *p : sounds) {
    p->play(true);
    ASSERT_EQ(p->getStatus(), Status::Playing);
  }
  for (ov::Music *p : musics) {
    p->play(true);
    ASSERT_EQ(p->getMusic()->getStatus(), Status::Playing);
  }

  p_rm->shutDown();
  for (ov::Sound *p : sounds)
    EXPECT_EQ(p->getStatus(), Status::Stopped);
  for (ov::Music *p : musics)
    EXPECT_EQ(p->getMusic()->getStatus(), Status::Stopped);
  EXPECT_EQ(log.count("Music::stop(): Stopping music."), 2);
}

TEST(ResourceManagerSoundLifecycle, RefusesUntilStartedAndStartUpEmptiesTheTables) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  ovtest::LogCapture log;
  WavFile file(RATE / 10, 1000);
  ov::ResourceManager &rm = ov::ResourceManager::getInstance();

  EXPECT_EQ(rm.loadSound(file.name, "s"), -1);
  EXPECT_EQ(rm.unloadSound("s"), -1);
  EXPECT_EQ(rm.loadMusic(file.name, "m"), -1);
  EXPECT_EQ(rm.unloadMusic("m"), -1);
  EXPECT_EQ(log.count("ResourceManager not started!"), 4);
  EXPECT_EQ(rm.getSound("s"), nullptr);
  EXPECT_EQ(rm.getMusic("m"), nullptr);

  ASSERT_EQ(rm.startUp(), 0);
  ASSERT_EQ(rm.loadSound(file.name, "s"), 0);
  ASSERT_EQ(rm.loadMusic(file.name, "m"), 0);
  // Starting again while started keeps what is loaded.
  ASSERT_EQ(rm.startUp(), 0);
  EXPECT_NE(rm.getSound("s"), nullptr);

  // Shut down, the tables are still readable but closed to changes.
  rm.shutDown();
  EXPECT_NE(rm.getSound("s"), nullptr);
  EXPECT_NE(rm.getMusic("m"), nullptr);
  EXPECT_EQ(rm.unloadSound("s"), -1);
  EXPECT_EQ(rm.loadMusic(file.name, "m2"), -1);
  EXPECT_EQ(log.count("ResourceManager not started!"), 6);

  // A new start begins with empty tables.
  ASSERT_EQ(rm.startUp(), 0);
  EXPECT_EQ(rm.getSound("s"), nullptr);
  EXPECT_EQ(rm.getMusic("m"), nullptr);
  rm.shutDown();
}

// Without an audio device: the resource manager starts without touching the
// audio system, sounds and music still load and "play" (silently), the log
// says so once, and the terminal stays quiet. Run in a child process, because
// the device is looked for once per process and before OpenAL reads its
// settings. With ALSOFT_DRIVERS unset this is whatever the machine has; "none"
// names no output at all, so there is certainly no device.
TEST(NoAudioDevice, SoundsLoadQuietlyAndTheLogSaysOnceThatNothingPlays) {
  WavFile file(RATE / 10, 1000);
  for (const char *drivers : {(const char *)nullptr, "none"}) {
    SCOPED_TRACE(drivers ? drivers : "(unset)");
    ovtest::LogCapture log;
    ov::LogManager::getInstance().setFlush(true);
    ovtest::ChildResult child = ovtest::runInChild([&] {
      if (drivers)
        setenv("ALSOFT_DRIVERS", drivers, 1);
      else
        unsetenv("ALSOFT_DRIVERS");
      ov::ResourceManager &rm = ov::ResourceManager::getInstance();
      if (rm.startUp() != 0)
        return 1;
      ov::LogManager::getInstance().writeLog("test: resource manager started");
      if (rm.loadSound(file.name, "s") != 0 || rm.loadMusic(file.name, "m") != 0)
        return 2;
      if (rm.loadSound(file.name + ".missing", "bad") != -1)
        return 3;
      rm.getSound("s")->play(true);
      rm.getMusic("m")->play(true);
      rm.shutDown();
      return 0;
    });
    ASSERT_TRUE(WIFEXITED(child.status)) << child.status;
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    EXPECT_LT(ovtest::lineCount(child.stderr_text), 10) << child.stderr_text;

    std::vector<std::string> lines = log.lines();
    int started = -1, no_device = -1, no_device_lines = 0;
    for (int i = 0; i < (int)lines.size(); i++) {
      if (lines[i] == "test: resource manager started")
        started = i;
      if (lines[i].find("No audio device") != std::string::npos) {
        no_device = i;
        no_device_lines++;
      }
    }
    ASSERT_GE(started, 0);
    if (drivers) {
      EXPECT_EQ(child.stderr_text, "");
      EXPECT_EQ(no_device_lines, 1);
      EXPECT_GT(no_device, started);  // Start-up itself did not look for one.
      // Nothing asked the audio module for a device.
      EXPECT_FALSE(log.contains("Failed to open the audio device"));
      EXPECT_FALSE(log.contains("OpenAL"));
    }
    ov::LogManager::getInstance().shutDown();  // The next case captures afresh.
  }
}

}  // namespace
