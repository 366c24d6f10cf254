#pragma once
// Sound files made at test time, in a temporary folder of their own.
#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gv::test {

class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct ToneRecipe {
  int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  int channels = 1;
  int sampleRate = 44100;
  int frequency = 440;
  int durationMs = 200;
};

// A sine tone at half of full scale; returns false when libsndfile cannot write it.
bool WriteTone(const std::string& path, const ToneRecipe& tone);

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Root mean square of one channel of interleaved 16-bit stereo, in full-scale units (0 to 1).
double ChannelLevel(const std::vector<int16_t>& stereo, int channel);

}  // namespace gv::test
